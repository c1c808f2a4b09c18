// Shared body of the image decoder fuzzers: one reader family, small limits so that no input can
// make a run expensive (a header's claims cannot ask for more than a 256 x 256 picture), and a
// check of the pixel contract on success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "image/Codec.h"

inline vlm::DecodeOptions fuzzDecodeOptions(int jpegScale = 8) {
  vlm::DecodeOptions options;
  options.limits.maxSide = 256;
  options.limits.maxPixels = 256 * 256;
  // Enough to draw a few dozen small shapes (each costs a fixed share, then its rows and pixels),
  // while a file that asks for the same wide shape again and again stops at once.
  options.limits.drawingWork = 1 << 12;
  options.jpegScaleNumerator = jpegScale;
  return options;
}

inline void fuzzImageReader(int (*reader)(vlm::ByteSpan, const vlm::DecodeOptions&, vlm::DecodedImage&),
                            const std::uint8_t* data, std::size_t size, int jpegScale = 8) {
  vlm::DecodedImage out;
  int code = reader(vlm::ByteSpan(data, size), fuzzDecodeOptions(jpegScale), out);
  if (code != 0 || !out.hasImage()) return;
  std::size_t expected = std::size_t(out.width) * std::size_t(out.height) * 3;
  if (out.width <= 0 || out.height <= 0 || out.pixels.size() != expected) std::abort();
  // Touch every byte, so that the sanitizers see the whole block is the decoder's own memory.
  unsigned sum = 0;
  for (std::size_t i = 0; i < expected; ++i) sum += out.pixels.data()[i];
  volatile unsigned sink = sum;
  (void)sink;
}
