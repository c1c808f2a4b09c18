// Layout of the thumbnail grid: columns per row from the width, cell size, and which cell a click
// hits.
#pragma once

namespace vlm {

struct GridLayout {
  int columns = 1;
  int cellWidth = 50;
  int cellHeight = 50;

  // usableWidth: the grid's width less a vertical scroll bar. largeCells: view mode 1.
  static GridLayout forWidth(int usableWidth, bool largeCells);

  int rowsFor(int items) const { return columns == 0 ? 0 : (items + columns - 1) / columns; }
  // Item index at content position (x, y), or -1 when the click hits no cell. A click below a
  // partly filled last row takes the last item.
  int hit(int x, int y, int items) const;
};

}  // namespace vlm
