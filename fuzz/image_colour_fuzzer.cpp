// Embedded colour profiles on arbitrary bytes: whatever a file carries as its ICC profile is
// applied to a small picture holding every level of each channel.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "image/ColourProfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  vlm::DecodedImage image;
  if (vlm::allocateDecoded(image, 256, 3, vlm::DecodeLimits{}, 5) != 0) return 0;
  for (int x = 0; x < 256; ++x)
    for (int y = 0; y < 3; ++y) std::memset(image.pixels.data() + (std::size_t(y) * 256 + std::size_t(x)) * 3, x, 3);
  image.iccProfile.assign(data, data + size);
  if (vlm::convertToSrgb(image) != 0) return 0;
  if (image.width != 256 || image.height != 3 || image.pixels.size() != 256 * 3 * 3 || !image.iccProfile.empty())
    std::abort();
  return 0;
}
