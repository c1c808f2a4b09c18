/*
 * Page-unit rectangle helpers used by the drawing objects and the page. Extents are taken in 64
 * bits, and containment is half-open: left and top inside, right and bottom outside. lineMeets
 * builds on normalised, inflated and contains to hit-test a line pixel by pixel. updatedCrop moves
 * one crop edge in proportion to a moved position edge, then clamps the crop to the picture.
 */
#include "layout/Geometry.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vlm::layout {

PageRect normalised(PageRect r) {
  if (r.left > r.right) std::swap(r.left, r.right);
  if (r.top > r.bottom) std::swap(r.top, r.bottom);
  return r;
}

PageRect inflated(PageRect r, int by) { return {r.left - by, r.top - by, r.right + by, r.bottom + by}; }

bool overlaps(const PageRect& a, const PageRect& b) {
  // The comparisons are strict, so rectangles that only share an edge do not overlap: (0,0,10,10)
  // and (10,0,20,10) give 10 < 10, which is false.
  return std::max(a.left, b.left) < std::min(a.right, b.right) && std::max(a.top, b.top) < std::min(a.bottom, b.bottom);
}

bool contains(const PageRect& r, std::int64_t x, std::int64_t y) {
  return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

std::int64_t widthOf(const PageRect& r) { return std::int64_t{r.right} - r.left; }
std::int64_t heightOf(const PageRect& r) { return std::int64_t{r.bottom} - r.top; }

QPoint eightHandlePoint(const PageRect& r, int n) {
  // The midpoint truncates toward left: a width of 5 starting at 0 gives cx = 2.
  const int cx = int(r.left + widthOf(r) / 2);
  const int cy = int(r.top + heightOf(r) / 2);
  switch (n) {
    case 1: return {r.left, r.top};
    case 2: return {cx, r.top};
    case 3: return {r.right, r.top};
    case 4: return {r.right, cy};
    case 5: return {r.right, r.bottom};
    case 6: return {cx, r.bottom};
    case 7: return {r.left, r.bottom};
    case 8: return {r.left, cy};
    default: return {r.left, r.top};
  }
}

bool lineMeets(const PageRect& line, PageRect r) {
  r = inflated(normalised(r), 3);
  double s = 0;
  // A vertical line gets a huge slope so that it takes the steep branch; a horizontal line keeps s
  // = 0.
  if (line.right == line.left)
    s = 9999999999.0;
  else if (line.bottom != line.top)
    s = double(heightOf(line)) / double(widthOf(line));
  // c is the intercept in y = s·x + c, taken through (left, top).
  const double c = line.top - line.left * s;
  // Steep lines step one y at a time and shallow ones one x at a time, so consecutive tested
  // points never skip a cell of the rectangle.
  if (std::fabs(s) >= 1) {
    std::int64_t from = std::max<std::int64_t>(std::min(line.top, line.bottom), r.top);
    std::int64_t to = std::min<std::int64_t>(std::max(line.top, line.bottom), r.bottom);
    for (std::int64_t y = from; y <= to; ++y)
      if (contains(r, std::int64_t(std::trunc((double(y) - c) / s)), y)) return true;
  } else {
    std::int64_t from = std::max<std::int64_t>(std::min(line.left, line.right), r.left);
    std::int64_t to = std::min<std::int64_t>(std::max(line.left, line.right), r.right);
    for (std::int64_t x = from; x <= to; ++x)
      if (contains(r, x, std::int64_t(std::trunc(double(x) * s + c)))) return true;
  }
  return false;
}

// Edges are tested in the order left, top, right, bottom. For example, with p spanning 0..100 and
// a crop of 0..400, moving the left edge to 25 gives c.left = 0 + 400·25/100 = 100. Moving the
// right edge to 50 instead gives c.right = 200.
PageRect updatedCrop(PageRect c, const PageRect& p, const PageRect& n, std::int32_t fullWidth,
                     std::int32_t fullHeight) {
  const std::int64_t pw = widthOf(p), ph = heightOf(p);
  const std::int64_t cw = widthOf(c), ch = heightOf(c);
  if (n.left != p.left) {
    if (pw != 0) c.left = std::int32_t(c.left + cw * (std::int64_t{n.left} - p.left) / pw);
  } else if (n.top != p.top) {
    if (ph != 0) c.top = std::int32_t(c.top + ch * (std::int64_t{n.top} - p.top) / ph);
  } else if (n.right != p.right) {
    if (pw != 0) c.right = std::int32_t(c.left + cw * (std::int64_t{n.right} - p.left) / pw);
  } else if (n.bottom != p.bottom) {
    if (ph != 0) c.bottom = std::int32_t(c.top + ch * (std::int64_t{n.bottom} - p.top) / ph);
  }
  // A crop never leaves the picture and keeps at least one pixel.
  c.left = std::clamp(c.left, 0, std::max(0, fullWidth - 1));
  c.top = std::clamp(c.top, 0, std::max(0, fullHeight - 1));
  c.right = std::clamp(c.right, c.left + 1, std::max(c.left + 1, fullWidth));
  c.bottom = std::clamp(c.bottom, c.top + 1, std::max(c.top + 1, fullHeight));
  return c;
}

}  // namespace vlm::layout
