// The Exif block as the image object keeps it (a JPEG's APP1 payload: "Exif\0\0" and a TIFF
// structure) and the one tag that changes how its picture is shown: the orientation.
#pragma once

#include <cstdint>
#include <vector>

#include "ImageFormat.h"

namespace vlm {

// The block for Exif data found elsewhere (a WebP chunk, a HEIF item): a bare TIFF structure
// gets the "Exif\0\0" prefix, one that has it is kept as it is. Empty when neither is there.
std::vector<std::uint8_t> exifBlockFromTiff(ByteSpan bytes);

// The orientation (1-8) in the first directory of an Exif block or TIFF structure; 1 when it is
// missing, damaged or outside 1-8.
int exifOrientation(ByteSpan bytes);

// Writes the orientation into the block's first-directory entry in place; false (block
// unchanged) when there is no such entry to write.
bool setExifOrientation(std::vector<std::uint8_t>& block, int orientation);

}  // namespace vlm
