// The image writers against their own readers. The first byte picks a lossless format (low
// bits) and a mode (high bit):
//   - made: the next two bytes give a small picture's sides, the rest its pixels; what is
//     written must read back with the same sides and pixels;
//   - read: the rest is read as a file of that format; a picture that reads is written, must
//     read back equal, and writing what was read back must give the same bytes again.
#include <cstdio>
#include <cstring>
#include <vector>

#include "image_fuzz.h"

namespace {

struct Format {
  const char* name;
  int (*read)(vlm::ByteSpan, const vlm::DecodeOptions&, vlm::DecodedImage&);
  int (*write)(const vlm::ImageView&, std::vector<std::uint8_t>&);
};

constexpr Format kFormats[] = {
    {"PNG", vlm::readPng, vlm::writePng},   {"TIFF", vlm::readTiff, vlm::writeTiff},
    {"BMP", vlm::readBmp, vlm::writeBmp},   {"packed DIB", vlm::readPackedDib, vlm::writePackedDib},
    {"PCX", vlm::readPcx, vlm::writePcx},   {"TGA", vlm::readTga, vlm::writeTga},
    {"PSD", vlm::readPsd, vlm::writePsd},
};
constexpr std::size_t kFormatCount = sizeof kFormats / sizeof kFormats[0];

[[noreturn]] void fail(const Format& format, const char* what) {
  std::fprintf(stderr, "%s round trip: %s\n", format.name, what);
  std::abort();
}

vlm::ImageView viewOf(const vlm::DecodedImage& image) {
  return {image.pixels.data(), image.width, image.height, image.resolutionX, image.resolutionY};
}

bool samePicture(const vlm::ImageView& a, const vlm::DecodedImage& b) {
  if (a.width != b.width || a.height != b.height || !b.hasImage()) return false;
  std::size_t bytes = std::size_t(a.width) * std::size_t(a.height) * vlm::kBytesPerPixel;
  return b.pixels.size() == bytes && std::memcmp(a.pixels, b.pixels.data(), bytes) == 0;
}

// Writes the picture and reads it back; fails unless the same picture comes back.
std::vector<std::uint8_t> writeAndCheck(const Format& format, const vlm::ImageView& picture,
                                        vlm::DecodedImage& back) {
  std::vector<std::uint8_t> file;
  if (format.write(picture, file) != 0) fail(format, "a small picture could not be written");
  if (format.read(vlm::ByteSpan(file.data(), file.size()), fuzzDecodeOptions(), back) != 0)
    fail(format, "what was written does not read");
  if (!samePicture(picture, back)) fail(format, "what was written reads back different");
  return file;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const Format& format = kFormats[data[0] % kFormatCount];
  if (data[0] & 0x80) {
    vlm::DecodedImage first;
    if (format.read(vlm::ByteSpan(data + 1, size - 1), fuzzDecodeOptions(), first) != 0 || !first.hasImage())
      return 0;
    vlm::DecodedImage second, third;
    std::vector<std::uint8_t> once = writeAndCheck(format, viewOf(first), second);
    std::vector<std::uint8_t> twice = writeAndCheck(format, viewOf(second), third);
    if (once != twice) fail(format, "writing what was read back gives different bytes");
    return 0;
  }
  int width = 1 + data[1] % 32, height = 1 + data[2] % 32;
  std::vector<std::uint8_t> pixels(std::size_t(width) * std::size_t(height) * vlm::kBytesPerPixel, 0);
  if (size > 3)
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = data[3 + i % (size - 3)];
  vlm::DecodedImage back;
  writeAndCheck(format, vlm::ImageView{pixels.data(), width, height, 96, 96}, back);
  return 0;
}
