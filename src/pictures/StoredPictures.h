// The choice among a photo's stored pictures: its thumbnail, its display picture (the smallest
// large one) and its best picture (the one with the most detail, by the tables below), loaded
// into a CIDImage or written to a file.
//
// Stored pictures by kind: 1 original (extension from the photo's "Original Type", "jpg" when
// empty), 2 high resolution, 3 full screen, 4 thumbnail (all "jpg").
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "image/CIDImage.h"
#include "pictures/LibraryOptions.h"

namespace vlm {

class LibraryStore;
struct DirectoryInfo;

// What the best-picture choice looks at.
struct BestPictureFacts {
  bool hasFullScreen = false, hasHighResolution = false, hasOriginal = false;
  std::uint32_t fullScreenTime = 0, highResolutionTime = 0, originalTime = 0;  // 0 = none or unreadable
  int saveHiResAfterOrigEditing = 1;
  int saveOriginalAfterEditing = 0;
  bool preferOriginal = false;
};

// 0 original, 1 high resolution, 2 full screen, -1 none.
//   u = F + 2H + 4O, where a full-screen (u = 5) or high-resolution (u >= 6) copy stored less
//   than 30 seconds apart from the original counts as made with it (u = 4); s = 8 when
//   "SaveHiResAfterOrigEditing" is set and there is an original; index u + s - 1 into table B
//   when the original is preferred or "SaveOriginalAfterEditing" is set, else table A.
int chooseBestPicture(const BestPictureFacts& facts);

class StoredPictures {
 public:
  // Shown (with an OK button) when memory runs out while a stored picture is read.
  using MemoryWarning = std::function<void(const std::string& message)>;
  static constexpr const char* kInsufficientMemory =
      "Insufficient memory to use database, close other applications and try again";

  StoredPictures(LibraryStore& store, const LibraryOptions& options, MemoryWarning warning = {});

  // Each returns true when the image holds a picture afterwards; each clears the image first.
  bool loadThumbnail(DirectoryInfo& photo, CIDImage& image);
  // Full screen, else high resolution, else original.
  bool loadDisplayPicture(DirectoryInfo& photo, CIDImage& image);
  // Kinds 1, 2 and 3 (and 4).
  bool loadKind(DirectoryInfo& photo, int kind, CIDImage& image);
  // The choice is left in image.chosenKind().
  bool loadBestPicture(DirectoryInfo& photo, CIDImage& image, bool preferOriginal);
  // Writes the chosen picture to path + "." + its extension and replaces path by that name;
  // the choice is left in chosen.chosenKind().
  bool writeBestPicture(DirectoryInfo& photo, std::string& path, bool preferOriginal, CIDImage& chosen);

  BestPictureFacts factsFor(DirectoryInfo& photo, bool preferOriginal);
  // The extension name a kind is loaded and written with.
  static std::string extensionForKind(const DirectoryInfo& photo, int kind);

 private:
  bool outOfMemory(bool ranOut);

  LibraryStore& store_;
  const LibraryOptions& options_;
  MemoryWarning warning_;
};

}  // namespace vlm
