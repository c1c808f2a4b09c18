// The view's histogram: 256 bins for each of bytes 0, 1 and 2, and the counts scaled to 0..256
// by the largest of them. Counts are 64-bit: count x 256 of a large picture does not fit 32 bits.
#pragma once

#include <array>
#include <cstdint>

#include "Raster.h"

namespace vlm::edit {

struct Histogram {
  std::array<std::uint64_t, 768> counts{};  // byte b, value v at b * 256 + v
  std::uint64_t largest = 1;

  // count x 256 / largest, 0..256.
  int scaled(int byte, int value) const {
    return int(counts[std::size_t(byte * 256 + value)] * 256 / largest);
  }
};

Histogram histogramOf(const Raster& image);

}  // namespace vlm::edit
