// What the image properties window lists for a photo: the size and age of each stored picture
// and of the sound, then the camera (EXIF) data of its best picture with the original preferred.
// Plain C++ so that vlmtool prints the very lines the window shows.
#pragma once

#include <cstdint>
#include <string>

#include "exif/ExifList.h"
#include "image/StoredPictures.h"

namespace vlm {

class LibraryStore;
class LibraryOptions;
struct DirectoryInfo;

inline constexpr const char* kNoExifInOriginal = "File does not contain Exif data";

// ", Last Modified on " and the time as local time in asctime's layout, without asctime's
// closing line feed (a list line shows one line); empty for time 0.
std::string lastModifiedSuffix(std::uint32_t time);

// Adds the photo's lines to list, each picture line with key 0 before the EXIF lines. The
// camera data is read from the stored picture's bytes in memory; no file is written.
void listImageProperties(LibraryStore& store, const LibraryOptions& options, DirectoryInfo& photo,
                         exif::ExifList& list, StoredPictures::MemoryWarning warning = {});

}  // namespace vlm
