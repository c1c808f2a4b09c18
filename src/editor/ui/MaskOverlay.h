// The edit mask as the view shows it: the region in view pixels, and the picture laid over the
// shown image (a hatch outside the region, a frame on its border, clear inside).
#pragma once

#include <QImage>
#include <QRect>
#include <QSize>
#include <vector>

#include "ViewTools.h"
#include "editor/ops/Raster.h"
#include "editor/ops/Records.h"

namespace vlm::editor {

// The region of the shapes over an area of the viewport (bit (0, 0) is the area's top-left
// pixel), with the shapes' points mapped to view pixels, combined as the operations combine them
// (an invert shape takes the zoomed image's rectangle at the mapping's origin minus the region so
// far). Pixels outside the zoomed image are never inside.
edit::Bitmask maskRegionInView(const std::vector<edit::MaskShape>& shapes, const ViewMapping& mapping,
                               QSize zoomedSize, const QRect& area);

inline constexpr QRgb kMaskHatchColour = 0xFF808080;
inline constexpr QRgb kMaskFrameColour = 0xFF404040;

// An image of the shown rectangle's size: a diagonal cross hatch in kMaskHatchColour (transparent
// between its lines) outside the region, kMaskFrameColour on the region's pixels that touch the
// outside (the frame lies just inside the region), transparent elsewhere.
QImage maskOverlay(const std::vector<edit::MaskShape>& shapes, const ViewMapping& mapping, QSize zoomedSize,
                   const QRect& shown);

// The last overlay made, for the view's paints: strokes and tracking figures repaint on every
// pointer move while the mask, the mapping and the shown rectangle stay as they are, and making
// the overlay costs milliseconds on a large view.
class MaskOverlayCache {
 public:
  const QImage& overlay(const std::vector<edit::MaskShape>& shapes, const ViewMapping& mapping, QSize zoomedSize,
                        const QRect& shown);

 private:
  struct Key {
    std::vector<edit::MaskShape> shapes;
    QPoint origin;
    double zoom = 0;
    QSize zoomedSize;
    QRect shown;
    bool operator==(const Key&) const = default;
  };
  Key key_;
  QImage image_;
};

}  // namespace vlm::editor
