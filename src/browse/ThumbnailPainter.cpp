/*
 * Draws one thumbnail per call through the shared cache, and sends any trouble to the injected
 * callback at most once per process.
 */
#include "ThumbnailPainter.h"

#include <QPainter>

#include "ThumbnailCache.h"

namespace vlm {

namespace {
// Every painter shares this flag, so the first report of any kind silences all later ones until
// resetErrorsForTests clears it.
bool errorShown = false;
}

void ThumbnailPainter::resetErrorsForTests() { errorShown = false; }

void ThumbnailPainter::reportOnce(const QString& text) {
  if (errorShown) return;
  errorShown = true;
  if (report_) report_(text);
}

void ThumbnailPainter::draw(QPainter& painter, const QRect& cell, int row) {
  bool invalid = false;
  // One pixel is kept off the bottom, and the picture is centred in this box rather than in the
  // full cell.
  QSize box(cell.width(), cell.height() - 1);
  QPixmap picture = cache_.fitted(row, box, &invalid);
  if (invalid) reportOnce("Error drawing thumbnail, Image is invalid");
  painter.fillRect(cell, QColor(0, 0, 64));
  if (cell.width() < 10 || cell.height() < 10) {
    reportOnce(QString::asprintf("Error drawing thumbnail, rectangle incorrect (%d,%d,%d,%d)", cell.left(), cell.top(),
                                 cell.left() + cell.width(), cell.top() + cell.height()));
  }
  if (picture.isNull()) return;
  int x = cell.left() + (box.width() - picture.width()) / 2;
  int y = cell.top() + (box.height() - picture.height()) / 2;
  painter.drawPixmap(x, y, picture);
}

}  // namespace vlm
