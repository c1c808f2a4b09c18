// Small pictures for the editor tests: owned pixel buffers that convert to rasters and to
// CIDImage, and a seeded pseudo-random fill.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "editor/ops/Raster.h"
#include "image/CIDImage.h"

namespace vlmtest {

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bytes;

  Picture() = default;
  Picture(int w, int h, std::uint8_t r = 0, std::uint8_t g = 0, std::uint8_t b = 0);
  vlm::edit::Raster raster() { return {bytes.data(), width, height}; }
  std::uint8_t* at(int x, int y) { return bytes.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3; }
  const std::uint8_t* at(int x, int y) const {
    return bytes.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
  }
  void set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    std::uint8_t* p = at(x, y);
    p[0] = r, p[1] = g, p[2] = b;
  }
  bool operator==(const Picture&) const = default;
};

// Deterministic noise with some flat patches, so that tables, filters and masks all bite.
Picture noisePicture(int w, int h, std::uint32_t seed);
void toImage(const Picture& picture, vlm::CIDImage& image);
Picture fromImage(const vlm::CIDImage& image);

}  // namespace vlmtest
