#include "ViewTools.h"

#include <QPainter>
#include <array>
#include <cmath>

namespace vlm::editor {

QPoint ViewMapping::toView(QPoint image) const {
  return {origin.x() + static_cast<int>(image.x() * zoom / 100.0), origin.y() + static_cast<int>(image.y() * zoom / 100.0)};
}

QPoint ViewMapping::toImage(QPoint view) const {
  return {static_cast<int>(std::floor((view.x() - origin.x()) * 100.0 / zoom)),
          static_cast<int>(std::floor((view.y() - origin.y()) * 100.0 / zoom))};
}

TrackingRect::TrackingRect(QRect rect, QSize imageSize, Changed changed)
    : rect_(rect.normalized()), image_(imageSize), changed_(std::move(changed)) {
  if (changed_) changed_(rect_);
}

void TrackingRect::setRect(QRect rect) {
  rect_ = rect.normalized();
  if (changed_) changed_(rect_);
}

namespace {
std::array<QPoint, 8> handlesOf(const QRect& r) {
  const int cx = (r.left() + r.right()) / 2, cy = (r.top() + r.bottom()) / 2;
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
  return rect_.contains(p) ? 9 : 0;
}

void TrackingRect::press(QPoint image, Qt::KeyboardModifiers) {
  dragging_ = hit(image, grab_);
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
  move(image, true);
  dragging_ = 0;
}

void TrackingRect::paint(QPainter& painter, const ViewMapping& mapping) const {
  QRect view(mapping.toView(rect_.topLeft()), mapping.toView(rect_.bottomRight() + QPoint(1, 1)) - QPoint(1, 1));
  painter.save();
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(Qt::black, 1, Qt::DashLine));
  painter.drawRect(view);
  painter.setPen(Qt::black);
  painter.setBrush(Qt::white);
  QRect handleRect(view);
  for (const QPoint& h : handlesOf(handleRect)) painter.drawRect(QRect(h - QPoint(3, 3), QSize(7, 7)));
  painter.restore();
}

}  // namespace vlm::editor
