/*
 * Counts each pixel's three bytes into their bins. largest is kept at least 1, so scaled never
 * divides by zero, even for an empty picture.
 */
#include "Histogram.h"

#include <algorithm>

namespace vlm::edit {

Histogram histogramOf(const Raster& image) {
  Histogram h;
  const std::uint8_t* p = image.pixels;
  std::size_t n = image.pixelCount();
  for (std::size_t i = 0; i < n; ++i, p += 3) {
    ++h.counts[p[0]];
    ++h.counts[256 + std::size_t(p[1])];
    ++h.counts[512 + std::size_t(p[2])];
  }
  h.largest = std::max<std::uint64_t>(1, *std::max_element(h.counts.begin(), h.counts.end()));
  return h;
}

}  // namespace vlm::edit
