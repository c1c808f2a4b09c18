/*
 * Turns edit-mask shapes stored in image pixels into one view-space QPainterPath. toView scales
 * each point by the mapping's zoom percentage and adds the view origin, ownPath turns a single
 * shape into a closed polygon, ellipse or rectangle, and maskRegionPath folds the shapes in list
 * order with Qt's path set operations, so each shape acts on the result of all earlier ones.
 */
#include "MaskPath.h"

#include <QPolygonF>
#include <QRectF>
#include <algorithm>

namespace vlm::editor {

namespace {

// Far-off points (a record's shapes may lie anywhere) are held where the path arithmetic stays
// exact; they lie outside the view anyway.
QPointF toView(const edit::Point& point, const ViewMapping& mapping) {
  constexpr double kFar = 1 << 24;
  auto axis = [&](int value, int origin) {
    // The scaled offset is truncated toward zero before the origin is added: x = 151 at zoom 50
    // gives 75.5, kept as 75, so with origin x 10 the point lands at 85.
    return std::clamp(origin + static_cast<double>(static_cast<long long>(value * mapping.zoom / 100.0)), -kFar, kFar);
  };
  return {axis(point.x, mapping.origin.x()), axis(point.y, mapping.origin.y())};
}

QPainterPath ownPath(const edit::MaskShape& shape, const ViewMapping& mapping) {
  QPainterPath path;
  if (shape.tool == edit::kToolFreehand) {
    QPolygonF polygon;
    for (const edit::Point& p : shape.points) {
      // Points past the limit are ignored rather than rejected, so a long stroke still yields a
      // polygon from its leading points.
      if (static_cast<std::size_t>(polygon.size()) == edit::kMaxFreehandPoints) break;
      polygon << toView(p, mapping);
    }
    // With fewer than three points there is no area, and the empty path adds nothing, cuts
    // nothing, and makes a first shape leave the region empty.
    if (polygon.size() < 3) return path;
    path.setFillRule(Qt::WindingFill);
    path.addPolygon(polygon);
    path.closeSubpath();
    return path;
  }
  if (shape.points.size() < 2) return path;
  // Only the first two points count, as opposite corners; normalizing gives a positive-size box
  // whichever way the drag went.
  QRectF box = QRectF(toView(shape.points[0], mapping), toView(shape.points[1], mapping)).normalized();
  if (shape.tool == edit::kToolEllipse)
    path.addEllipse(box);
  else
    path.addRect(box);
  return path;
}

}  // namespace

QPainterPath maskRegionPath(const std::vector<edit::MaskShape>& shapes, const ViewMapping& mapping, QSize zoomedSize) {
  QPainterPath region;
  bool first = true;
  for (const edit::MaskShape& shape : shapes) {
    // An invert applied to the empty region yields the whole image rectangle, and it also ends the
    // first-shape case so later shapes combine with it.
    if (shape.mode == edit::kModeInvert) {
      QPainterPath whole;
      whole.addRect(QRectF(mapping.origin, zoomedSize));
      region = whole.subtracted(region);
      first = false;
      continue;
    }
    QPainterPath own = ownPath(shape, mapping);
    if (first) {
      region = own;
      first = false;
    } else if (shape.mode == edit::kModeSubtract) {
      region = region.subtracted(own);
    } else if (shape.mode == edit::kModeXor) {
      // Exclusive or is built as (region minus own) united with (own minus region), since
      // QPainterPath offers no direct operation for it.
      region = region.subtracted(own).united(own.subtracted(region));
    } else {
      region = region.united(own);
    }
  }
  return region;
}

}  // namespace vlm::editor
