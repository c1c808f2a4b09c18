// The metafile players on arbitrary bytes: enhanced metafiles when the first byte is odd,
// Windows metafiles otherwise.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzzImageReader((data[0] & 1) ? vlm::readEmf : vlm::readWmf, data + 1, size - 1);
  return 0;
}
