// A layout page on a printer: page units (100 per inch, y up, the origin at the centre of the
// layout page) to the printer's pixels with the origin at the printable area's corner, and the
// page drawn the way it is printed (paper colour, no grid, no selection marks).
#pragma once

#include <QPoint>

#include "layout/LayoutView.h"

class QPainter;

namespace vlm::layout {

class LayoutPage;

class PrinterLayoutView final : public LayoutView {
 public:
  // pageWidth x pageHeight: the layout page in page units; dpi: the printer's pixels per inch.
  PrinterLayoutView(int pageWidth, int pageHeight, int dpiX, int dpiY);

  QPoint toDevice(QPoint page) const override;
  QPoint toPage(QPoint device) const override;
  bool printing() const override { return true; }
  int printerDpiX() const override { return dpiX_; }
  int printerDpiY() const override { return dpiY_; }
  bool active() const override { return false; }

 private:
  int pageWidth_, pageHeight_, dpiX_, dpiY_;
};

// Fills the painter's clip box (or the page when there is none) with white and draws every object
// with the printing conversions.
void printLayoutPage(QPainter& painter, LayoutPage& page, int dpiX, int dpiY);

}  // namespace vlm::layout
