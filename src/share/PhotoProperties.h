// What the image properties window knows of a photo before its camera data: the size and age
// of each stored picture and of the sound, and the bytes of its best picture (the original
// preferred) for the EXIF reader to list. Plain C++, so that vlmtool prints the very lines the
// window shows; the caller joins these to the EXIF listing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "pictures/StoredPictures.h"

namespace vlm {

class LibraryStore;
class LibraryOptions;
struct DirectoryInfo;

inline constexpr const char* kNoExifInOriginal = "File does not contain Exif data";

struct PhotoProperties {
  // The picture lines, listed first (key 0) in this order; the last is kNoExifInOriginal when
  // the original does not load.
  std::vector<std::string> lines;
  // The best picture as stored, read in memory (no work file), and its extension name, which
  // tells the reader JPEG from TIFF. Empty when there is nothing to list.
  std::vector<std::uint8_t> camera;
  std::string cameraName;
};

// ", Last Modified on " and the time as local time in asctime's layout, without asctime's
// closing line feed (a list line shows one line); empty for time 0.
std::string lastModifiedSuffix(std::uint32_t time);

PhotoProperties readPhotoProperties(LibraryStore& store, const LibraryOptions& options, DirectoryInfo& photo,
                                    StoredPictures::MemoryWarning warning = {});

}  // namespace vlm
