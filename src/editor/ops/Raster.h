// Views of 24-bit pixel buffers (red, green, blue; rows without gaps) and one-byte-per-pixel
// masks, the shapes every editing routine works on. A view never owns its pixels.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace vlm {
class CIDImage;
}

namespace vlm::edit {

struct Raster {
  std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;

  bool empty() const { return pixels == nullptr || width <= 0 || height <= 0; }
  std::size_t pixelCount() const { return empty() ? 0 : std::size_t(width) * std::size_t(height); }
  std::uint8_t* at(int x, int y) const { return pixels + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3; }
};

Raster rasterOf(CIDImage& image);

// An owned copy of a raster's pixels (a read-only source while the raster changes).
struct PixelCopy {
  std::vector<std::uint8_t> bytes;
  int width = 0;
  int height = 0;
  explicit PixelCopy(const Raster& raster);
  const std::uint8_t* at(int x, int y) const {
    return bytes.data() + (std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3;
  }
};

// One byte per pixel: 0 clear, anything else set.
struct Bitmask {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> bits;

  Bitmask() = default;
  Bitmask(int w, int h, bool set = false)
      : width(w > 0 ? w : 0), height(h > 0 ? h : 0), bits(std::size_t(width) * std::size_t(height), set ? 1 : 0) {}
  bool get(int x, int y) const { return bits[std::size_t(y) * std::size_t(width) + std::size_t(x)] != 0; }
  void set(int x, int y, bool on = true) { bits[std::size_t(y) * std::size_t(width) + std::size_t(x)] = on ? 1 : 0; }
  bool any() const {
    for (std::uint8_t b : bits)
      if (b) return true;
    return false;
  }
  bool operator==(const Bitmask&) const = default;
};

// trunc() into an int that never overflows: NaN gives 0, huge values the int's limits.
inline int truncInt(double value) {
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}

// A channel value from a real: at most 0 gives 0, at least 255 gives 255, else truncated.
inline std::uint8_t clampChannel(double value) {
  if (!(value > 0)) return 0;
  if (value >= 255) return 255;
  return static_cast<std::uint8_t>(value);
}

}  // namespace vlm::edit
