// A printing device's page as data, in its own device pixels, so that layout and drawing never
// touch a printer object and never recompute sizes from inches.
#pragma once

#include <QRect>

namespace vlm::print {

struct PageGeometry {
  int physicalWidth = 0, physicalHeight = 0;    // the whole sheet
  int offsetX = 0, offsetY = 0;                 // the printable area's corner on the sheet
  int printableWidth = 0, printableHeight = 0;  // the printable area
  int ppiX = 0, ppiY = 0;                       // device pixels per inch

  // Layout divides by every one of these; a device reporting a zero or negative size is refused.
  bool usable() const {
    return physicalWidth > 0 && physicalHeight > 0 && printableWidth > 0 && printableHeight > 0 && ppiX > 0 &&
           ppiY > 0 && offsetX >= 0 && offsetY >= 0;
  }
  QRect printableRect() const { return {offsetX, offsetY, printableWidth, printableHeight}; }
};

// Lengths at one drawing scale: pixels per inch, the page and the printable area in that scale's
// units. The preview draws the page 264 pixels high; printing uses the device's own pixels, with
// the drawing origin at the printable area's corner.
struct DrawScale {
  int rx = 0, ry = 0;
  QRect page;
  QRect printable;
  bool printing = false;
};

inline constexpr int kPreviewPageHeight = 264;

// Preview pixels per inch: the page's physical height becomes 264 pixels; at least 1.
int previewPixelsPerInch(const PageGeometry& geometry);
DrawScale previewScale(const PageGeometry& geometry);
DrawScale printerScale(const PageGeometry& geometry);

}  // namespace vlm::print
