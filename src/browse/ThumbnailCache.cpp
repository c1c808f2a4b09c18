/*
 * Keeps decoded row images in a list ordered by use and bounded by capacity, and hands out scaled
 * copies that fit a box while keeping proportions. fitted() finds the row's slot or decodes it,
 * moves the slot to the back, and rescales only when the kept copy no longer serves the box.
 */
#include "ThumbnailCache.h"

namespace vlm {

QSize drawFittedSize(QSize picture, QSize box) {
  if (picture.isEmpty() || box.isEmpty()) return {};
  qint64 w = picture.width(), h = picture.height(), rw = box.width(), rh = box.height();
  // Cross-multiplying compares the two aspect ratios without dividing. A 400x300 picture in a
  // 100x100 box gives 40000 > 30000, so the width limits and the result is 100x75.
  if (w * rh > rw * h) return QSize(box.width(), static_cast<int>(h * rw / w));
  return QSize(static_cast<int>(w * rh / h), box.height());
}

bool drawFittedCopyServes(QSize copy, QSize box) {
  if (copy.isEmpty()) return false;
  return (copy.width() == box.width() && box.height() >= copy.height()) ||
         (copy.height() == box.height() && box.width() >= copy.width());
}

QPixmap ThumbnailCache::fitted(int row, QSize size, bool* invalid) {
  auto it = std::find_if(slots_.begin(), slots_.end(), [row](const Slot& s) { return s.row == row; });
  if (it == slots_.end()) {
    if (static_cast<int>(slots_.size()) >= capacity_) slots_.pop_front();
    ++decodes_;
    slots_.push_back(Slot{row, loader_(row), {}});
    it = std::prev(slots_.end());
  } else {
    slots_.splice(slots_.end(), slots_, it);  // most recently used
  }
  if (invalid) *invalid = it->image.isNull();
  if (it->image.isNull()) return {};
  if (!drawFittedCopyServes(it->scaled.size(), size)) {
    QSize target = drawFittedSize(it->image.size(), size);
    if (target.isEmpty()) return {};
    it->scaled = QPixmap::fromImage(it->image.scaled(target, Qt::IgnoreAspectRatio, Qt::FastTransformation));
  }
  return it->scaled;
}

}  // namespace vlm
