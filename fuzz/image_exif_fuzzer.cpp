// The Exif readers of the image layer on arbitrary bytes (Exif blocks and TIFF headers): the
// date, the orientation, and the orientation written back in place.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "image/ExifBlock.h"
#include "image/ExifDate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vlm::ByteSpan bytes(data, size);
  auto date = vlm::exifDateTimeOriginal(bytes);
  if (date && (date->month < 1 || date->month > 12)) __builtin_trap();
  int orientation = vlm::exifOrientation(bytes);
  if (orientation < 1 || orientation > 8) __builtin_trap();
  std::vector<std::uint8_t> block = vlm::exifBlockFromTiff(bytes);
  if (!block.empty() && vlm::exifOrientation(block) != orientation) __builtin_trap();
  std::vector<std::uint8_t> before = block;
  // Writing back changes the two bytes of the value and nothing else.
  if (vlm::setExifOrientation(block, 8 - orientation % 8)) {
    if (vlm::exifOrientation(block) != 8 - orientation % 8 || block.size() != before.size()) __builtin_trap();
    std::size_t changed = 0;
    for (std::size_t i = 0; i < block.size(); ++i) changed += block[i] != before[i];
    if (changed > 2) __builtin_trap();
  } else if (block != before) {
    __builtin_trap();
  }
  return 0;
}
