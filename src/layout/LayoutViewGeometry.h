// Where the layout window shows the page and how its client pixels map to page units: the
// printer's page at 100 % of the screen, the fit ratio, the scale of each zoom state, the page
// rectangle, the scroll sizes, and the conversions both ways. No widgets: the window feeds it the
// printer, the screen's resolution, its client size, zoom and scroll position.
//
// Everything is computed on demand from the current inputs, so that a conversion made before the
// first paint (a mouse press, a drop) already has a scale; a tiny client area still gives a scale
// of at least 1 / denominator.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace vlm::layout {

// A printer's page in its own pixels: the sheet, the printable area's corner and size, and its
// pixels per inch.
struct PrinterPage {
  int physicalWidth = 0, physicalHeight = 0;
  int offsetX = 0, offsetY = 0;
  int printableWidth = 0, printableHeight = 0;
  int dpiX = 0, dpiY = 0;
  bool usable() const {
    return physicalWidth > 0 && physicalHeight > 0 && printableWidth > 0 && printableHeight > 0 && dpiX > 0 &&
           dpiY > 0 && offsetX >= 0 && offsetY >= 0;
  }
};

struct Ratio {
  int numerator = 1, denominator = 1;
  bool operator==(const Ratio&) const = default;
};

class LayoutViewGeometry {
 public:
  // Without a usable printer the window shows no page; conversions then use a letter sheet
  // without margins so that they stay finite.
  void setPrinter(const PrinterPage& printer);
  bool hasPrinter() const { return hasPrinter_; }
  const PrinterPage& printer() const { return printer_; }
  void setScreenDpi(int x, int y);
  int screenDpiX() const { return screenX_; }
  int screenDpiY() const { return screenY_; }
  void setClientSize(QSize size) { client_ = size; }
  void setScrollBarWidth(int width) { scrollBarWidth_ = width; }
  // 0 whole page, 1 middle, 2 large.
  void setZoom(int zoom) { zoom_ = ((zoom % 3) + 3) % 3; }
  int zoom() const { return zoom_; }
  void setScroll(QPoint scroll) { scroll_ = scroll; }
  QPoint scroll() const { return scroll_; }

  // The sheet, the printable area's corner and the printable area in screen pixels at 100 %.
  QSize physicalOnScreen() const;
  QPoint offsetOnScreen() const;
  QSize printableOnScreen() const;
  // The printable area in page units: what the layout page's size becomes.
  QSize printableInPageUnits() const;

  QSize availableArea() const;
  Ratio fitRatio() const;
  Ratio scale() const;
  // The paper in client pixels (before scrolling).
  QRect pageRect() const;
  // The scrolled area of zooms 1 and 2 (zoom 0 does not scroll).
  QSize scrollSize() const;

  // Client pixels (with the scroll position) to page units and back; the paint origin's extra
  // pixel is not part of them.
  QPoint clientToPage(QPoint client) const;
  QPoint pageToClient(QPoint page) const;

 private:
  PrinterPage effectivePrinter() const;

  PrinterPage printer_;
  bool hasPrinter_ = false;
  int screenX_ = 96, screenY_ = 96;
  QSize client_{1, 1};
  int scrollBarWidth_ = 0;
  int zoom_ = 0;
  QPoint scroll_;
};

}  // namespace vlm::layout
