/*
 * Converts page units to printer pixels around the centre of the layout page, with y flipped. It
 * prints a page by painting white and then drawing every object through that view. Since this view
 * reports printing and inactive, the objects use printer-pixel logic and draw no selection marks.
 */
#include "layout/LayoutPrinting.h"

#include <QPainter>
#include <cmath>

#include "layout/LayoutPage.h"

namespace vlm::layout {

PrinterLayoutView::PrinterLayoutView(int pageWidth, int pageHeight, int dpiX, int dpiY)
    : pageWidth_(pageWidth), pageHeight_(pageHeight), dpiX_(dpiX > 0 ? dpiX : 1), dpiY_(dpiY > 0 ? dpiY : 1) {}

QPoint PrinterLayoutView::toDevice(QPoint page) const {
  // Half the page is taken exactly, so that an odd page width still puts unit 0 at the centre.
  const double x = (page.x() + pageWidth_ / 2.0) * dpiX_ / 100.0;
  // Page y points up and printer y down. For example, an 850 x 1100 page at 600 dpi puts page (0,
  // 0) at printer (2550, 3300).
  const double y = (pageHeight_ / 2.0 - page.y()) * dpiY_ / 100.0;
  return {int(std::lround(x)), int(std::lround(y))};
}

QPoint PrinterLayoutView::toPage(QPoint device) const {
  // This inverts toDevice, with rounding to the nearest unit.
  const double x = device.x() * 100.0 / dpiX_ - pageWidth_ / 2.0;
  const double y = pageHeight_ / 2.0 - device.y() * 100.0 / dpiY_;
  return {int(std::lround(x)), int(std::lround(y))};
}

void printLayoutPage(QPainter& painter, LayoutPage& page, int dpiX, int dpiY) {
  PrinterLayoutView view(page.width(), page.height(), dpiX, dpiY);
  // Without a clip, the box is the page in printer pixels: 850 units at 600 dpi give 5100 pixels.
  const QRect box = painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect()
                                          : QRect(0, 0, int(std::lround(page.width() * dpiX / 100.0)),
                                                  int(std::lround(page.height() * dpiY / 100.0)));
  painter.fillRect(box, Qt::white);
  page.drawAll(painter, view);
}

}  // namespace vlm::layout
