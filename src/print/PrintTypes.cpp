/*
 * Holds the fixed list of photo print types and makes a copy with the two full-page rows sized to
 * a device's printable area. basePrintTypes gives the table as declared. printTypesFor copies it
 * and fills in rows 1 and 2, whose size stays 0 until then.
 */
#include "PrintTypes.h"

#include <cstdint>

namespace vlm::print {

namespace {
// Heading rows carry only text; their sizes and layout stay 0.
constexpr PrintType heading(const char* text) { return {true, false, 0, 0, 0, text}; }
constexpr PrintType type(bool crop, int width, int height, int layout, const char* text) {
  return {false, crop, width, height, layout, text};
}

const PrintTypeTable kTable = {
    heading("  Full Page Prints"),
    type(false, 0, 0, 1, "  Full Page\n  Rotated to fit on page without cropping"),
    type(true, 0, 0, 1, "  Full Page\n  Rotated and cropped to fit on page"),
    heading("  Contact Sheet Prints"),
    type(false, 1250, 1000, 1, "  Contact Sheet\n  1.25 x 1 inch prints"),
    type(false, 1250, 1370, 2, "  Contact Sheet\n  1.25 x 1 inch prints with filename"),
    heading("8 x 10 in. Prints"),
    type(false, 8000, 10000, 1, "  8 x 10 in. cutout prints\n  Rotated to fit on page without cropping"),
    type(true, 8000, 10000, 1, "  8 x 10 in. cutout prints\n  Rotated and cropped to fit on page"),
    heading("  5 x 7 in. Prints"),
    type(false, 7000, 5000, 1, "  5 x 7 in. cutout prints\n  Rotated to fit on page without cropping"),
    type(true, 7000, 5000, 1, "  5 x 7 in. cutout prints\n  Rotated and cropped to fit on page"),
    heading("  4 x 6 in. Prints"),
    type(false, 4000, 6000, 1, "  4 x 6 in. cutout prints\n  Rotated to fit on page without cropping"),
    type(true, 4000, 6000, 1, "  4 x 6 in. cutout prints\n  Rotated and cropped to fit on page"),
    heading("  3.5 x 5 in. Prints"),
    type(false, 3500, 5000, 1, "  3.5 x 5 in. cutout prints\n  Rotated to fit on page without cropping"),
    type(true, 3500, 5000, 1, "  3.5 x 5 in. cutout prints\n  Rotated and cropped to fit on page"),
    heading("  Wallet Prints"),
    type(false, 2500, 3250, 1, "  Wallet prints\n  Rotated to fit on page without cropping"),
    type(true, 2500, 3250, 1, "  Wallet prints\n  Rotated and cropped to fit on page"),
};
}  // namespace

const PrintTypeTable& basePrintTypes() { return kTable; }

PrintTypeTable printTypesFor(const PageGeometry& g) {
  PrintTypeTable table = kTable;
  // An unusable geometry returns the table unchanged, with the full-page sizes still 0.
  if (!g.usable()) return table;
  std::int64_t p = previewPixelsPerInch(g);
  // Printer pixels are converted to preview pixels (truncated) and back to thousandths, so the
  // size falls on the preview's grid. With printableWidth 4810, ppiX 600 and p 100: 4810*100/600 =
  // 801, then 801*1000/100 = 8010 rather than the exact 8016.
  int width = static_cast<int>(std::int64_t(g.printableWidth) * p / g.ppiX * 1000 / p);
  int height = static_cast<int>(std::int64_t(g.printableHeight) * p / g.ppiY * 1000 / p);
  // Rows 1 and 2 are the two full-page types in kTable's order.
  for (int row : {1, 2}) {
    table[row].width = width;
    table[row].height = height;
  }
  return table;
}

}  // namespace vlm::print
