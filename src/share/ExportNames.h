// File names in the export folder. A photo's name is library data and may hold anything; the
// file written for it gets one safe name component so that nothing lands outside the folder.
#pragma once

#include <string>
#include <string_view>

namespace vlm {

// Room kept after a component for "(n)" and the longest extension, so that every file of a
// photo fits the file system's 255-byte name limit.
inline constexpr std::size_t kMaxNameBytes = 255;
inline constexpr std::size_t kCounterRoom = 12;    // "(" + 10 digits + ")"
inline constexpr std::size_t kMaxExtensionBytes = 16;  // without the "."
inline constexpr std::size_t kMaxComponentBytes = kMaxNameBytes - kCounterRoom - 1 - kMaxExtensionBytes;

// The library's single-byte (ISO-8859-1) name as one UTF-8 file-name component: "/" and control
// characters become "_", "." and ".." (and the empty name) become "_", and the result is cut on a
// character boundary to kMaxComponentBytes.
std::string safeNameComponent(std::string_view latin1Name);
// A stored extension ("Original Type") made safe the same way, cut to kMaxExtensionBytes.
std::string safeExtension(std::string_view latin1Extension);

// The candidates tried when a base name is taken: a trailing "(d)" whose "(" is among the last
// three characters counts on from d and is replaced ("x(3)" -> "x(4)", "x(5)" ...); any other
// base keeps its whole text and gets "(1)", "(2)" ... ("x(12)" -> "x(12)(1)").
class UniqueBaseNames {
 public:
  explicit UniqueBaseNames(const std::string& base);
  std::string next();

 private:
  std::string kept_;
  long counter_ = 0;
};

// The library file's name without its folder and last extension ("Photos.vlm" -> "Photos").
std::string libraryBaseName(std::string_view libraryPath);

}  // namespace vlm
