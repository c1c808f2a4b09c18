#include "PhotoLayout.h"

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>

namespace vlm::print {

namespace {

// floor((printable + R/8) / (R * (size + 1/8))) in whole numbers: sizes in thousandths of an inch.
int countAlong(int printable, int r, int sizeThou) {
  std::int64_t numerator = (8 * std::int64_t(printable) + r) * 1000;
  std::int64_t denominator = std::int64_t(r) * (8 * std::int64_t(sizeThou) + 1000);
  if (numerator <= 0 || denominator <= 0) return 0;
  return static_cast<int>(numerator / denominator);
}

// Widens the gap in steps of ceil(R/24) while the cells and gaps still fit the page and the
// printable area with a gap on either side.
int widenGap(int count, int cell, int r, int pageLength, int printableLength) {
  int gap = r / 8;
  int step = std::max(1, (r + 23) / 24);
  for (;;) {
    std::int64_t candidate = gap + step;
    std::int64_t used = std::int64_t(count) * cell + (count + 1) * candidate;
    if (used > pageLength || used > printableLength + 2 * candidate) break;
    gap = static_cast<int>(candidate);
  }
  return gap;
}

// The first cell's offset along one axis, narrowing the gap until the last cell ends inside the
// printable area. The gap only ever shrinks here: the correction is ceil(overshoot / count), so
// asymmetric margins (origin pushed to the printable edge) are still honoured.
std::pair<int, int> placeAlong(int count, int cell, int gap, int printableStart, int printableEnd) {
  for (;;) {
    int origin = std::max(gap, printableStart);
    std::int64_t end = origin + std::int64_t(count) * cell + std::int64_t(count - 1) * gap;
    if (end <= printableEnd || gap <= 0) return {origin, gap};
    std::int64_t overshoot = end - printableEnd;
    gap = static_cast<int>(std::max<std::int64_t>(0, gap - (overshoot + count - 1) / count));
  }
}

}  // namespace

QRect PhotoLayout::cell(int slot) const {
  if (columns <= 0) return {};
  int r = slot / columns, c = slot % columns;
  return {originX + c * (cellWidth + gapX), originY + r * (cellHeight + gapY), cellWidth, cellHeight};
}

PhotoLayout layoutPhotos(const DrawScale& scale, int widthThou, int heightThou, int copies, int photoCount) {
  PhotoLayout layout;
  const QRect& p = scale.printable;
  const QRect& g = scale.page;
  if (scale.rx <= 0 || scale.ry <= 0 || widthThou <= 0 || heightThou <= 0) return layout;

  int across = countAlong(p.width(), scale.rx, widthThou), down = countAlong(p.height(), scale.ry, heightThou);
  int acrossTurned = countAlong(p.width(), scale.rx, heightThou);
  int downTurned = countAlong(p.height(), scale.ry, widthThou);
  // A tie goes to the turned arrangement.
  if (std::int64_t(across) * down <= std::int64_t(acrossTurned) * downTurned) {
    layout.turned = true;
    across = acrossTurned;
    down = downTurned;
    std::swap(widthThou, heightThou);
  }
  if (across <= 0 || down <= 0) return layout;
  layout.fits = true;
  layout.columns = across;
  layout.rows = down;

  std::int64_t slotCount = std::int64_t(std::max(1, copies)) * std::max(0, photoCount);
  std::int64_t perPage = std::int64_t(across) * down;
  layout.pageCount = static_cast<int>(std::max<std::int64_t>(1, (slotCount + perPage - 1) / perPage));

  layout.cellWidth = static_cast<int>(std::int64_t(scale.rx) * widthThou / 1000);
  layout.cellHeight = static_cast<int>(std::int64_t(scale.ry) * heightThou / 1000);
  int gapX = widenGap(across, layout.cellWidth, scale.rx, g.width(), p.width());
  int gapY = widenGap(down, layout.cellHeight, scale.ry, g.height(), p.height());
  std::tie(layout.originX, layout.gapX) = placeAlong(across, layout.cellWidth, gapX, p.left(), p.left() + p.width());
  std::tie(layout.originY, layout.gapY) = placeAlong(down, layout.cellHeight, gapY, p.top(), p.top() + p.height());
  if (scale.printing) {
    layout.originX -= p.left();
    layout.originY -= p.top();
  }
  return layout;
}

int photoForSlot(const PhotoLayout& layout, int page, int slot, int copies) {
  std::int64_t index = slot + std::int64_t(layout.slotsPerPage()) * (page - 1);
  return static_cast<int>(index / std::max(1, copies));
}

}  // namespace vlm::print
