/*
 * Serves the print code the names and pictures of a fixed list of library photos. Each picture is
 * loaded through StoredPictures into a single member image. Every picture call reloads that image
 * and returns a view of its pixels, so a QImage returned earlier is only valid until the next
 * call.
 */
#include "LibraryPhotoPictures.h"

#include "engine/DirectoryInfo.h"
#include "engine/LibraryStore.h"
#include "pictures/LibraryOptions.h"
#include "pictures/StoredPictures.h"

namespace vlm::print {

QImage imageView(const CIDImage& image) {
  if (!image.hasImage()) return {};
  return QImage(image.pixels(), image.width(), image.height(), image.width() * 3, QImage::Format_RGB888);
}

// options_ is declared before pictures_, which takes a reference to it, so it is built first.
LibraryPhotoPictures::LibraryPhotoPictures(LibraryStore& store, std::vector<DirectoryInfo*> photos,
                                           std::function<void(const std::string&)> memoryWarning)
    : photos_(std::move(photos)),
      options_(std::make_unique<LibraryStoreOptions>(store)),
      pictures_(std::make_unique<StoredPictures>(store, *options_, std::move(memoryWarning))) {}

LibraryPhotoPictures::~LibraryPhotoPictures() = default;

QString LibraryPhotoPictures::name(int index) const {
  if (index < 0 || index >= count()) return {};
  // The stored name bytes are read as Latin-1.
  return QString::fromLatin1(photos_[index]->name);
}

QImage LibraryPhotoPictures::picture(int index, PictureUse use) {
  if (index < 0 || index >= count()) return {};
  DirectoryInfo& photo = *photos_[index];
  // Thumbnail and Display load those stored sizes; any other use loads the best picture.
  bool loaded = use == PictureUse::Thumbnail ? pictures_->loadThumbnail(photo, current_)
                : use == PictureUse::Display ? pictures_->loadDisplayPicture(photo, current_)
                                             : pictures_->loadBestPicture(photo, current_, false);
  return loaded ? imageView(current_) : QImage();
}

}  // namespace vlm::print
