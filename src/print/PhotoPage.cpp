/*
 * Draws one page of prints. When the print type fits, each slot of the layout gets the photo that
 * photoForSlot names, scaled into its cell in tiles, with optional dotted cut lines and, for
 * layout 2, a caption under the picture. When it does not fit, the page carries only the centred
 * message. The first missing picture or device failure stops the page and is returned as its
 * outcome, leaving the remaining slots undrawn.
 */
#include "PhotoPage.h"

#include <QPainter>
#include <algorithm>
#include <climits>

#include "CaptionText.h"
#include "PrintMessages.h"
#include "TiledPicture.h"

namespace vlm::print {

namespace {

void drawCutLines(QPainter& painter, const QRect& box, const DrawScale& scale) {
  // On paper the line is about a hundredth of an inch wide (3 pixels at 300 ppi); on screen a
  // zero-width cosmetic pen draws one pixel at any scale.
  int width = scale.printing ? std::max(1, scale.rx / 100) : 0;
  QPen pen(Qt::black, width, Qt::DotLine);
  pen.setCosmetic(width == 0);
  painter.save();
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  qreal half = width / 2.0;
  // Insetting by half the width keeps the stroke inside the box. The cosmetic line is pulled in
  // one more pixel on the right and bottom so it lands on the box's last pixel.
  painter.drawRect(QRectF(box).adjusted(half, half, -half - (width ? 0 : 1), -half - (width ? 0 : 1)));
  painter.restore();
}

PictureUse useFor(const DrawScale& scale, const PhotoLayout& layout) {
  if (scale.printing) return PictureUse::Best;
  long area = long(layout.cellWidth) * layout.cellHeight;
  // Small preview cells use thumbnails and larger ones use display pictures; printing always asks
  // for the best picture.
  return area <= kThumbnailCellArea ? PictureUse::Thumbnail : PictureUse::Display;
}

}  // namespace

PageOutcome drawPhotoPage(QPainter& painter, const DrawScale& scale, const PhotoLayout& layout,
                          const PhotoPageJob& job, int page, PhotoPictures& photos,
                          const std::function<bool()>& healthy) {
  if (!layout.fits) {
    QRect g = scale.page;
    // When printing, the painter's origin is the printable corner, so the sheet rectangle is moved
    // back to centre the text on the whole sheet.
    if (scale.printing) g.translate(-scale.printable.topLeft());
    painter.save();
    painter.setPen(Qt::black);
    QFont font = painter.font();
    font.setStyleStrategy(QFont::PreferNoShaping);  // plain letters, no ligatures: the text stays searchable
    painter.setFont(font);
    painter.drawText(g, Qt::AlignCenter | Qt::TextSingleLine, QString::fromLatin1(kImageWillNotFit));
    painter.restore();
    return PageOutcome::NotFit;
  }
  // Only printing splits pictures into tiles and checks the device's health between them; the
  // preview draws each picture in one piece.
  int tileWidth = scale.printing ? tileSide(scale.rx) : INT_MAX;
  int tileHeight = scale.printing ? tileSide(scale.ry) : INT_MAX;
  std::function<bool()> check = scale.printing ? healthy : std::function<bool()>{};
  PictureUse use = useFor(scale, layout);
  // Cropped types get no cut lines.
  bool lines = job.cutLines && !job.type.crop;
  for (int slot = 0; slot < layout.slotsPerPage(); ++slot) {
    int index = photoForSlot(layout, page, slot, job.copies);
    // The last page may hold fewer photos than it has slots, so drawing stops at the first slot
    // past the last photo's copies.
    if (index >= photos.count()) break;
    QRect cell = layout.cell(slot);
    QImage picture = photos.picture(index, use);
    if (picture.isNull()) return PageOutcome::PictureFailed;
    if (job.type.layout == 2) {
      // Layout 2 puts the picture in a strip at most one inch high at the top of the cell and the
      // name in the space below it.
      QRect strip(cell.left(), cell.top(), cell.width(), std::min(cell.height(), scale.ry));
      if (!drawTiled(painter, picture, fitPicture(picture.size(), strip), tileWidth, tileHeight, check))
        return PageOutcome::DeviceFailed;
      if (lines) drawCutLines(painter, strip, scale);
      QRect below(cell.left(), strip.bottom() + 1, cell.width(), cell.bottom() - strip.bottom());
      // Captions are 8 points when printing and 2 points in the preview.
      drawCaption(painter, below, photos.name(index), captionFont(scale.printing ? 8 : 2, scale.ry));
    } else {
      if (!drawTiled(painter, picture, placePicture(picture.size(), cell, job.type.crop), tileWidth, tileHeight,
                     check))
        return PageOutcome::DeviceFailed;
      if (lines) drawCutLines(painter, cell, scale);
    }
  }
  return PageOutcome::Done;
}

}  // namespace vlm::print
