// Rectangle arithmetic of the drawing objects in page units: handle points, overlap, the line
// walk, the crop update. Everything is computed in 64 bits from values the stream reader has
// already bounded.
#pragma once

#include <QPoint>

#include "layout/stream/LayoutRecord.h"

namespace vlm::layout {

PageRect normalised(PageRect r);
PageRect inflated(PageRect r, int by);
bool overlaps(const PageRect& a, const PageRect& b);
// left <= x < right and top <= y < bottom of a normalised rectangle.
bool contains(const PageRect& r, std::int64_t x, std::int64_t y);
std::int64_t widthOf(const PageRect& r);
std::int64_t heightOf(const PageRect& r);

// Points 1..8 of a rectangle: the corners and edge midpoints, counter-clockwise from (left, top).
QPoint eightHandlePoint(const PageRect& r, int n);

// Whether the line from (left, top) to (right, bottom) passes through r enlarged by 3 units.
// Walks only the part of the line's span that lies within the rectangle's.
bool lineMeets(const PageRect& line, PageRect r);

// The crop rectangle after the position went from p to n; only the first differing edge counts.
// The result stays inside (0, 0, fullWidth, fullHeight) and at least 1 x 1.
PageRect updatedCrop(PageRect crop, const PageRect& p, const PageRect& n, std::int32_t fullWidth,
                     std::int32_t fullHeight);

}  // namespace vlm::layout
