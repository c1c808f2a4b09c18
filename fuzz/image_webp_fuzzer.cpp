// The WebP reader on arbitrary bytes: still pictures, animations, and the chunks kept beside them.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzImageReader(vlm::readWebp, data, size);
  return 0;
}
