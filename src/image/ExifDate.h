// The camera's "DateTimeOriginal" from an Exif block (the APP1 payload a JPEG keeps, starting
// with "Exif\0\0") or from a TIFF file, whose first directory has the same layout.
#pragma once

#include <optional>

#include "ImageFormat.h"

namespace vlm {

struct ExifDateTime {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
};

// Bounded: every offset and count is checked against the bytes; a missing, damaged or empty
// ("0000:00:00 00:00:00") value gives nothing.
std::optional<ExifDateTime> exifDateTimeOriginal(ByteSpan bytes);

}  // namespace vlm
