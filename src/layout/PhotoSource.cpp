/*
 * Looks photos up by a linear scan of the store's photo list, matching names exactly, and loads
 * the first match's best picture through a StoredPictures built over the same store and options.
 */
#include "layout/PhotoSource.h"

#include "engine/LibraryStore.h"
#include "image/ImageError.h"
#include "pictures/StoredPictures.h"

namespace vlm::layout {

LibraryPhotoSource::LibraryPhotoSource(LibraryStore& store, const LibraryOptions& options)
    : store_(store), options_(options) {}

bool LibraryPhotoSource::hasPhoto(const std::string& name) {
  for (const auto& photo : store_.photos())
    if (photo->name == name) return true;
  return false;
}

int LibraryPhotoSource::loadBestPicture(const std::string& name, CIDImage& picture) {
  picture.clear();
  for (const auto& photo : store_.photos()) {
    if (photo->name != name) continue;
    StoredPictures pictures(store_, options_);
    if (!pictures.loadBestPicture(*photo, picture, false)) return imgerr::kFileRead;
    // A load that reports success but leaves no image still counts as a read error.
    return picture.hasImage() ? imgerr::kNone : imgerr::kFileRead;
  }
  return imgerr::kFileOpen;
}

}  // namespace vlm::layout
