// The library options the image layer reads, each with a default at the point of use. The owner
// of the open library supplies them; LibraryStoreOptions reads them from the store itself.
#pragma once

#include <string>
#include <string_view>

namespace vlm {

class LibraryStore;

class LibraryOptions {
 public:
  virtual ~LibraryOptions() = default;
  virtual int integerOption(std::string_view name, int defaultValue) const = 0;
  virtual std::string stringOption(std::string_view name, std::string_view defaultValue) const = 0;
};

// Every option at its default: for libraries that define none, and for tests.
class DefaultLibraryOptions final : public LibraryOptions {
 public:
  int integerOption(std::string_view, int defaultValue) const override { return defaultValue; }
  std::string stringOption(std::string_view, std::string_view defaultValue) const override {
    return std::string(defaultValue);
  }
};

// The options of an open library, read from its store.
class LibraryStoreOptions final : public LibraryOptions {
 public:
  explicit LibraryStoreOptions(const LibraryStore& store) : store_(store) {}
  int integerOption(std::string_view name, int defaultValue) const override;
  std::string stringOption(std::string_view name, std::string_view defaultValue) const override;

 private:
  const LibraryStore& store_;
};

inline constexpr std::string_view kSaveHiResAfterOrigEditing = "SaveHiResAfterOrigEditing";
inline constexpr std::string_view kSaveOriginalAfterEditing = "SaveOriginalAfterEditing";

}  // namespace vlm
