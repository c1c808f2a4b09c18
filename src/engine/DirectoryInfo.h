// One directory entry held in memory: a photo or a library-internal (system) object.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vlm {

class LibraryStore;

// One named value of an information record. Names are text without their terminating zero;
// values are raw bytes (text values carry their trailing zero bytes).
struct InfoItem {
  std::string name;
  std::vector<std::uint8_t> value;
};

inline constexpr std::string_view kFileNameItem = "File Name";
inline constexpr std::string_view kOriginalTypeItem = "Original Type";

struct DirectoryInfo {
  std::string name;               // "File Name" value up to its first zero byte
  std::vector<InfoItem> items;    // in record order
  LibraryStore* store = nullptr;
  std::uint32_t thumbnail = 0;    // first file block of each stored file, 0 = none
  std::uint32_t fullScreen = 0;
  std::uint32_t highResolution = 0;
  std::uint32_t original = 0;
  std::uint32_t sound = 0;
  std::uint32_t sequence = 0;
  std::uint32_t block = 0;        // head slot position
  std::uint8_t slot = 0;
  bool system = false;            // head kind 255

  // Stored-file types 1..5 (original, high resolution, full screen, thumbnail, sound).
  std::uint32_t fileBlock(int type) const;
  void setFileBlock(int type, std::uint32_t first);
  const InfoItem* findItem(std::string_view itemName) const;
};

// Text of a value: its bytes up to the first zero byte.
std::string valueText(const std::vector<std::uint8_t>& value);

}  // namespace vlm
