/*
 * Implements the mapping between image pixels and viewport positions at a zoom percentage, and the
 * three view tools. The view passes press, move and release to a tool in image pixels, and the
 * tool paints itself through the mapping. TrackingRect moves or resizes a rectangle and refuses
 * any result outside the image. RubberBand reports a dragged rectangle on release. FreehandTool
 * collects one stroke of distinct points up to a limit.
 */
#include "ViewTools.h"

#include <QPainter>
#include <array>
#include <cmath>

#include "editor/ops/Records.h"

namespace vlm::editor {

QPoint ViewMapping::toView(QPoint image) const {
  return {origin.x() + static_cast<int>(image.x() * zoom / 100.0), origin.y() + static_cast<int>(image.y() * zoom / 100.0)};
}

QPoint ViewMapping::toImage(QPoint view) const {
  // toImage floors, so points left of or above the origin map to negative pixels. With zoom 200
  // and origin x 10, view x 15 gives 2 and view x 9 gives -1, where truncation would give 0.
  return {static_cast<int>(std::floor((view.x() - origin.x()) * 100.0 / zoom)),
          static_cast<int>(std::floor((view.y() - origin.y()) * 100.0 / zoom))};
}

TrackingRect::TrackingRect(QRect rect, QSize imageSize, Changed changed)
    : rect_(rect.normalized()), image_(imageSize), changed_(std::move(changed)) {
  // The callback also receives the starting rectangle, so the owner knows it before any drag.
  if (changed_) changed_(rect_);
}

void TrackingRect::setRect(QRect rect) {
  rect_ = rect.normalized();
  if (changed_) changed_(rect_);
}

namespace {
std::array<QPoint, 8> handlesOf(const QRect& r) {
  const int cx = (r.left() + r.right()) / 2, cy = (r.top() + r.bottom()) / 2;
  // The eight handles run clockwise from the top-left corner; hit() adds one to the index, giving
  // the 1..8 numbering.
  return {QPoint(r.left(), r.top()),     QPoint(cx, r.top()),    QPoint(r.right(), r.top()),
          QPoint(r.right(), cy),         QPoint(r.right(), r.bottom()), QPoint(cx, r.bottom()),
          QPoint(r.left(), r.bottom()),  QPoint(r.left(), cy)};
}
}  // namespace

int TrackingRect::hit(QPoint p, int grab) const {
  std::array<QPoint, 8> handles = handlesOf(rect_);
  for (std::size_t i = 0; i < handles.size(); ++i)
    if (std::abs(p.x() - handles[i].x()) <= grab && std::abs(p.y() - handles[i].y()) <= grab)
      return static_cast<int>(i) + 1;
  // Handles are tested before the inside, so a press near a corner resizes rather than moves.
  return rect_.contains(p) ? 9 : 0;
}

void TrackingRect::press(QPoint image, Qt::KeyboardModifiers) {
  dragging_ = hit(image, grab_);
  // Each move is computed from the press point and the rectangle at the press, so the steps of a
  // drag do not add up rounding.
  start_ = image;
  startRect_ = rect_;
}

void TrackingRect::move(QPoint image, bool buttonDown) {
  if (!buttonDown || dragging_ == 0) return;
  const QPoint d = image - start_;
  QRect r = startRect_;
  if (dragging_ == 9) {
    r.translate(d);
  } else {
    const int h = dragging_;
    // Each handle moves only its own edges: 1, 7 and 8 move the left edge, 3, 4 and 5 the right,
    // and so on. Normalizing lets an edge be dragged past the opposite one; dragging handle 4 left
    // by 30 on a rectangle 20 wide flips it.
    if (h == 1 || h == 7 || h == 8) r.setLeft(startRect_.left() + d.x());
    if (h == 3 || h == 4 || h == 5) r.setRight(startRect_.right() + d.x());
    if (h == 1 || h == 2 || h == 3) r.setTop(startRect_.top() + d.y());
    if (h == 5 || h == 6 || h == 7) r.setBottom(startRect_.bottom() + d.y());
    r = r.normalized();
  }
  // Whatever would leave the image is refused: the rectangle stays where it was.
  if (!QRect(QPoint(0, 0), image_).contains(r)) return;
  if (r.width() < 1 || r.height() < 1) return;
  setRect(r);
}

void TrackingRect::release(QPoint image) {
  // The release is handled as a final move, then the drag ends.
  move(image, true);
  dragging_ = 0;
}

void TrackingRect::paint(QPainter& painter, const ViewMapping& mapping) const {
  // The corner one pixel beyond the bottom-right is mapped, then 1 is taken off, so the outline
  // covers whole pixels: at zoom 200, pixels 0..9 become view 0..19, not 0..18.
  QRect view(mapping.toView(rect_.topLeft()), mapping.toView(rect_.bottomRight() + QPoint(1, 1)) - QPoint(1, 1));
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  if (figure_ == kOval) painter.drawEllipse(view);
  if (figure_ == kRoundRect) painter.drawRoundedRect(view, 16, 16);
  // The plain rectangle is always drawn, with the oval or rounded figure inside it.
  painter.drawRect(view);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  QRect handleRect(view);
  // The handles are 7 by 7 squares centred on the outline's corners and edge midpoints in view
  // coordinates, so they keep the same size at any zoom.
  for (const QPoint& h : handlesOf(handleRect)) painter.drawRect(QRect(h - QPoint(3, 3), QSize(7, 7)));
  painter.restore();
}

RubberBand::RubberBand(QSize imageSize, bool ellipse, Done done, Changed changed)
    : image_(imageSize), ellipse_(ellipse), done_(std::move(done)), changed_(std::move(changed)) {}

void RubberBand::press(QPoint image, Qt::KeyboardModifiers) {
  // A press outside the image does not start a band, so the move and release that follow are
  // ignored.
  if (!QRect(QPoint(0, 0), image_).contains(image)) return;
  active_ = true;
  start_ = end_ = image;
}

void RubberBand::move(QPoint image, bool buttonDown) {
  if (!active_ || !buttonDown) return;
  // A point outside the image keeps the last corner reached inside, but the rectangle is still
  // reported.
  if (QRect(QPoint(0, 0), image_).contains(image)) end_ = image;
  if (changed_) changed_(QRect(start_, end_).normalized());
}

void RubberBand::release(QPoint image) {
  if (!active_) return;
  if (QRect(QPoint(0, 0), image_).contains(image)) end_ = image;
  active_ = false;
  // The handler may replace this tool: it runs from a copy, touching nothing of this afterwards.
  Done done = done_;
  if (done) done(QRect(start_, end_).normalized());
}

void RubberBand::paint(QPainter& painter, const ViewMapping& mapping) const {
  if (!active_) return;
  QRect r = QRect(start_, end_).normalized();
  QRect view(mapping.toView(r.topLeft()), mapping.toView(r.bottomRight() + QPoint(1, 1)) - QPoint(1, 1));
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
  if (ellipse_)
    painter.drawEllipse(view);
  else
    painter.drawRect(view);
  painter.restore();
}

FreehandTool::FreehandTool(QRect allowed, Points points, std::function<void()> tooMany)
    : allowed_(allowed), pointsChanged_(std::move(points)), tooMany_(std::move(tooMany)) {}

// Points outside the allowed area and repeats of the last point are dropped.
bool FreehandTool::add(QPoint image) {
  if (full_ || !allowed_.contains(image)) return false;
  if (!points_.empty() && points_.back() == image) return false;
  if (points_.size() >= edit::kMaxFreehandPoints) {
    // Said once for the stroke; the first points stay and collecting ends.
    full_ = true;
    collecting_ = false;
    if (tooMany_) tooMany_();
    return false;
  }
  points_.push_back(image);
  return true;
}

void FreehandTool::press(QPoint image, Qt::KeyboardModifiers) {
  if (collecting_ || full_) return;
  if (!points_.empty()) return;  // one stroke per tool; the panel makes a new tool for the next
  if (!add(image)) return;
  collecting_ = true;
  if (pointsChanged_) pointsChanged_(points_, true);
}

void FreehandTool::move(QPoint image, bool buttonDown) {
  if (!collecting_ || !buttonDown) return;
  if (add(image) && pointsChanged_) pointsChanged_(points_, false);
}

// The release ends collecting but keeps the points, so a later press is refused and the stroke
// stays as drawn.
void FreehandTool::release(QPoint) { collecting_ = false; }

void FreehandTool::doubleClick(QPoint image) {
  // A double click adds one last point and ends collecting.
  if (points_.empty() || full_) return;
  if (add(image) && pointsChanged_) pointsChanged_(points_, false);
  collecting_ = false;
}

void FreehandTool::paint(QPainter& painter, const ViewMapping& mapping) const {
  // With fewer than two points there is no line to draw.
  if (points_.size() < 2) return;
  QPolygon line;
  for (const QPoint& p : points_) line << mapping.toView(p);
  painter.save();
  painter.setPen(QPen(Qt::black, 1));
  painter.drawPolyline(line);
  painter.restore();
}

}  // namespace vlm::editor
