// The HEIF/AVIF reader on arbitrary bytes: the container, both codings, the Exif item and the
// colour boxes (an nclx box becomes a profile that the colour step then applies).
#include "image/ColourProfile.h"
#include "image_fuzz.h"

namespace {

int readAndConvert(vlm::ByteSpan bytes, const vlm::DecodeOptions& options, vlm::DecodedImage& out) {
  int code = vlm::readHeif(bytes, options, out);
  return code == 0 ? vlm::convertToSrgb(out) : code;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzzImageReader(readAndConvert, data, size);
  return 0;
}
