// Where the prints of one print type go on a page: how many across and down (straight or
// turned), the cell size, the gaps and the first cell's corner, and how many pages the photos
// and copies need.
#pragma once

#include <QRect>

#include "PageGeometry.h"

namespace vlm::print {

struct PhotoLayout {
  bool fits = false;    // false: neither way round gives a row and a column
  bool turned = false;  // the print's width and height were exchanged
  int columns = 0, rows = 0;
  int cellWidth = 0, cellHeight = 0;
  int gapX = 0, gapY = 0;
  int originX = 0, originY = 0;  // the first cell, in drawing coordinates
  // Pages for every copy of every photo; 1 when the type does not fit, so that printing such a
  // type sends exactly one page carrying the message.
  int pageCount = 1;

  int slotsPerPage() const { return columns * rows; }
  QRect cell(int slot) const;
};

// widthThou x heightThou: the print size in thousandths of an inch. When printing, the result is
// in coordinates whose origin is the printable area's corner.
PhotoLayout layoutPhotos(const DrawScale& scale, int widthThou, int heightThou, int copies, int photoCount);

// The photo (0-based) in slot s of page n (1-based): each photo fills copies consecutive slots.
int photoForSlot(const PhotoLayout& layout, int page, int slot, int copies);

}  // namespace vlm::print
