// The edit mask's region in view coordinates as a painter path: the view hatches what lies
// outside it and frames its border.
#pragma once

#include <QPainterPath>
#include <QSize>
#include <vector>

#include "ViewTools.h"
#include "editor/ops/Records.h"

namespace vlm::editor {

// Builds the region from the shapes in order: the first shape's own region whatever its mode,
// later shapes combined by their mode (union, difference, exclusive or), an invert shape turning
// the region into the zoomed image rectangle (at the mapping's origin) minus the region so far.
// Freehand polygons fill with the winding rule and keep their first points only, as the
// operations do.
QPainterPath maskRegionPath(const std::vector<edit::MaskShape>& shapes, const ViewMapping& mapping, QSize zoomedSize);

}  // namespace vlm::editor
