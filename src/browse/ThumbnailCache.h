// Decoded thumbnails of list rows, least recently drawn dropped first. It holds at least every
// visible cell (a screenful of a large grid is more than ten), so a repaint never decodes again;
// it is keyed by row and therefore cleared after every fill, refill, sort and hide.
#pragma once

#include <QImage>
#include <QPixmap>
#include <functional>
#include <list>

namespace vlm {

class ThumbnailCache {
 public:
  using Loader = std::function<QImage(int row)>;

  explicit ThumbnailCache(Loader loader) : loader_(std::move(loader)) {}

  // The row's thumbnail scaled to fill size keeping its proportions; an empty pixmap when it has
  // no pixels. The scaled copy is kept so that a repaint at the same size does not resample.
  QPixmap fitted(int row, QSize size, bool* invalid = nullptr);
  void clear() { slots_.clear(); }
  // Keeps at least this many rows (never fewer than ten).
  void reserve(int rows) { capacity_ = std::max(10, rows); }
  int capacity() const { return capacity_; }
  int decodes() const { return decodes_; }

 private:
  struct Slot {
    int row;
    QImage image;
    QPixmap scaled;
  };
  Loader loader_;
  std::list<Slot> slots_;  // front: least recently used
  int capacity_ = 10;
  int decodes_ = 0;
};

// Size of the copy that "draw fitted" draws: as large as the box allows, keeping proportions.
QSize drawFittedSize(QSize picture, QSize box);
// Whether a copy of that size still serves a box (one side equal, the other within the box).
bool drawFittedCopyServes(QSize copy, QSize box);

}  // namespace vlm
