/*
 * Rasterises mask shapes, pen strokes and feather levels into per-pixel maps. Rectangles, ovals
 * and rounded rectangles come from figureSpans as clipped horizontal spans, which fillFigure and
 * the effect maps both consume. Freehand shapes go through a nonzero-winding scanline fill. For
 * figures and polygons, a pixel is inside when its centre (x + 0.5) is. maskRegion combines shapes
 * in order, strokeLine draws strokes with an optional clip, and featherLevels turns a region into
 * chessboard-distance levels.
 */
#include "MaskRaster.h"

#include <algorithm>
#include <cmath>

namespace vlm::edit {

namespace {

// Sets or clears columns [from, to] of row y, clipped to the mask.
void span(Bitmask& mask, long y, long from, long to, bool clear) {
  if (y < 0 || y >= mask.height) return;
  from = std::max(from, 0L);
  to = std::min(to, long(mask.width) - 1);
  if (from > to) return;
  std::uint8_t* row = mask.bits.data() + std::size_t(y) * std::size_t(mask.width);
  std::fill(row + from, row + to + 1, clear ? 0 : 1);
}

// Columns whose centres lie in [a, b].
long firstCentreAtOrAfter(double a) { return long(std::ceil(a - 0.5)); }
// Column x has its centre at x + 0.5, so a = 2.3 gives 2 (centre 2.5) and b = 7.0 gives 6 (centre
// 6.5). A centre exactly on a bound counts.
long lastCentreAtOrBefore(double b) { return long(std::floor(b - 0.5)); }

}  // namespace

void figureSpans(int shape, long left, long top, long right, long bottom, int cornerWidth, int cornerHeight,
                 int width, int height, const std::function<void(int y, int from, int to)>& visit) {
  if (right < left) std::swap(left, right);
  if (bottom < top) std::swap(top, bottom);
  // Figures with zero width or height, and empty pictures, produce no spans. Inverted corners were
  // swapped above.
  if (right == left || bottom == top || width <= 0 || height <= 0) return;
  long y0 = std::max(top, 0L), y1 = std::min(bottom, long(height));
  double l = double(left), r = double(right), t = double(top), b = double(bottom);
  auto emit = [&](long y, long from, long to) {
    from = std::max(from, 0L);
    to = std::min(to, long(width) - 1);
    if (from <= to) visit(int(y), int(from), int(to));
  };
  if (shape == kShapeRect) {
    // Rectangles cover columns left..right-1 on every row from top to bottom-1, clipped to the
    // picture.
    for (long y = y0; y < y1; ++y) emit(y, left, right - 1);
    return;
  }
  double rx, ry;
  if (shape == kShapeOval) {
    rx = (r - l) / 2;
    ry = (b - t) / 2;
  } else {
    // Any other shape is a rounded rectangle. Its corners are ellipse quarters whose radii are
    // half the corner sizes, capped at half the figure.
    rx = std::min(std::fabs(double(cornerWidth)) / 2, (r - l) / 2);
    ry = std::min(std::fabs(double(cornerHeight)) / 2, (b - t) / 2);
  }
  for (long y = y0; y < y1; ++y) {
    double yc = double(y) + 0.5;
    double inset = 0;
    if (rx > 0 && ry > 0) {
      double dy = 0;
      // dy is how far the row centre lies into the top or bottom corner band, as a fraction of ry.
      // Rows between the bands keep inset 0.
      if (yc < t + ry)
        dy = (t + ry - yc) / ry;
      else if (yc > b - ry)
        dy = (yc - (b - ry)) / ry;
      if (dy > 1) continue;
      // The inset follows the ellipse x = rx*sqrt(1 - dy*dy). For an oval from 0,0 to 10,10, row 0
      // has dy 0.9 and inset about 2.82, so it covers columns 3..6.
      inset = rx - rx * std::sqrt(1 - dy * dy);
    }
    // The max and min keep spans inside the box. With inset 0 the ends are left and right - 1, as
    // for a rectangle.
    emit(y, std::max(left, firstCentreAtOrAfter(l + inset)), std::min(right - 1, lastCentreAtOrBefore(r - inset)));
  }
}

void fillFigure(Bitmask& mask, int shape, long left, long top, long right, long bottom, int cornerWidth,
                int cornerHeight, bool clear) {
  figureSpans(shape, left, top, right, bottom, cornerWidth, cornerHeight, mask.width, mask.height,
              [&](int y, int from, int to) { span(mask, y, from, to, clear); });
}

void fillPolygon(Bitmask& mask, const std::vector<Point>& points) {
  if (points.size() < 3) return;
  struct Crossing {
    double x;
    int direction;
  };
  long minY = points[0].y, maxY = points[0].y;
  for (const Point& p : points) {
    minY = std::min(minY, long(p.y));
    maxY = std::max(maxY, long(p.y));
  }
  long y0 = std::max(minY, 0L), y1 = std::min(maxY, long(mask.height));
  std::vector<Crossing> crossings;
  for (long y = y0; y < y1; ++y) {
    double yc = double(y) + 0.5;
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % points.size()];
      // A horizontal edge would make by - ay zero in the interpolation below.
      if (a.y == b.y) continue;
      double ay = a.y, by = b.y;
      if ((yc >= ay && yc < by) || (yc >= by && yc < ay)) {
        double x = double(a.x) + (yc - ay) * (double(b.x) - double(a.x)) / (by - ay);
        // Direction is +1 for edges running down (y growing) and -1 for edges running up.
        crossings.push_back({x, by > ay ? 1 : -1});
      }
    }
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    int winding = 0;
    // Nonzero winding: the gap after crossing i fills while the running sum is nonzero. For the
    // square 0,0 4,0 4,4 0,4, row 0 crosses x 0 (-1) and x 4 (+1). The winding is -1 after the
    // first crossing, so columns 0..3 fill.
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      winding += crossings[i].direction;
      if (winding != 0)
        span(mask, y, firstCentreAtOrAfter(crossings[i].x), lastCentreAtOrBefore(crossings[i + 1].x), false);
    }
  }
}

Bitmask maskRegion(const std::vector<MaskShape>& shapes, int width, int height, int originX, int originY) {
  Bitmask region(width, height);
  bool first = true;
  for (const MaskShape& shape : shapes) {
    // Invert flips the region built so far and counts as the first shape, so the next shape
    // combines with the flipped region instead of replacing it.
    if (shape.mode == kModeInvert) {
      for (std::uint8_t& bit : region.bits) bit = bit ? 0 : 1;
      first = false;
      continue;
    }
    Bitmask own(width, height);
    if (shape.tool == kToolFreehand) {
      std::vector<Point> moved;
      moved.reserve(std::min(shape.points.size(), kMaxFreehandPoints));
      for (const Point& p : shape.points) {
        if (moved.size() == kMaxFreehandPoints) break;
        // Far-off points are held where the arithmetic stays in range; they lie outside anyway.
        auto move = [](int v, int origin) {
          return int(std::clamp(long(v) - origin, -(1L << 30), 1L << 30));
        };
        moved.push_back({move(p.x, originX), move(p.y, originY)});
      }
      fillPolygon(own, moved);
    } else if (shape.points.size() >= 2) {
      const Point& a = shape.points[0];
      const Point& b = shape.points[1];
      fillFigure(own, shape.tool == kToolEllipse ? kShapeOval : kShapeRect, long(a.x) - originX, long(a.y) - originY,
                 long(b.x) - originX, long(b.y) - originY, 0, 0);
    }
    // The first drawn shape replaces the region whatever its mode, so a leading subtract or xor
    // acts as a plain shape.
    if (first) {
      region = std::move(own);
      first = false;
      continue;
    }
    for (std::size_t i = 0; i < region.bits.size(); ++i) {
      bool r = region.bits[i] != 0, o = own.bits[i] != 0;
      // Any mode other than subtract or xor adds.
      bool v = shape.mode == kModeSubtract ? (r && !o) : shape.mode == kModeXor ? (r != o) : (r || o);
      region.bits[i] = v ? 1 : 0;
    }
  }
  return region;
}

namespace {

// Pixels off the mask are dropped, and with a clip only pixels set in the clip are drawn.
void plotIf(Bitmask& mask, long x, long y, const Bitmask* clip) {
  if (x < 0 || y < 0 || x >= mask.width || y >= mask.height) return;
  if (clip && !clip->get(int(x), int(y))) return;
  mask.set(int(x), int(y));
}

void thinLine(Bitmask& mask, long x0, long y0, long x1, long y1, const Bitmask* clip) {
  // An integer line walk for every direction that plots both endpoints in max(|dx|, |dy|) + 1
  // steps.
  long dx = std::labs(x1 - x0), dy = -std::labs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  long error = dx + dy;
  for (;;) {
    plotIf(mask, x0, y0, clip);
    if (x0 == x1 && y0 == y1) break;
    long e2 = 2 * error;
    if (e2 >= dy) {
      error += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

// Pixels within half the width of the segment: a band with round ends, so that joins are round.
void wideSegment(Bitmask& mask, double ax, double ay, double bx, double by, double radius, const Bitmask* clip) {
  long x0 = std::max(0L, long(std::floor(std::min(ax, bx) - radius)));
  long x1 = std::min(long(mask.width) - 1, long(std::ceil(std::max(ax, bx) + radius)));
  long y0 = std::max(0L, long(std::floor(std::min(ay, by) - radius)));
  long y1 = std::min(long(mask.height) - 1, long(std::ceil(std::max(ay, by) + radius)));
  // Each pixel is tested by its distance to the nearest point of the segment, with t clamped to
  // 0..1. A zero-length segment becomes a disc. Pixels are measured at their integer coordinates.
  double vx = bx - ax, vy = by - ay, length2 = vx * vx + vy * vy, r2 = radius * radius;
  for (long y = y0; y <= y1; ++y) {
    for (long x = x0; x <= x1; ++x) {
      double px = double(x) - ax, py = double(y) - ay;
      double t = length2 > 0 ? std::clamp((px * vx + py * vy) / length2, 0.0, 1.0) : 0.0;
      double ex = px - t * vx, ey = py - t * vy;
      if (ex * ex + ey * ey <= r2) plotIf(mask, x, y, clip);
    }
  }
}

}  // namespace

void strokeLine(Bitmask& mask, const std::vector<Point>& points, int width, int originX, int originY,
                const Bitmask* clip) {
  if (points.empty() || mask.width <= 0 || mask.height <= 0) return;
  std::size_t count = std::min(points.size(), kMaxStrokePoints);
  // A pen wider than the picture's diagonal covers it all the same.
  long limit = 2L * (long(mask.width) + long(mask.height)) + 4;
  long w = std::min<long>(width, limit);
  auto at = [&](std::size_t i) {
    return std::pair<long, long>{long(points[i].x) - originX, long(points[i].y) - originY};
  };
  for (std::size_t i = 0; i < count; ++i) {
    auto [ax, ay] = at(i);
    // Each pass draws the segment from point i to i + 1. The last index runs only when it is the
    // sole point, which draws a dot from the point to itself.
    auto [bx, by] = at(i + 1 < count ? i + 1 : i);
    if (i + 1 == count && count > 1) break;
    // Segments wholly outside the mask's box (grown by the pen) draw nothing.
    if (std::max(ax, bx) < -w || std::min(ax, bx) > mask.width + w || std::max(ay, by) < -w ||
        std::min(ay, by) > mask.height + w)
      continue;
    // Widths of 1 or less, zero and negative ones included, draw a one-pixel line.
    if (w <= 1) {
      long reach = std::max(std::labs(bx - ax), std::labs(by - ay));
      if (reach > limit) {
        // Only points of records outside the editor's reach get here: cut the line to the box
        // around the mask so the walk stays short.
        double t0 = 0, t1 = 1, dx = double(bx - ax), dy = double(by - ay);
        auto clipEdge = [&](double p, double q) {
          if (p == 0) return q >= 0;
          double t = q / p;
          if (p < 0) t0 = std::max(t0, t);
          else t1 = std::min(t1, t);
          return t0 <= t1;
        };
        // Parametric clip to x in -1..width and y in -1..height: each edge narrows t0..t1. A
        // segment parallel to an edge and outside it is dropped.
        if (!clipEdge(-dx, double(ax) + 1) || !clipEdge(dx, double(mask.width) - double(ax)) ||
            !clipEdge(-dy, double(ay) + 1) || !clipEdge(dy, double(mask.height) - double(ay)))
          continue;
        thinLine(mask, std::lround(double(ax) + t0 * dx), std::lround(double(ay) + t0 * dy),
                 std::lround(double(ax) + t1 * dx), std::lround(double(ay) + t1 * dy), clip);
      } else {
        thinLine(mask, ax, ay, bx, by, clip);
      }
    } else {
      // The radius is half the pen width, so width 5 reaches 2.5 pixels from the segment.
      wideSegment(mask, double(ax), double(ay), double(bx), double(by), double(w) / 2, clip);
    }
  }
}

bool maskBounds(const Bitmask& mask, int& left, int& top, int& right, int& bottom) {
  // Bounds are inclusive. An empty mask returns false with left = width, top = height and right =
  // bottom = -1.
  left = mask.width;
  top = mask.height;
  right = -1;
  bottom = -1;
  for (int y = 0; y < mask.height; ++y) {
    const std::uint8_t* row = mask.bits.data() + std::size_t(y) * std::size_t(mask.width);
    for (int x = 0; x < mask.width; ++x) {
      if (!row[x]) continue;
      left = std::min(left, x);
      right = std::max(right, x);
      top = std::min(top, y);
      bottom = y;
    }
  }
  return right >= 0;
}

std::vector<std::uint16_t> featherLevels(const Bitmask& mask, int rings) {
  // Peeling rings off with eight neighbours, the picture's edge counting as outside, leaves each
  // pixel in the ring of its chessboard distance to the outside: two sweeps find that distance
  // for every pixel at once, however many rings are asked for.
  rings = std::clamp(rings, 0, kMaxRings);
  const int W = mask.width, H = mask.height;
  // Distances are capped at rings + 1, the full-strength level, so with rings 0 every mask pixel
  // gets 1.
  const std::uint32_t cap = std::uint32_t(rings) + 1;
  std::vector<std::uint32_t> d(mask.bits.size(), 0);
  // Off-picture neighbours read 0, so the picture's edge counts as outside.
  auto at = [&](int x, int y) -> std::uint32_t {
    return x < 0 || y < 0 || x >= W || y >= H ? 0 : d[std::size_t(y) * std::size_t(W) + std::size_t(x)];
  };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      std::size_t i = std::size_t(y) * std::size_t(W) + std::size_t(x);
      if (!mask.bits[i]) continue;
      // The forward pass takes the four neighbours already visited, above and to the left.
      std::uint32_t m = std::min({at(x - 1, y - 1), at(x, y - 1), at(x + 1, y - 1), at(x - 1, y)});
      d[i] = std::min(m + 1, cap);
    }
  for (int y = H - 1; y >= 0; --y)
    for (int x = W - 1; x >= 0; --x) {
      std::size_t i = std::size_t(y) * std::size_t(W) + std::size_t(x);
      if (!mask.bits[i]) continue;
      // The backward pass covers the other four neighbours, below and to the right, and min keeps
      // the cap. A fully set 5 x 5 picture with rings 2 gets 1 on its border, 2 inside that and 3
      // at the centre.
      std::uint32_t m = std::min({at(x + 1, y + 1), at(x, y + 1), at(x - 1, y + 1), at(x + 1, y)});
      d[i] = std::min(d[i], m + 1);
    }
  std::vector<std::uint16_t> level(d.size());
  for (std::size_t i = 0; i < d.size(); ++i) level[i] = std::uint16_t(d[i]);
  return level;
}

}  // namespace vlm::edit
