/*
 * Maps between the layout window's client pixels and page units on the screen. The printer's page,
 * or a fixed default when no printer is usable, is converted to screen pixels and fitted into the
 * client area inside an 8-pixel margin. One of three zoom levels is then applied. scale() feeds
 * pageRect(), and clientToPage and pageToClient invert each other through the same scale, page
 * rectangle, printable size and offset. Printer, screen dpi, client size, zoom and scroll are held
 * as state, and each query recomputes from them.
 */
#include "layout/LayoutViewGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vlm::layout {

namespace {

// a × b / c rounded half away from zero, in 64 bits; c is never 0 here.
int mulDiv(std::int64_t a, std::int64_t b, std::int64_t c) {
  // llround rounds half away from zero; the product is taken in double, so it does not overflow
  // int.
  return int(std::llround(double(a) * double(b) / double(c)));
}

}  // namespace

void LayoutViewGeometry::setPrinter(const PrinterPage& printer) {
  printer_ = printer;
  // An unusable printer switches every query to the default page.
  hasPrinter_ = printer.usable();
}

void LayoutViewGeometry::setScreenDpi(int x, int y) {
  // Screen dpi is a divisor in clientToPage, so it is held at 1 or above.
  screenX_ = std::max(1, x);
  screenY_ = std::max(1, y);
}

PrinterPage LayoutViewGeometry::effectivePrinter() const {
  if (hasPrinter_) return printer_;
  // A fixed default page, so the window can still show a page when no printer is usable.
  return PrinterPage{850, 1100, 0, 0, 850, 1100, 100, 100};
}

QSize LayoutViewGeometry::physicalOnScreen() const {
  const PrinterPage p = effectivePrinter();
  // Printer pixels are scaled to screen pixels: 5100 at 600 dpi on a 96-dpi screen gives 816. The
  // minimum of 1 keeps fitRatio from dividing by zero.
  return {std::max(1, mulDiv(p.physicalWidth, screenX_, p.dpiX)), std::max(1, mulDiv(p.physicalHeight, screenY_, p.dpiY))};
}

QPoint LayoutViewGeometry::offsetOnScreen() const {
  const PrinterPage p = effectivePrinter();
  return {mulDiv(p.offsetX, screenX_, p.dpiX), mulDiv(p.offsetY, screenY_, p.dpiY)};
}

QSize LayoutViewGeometry::printableOnScreen() const {
  const PrinterPage p = effectivePrinter();
  return {mulDiv(p.printableWidth, screenX_, p.dpiX), mulDiv(p.printableHeight, screenY_, p.dpiY)};
}

QSize LayoutViewGeometry::printableInPageUnits() const {
  const PrinterPage p = effectivePrinter();
  return {mulDiv(p.printableWidth, 100, p.dpiX), mulDiv(p.printableHeight, 100, p.dpiY)};
}

QSize LayoutViewGeometry::availableArea() const {
  // 16 pixels are left for margins, and the scroll bar's width is taken off only at zoom 0.
  int width = client_.width() - 16 - (zoom_ == 0 ? scrollBarWidth_ : 0);
  int height = client_.height() - 16;
  // A window squeezed to nothing still shows the page a pixel wide rather than dividing by zero.
  return {std::max(1, width), std::max(1, height)};
}

Ratio LayoutViewGeometry::fitRatio() const {
  const QSize a = availableArea();
  const QSize p = physicalOnScreen();
  // The tighter dimension decides. For example, an 800 x 600 area and an 816 x 1056 page give
  // 816·600/1056 = 464, which is under 800, so the ratio is 600/1056.
  if (a.width() < mulDiv(p.width(), a.height(), p.height())) return {a.width(), p.width()};
  return {a.height(), p.height()};
}

Ratio LayoutViewGeometry::scale() const {
  const Ratio fit = fitRatio();
  const int n = fit.numerator, d = fit.denominator;
  Ratio s{n, d};
  switch (zoom_) {
    // Zoom 1 lies halfway between the fit and 1:1. Below 1:1, (n + d)/2 turns 600/1056 into
    // 828/1056; above it, (3n - d)/2 is used.
    case 1: s.numerator = n < d ? (n + d) / 2 : (3 * n - d) / 2; break;
    case 2:
      // Zoom 2 shows 1:1 when the fit shrinks the page, or twice the fit's enlargement otherwise.
      if (n < d)
        s = {1, 1};
      else
        s.numerator = 2 * n - d;
      break;
    default: break;
  }
  // Both parts stay at least 1, so no later mulDiv divides by zero.
  s.numerator = std::max(1, s.numerator);
  s.denominator = std::max(1, s.denominator);
  return s;
}

QRect LayoutViewGeometry::pageRect() const {
  const QSize p = physicalOnScreen();
  const Ratio s = scale();
  // The rectangle starts at 8 and ends 11 past the scaled page, so it is 3 pixels larger than the
  // page.
  const int right = mulDiv(p.width(), s.numerator, s.denominator) + 11;
  const int bottom = mulDiv(p.height(), s.numerator, s.denominator) + 11;
  // Right and bottom are exclusive, as the paint's rectangles count them.
  QRect r(QPoint(8, 8), QSize(right - 8, bottom - 8));
  if (zoom_ == 0) {
    const QSize a = availableArea();
    // Only at zoom 0 is the page centred in the available area, less one pixel; other zooms keep
    // it at the margin and scroll.
    r.translate((a.width() - r.width()) / 2 - 1, (a.height() - r.height()) / 2 - 1);
  }
  return r;
}

QSize LayoutViewGeometry::scrollSize() const {
  const QRect r = pageRect();
  // The scroll extent adds back the 8-pixel margin on both sides.
  return {r.width() + 16, r.height() + 16};
}

QPoint LayoutViewGeometry::clientToPage(QPoint client) const {
  const Ratio s = scale();
  const QRect page = pageRect();
  const QSize printable = printableOnScreen();
  const QPoint offset = offsetOnScreen();
  // Scrolling and the page rectangle's corner are removed first, then the zoom is undone.
  const QPoint p = client + scroll_ - page.topLeft();
  const int px = mulDiv(p.x(), s.denominator, s.numerator);
  const int py = mulDiv(p.y(), s.denominator, s.numerator);
  // Page unit 0 sits at the centre of the printable area, shifted by the printer's offset; y is
  // negated because page y points up.
  const int x = mulDiv(px - printable.width() / 2 - offset.x(), 100, screenX_);
  const int y = -mulDiv(py - printable.height() / 2 - offset.y(), 100, screenY_);
  return {x, y};
}

QPoint LayoutViewGeometry::pageToClient(QPoint page) const {
  const Ratio s = scale();
  const QRect rect = pageRect();
  const QSize printable = printableOnScreen();
  const QPoint offset = offsetOnScreen();
  // These are the steps of clientToPage in reverse: page units to screen pixels, recentred, then
  // zoomed and placed.
  const int px = mulDiv(page.x(), screenX_, 100) + printable.width() / 2 + offset.x();
  const int py = mulDiv(-std::int64_t(page.y()), screenY_, 100) + printable.height() / 2 + offset.y();
  const int cx = mulDiv(px, s.numerator, s.denominator);
  const int cy = mulDiv(py, s.numerator, s.denominator);
  return QPoint(cx, cy) + rect.topLeft() - scroll_;
}

}  // namespace vlm::layout
