// Mail pictures from the photos of an open library: the display or best stored picture,
// fitted with high-quality resampling and written as a JPEG of quality 75.
#pragma once

#include "MailPictureSource.h"
#include "pictures/StoredPictures.h"

namespace vlm {

class LibraryStore;

class LibraryPictureSource : public MailPictureSource {
 public:
  static constexpr int kJpegQuality = 75;

  LibraryPictureSource(LibraryStore& store, const LibraryOptions& options,
                       StoredPictures::MemoryWarning warning = {});

  bool hasPhoto(const std::string& fileName) override;
  bool writeFittedJpeg(const std::string& fileName, MailPictureKind kind, int width, int height,
                       const std::string& path) override;
  std::string libraryFolder() override;

 private:
  DirectoryInfo* photo(const std::string& fileName);

  LibraryStore& store_;
  StoredPictures pictures_;
};

}  // namespace vlm
