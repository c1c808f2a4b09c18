// Which listed photo the slide show shows next: in list order from the first selected photo, or
// at random with every photo shown once per cycle, and going back one picture.
#pragma once

#include <cstdint>
#include <vector>

#include "SlideShowTransition.h"

namespace vlm {

class SlideShowOrder {
 public:
  // itemCount: photos listed when the show starts; firstSelected: -1 when none is selected.
  SlideShowOrder(int itemCount, int firstSelected, bool random, RandomSource source);

  int current() const { return current_; }
  int next() const { return next_; }
  int itemCount() const { return itemCount_; }

  // Moves to the picture to show now, given how many photos the list holds at this moment.
  int advance(int listCount);
  // Chooses the photo to prepare while the current one shows.
  int chooseNext();
  // Steps back so that the following advance shows the picture before the current one (in
  // random mode the advance takes the prepared next photo all the same).
  void goBack();
  // The next photo of the random cycle: an index not yet shown in this cycle.
  int randomPick();

 private:
  int itemCount_;
  bool random_;
  RandomSource source_;
  int current_ = -1;
  int next_ = -1;
  std::vector<std::uint8_t> used_;  // random mode: one bit per list index
};

}  // namespace vlm
