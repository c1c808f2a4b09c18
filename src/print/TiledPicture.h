// Putting a picture into a print cell: the quarter turn that makes it lie like the cell, the part
// of it that is used (all of it, or the middle part with the cell's shape when cropping) and the
// rectangle it fills; and sending it to the device in tiles of about two inches, so that no
// device receives one huge bitmap and no full-size turned copy is ever made.
#pragma once

#include <QImage>
#include <QRect>
#include <functional>

class QPainter;

namespace vlm::print {

struct PicturePlacement {
  int turn = 0;   // 0, 90 or 270 degrees clockwise
  QRect source;   // in the turned picture's coordinates
  QRect target;   // on the page
};

// Crop: the turned picture's middle part with the cell's aspect ratio fills the cell. Otherwise the
// whole picture fills the largest centred rectangle of its own aspect ratio inside the cell.
PicturePlacement placePicture(QSize picture, const QRect& cell, bool crop);
// The same fit without turning, centred in the box (the report's picture box, layout 2's strip).
PicturePlacement fitPicture(QSize picture, const QRect& box);

// The smallest tile side: max(2 * R, 999) device units.
int tileSide(int pixelsPerInch);

// Draws the placed picture in tiles, each at most its size on the page; after every tile asks healthy (when given) and stops with
// false as soon as the device reports a failure.
bool drawTiled(QPainter& painter, const QImage& picture, const PicturePlacement& placement, int tileWidth,
               int tileHeight, const std::function<bool()>& healthy);

}  // namespace vlm::print
