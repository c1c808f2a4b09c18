/*
 * Turns a device page into one of two drawing scales. The preview shrinks the whole sheet to 264
 * pixels high; the printer scale uses the device's own pixels.
 */
#include "PageGeometry.h"

#include <algorithm>
#include <cstdint>

namespace vlm::print {

namespace {
int scaled(int value, int numerator, int denominator) {
  // Multiplies in 64 bits before dividing so that large device sizes cannot overflow; the result
  // is truncated.
  return static_cast<int>(static_cast<std::int64_t>(value) * numerator / denominator);
}
}  // namespace

int previewPixelsPerInch(const PageGeometry& geometry) {
  if (!geometry.usable()) return 1;
  // An 11-inch sheet at 300 ppi is 3300 pixels high, so 300 * 264 / 3300 gives 24 preview pixels
  // per inch.
  return std::max(1, scaled(geometry.ppiY, kPreviewPageHeight, geometry.physicalHeight));
}

DrawScale previewScale(const PageGeometry& g) {
  DrawScale s;
  if (!g.usable()) return s;
  int p = previewPixelsPerInch(g);
  s.rx = s.ry = p;
  // Each length goes back to inches through its own axis's ppi and is then scaled to p.
  s.page = QRect(0, 0, scaled(g.physicalWidth, p, g.ppiX), scaled(g.physicalHeight, p, g.ppiY));
  s.printable = QRect(scaled(g.offsetX, p, g.ppiX), scaled(g.offsetY, p, g.ppiY), scaled(g.printableWidth, p, g.ppiX),
                      scaled(g.printableHeight, p, g.ppiY));
  return s;
}

DrawScale printerScale(const PageGeometry& g) {
  DrawScale s;
  if (!g.usable()) return s;
  s.rx = g.ppiX;
  s.ry = g.ppiY;
  s.page = QRect(0, 0, g.physicalWidth, g.physicalHeight);
  s.printable = g.printableRect();
  s.printing = true;
  return s;
}

}  // namespace vlm::print
