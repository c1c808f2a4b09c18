/*
 * Renders Paint and Clone strokes from their records. The style builders copy record fields into a
 * StrokeStyle whose shapes pointer refers into the record, so the record must outlive the style.
 * renderStroke rasterises the edit-mask region, draws the pen polyline clipped to it, peels
 * feather rings, and blends ring by ring from the outside in. paintStroke and cloneStroke replay a
 * stroke on the whole picture; drawLiveSegment renders on a crop of the pre-stroke copy and copies
 * back only the box around the newest segment.
 */
#include "StrokeOps.h"

#include <algorithm>
#include <cstring>

#include "MaskRaster.h"

namespace vlm::edit {

StrokeStyle paintStyle(const PaintParams& p) {
  StrokeStyle s;
  s.transparency = p.transparency;
  s.color = p.color;
  // The width is truncated toward zero: 2.9 gives 2, and NaN gives 0.
  s.width = truncInt(p.width);
  s.feathered = p.mask.feathered;
  s.featherWidth = p.mask.featherWidth;
  s.shapes = &p.mask.shapes;
  return s;
}

StrokeStyle cloneStyle(const CloneParams& p) {
  StrokeStyle s;
  s.clone = true;
  s.transparency = p.transparency;
  s.width = p.width;
  s.offsetX = p.offsetX;
  s.offsetY = p.offsetY;
  s.feathered = p.mask.feathered;
  s.featherWidth = p.mask.featherWidth;
  s.shapes = &p.mask.shapes;
  return s;
}

namespace {

void blendPaint(std::uint8_t* pixel, const int colour[3], int t) {
  // Integer blend with t as the weight of the old pixel: colour 200 over pixel 100 at t 25 gives
  // 150 + 25 = 175.
  for (int i = 0; i < 3; ++i) pixel[i] = static_cast<std::uint8_t>(colour[i] * (100 - t) / 100 + pixel[i] * t / 100);
}

}  // namespace

void renderStroke(const Raster& target, int originX, int originY, const std::vector<Point>& points,
                  const StrokeStyle& style, const Raster* source) {
  if (target.empty() || points.empty()) return;
  if (style.clone && (!source || source->empty())) return;
  const int W = target.width, H = target.height;
  const bool hasShapes = style.shapes && !style.shapes->empty();
  Bitmask region = hasShapes ? maskRegion(*style.shapes, W, H, originX, originY) : Bitmask(W, H, true);
  Bitmask stroke(W, H);
  strokeLine(stroke, points, std::max(style.width, 0), originX, originY, &region);
  const int t = std::clamp(style.transparency, 0, 100);
  // Without feathering h is 0, so featherLevels marks every stroke pixel as interior level 1 and a
  // single pass at t follows.
  const int h = style.feathered ? std::clamp(style.featherWidth, 0, kMaxRings) : 0;
  std::vector<std::uint16_t> level = featherLevels(stroke, h);
  int left, top, right, bottom;
  if (!maskBounds(stroke, left, top, right, bottom)) return;
  const int colour[3] = {int(style.color & 0xFF), int((style.color >> 8) & 0xFF), int((style.color >> 16) & 0xFF)};
  // Passes from the outermost ring inward, each row by row: a clone that reads its own target
  // sees the pixels of earlier passes changed. The pixels are sorted into their passes once.
  std::vector<std::size_t> start(std::size_t(h) + 3, 0);
  // Counting sort by level: start[v + 1] counts the pixels of level v, and the prefix sums then
  // make start[v] the first slot of level v. Levels run 1..h+1, hence h + 3 entries.
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x)
      if (std::uint16_t v = level[std::size_t(y) * std::size_t(W) + std::size_t(x)]) ++start[v + 1];
  for (std::size_t k = 1; k < start.size(); ++k) start[k] += start[k - 1];
  std::vector<std::size_t> order(start.back());
  // fill holds the next free slot of each level, and the row-major scan keeps each pass in row
  // order.
  std::vector<std::size_t> fill(start.begin(), start.end() - 1);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) {
      std::size_t i = std::size_t(y) * std::size_t(W) + std::size_t(x);
      if (std::uint16_t v = level[i]) order[fill[v]++] = i;
    }
  for (int k = 1; k <= h + 1; ++k) {
    // Rings fade from nearly untouched at the outside to t on the inside: t 0 and h 4 give rings 1
    // to 4 the transparencies 75, 50, 25 and 0, and the interior 0. k <= h implies h >= 1, so the
    // division never has a zero divisor.
    int tk = k <= h ? t + (100 - t) * (h - k) / h : t;
    for (std::size_t n = start[std::size_t(k)]; n < start[std::size_t(k) + 1]; ++n) {
      int x = int(order[n] % std::size_t(W)), y = int(order[n] / std::size_t(W));
      std::uint8_t* p = target.at(x, y);
      if (!style.clone) {
        blendPaint(p, colour, tk);
        continue;
      }
      // Source positions are in document coordinates; a position outside the source leaves the
      // pixel unchanged.
      long sx = long(x) + originX + style.offsetX, sy = long(y) + originY + style.offsetY;
      if (sx < 0 || sy < 0 || sx >= source->width || sy >= source->height) continue;
      const std::uint8_t* s = source->at(int(sx), int(sy));
      for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(s[i] * (100 - tk) / 100 + p[i] * tk / 100);
    }
  }
}

void paintStroke(const Raster& image, const PaintParams& params) {
  renderStroke(image, 0, 0, params.points, paintStyle(params), nullptr);
}

void cloneStroke(const Raster& image, const CloneParams& params) {
  renderStroke(image, 0, 0, params.points, cloneStyle(params), &image);
}

Rect drawLiveSegment(const Raster& document, const PixelCopy& strokeStart, const std::vector<Point>& points,
                     const StrokeStyle& style) {
  if (document.empty() || points.size() < 2 || strokeStart.width != document.width ||
      strokeStart.height != document.height)
    return {};
  const int W = document.width, H = document.height;
  const Point& a = points[points.size() - 2];
  const Point& b = points.back();
  long w = std::max(style.width, 1);
  auto clampX = [&](long x) { return std::clamp(x, 0L, long(W) - 1); };
  auto clampY = [&](long y) { return std::clamp(y, 0L, long(H) - 1); };
  long bl = clampX(std::min(a.x, b.x)), br = clampX(std::max(a.x, b.x));
  long bt = clampY(std::min(a.y, b.y)), bb = clampY(std::max(a.y, b.y));
  bl = clampX(bl - w - 1), bt = clampY(bt - w - 1), br = clampX(br + w + 1), bb = clampY(bb + w + 1);
  long margin = style.feathered ? (style.clone ? style.featherWidth : style.featherWidth + 2L) : 0;
  // A margin above W + H already reaches past both picture edges after clamping, so the clamp only
  // bounds the long arithmetic.
  margin = std::clamp(margin, 0L, long(W) + long(H));
  long cl = clampX(bl - margin), ct = clampY(bt - margin), cr = clampX(br + margin), cb = clampY(bb + margin);
  int cw = int(cr - cl + 1), ch = int(cb - ct + 1);
  std::vector<std::uint8_t> crop(std::size_t(cw) * std::size_t(ch) * 3);
  // The crop starts from the pre-stroke pixels because every point of the stroke is rendered
  // again; starting from the document would blend the earlier segments twice.
  for (int y = 0; y < ch; ++y)
    std::memcpy(crop.data() + std::size_t(y) * std::size_t(cw) * 3, strokeStart.at(int(cl), int(ct) + y),
                std::size_t(cw) * 3);
  Raster target{crop.data(), cw, ch};
  renderStroke(target, int(cl), int(ct), points, style, &document);
  for (long y = bt; y <= bb; ++y)
    std::memcpy(document.at(int(bl), int(y)), target.at(int(bl - cl), int(y - ct)), std::size_t(br - bl + 1) * 3);
  return {int(bl), int(bt), int(br), int(bb)};
}

}  // namespace vlm::edit
