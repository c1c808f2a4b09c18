#include "MaskOverlay.h"

#include <QPainter>
#include <algorithm>

#include "editor/ops/MaskRaster.h"

namespace vlm::editor {

edit::Bitmask maskRegionInView(const std::vector<edit::MaskShape>& shapes, const ViewMapping& mapping,
                               QSize zoomedSize, const QRect& area) {
  // Points of a record may lie anywhere; far-off ones are held where the raster arithmetic stays
  // in range, they lie outside the area anyway.
  constexpr long long kFar = 1LL << 28;
  auto axis = [&](int value, int origin, int areaStart) {
    long long v = static_cast<long long>(value * mapping.zoom / 100.0) + origin - areaStart;
    return static_cast<int>(std::clamp(v, -kFar, kFar));
  };
  std::vector<edit::MaskShape> inView = shapes;
  for (edit::MaskShape& shape : inView)
    for (edit::Point& p : shape.points)
      p = {axis(p.x, mapping.origin.x(), area.left()), axis(p.y, mapping.origin.y(), area.top())};
  edit::Bitmask region = edit::maskRegion(inView, area.width(), area.height());
  // An invert shape complements within the area; whatever lies beyond the image is outside.
  const QRect image = QRect(mapping.origin, zoomedSize).translated(-area.topLeft());
  for (int y = 0; y < region.height; ++y)
    for (int x = 0; x < region.width; ++x)
      if (!image.contains(x, y)) region.set(x, y, false);
  return region;
}

QImage maskOverlay(const std::vector<edit::MaskShape>& shapes, const ViewMapping& mapping, QSize zoomedSize,
                   const QRect& shown) {
  QImage overlay(shown.size(), QImage::Format_ARGB32);
  if (overlay.isNull()) return overlay;
  overlay.fill(Qt::transparent);
  {
    QPainter painter(&overlay);
    painter.setBackgroundMode(Qt::TransparentMode);
    // The hatch stays put against the viewport whatever part of the image is shown.
    painter.setBrushOrigin(-shown.topLeft());
    painter.fillRect(overlay.rect(), QBrush(QColor::fromRgb(kMaskHatchColour), Qt::DiagCrossPattern));
  }
  // One pixel more on every side, so the frame knows whether the region goes on past the edge.
  const edit::Bitmask region = maskRegionInView(shapes, mapping, zoomedSize, shown.adjusted(-1, -1, 1, 1));
  auto inside = [&](int x, int y) { return region.get(x + 1, y + 1); };
  for (int y = 0; y < overlay.height(); ++y) {
    auto* line = reinterpret_cast<QRgb*>(overlay.scanLine(y));
    for (int x = 0; x < overlay.width(); ++x) {
      if (!inside(x, y)) continue;
      const bool border = !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
      line[x] = border ? kMaskFrameColour : 0;
    }
  }
  return overlay;
}

const QImage& MaskOverlayCache::overlay(const std::vector<edit::MaskShape>& shapes, const ViewMapping& mapping,
                                        QSize zoomedSize, const QRect& shown) {
  Key key{shapes, mapping.origin, mapping.zoom, zoomedSize, shown};
  if (image_.isNull() || !(key == key_)) {
    image_ = maskOverlay(shapes, mapping, zoomedSize, shown);
    key_ = std::move(key);
  }
  return image_;
}

}  // namespace vlm::editor
