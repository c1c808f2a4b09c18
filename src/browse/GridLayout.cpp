/*
 * Works out the grid's column count and cell size from the width, then maps a click back to an
 * item index with that same layout.
 */
#include "GridLayout.h"

#include <algorithm>

namespace vlm {

GridLayout GridLayout::forWidth(int usableWidth, bool largeCells) {
  static constexpr int kSmall[] = {100, 216, 306, 396, 486, 576, 676};
  static constexpr int kLarge[] = {200, 360, 510, 660, 810, 960, 1110};
  const int* thresholds = largeCells ? kLarge : kSmall;
  GridLayout layout;
  layout.columns = 1;
  for (int i = 0; i < 7; ++i)
    if (usableWidth >= thresholds[i]) ++layout.columns;
  layout.columns = std::min(layout.columns, 8);
  // Each threshold reached adds a column: 300 pixels in small cells gives 3 columns, cells 298 / 3
  // = 99 wide and 74 high.
  layout.cellWidth = std::max(32, (usableWidth - 2) / layout.columns);
  layout.cellHeight = layout.cellWidth * 3 / 4;
  return layout;
}

int GridLayout::hit(int x, int y, int items) const {
  if (items <= 0 || x < 0 || y < 0) return -1;
  if (y >= (items / columns + 1) * cellHeight || x >= columns * cellWidth) return -1;
  int index = columns * (y / cellHeight) + x / cellWidth;
  return std::min(index, items - 1);
}

}  // namespace vlm
