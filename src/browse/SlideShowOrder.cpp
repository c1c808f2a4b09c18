/*
 * Tracks which listed photo the show is on: advance moves to the photo to show, chooseNext picks
 * the one to preload, and goBack rewinds so that the following advance lands one picture earlier.
 * Random mode keeps one bit per index, so every photo comes once before the cycle starts over.
 */
#include "SlideShowOrder.h"

#include <bit>

namespace vlm {

SlideShowOrder::SlideShowOrder(int itemCount, int firstSelected, bool random, RandomSource source)
    : itemCount_(itemCount < 0 ? 0 : itemCount), random_(random), source_(std::move(source)) {
  // One before the selection, so the first advance lands on it; with none selected it lands on 0.
  current_ = firstSelected >= 0 ? firstSelected - 1 : -1;
  if (random_) used_.assign((static_cast<std::size_t>(itemCount_) + 7) / 8, 0);
}

int SlideShowOrder::advance(int listCount) {
  if (random_)
    current_ = next_ == -1 ? randomPick() : next_;
  else
    current_ = current_ + 1;
  if (current_ >= listCount) current_ = 0;
  return current_;
}

int SlideShowOrder::chooseNext() {
  if (random_) {
    next_ = randomPick();
  } else {
    next_ = current_ + 1;
    if (next_ >= itemCount_) next_ = 0;
  }
  return next_;
}

void SlideShowOrder::goBack() {
  // Before the first picture there is nothing to go back to: the advance shows the first one.
  if (current_ < 0) return;
  int old = current_;
  current_ -= 2;
  if (old == 1) current_ = itemCount_ - 1;
  if (current_ == -2) current_ = itemCount_ - 2;
}

int SlideShowOrder::randomPick() {
  if (itemCount_ <= 0) return 0;
  int used = 0;
  for (std::uint8_t byte : used_) used += std::popcount(byte);
  if (used >= itemCount_) {
    std::fill(used_.begin(), used_.end(), 0);
    used = 0;
  }
  // Picks the r-th index not yet shown: with 4 items and index 1 shown, r = source % 3 ranges over
  // 0, 2 and 3.
  int r = static_cast<int>(source_() % static_cast<unsigned>(itemCount_ - used));
  for (int i = 0; i < itemCount_; ++i) {
    std::uint8_t bit = static_cast<std::uint8_t>(1u << (i % 8));
    if (used_[static_cast<std::size_t>(i / 8)] & bit) continue;
    if (r-- == 0) {
      used_[static_cast<std::size_t>(i / 8)] |= bit;
      return i;
    }
  }
  return 0;
}

}  // namespace vlm
