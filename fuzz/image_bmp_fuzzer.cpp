// The BMP reader on arbitrary bytes: files, and packed bitmaps (clipboard and metafile DIBs)
// when the first byte is odd.
#include "image_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  fuzzImageReader((data[0] & 1) ? vlm::readPackedDib : vlm::readBmp, data + 1, size - 1);
  return 0;
}
