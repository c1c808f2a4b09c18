/*
 * Turns, mirrors, flattens and crops pictures held as packed 8-bit RGB, three bytes per pixel with
 * rows laid end to end and no padding. quarterTurn builds the turned copy in a fresh PixelBlock
 * and only then moves it over the caller's block and updates the caller's width and height.
 * freeRotate resamples into a new target canvas sized to the turned picture. mirrorRows,
 * composeRgbaOverWhite and copyRectangle work directly on caller buffers. The functions share no
 * state, and buffer sizes are checked only by asserts.
 */
#include "PixelOps.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

namespace vlm {

// Each source pixel (x, y) is copied to (nx, ny) in an output that is outW pixels wide. For a 90
// degree turn of a 4x2 picture, the top-left pixel (0, 0) lands at (1, 0), the top-right of the
// 2x4 result.
bool quarterTurn(PixelBlock& pixels, int& width, int& height, int code) {
  assert(code >= 0 && code <= 2 && "a quarter turn is code 0, 1 or 2");
  assert(width > 0 && height > 0 && pixels.size() == std::size_t(width) * std::size_t(height) * 3 &&
         "the block must hold exactly width x height pixels");
  std::size_t bytes = pixels.size();
  PixelBlock turned;
  // On allocation failure nothing has been touched: pixels, width and height keep their old
  // values.
  if (!turned.allocate(bytes, false)) return false;
  const std::uint8_t* in = pixels.data();
  std::uint8_t* out = turned.data();
  const int w = width, h = height;
  // A 180 degree turn keeps the row length; 90 and 270 degree turns make the old height the new
  // row length.
  const int outW = code == 1 ? w : h;
  // Tiles keep both the reads and the writes within a few cache lines.
  constexpr int kTile = 32;
  for (int ty = 0; ty < h; ty += kTile) {
    for (int tx = 0; tx < w; tx += kTile) {
      for (int y = ty; y < std::min(h, ty + kTile); ++y) {
        const std::uint8_t* row = in + std::size_t(y) * std::size_t(w) * 3;
        for (int x = tx; x < std::min(w, tx + kTile); ++x) {
          int nx, ny;
          if (code == 0) {
            nx = h - 1 - y;
            ny = x;
          } else if (code == 1) {
            nx = w - 1 - x;
            ny = h - 1 - y;
          } else {
            nx = y;
            ny = w - 1 - x;
          }
          std::memcpy(out + (std::size_t(ny) * std::size_t(outW) + std::size_t(nx)) * 3, row + std::size_t(x) * 3, 3);
        }
      }
    }
  }
  // The swap comes after the move, so the caller's sizes describe the block it now holds; a 4x2
  // picture becomes 2x4.
  pixels = std::move(turned);
  if (code != 1) std::swap(width, height);
  return true;
}

bool freeRotate(const std::uint8_t* source, int width, int height, double radians, PixelBlock& target,
                int& targetWidth, int& targetHeight) {
  assert(source && width > 0 && height > 0 && "no picture to turn");
  double c = std::cos(radians), s = std::sin(radians);
  // Sizes a hair over a whole number come from rounding, not from the picture.
  double fw = std::fabs(width * c) + std::fabs(height * s), fh = std::fabs(width * s) + std::fabs(height * c);
  // The 1e-6 keeps a computed 50.0000000001 from growing the canvas to 51. The max keeps at least
  // one pixel.
  int tw = std::max(1, int(std::ceil(fw - 1e-6))), th = std::max(1, int(std::ceil(fh - 1e-6)));
  std::size_t bytes = 0;
  // targetWidth and targetHeight are set only after the size checks and the allocation succeed.
  if (fw > 1e9 || fh > 1e9 || !PixelBlock::byteSize(tw, th, bytes) || !target.allocate(bytes, false)) return false;
  targetWidth = tw;
  targetHeight = th;
  double sourceCx = width / 2.0, sourceCy = height / 2.0, targetCx = tw / 2.0, targetCy = th / 2.0;
  // Samples outside the source read as 255, which makes the uncovered corners white and blends
  // edge pixels toward white.
  auto at = [&](int x, int y, int channel) -> double {
    if (x < 0 || y < 0 || x >= width || y >= height) return 255.0;
    return source[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3 + std::size_t(channel)];
  };
  std::uint8_t* out = target.data();
  for (int y = 0; y < th; ++y) {
    for (int x = 0; x < tw; ++x, out += 3) {
      double u = x + 0.5 - targetCx, v = y + 0.5 - targetCy;
      // The inverse turn brings the target pixel centre back into the source.
      double sx = u * c + v * s + sourceCx - 0.5, sy = -u * s + v * c + sourceCy - 0.5;
      // x0 and y0 are the top-left pixel of the 2x2 neighbourhood, and fx and fy are the weights.
      // For sx = 3.25, x0 = 3 and fx = 0.25, so the result is 0.75 of pixel 3 plus 0.25 of pixel
      // 4.
      int x0 = int(std::floor(sx)), y0 = int(std::floor(sy));
      double fx = sx - x0, fy = sy - y0;
      for (int ch = 0; ch < 3; ++ch) {
        double top = at(x0, y0, ch) * (1 - fx) + at(x0 + 1, y0, ch) * fx;
        double bottom = at(x0, y0 + 1, ch) * (1 - fx) + at(x0 + 1, y0 + 1, ch) * fx;
        out[ch] = static_cast<std::uint8_t>(std::lround(std::clamp(top * (1 - fy) + bottom * fy, 0.0, 255.0)));
      }
    }
  }
  return true;
}

// Swaps pixel pairs from both ends toward the middle of each row. With an odd width the centre
// pixel stays put, and a width of 1 swaps nothing.
void mirrorRows(std::uint8_t* pixels, int width, int height) {
  assert((pixels || width <= 0 || height <= 0) && "no pixels to mirror");
  for (int y = 0; y < height; ++y) {
    std::uint8_t* left = pixels + std::size_t(y) * std::size_t(width) * 3;
    std::uint8_t* right = left + std::size_t(width - 1) * 3;
    for (; left < right; left += 3, right -= 3)
      for (int c = 0; c < 3; ++c) std::swap(left[c], right[c]);
  }
}

void composeRgbaOverWhite(const std::uint8_t* rgba, std::uint8_t* target, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* in = rgba + 4 * i;
    std::uint8_t* out = target + 3 * i;
    int alpha = in[3];
    // Rounded blend with white. Alpha 255 keeps the colour, alpha 0 gives 255. Channel 0 at alpha
    // 128 gives (0 + 32385 + 127) / 255 = 127.
    for (int c = 0; c < 3; ++c) out[c] = static_cast<std::uint8_t>((in[c] * alpha + 255 * (255 - alpha) + 127) / 255);
  }
}

// Copies width * 3 bytes per row, reading at the source's stride and writing packed at the
// rectangle's own stride.
void copyRectangle(const std::uint8_t* source, int sourceWidth, int sourceHeight, std::uint8_t* target, int left,
                   int top, int width, int height) {
  assert(source && target && "copying from or to no pixels");
  assert(left >= 0 && top >= 0 && width > 0 && height > 0 && std::int64_t{left} + width <= sourceWidth &&
         std::int64_t{top} + height <= sourceHeight && "the rectangle must lie inside the source");
  (void)sourceHeight;
  std::size_t rowBytes = std::size_t(width) * 3;
  for (int y = 0; y < height; ++y)
    std::memcpy(target + std::size_t(y) * rowBytes,
                source + (std::size_t(top + y) * std::size_t(sourceWidth) + std::size_t(left)) * 3, rowBytes);
}

}  // namespace vlm
