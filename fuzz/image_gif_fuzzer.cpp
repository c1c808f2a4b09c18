// The GIF reader on arbitrary bytes.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzImageReader(vlm::readGif, data, size);
  return 0;
}
