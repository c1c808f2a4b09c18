// The EXIF listing on arbitrary bytes, read both as a JPEG and as a TIFF: no crash, no read
// outside the input, and the listing stays within its line cap with lines of bounded length.
#include <cstddef>
#include <cstdint>
#include <span>

#include "exif/ListExifData.h"

namespace {

void check(const vlm::exif::ExifList& list) {
  if (list.size() > vlm::exif::ExifList::kMaxLines) __builtin_trap();
  for (const auto& line : list.lines())
    if (line.text.size() > 70000) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> bytes(data, size);
  vlm::exif::ExifList jpeg;
  vlm::exif::ListExifFromJpeg(bytes, jpeg);
  check(jpeg);
  vlm::exif::ExifList tiff;
  vlm::exif::ListExifFromTiff(bytes, tiff);
  check(tiff);
  return 0;
}
