// The Exif date reader on arbitrary bytes (Exif blocks and TIFF headers).
#include <cstddef>
#include <cstdint>

#include "image/ExifDate.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto date = vlm::exifDateTimeOriginal(vlm::ByteSpan(data, size));
  if (date && (date->month < 1 || date->month > 12)) __builtin_trap();
  return 0;
}
