/*
 * Gives mail code access to a library's photos by file name. photo() looks an entry up and accepts
 * it only on an exact name match, and writeFittedJpeg loads that photo's picture, fits it into a
 * box and saves it as a JPEG.
 */
#include "LibraryPictureSource.h"

#include "engine/LibraryStore.h"
#include "image/ImageError.h"
#include "image/ImageFormat.h"

namespace vlm {

LibraryPictureSource::LibraryPictureSource(LibraryStore& store, const LibraryOptions& options,
                                           StoredPictures::MemoryWarning warning)
    : store_(store), pictures_(store, options, std::move(warning)) {}

DirectoryInfo* LibraryPictureSource::photo(const std::string& fileName) {
  DirectoryInfo* entry = store_.VLM_FindEntry(fileName, false);
  // An entry whose name differs from fileName is treated as not found.
  return entry && entry->name == fileName ? entry : nullptr;
}

bool LibraryPictureSource::hasPhoto(const std::string& fileName) { return photo(fileName) != nullptr; }

bool LibraryPictureSource::writeFittedJpeg(const std::string& fileName, MailPictureKind kind, int width, int height,
                                           const std::string& path) {
  DirectoryInfo* entry = photo(fileName);
  if (!entry) return false;
  CIDImage image;
  // The picture is fitted right after loading, so a JPEG may be decoded at a reduced scale that
  // still covers the box.
  image.setLoadBox(width, height);
  bool loaded = kind == MailPictureKind::Display ? pictures_.loadDisplayPicture(*entry, image)
                                                 : pictures_.loadBestPicture(*entry, image, false);
  // Each failed step returns false before any file is saved.
  if (!loaded) return false;
  if (image.fit(width, height, true) != imgerr::kNone) return false;
  return image.saveFile(path, imgtype::kJpeg, kJpegQuality) == imgerr::kNone;
}

std::string LibraryPictureSource::libraryFolder() {
  const std::string& path = store_.path();
  std::size_t slash = path.rfind('/');
  // A path without a slash gives ".", and "/Photos.vlm" gives "/" rather than an empty folder.
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace vlm
