// The 21 rows of the photo print type list: headings that only label a group, and print types
// with a size in thousandths of an inch, a crop flag and a layout (1 prints, 2 with file name).
#pragma once

#include <array>

#include "PageGeometry.h"

namespace vlm::print {

struct PrintType {
  bool heading = false;
  bool crop = false;
  int width = 0, height = 0;  // thousandths of an inch
  int layout = 0;             // 1 prints, 2 prints with file name
  const char* text = "";
};

inline constexpr int kPrintTypeRows = 21;
inline constexpr int kFirstPrintType = 1;
using PrintTypeTable = std::array<PrintType, kPrintTypeRows>;

// The table as it stands; the full-page rows have no size yet.
const PrintTypeTable& basePrintTypes();
// The table with the full-page rows sized to the printable area, measured at the preview's
// resolution (so the size is quantised to preview pixels, as the preview shows it).
PrintTypeTable printTypesFor(const PageGeometry& geometry);

}  // namespace vlm::print
