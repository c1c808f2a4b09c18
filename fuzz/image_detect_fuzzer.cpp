// Content detection and the dispatch behind it: whatever the bytes look like is read as that.
#include "image/ImageFormat.h"
#include "image_fuzz.h"

namespace {
int detectAndRead(vlm::ByteSpan bytes, const vlm::DecodeOptions& options, vlm::DecodedImage& out) {
  return vlm::decodeImage(vlm::detectImageType(bytes), bytes, options, out);
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzImageReader(detectAndRead, data, size);
  return 0;
}
