// Sending a picture to the printer in tiles.
//
// This is the seam where the print core's tile sender takes over: until it does, the tiles are
// plain QPainter image draws. Callers hand the whole upright picture and the crop rectangle with
// y counted from the picture's bottom edge, as the picture objects keep it.
#pragma once

#include <QRect>

#include "layout/stream/LayoutRecord.h"

class QPainter;

namespace vlm {
class CIDImage;
}

namespace vlm::layout {

inline constexpr int kTileRows = 256;

// Draws the crop of the picture stretched into target (printer pixels), kTileRows source rows at a
// time. Returns the number of tiles sent.
int sendPictureTiles(QPainter& painter, const CIDImage& picture, const PageRect& cropFromBottom, const QRect& target,
                     int dpiX, int dpiY);

}  // namespace vlm::layout
