// Where picture objects find their photos: the open library's photo list and best pictures.
#pragma once

#include <string>

#include "image/CIDImage.h"

namespace vlm {
class LibraryStore;
class LibraryOptions;
}  // namespace vlm

namespace vlm::layout {

class PhotoSource {
 public:
  virtual ~PhotoSource() = default;
  // Whether the library has a photo of exactly this name (case-sensitive).
  virtual bool hasPhoto(const std::string& name) = 0;
  // The photo's best picture, not preferring the original, upright; an image error code.
  virtual int loadBestPicture(const std::string& name, CIDImage& picture) = 0;
};

// The open library as a photo source.
class LibraryPhotoSource final : public PhotoSource {
 public:
  LibraryPhotoSource(LibraryStore& store, const LibraryOptions& options);
  bool hasPhoto(const std::string& name) override;
  int loadBestPicture(const std::string& name, CIDImage& picture) override;

 private:
  LibraryStore& store_;
  const LibraryOptions& options_;
};

}  // namespace vlm::layout
