/*
 * Plays drawing operations onto the canvas. Each shape's logical points pass through the current
 * state's mapping (world transform, then window to viewport, then canvas offset). The mapped shape
 * is filled with the brush and then stroked with the pen, each only when it is visible. save and
 * restore keep a bounded stack of whole device states, so a restore brings back pen, brush, fill
 * mode, position and mapping together. Curved shapes and embedded bitmaps are built only while the
 * canvas reports budget left, and a decoded bitmap's pixel count is charged to that budget.
 */
#include "MetafilePlayer.h"

#include <cmath>

#include "ImageError.h"

namespace vlm {

namespace {

constexpr std::uint32_t kPatCopy = 0x00F00021, kBlackness = 0x00000042, kWhiteness = 0x00FF0062,
                        kDstInvert = 0x00550009;

// A zero window extent would divide by zero, so it maps with a ratio of 1 instead; that axis is
// then only shifted by the origins.
double ratio(double a, double b) { return b == 0 ? 1 : a / b; }

}  // namespace

// Example with scaled set: window origin (0,0) and extent (100,100), viewport origin (10,10) and
// extent (200,-200). The world point (50,25) becomes (50*2+10, 25*-2+10) = (110,-40), and then the
// canvas offset is added.
PointF Mapping::apply(PointF p) const {
  PointF world{m11 * p.x + m21 * p.y + dx, m12 * p.x + m22 * p.y + dy};
  PointF device;
  if (scaled) {
    device.x = (world.x - windowOrigin.x) * ratio(viewportExtent.x, windowExtent.x) + viewportOrigin.x;
    device.y = (world.y - windowOrigin.y) * ratio(viewportExtent.y, windowExtent.y) + viewportOrigin.y;
  } else {
    device.x = world.x - windowOrigin.x + viewportOrigin.x;
    device.y = world.y - windowOrigin.y + viewportOrigin.y;
  }
  return {device.x + canvasOffset.x, device.y + canvasOffset.y};
}

double Mapping::scaleX() const {
  // The length of the image of a unit x vector under the world transform; a rotation alone leaves
  // it at 1.
  double world = std::hypot(m11, m12);
  return scaled ? world * std::fabs(ratio(viewportExtent.x, windowExtent.x)) : world;
}

void MetafilePlayer::save() {
  // A save beyond kMaxSavedStates stores nothing, and later restores count from the states that
  // were kept.
  if (saved_.size() < kMaxSavedStates) saved_.push_back(state_);
}

// Both forms pick one saved entry, make it current and drop it together with every later one.
// Example with three saved: -1 picks index 2, -3 picks index 0, and 2 picks index 1 and leaves one
// saved. 0, -4 and 4 change nothing.
void MetafilePlayer::restore(int which) {
  std::size_t index;
  if (which < 0) {
    // Negated in 64 bits so that the most negative int has a magnitude.
    std::size_t back = std::size_t(-std::int64_t{which});
    if (back > saved_.size()) return;
    index = saved_.size() - back;
  } else {
    if (which == 0 || std::size_t(which) > saved_.size()) return;
    index = std::size_t(which) - 1;
  }
  state_ = saved_[index];
  saved_.resize(index);
}

Polygon MetafilePlayer::toCanvas(const Polygon& logical) const {
  Polygon points;
  points.reserve(logical.size());
  for (const PointF& p : logical) points.push_back(state_.mapping.apply(p));
  return points;
}

double MetafilePlayer::penWidth() const { return state_.pen.width * state_.mapping.scaleX(); }

void MetafilePlayer::lineTo(PointF p) {
  if (state_.pen.visible) canvas_.strokePolyline(toCanvas({state_.position, p}), false, penWidth(), state_.pen.colour);
  // The position moves even when the pen is hidden, so the next lineTo starts from here.
  state_.position = p;
}

void MetafilePlayer::polyline(const Polygon& points) {
  // Unlike lineTo, this leaves the current position unchanged and never closes the line.
  if (state_.pen.visible && !points.empty())
    canvas_.strokePolyline(toCanvas(points), false, penWidth(), state_.pen.colour);
}

void MetafilePlayer::fillAndStroke(const Polygon& logical) {
  if (logical.empty()) return;
  Polygon points = toCanvas(logical);
  // The fill comes first so that the outline is drawn over it; the outline is then stroked closed
  // back to the first point.
  if (state_.brush.visible) canvas_.fillPolygons({points}, state_.winding, state_.brush.colour);
  if (state_.pen.visible) canvas_.strokePolyline(points, true, penWidth(), state_.pen.colour);
}

void MetafilePlayer::polygons(const std::vector<Polygon>& logical) {
  std::vector<Polygon> shapes;
  shapes.reserve(logical.size());
  for (const Polygon& polygon : logical) shapes.push_back(toCanvas(polygon));
  // All shapes go to the canvas in one fill call with the current winding flag; each is then
  // outlined on its own, closed.
  if (state_.brush.visible) canvas_.fillPolygons(shapes, state_.winding, state_.brush.colour);
  if (state_.pen.visible)
    for (const Polygon& shape : shapes) canvas_.strokePolyline(shape, true, penWidth(), state_.pen.colour);
}

void MetafilePlayer::rectangle(double left, double top, double right, double bottom) {
  // Corners in order top-left, top-right, bottom-right, bottom-left, each mapped separately, so a
  // rotating world transform gives a rotated outline.
  fillAndStroke({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
}

// Curved outlines take up to a thousand points to build: not worth building once the canvas's
// budget is spent and nothing more would be drawn.
void MetafilePlayer::roundRect(double left, double top, double right, double bottom, double w, double h) {
  if (canvas_.hasBudget()) fillAndStroke(roundRectPolygon(left, top, right, bottom, w, h));
}

void MetafilePlayer::ellipse(double left, double top, double right, double bottom) {
  if (canvas_.hasBudget()) fillAndStroke(ellipsePolygon(left, top, right, bottom));
}

void MetafilePlayer::patBlt(double left, double top, double right, double bottom, std::uint32_t rop) {
  Polygon box = toCanvas({{left, top}, {right, top}, {right, bottom}, {left, bottom}});
  if (rop == kDstInvert) {
    // Inversion uses only the first and third mapped corners, as a box.
    canvas_.invertRect(box[0].x, box[0].y, box[2].x, box[2].y);
    return;
  }
  Rgb colour;
  if (rop == kBlackness) colour = {0, 0, 0};
  else if (rop == kWhiteness) colour = {255, 255, 255};
  else if (rop == kPatCopy && state_.brush.visible) colour = state_.brush.colour;
  else return;
  canvas_.fillPolygons({box}, false, colour);
}

void MetafilePlayer::drawPackedBitmap(ByteSpan packed, std::int64_t sx, std::int64_t sy, std::int64_t sw,
                                      std::int64_t sh, double x, double y, double w, double h, bool bottomUpSource) {
  // The budget is checked before decoding, and a bitmap that fails to decode is skipped without
  // drawing.
  if (!canvas_.hasBudget()) return;
  DecodedImage bitmap;
  DecodeOptions options;
  options.limits = limits_;
  if (readPackedDib(packed, options, bitmap) != imgerr::kNone) return;
  canvas_.spend(long(bitmap.width) * long(bitmap.height));
  // Example: sx 10 with sw -4 becomes sx 6 with sw 4; the rectangle covers the same columns.
  if (sw < 0) {
    sx += sw;
    sw = -sw;
  }
  if (sh < 0) {
    sy += sh;
    sh = -sh;
  }
  // Example: a bottom-up bitmap of height 100 with sy 0 and sh 20 gives sy 80, the top of its last
  // 20 rows.
  if (bottomUpSource) sy = std::int64_t{bitmap.height} - sy - sh;
  // The destination is the mapped origin plus the mapped images of its x and y edges, so rotation,
  // shear and mirroring carry over to the bitmap.
  PointF origin = state_.mapping.apply({x, y});
  PointF right = state_.mapping.apply({x + w, y});
  PointF down = state_.mapping.apply({x, y + h});
  canvas_.drawImage(bitmap, sx, sy, sw, sh, origin, {right.x - origin.x, right.y - origin.y},
                    {down.x - origin.x, down.y - origin.y});
}

}  // namespace vlm
