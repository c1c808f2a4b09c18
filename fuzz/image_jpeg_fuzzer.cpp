// The JPEG reader on arbitrary bytes; the first byte picks the decode scale (1/8 to 8/8).
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzzImageReader(vlm::readJpeg, data + 1, size - 1, 1 + data[0] % 8);
  return 0;
}
