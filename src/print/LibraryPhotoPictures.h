// Photos of the open library as the print code sees them: their stored pictures (one held at a
// time) and their names.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "PhotoPictures.h"
#include "image/CIDImage.h"

namespace vlm {
class LibraryStore;
class LibraryStoreOptions;
class StoredPictures;
struct DirectoryInfo;
}  // namespace vlm

namespace vlm::print {

class LibraryPhotoPictures final : public PhotoPictures {
 public:
  LibraryPhotoPictures(LibraryStore& store, std::vector<DirectoryInfo*> photos,
                       std::function<void(const std::string&)> memoryWarning = {});
  ~LibraryPhotoPictures() override;

  int count() const override { return static_cast<int>(photos_.size()); }
  QString name(int index) const override;
  QImage picture(int index, PictureUse use) override;

 private:
  std::vector<DirectoryInfo*> photos_;
  std::unique_ptr<LibraryStoreOptions> options_;
  std::unique_ptr<StoredPictures> pictures_;
  CIDImage current_;
};

// A view of the image's pixels (valid while it is unchanged); null when it holds none.
QImage imageView(const CIDImage& image);

}  // namespace vlm::print
