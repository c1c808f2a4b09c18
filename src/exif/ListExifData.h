// Lists the camera (EXIF) data of a JPEG or TIFF picture, one tag a line, in display order
// under a header line per image file directory. Reads from memory; the path form maps the file.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "ExifList.h"

namespace vlm::exif {

enum class ExifSource { None, Jpeg, Tiff };

// By the name's ending, without regard to case: "jpg"/"jpeg" JPEG, "tif"/"tiff" TIFF.
ExifSource exifSourceFor(std::string_view name);

// Each returns whether any directory was listed; failures are list lines with key 0.
bool ListExifFromJpeg(std::span<const std::uint8_t> file, ExifList& list);
bool ListExifFromTiff(std::span<const std::uint8_t> file, ExifList& list);

// The bytes of a picture whose file name (or extension) is name; other names list nothing.
bool ListExifData(std::span<const std::uint8_t> file, std::string_view name, ExifList& list);
// The file at path (bytes, UTF-8 on this system).
bool ListExifData(const std::string& path, ExifList& list);

}  // namespace vlm::exif
