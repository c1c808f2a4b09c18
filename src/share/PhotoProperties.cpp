/*
 * Gathers what the properties window lists for a photo. It produces one line for each stored copy
 * that loads (thumbnail, full screen, high resolution), one for the sound and one for the
 * original. It then reads the bytes of the best stored picture for the EXIF reader. The size shown
 * for each picture is store.lastFileSize(), read right after loading that picture, so the load has
 * to come first. For HEIF, AVIF and WebP the camera bytes become a minimal JPEG that carries only
 * the Exif block the decoder kept.
 */
#include "PhotoProperties.h"

#include <cstdio>
#include <ctime>

#include "engine/DirectoryInfo.h"
#include "engine/LibraryStore.h"
#include "image/ImageFormat.h"

namespace vlm {

namespace {

constexpr int kOriginal = 1, kHighResolution = 2, kFullScreen = 3, kThumbnail = 4, kSound = 5;

std::string pictureLine(const char* label, const CIDImage& image, std::uint32_t length) {
  char text[160];
  // %30s right-aligns the label in a 30-character column.
  std::snprintf(text, sizeof text, "%30s = %dx%d, Image size = %u", label, image.width(), image.height(), length);
  return text;
}

// The formats whose camera data sits in a container the EXIF reader does not walk.
bool keepsExifInContainer(const std::string& extension) {
  int type = imageTypeFromShortName(extension, imgtype::kNone);
  return type == imgtype::kHeif || type == imgtype::kAvif || type == imgtype::kWebp;
}

// The Exif block the decoder kept, as the one marker of an otherwise empty JPEG: the reader then
// lists it exactly as it lists a camera's JPEG. A picture without one lists as a JPEG without.
std::vector<std::uint8_t> exifAsJpeg(const std::vector<std::uint8_t>& block) {
  std::vector<std::uint8_t> jpeg = {0xFF, 0xD8};
  // The APP1 length field is 16 bits and counts its own two bytes, so the block can hold at most
  // 65533 bytes. Example: 100 bytes give length 102, written as 0x00, 0x66. An empty or larger
  // block leaves only SOI and EOI.
  if (!block.empty() && block.size() <= 65533) {
    std::size_t length = block.size() + 2;
    jpeg.insert(jpeg.end(), {0xFF, 0xE1, std::uint8_t(length >> 8), std::uint8_t(length)});
    jpeg.insert(jpeg.end(), block.begin(), block.end());
  }
  jpeg.insert(jpeg.end(), {0xFF, 0xD9});
  return jpeg;
}

}  // namespace

std::string lastModifiedSuffix(std::uint32_t time) {
  if (time == 0) return {};
  std::time_t when = time;
  std::tm local{};
  char text[64];
  // A time that cannot be converted gives no suffix at all.
  if (!localtime_r(&when, &local) || !asctime_r(&local, text)) return {};
  std::string stamp = text;
  if (!stamp.empty() && stamp.back() == '\n') stamp.pop_back();
  return ", Last Modified on " + stamp;
}

PhotoProperties readPhotoProperties(LibraryStore& store, const LibraryOptions& options, DirectoryInfo& photo,
                                    StoredPictures::MemoryWarning warning) {
  StoredPictures pictures(store, options, std::move(warning));
  CIDImage image;
  PhotoProperties result;
  auto& lines = result.lines;

  // The lengths are the ones the library recorded while reading each picture.
  const std::pair<int, const char*> copies[] = {{kThumbnail, "Thumbnail Picture "},
                                                {kFullScreen, "Full Screen Picture "},
                                                {kHighResolution, "Modified Original/High Res"}};
  for (const auto& [kind, label] : copies) {
    // A copy that does not load is left out rather than listed empty.
    if (!pictures.loadKind(photo, kind, image)) continue;
    lines.push_back(pictureLine(label, image, store.lastFileSize()) +
                    lastModifiedSuffix(store.VLM_GetFileTime(kind, photo)));
  }

  if (photo.fileBlock(kSound) != 0) {
    std::vector<std::uint8_t> sound;
    std::uint32_t length = store.VLM_GetFile(kSound, sound, photo);
    // The sound data starts with a 4-byte prefix; the line is written only when at least that much
    // was read.
    if (sound.size() >= 4) {
      char text[80];
      std::snprintf(text, sizeof text, "%30s = %u", "Recording size ", length);
      lines.push_back(text + lastModifiedSuffix(store.VLM_GetFileTime(kSound, photo)));
    }
  }

  // Without the original there is no camera data, so the list ends with kNoExifInOriginal.
  if (!pictures.loadKind(photo, kOriginal, image)) {
    lines.push_back(kNoExifInOriginal);
    return result;
  }
  // Taken right away, before the reads below change the store's last file size.
  std::uint32_t originalLength = store.lastFileSize();
  std::string type = StoredPictures::extensionForKind(photo, kOriginal);
  lines.push_back(pictureLine("Original Image ", image, originalLength) + ", Type = " + type +
                  lastModifiedSuffix(store.VLM_GetFileTime(kOriginal, photo)));

  // Passing true includes the original among the candidates; the choice counts from 0, so the kind
  // is choice + 1.
  int choice = chooseBestPicture(pictures.factsFor(photo, true));
  if (choice < 0) return result;
  const int kind = choice + 1;
  std::uint32_t length = store.VLM_GetFile(kind, result.camera, photo);
  // Content shorter than the 4-byte prefix plus the recorded length means the read fell short; the
  // bytes are cleared so nothing is listed.
  if (result.camera.size() < std::size_t{length} + 4) {
    result.camera.clear();
    return result;
  }
  result.camera.erase(result.camera.begin(), result.camera.begin() + 4);  // the stored length
  result.camera.resize(length);
  result.cameraName = StoredPictures::extensionForKind(photo, kind);
  if (keepsExifInContainer(result.cameraName)) {
    CIDImage best;
    // When the best picture is the original, the image already loaded is reused; otherwise the
    // best kind is loaded into best.
    const CIDImage& holder = kind == kOriginal ? image : best;
    if (kind != kOriginal) pictures.loadKind(photo, kind, best);
    result.camera = exifAsJpeg(holder.exifBlock());
    // The name changes to "jpg" because the bytes are now the JPEG built above.
    result.cameraName = "jpg";
  }
  return result;
}

}  // namespace vlm
