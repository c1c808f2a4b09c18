// The PSD reader on arbitrary bytes.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzImageReader(vlm::readPsd, data, size);
  return 0;
}
