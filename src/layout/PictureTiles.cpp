/*
 * Draws a picture's crop stretched into a printer rectangle, copying at most kTileRows source rows
 * per band and tagging each band with the printer resolution in dots per meter.
 */
#include "layout/PictureTiles.h"

#include <QImage>
#include <QPainter>
#include <algorithm>

#include "image/CIDImage.h"
#include "platform/QtImage.h"

namespace vlm::layout {

int sendPictureTiles(QPainter& painter, const CIDImage& picture, const PageRect& c, const QRect& target, int dpiX,
                     int dpiY) {
  const int h = picture.height();
  // Crop y counts from the bottom, so the first image row is the height minus the crop bottom; a
  // 400-row picture cropped from 100 to 300 gives image rows 100 to 299.
  const int left = c.left, top = h - c.bottom, width = c.right - c.left, height = c.bottom - c.top;
  if (width <= 0 || height <= 0 || left < 0 || top < 0 || left + width > picture.width() || top + height > h ||
      target.isEmpty())
    return 0;
  QImage whole = viewOf(picture);
  int tiles = 0;
  for (int row = 0; row < height; row += kTileRows) {
    const int rows = std::min(kTileRows, height - row);
    QImage tile = whole.copy(left, top + row, width, rows);
    tile.setDotsPerMeterX(int(dpiX / 0.0254));
    tile.setDotsPerMeterY(int(dpiY / 0.0254));
    // Band edges come from each band's row fraction of the target height, so consecutive bands
    // meet without gaps.
    const double y0 = target.top() + double(target.height()) * row / height;
    const double y1 = target.top() + double(target.height()) * (row + rows) / height;
    painter.drawImage(QRectF(target.left(), y0, target.width(), y1 - y0), tile);
    ++tiles;
  }
  return tiles;
}

}  // namespace vlm::layout
