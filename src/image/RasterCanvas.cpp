#include "RasterCanvas.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vlm {

namespace {

// Coordinates far outside the canvas are clamped so that span arithmetic stays in range.
double limit(double v) { return std::clamp(std::isfinite(v) ? v : 0.0, -1.0e7, 1.0e7); }

struct Crossing {
  double x;
  int direction;
};

}  // namespace

void RasterCanvas::clear(Rgb colour) {
  std::uint8_t* p = image_.pixels.data();
  for (std::size_t i = 0; i + 2 < image_.pixels.size(); i += 3) {
    p[i] = colour.r;
    p[i + 1] = colour.g;
    p[i + 2] = colour.b;
  }
}

void RasterCanvas::plot(long x, long y, Rgb colour) {
  if (x < 0 || y < 0 || x >= image_.width || y >= image_.height) return;
  std::uint8_t* p = image_.pixels.data() + (std::size_t(y) * std::size_t(image_.width) + std::size_t(x)) * 3;
  p[0] = colour.r;
  p[1] = colour.g;
  p[2] = colour.b;
}

void RasterCanvas::fillPolygons(const std::vector<Polygon>& polygons, bool winding, Rgb colour) {
  // Every shape costs a fixed share of the budget besides its edges and rows: a wide line of a
  // thousand tiny segments is thousands of shapes, each with its own tables, even when each
  // fills next to nothing. Once the budget is spent, not even the edge table is built.
  constexpr long kWorkPerShape = 32;
  if (!spend(kWorkPerShape)) return;
  // Edge table: every non-horizontal edge with its rows, sorted by its first row; an active list
  // holds the edges that cross the current row, so a row costs only the edges that reach it.
  struct Edge {
    double x0, y0, slope, y1;  // x at y0, dx/dy, lower end
    int direction;
  };
  std::vector<Edge> edges;
  for (const Polygon& polygon : polygons) {
    for (std::size_t i = 0; i < polygon.size(); ++i) {
      PointF a{limit(polygon[i].x), limit(polygon[i].y)};
      PointF b{limit(polygon[(i + 1) % polygon.size()].x), limit(polygon[(i + 1) % polygon.size()].y)};
      if (a.y == b.y) continue;
      int direction = b.y > a.y ? 1 : -1;
      if (a.y > b.y) std::swap(a, b);
      edges.push_back({a.x, a.y, (b.x - a.x) / (b.y - a.y), b.y, direction});
    }
  }
  if (edges.empty() || !spend(long(edges.size()))) return;
  std::sort(edges.begin(), edges.end(), [](const Edge& l, const Edge& r) { return l.y0 < r.y0; });
  double bottom = edges.front().y1;
  for (const Edge& e : edges) bottom = std::max(bottom, e.y1);
  long firstRow = std::max(0L, long(std::ceil(edges.front().y0 - 0.5)));
  long lastRow = std::min(long(image_.height) - 1, long(std::ceil(bottom - 0.5)) - 1);
  std::vector<const Edge*> active;
  std::vector<Crossing> crossings;
  std::size_t next = 0;
  for (long y = firstRow; y <= lastRow && spend(1 + long(active.size())); ++y) {
    double cy = double(y) + 0.5;
    while (next < edges.size() && edges[next].y0 <= cy) active.push_back(&edges[next++]);
    // An edge covers the rows whose centres lie in [y0, y1).
    std::erase_if(active, [cy](const Edge* e) { return e->y1 <= cy; });
    crossings.clear();
    for (const Edge* e : active) crossings.push_back({e->x0 + (cy - e->y0) * e->slope, e->direction});
    std::sort(crossings.begin(), crossings.end(), [](const Crossing& l, const Crossing& r) { return l.x < r.x; });
    int inside = 0;
    for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
      inside += winding ? crossings[i].direction : 1;
      bool filled = winding ? inside != 0 : (inside & 1);
      if (!filled) continue;
      long from = std::max(0L, long(std::ceil(crossings[i].x - 0.5)));
      long to = std::min(long(image_.width), long(std::ceil(crossings[i + 1].x - 0.5)));
      if (to > from && !spend(to - from)) return;
      for (long x = from; x < to; ++x) plot(x, y, colour);
    }
  }
}

void RasterCanvas::line(PointF a, PointF b, Rgb colour) {
  long x0 = std::lround(limit(a.x) - 0.5), y0 = std::lround(limit(a.y) - 0.5);
  long x1 = std::lround(limit(b.x) - 0.5), y1 = std::lround(limit(b.y) - 0.5);
  // Clip the walk to the canvas box grown by one pixel so that huge lines stay cheap.
  long dx = std::labs(x1 - x0), dy = -std::labs(y1 - y0), sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  long error = dx + dy;
  long steps = std::max(dx, -dy) + 1;
  if (steps > 4L * (image_.width + image_.height) + 16) {
    // Too long to walk: draw only its part inside the canvas by sampling.
    long n = 4L * (image_.width + image_.height) + 16;
    if (!spend(n)) return;
    for (long i = 0; i <= n; ++i) {
      double t = double(i) / double(n);
      plot(std::lround(double(x0) + t * double(x1 - x0)), std::lround(double(y0) + t * double(y1 - y0)), colour);
    }
    return;
  }
  if (!spend(steps)) return;
  for (;;) {
    plot(x0, y0, colour);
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

void RasterCanvas::strokePolyline(const Polygon& points, bool closed, double width, Rgb colour) {
  if (points.empty()) return;
  std::size_t segments = closed ? points.size() : points.size() - 1;
  if (width <= 1.5) {
    if (points.size() == 1) line(points[0], points[0], colour);
    for (std::size_t i = 0; i < segments; ++i) line(points[i], points[(i + 1) % points.size()], colour);
    return;
  }
  // Each segment a band; between two bands a bevel closes the gap on the outer side; an open
  // line gets round caps. Filled one by one, so that opposite windings never cancel.
  double half = std::min(width, 1.0e5) / 2;
  auto normal = [&](std::size_t i) {
    PointF a = points[i], b = points[(i + 1) % points.size()];
    double dx = b.x - a.x, dy = b.y - a.y, length = std::hypot(dx, dy);
    return length > 0 ? PointF{-dy / length * half, dx / length * half} : PointF{0, 0};
  };
  for (std::size_t i = 0; i < segments && hasBudget(); ++i) {
    PointF a = points[i], b = points[(i + 1) % points.size()], n = normal(i);
    if (n.x == 0 && n.y == 0) continue;
    fillPolygons({{{a.x + n.x, a.y + n.y}, {b.x + n.x, b.y + n.y}, {b.x - n.x, b.y - n.y}, {a.x - n.x, a.y - n.y}}},
                 false, colour);
    bool joined = closed || i + 1 < segments;
    if (!joined) continue;
    PointF p = b, m = normal((i + 1) % points.size());
    fillPolygons({{p, {p.x + n.x, p.y + n.y}, {p.x + m.x, p.y + m.y}}}, false, colour);
    fillPolygons({{p, {p.x - n.x, p.y - n.y}, {p.x - m.x, p.y - m.y}}}, false, colour);
  }
  if (!closed && hasBudget()) {
    const PointF& first = points.front();
    const PointF& last = points.back();
    fillPolygons({ellipsePolygon(first.x - half, first.y - half, first.x + half, first.y + half)}, false, colour);
    if (points.size() > 1)
      fillPolygons({ellipsePolygon(last.x - half, last.y - half, last.x + half, last.y + half)}, false, colour);
  }
}

void RasterCanvas::invertRect(double left, double top, double right, double bottom) {
  long x0 = std::max(0L, long(std::ceil(limit(std::min(left, right)) - 0.5)));
  long x1 = std::min(long(image_.width), long(std::ceil(limit(std::max(left, right)) - 0.5)));
  long y0 = std::max(0L, long(std::ceil(limit(std::min(top, bottom)) - 0.5)));
  long y1 = std::min(long(image_.height), long(std::ceil(limit(std::max(top, bottom)) - 0.5)));
  for (long y = y0; y < y1 && spend(x1 - x0); ++y)
    for (long x = x0; x < x1; ++x) {
      std::uint8_t* p = image_.pixels.data() + (std::size_t(y) * std::size_t(image_.width) + std::size_t(x)) * 3;
      for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>(255 - p[c]);
    }
}

void RasterCanvas::drawImage(const DecodedImage& source, std::int64_t sx, std::int64_t sy, std::int64_t sw,
                             std::int64_t sh, PointF origin, PointF xAxis, PointF yAxis) {
  if (!source.hasImage() || sw <= 0 || sh <= 0) return;
  // Destination pixel centre p = origin + u * xAxis + v * yAxis, (u, v) in [0, 1): solve for u, v.
  double det = xAxis.x * yAxis.y - xAxis.y * yAxis.x;
  if (std::fabs(det) < 1e-12) return;
  PointF corners[4] = {origin,
                       {origin.x + xAxis.x, origin.y + xAxis.y},
                       {origin.x + yAxis.x, origin.y + yAxis.y},
                       {origin.x + xAxis.x + yAxis.x, origin.y + xAxis.y + yAxis.y}};
  double minX = 1e300, maxX = -1e300, minY = 1e300, maxY = -1e300;
  for (const PointF& c : corners) {
    minX = std::min(minX, limit(c.x));
    maxX = std::max(maxX, limit(c.x));
    minY = std::min(minY, limit(c.y));
    maxY = std::max(maxY, limit(c.y));
  }
  long x0 = std::max(0L, long(std::floor(minX))), x1 = std::min(long(image_.width), long(std::ceil(maxX)));
  long y0 = std::max(0L, long(std::floor(minY))), y1 = std::min(long(image_.height), long(std::ceil(maxY)));
  for (long y = y0; y < y1 && spend(x1 - x0); ++y) {
    for (long x = x0; x < x1; ++x) {
      double px = double(x) + 0.5 - origin.x, py = double(y) + 0.5 - origin.y;
      double u = (px * yAxis.y - py * yAxis.x) / det, v = (py * xAxis.x - px * xAxis.y) / det;
      if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
      // The rectangle's values stay below 2^35 in size, so these sums are far inside 64 bits.
      std::int64_t srcX = sx + std::int64_t(std::floor(u * double(sw)));
      std::int64_t srcY = sy + std::int64_t(std::floor(v * double(sh)));
      if (srcX < 0 || srcY < 0 || srcX >= source.width || srcY >= source.height) continue;
      const std::uint8_t* s =
          source.pixels.data() + (std::size_t(srcY) * std::size_t(source.width) + std::size_t(srcX)) * 3;
      plot(x, y, {s[0], s[1], s[2]});
    }
  }
}

Polygon ellipsePolygon(double left, double top, double right, double bottom) {
  double cx = (left + right) / 2, cy = (top + bottom) / 2, rx = std::fabs(right - left) / 2,
         ry = std::fabs(bottom - top) / 2;
  int n = static_cast<int>(std::clamp(limit(rx + ry) * 2, 16.0, 1024.0));
  Polygon points;
  points.reserve(std::size_t(n));
  for (int i = 0; i < n; ++i) {
    double angle = 2 * std::numbers::pi * i / n;
    points.push_back({cx + rx * std::cos(angle), cy + ry * std::sin(angle)});
  }
  return points;
}

Polygon roundRectPolygon(double left, double top, double right, double bottom, double cornerWidth,
                         double cornerHeight) {
  double l = std::min(left, right), r = std::max(left, right), t = std::min(top, bottom), b = std::max(top, bottom);
  double rx = std::min(std::fabs(cornerWidth) / 2, (r - l) / 2), ry = std::min(std::fabs(cornerHeight) / 2, (b - t) / 2);
  Polygon points;
  const PointF centres[4] = {{r - rx, t + ry}, {l + rx, t + ry}, {l + rx, b - ry}, {r - rx, b - ry}};
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= 8; ++i) {
      double angle = std::numbers::pi / 2 * (corner + i / 8.0);
      points.push_back({centres[corner].x + rx * std::cos(angle), centres[corner].y - ry * std::sin(angle)});
    }
  }
  return points;
}

void appendBezier(Polygon& out, PointF p0, PointF p1, PointF p2, PointF p3) {
  constexpr int kSteps = 16;
  for (int i = 1; i <= kSteps; ++i) {
    double t = double(i) / kSteps, u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    out.push_back({a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y});
  }
}

}  // namespace vlm
