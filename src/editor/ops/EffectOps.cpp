/*
 * Builds per-pixel maps for the two background effects and applies them. Each map is painted with
 * nested figures through figureSpans, later figures overwriting earlier ones, so the last figure
 * over a pixel decides its value. Defocus blends mapped pixels with the mean of their 7 x 7
 * window, read from an unchanged copy. Fade moves each pixel k/40 of the way toward the edge
 * colour, using lookup tables built once per call.
 */
#include "EffectOps.h"

#include <algorithm>
#include <array>

#include "GeometryOps.h"
#include "MaskRaster.h"

namespace vlm::edit {

namespace {

// from and to are inclusive, hence the +1. An inverted or empty box paints nothing here, although
// figureSpans itself would swap an inverted one.
void paintFigure(std::vector<int>& map, int width, int height, int shape, long l, long t, long r, long b, int cw,
                 int ch, int value) {
  if (r <= l || b <= t) return;
  figureSpans(shape, l, t, r, b, cw, ch, width, height, [&](int y, int from, int to) {
    int* row = map.data() + std::size_t(y) * std::size_t(width);
    std::fill(row + from, row + to + 1, value);
  });
}

}  // namespace

std::vector<int> defocusAmounts(int width, int height, const DefocusParams& params) {
  DefocusParams p = params;
  p.amount = std::clamp(p.amount, 0, 100);
  std::vector<int> amount(std::size_t(width) * std::size_t(height), p.amount);
  const Rect& R = p.rect;
  long rw = long(R.right) - R.left, rh = long(R.bottom) - R.top;
  if (p.softEdges) {
    // Ring i lies between R_(i-1) and R_i; the figures nest, so painting each R_(i-1) in turn
    // leaves every pixel with the value of its own ring.
    for (int i = 1; i <= 20; ++i) {
      // Each ring is inset a further rw/200 on each side. With amount 100 and rw 400, ring 1 is
      // inset 0 and gets 95, ring 20 is inset 38 and gets 0, and the figure at inset 40 below
      // marks the centre -1.
      long dx = (i - 1) * rw / 200, dy = (i - 1) * rh / 200;
      paintFigure(amount, width, height, p.shape, R.left + dx, R.top + dy, R.right - dx, R.bottom - dy,
                  p.cornerWidth, p.cornerHeight, (20 - i) * p.amount / 20);
    }
    long dx = 20 * rw / 200, dy = 20 * rh / 200;
    paintFigure(amount, width, height, p.shape, R.left + dx, R.top + dy, R.right - dx, R.bottom - dy,
                p.cornerWidth, p.cornerHeight, -1);
  } else {
    paintFigure(amount, width, height, p.shape, R.left, R.top, R.right, R.bottom, p.cornerWidth, p.cornerHeight,
                -1);
  }
  return amount;
}

void defocusFrom(const Raster& target, const PixelCopy& source, const DefocusParams& params) {
  if (target.empty() || source.width != target.width || source.height != target.height) return;
  if (!rectInside(params.rect, target.width, target.height)) return;
  const int W = target.width, H = target.height;
  std::vector<int> amount = defocusAmounts(W, H, params);
  // Column sums over the window's rows, moved down one row at a time.
  std::vector<int> columns(std::size_t(W) * 3, 0);
  // Window rows top..bottom are summed in columns, and bottom -1 means none yet. As the window
  // moves down, each source row is added once and removed once.
  int top = 0, bottom = -1;
  for (int y = 0; y < H; ++y) {
    int y0 = std::max(0, y - 3), y1 = std::min(y + 3, H - 1);
    while (bottom < y1) {
      ++bottom;
      const std::uint8_t* row = source.at(0, bottom);
      for (std::size_t i = 0; i < columns.size(); ++i) columns[i] += row[i];
    }
    while (top < y0) {
      const std::uint8_t* row = source.at(0, top);
      for (std::size_t i = 0; i < columns.size(); ++i) columns[i] -= row[i];
      ++top;
    }
    int rows = y1 - y0 + 1;
    const int* amounts = amount.data() + std::size_t(y) * std::size_t(W);
    for (int x = 0; x < W; ++x) {
      int a = amounts[x];
      if (a < 0) continue;
      int x0 = std::max(0, x - 3), x1 = std::min(x + 3, W - 1);
      int n = rows * (x1 - x0 + 1);
      const std::uint8_t* s = source.at(x, y);
      std::uint8_t* t = target.at(x, y);
      for (int c = 0; c < 3; ++c) {
        int sum = 0;
        for (int k = x0; k <= x1; ++k) sum += columns[std::size_t(k) * 3 + std::size_t(c)];
        // Blends a% of the window mean into the pixel, each term truncated. With s=200, a=50 and a
        // full window summing to 4900, the terms are 100 and 50, giving 150.
        int value = s[c] * (100 - a) / 100 + a * sum / (n * 100);
        t[c] = static_cast<std::uint8_t>(std::clamp(value, 0, 255));
      }
    }
  }
}

void defocus(const Raster& image, const DefocusParams& params) {
  if (image.empty() || !rectInside(params.rect, image.width, image.height)) return;
  PixelCopy source(image);
  defocusFrom(image, source, params);
}

std::vector<std::uint8_t> fadeSteps(int width, int height, const FadeParams& p) {
  std::vector<int> ring(std::size_t(width) * std::size_t(height), 51);
  const Rect& R = p.rect;
  // The rectangle's shortest gap to a picture edge, so ring 50, grown by D, just reaches the
  // nearest edge.
  long D = std::min({long(R.left), long(R.top), long(width) - R.right, long(height) - R.bottom});
  // From the outermost ring inward: each pixel keeps the smallest ring whose figure holds it.
  for (int v = 50; v >= 1; --v) {
    // With D=100, ring 15 is grown by 30 and ring 14 by 28, so the 29th and 30th columns right of
    // a rectangle keep 15.
    long w = v * D / 50;
    paintFigure(ring, width, height, p.shape, R.left - w, R.top - w, R.right + w, R.bottom + w, p.cornerWidth,
                p.cornerHeight, v);
  }
  paintFigure(ring, width, height, p.shape, R.left, R.top, R.right, R.bottom, p.cornerWidth, p.cornerHeight, 0);
  std::vector<std::uint8_t> steps(ring.size());
  for (std::size_t i = 0; i < ring.size(); ++i) steps[i] = static_cast<std::uint8_t>(std::min(ring[i], 40));
  return steps;
}

void fade(const Raster& image, const FadeParams& params) {
  if (image.empty() || !rectInside(params.rect, image.width, image.height)) return;
  std::vector<std::uint8_t> steps = fadeSteps(image.width, image.height, params);
  const int C[3] = {int(params.color & 0xFF), int((params.color >> 8) & 0xFF), int((params.color >> 16) & 0xFF)};
  std::array<std::array<std::uint8_t, 256>, 41 * 3> tables;
  // x moves k/40 of the way toward C, truncated toward zero: x=200, C=0, k=10 gives 150. Step 40
  // lands on C, and every result lies between x and C, so the cast keeps it.
  for (int k = 0; k <= 40; ++k)
    for (int c = 0; c < 3; ++c)
      for (int x = 0; x < 256; ++x)
        tables[std::size_t(k * 3 + c)][std::size_t(x)] = static_cast<std::uint8_t>(x - k * (x - C[c]) / 40);
  std::uint8_t* px = image.pixels;
  for (std::size_t i = 0; i < steps.size(); ++i, px += 3) {
    int k = steps[i];
    if (!k) continue;
    for (int c = 0; c < 3; ++c) px[c] = tables[std::size_t(k * 3 + c)][px[c]];
  }
}

}  // namespace vlm::edit
