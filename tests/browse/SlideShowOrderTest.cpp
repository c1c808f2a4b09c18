// Which photo the show takes: list order from the selection, random cycles that show every photo
// once, going back, and the rules that decide how long a picture stays and what a key does.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "browse/SlideShowInput.h"
#include "browse/SlideShowOrder.h"
#include "browse/SlideShowSettings.h"
#include "browse/SlideShowTiming.h"
#include "sound/WaveFile.h"

using namespace vlm;

namespace {

// Wraps a seeded Mersenne twister as a RandomSource so that runs repeat; the generator is held by
// shared_ptr, so copies of the lambda draw from one shared stream.
RandomSource seeded(unsigned seed) {
  auto generator = std::make_shared<std::mt19937>(seed);
  return [generator] { return static_cast<unsigned>((*generator)()); };
}

// Records what advance returns for each step and calls chooseNext after each one; listCount is
// passed on every call, so a test can also use a list whose size has changed.
std::vector<int> advances(SlideShowOrder& order, int listCount, int times) {
  std::vector<int> shown;
  for (int i = 0; i < times; ++i) {
    shown.push_back(order.advance(listCount));
    order.chooseNext();
  }
  return shown;
}

// A firstSelected of -1 means nothing is selected, and the show starts at 0. With 6 photos and
// index 3 selected, the order runs 3, 4, 5 and then wraps to 0.
TEST(SlideShowOrder, ListOrderFromTheFirstSelectedPhoto) {
  struct Case {
    int count, firstSelected;
    std::vector<int> shown;
  } cases[] = {
      {6, 3, {3, 4, 5, 0, 1}},  // the fourth item selected is shown first
      {6, -1, {0, 1, 2, 3}},
      {6, 0, {0, 1, 2}},
      {1, -1, {0, 0, 0}},       // one photo: the same again each time
  };
  for (const Case& c : cases) {
    SlideShowOrder order(c.count, c.firstSelected, false, seeded(1));
    EXPECT_EQ(advances(order, c.count, static_cast<int>(c.shown.size())), c.shown) << c.firstSelected;
  }
}

// The show starts at index 4 of 6, but the list has shrunk to 3 by the first advance; 4 is past
// the end, so the show starts over at 0.
TEST(SlideShowOrder, ShrunkListWrapsToTheFirstPhoto) {
  SlideShowOrder order(6, 4, false, seeded(1));
  EXPECT_EQ(order.advance(3), 0);
}

// After advancesBefore pictures, goBack makes the next advance return the one before the last
// shown. Example FromIndexTwo: 0, 1, 2 shown, back gives 1. From the first picture it wraps to the
// last, 4 of 5; with nothing shown yet it gives 0.
TEST(SlideShowOrder, GoingBack) {
  struct Case {
    const char* name;
    int count, advancesBefore;
    int shownAfterBack;
  } cases[] = {
      {"FromIndexTwo", 5, 3, 1},
      {"FromIndexOne", 5, 2, 0},
      {"FromTheStartWrapsToTheLast", 5, 1, 4},
      {"OnePhoto", 1, 1, 0},
      {"TwoPhotosFromTheFirst", 2, 1, 1},
      {"BeforeAnyPicture", 5, 0, 0},
  };
  for (const Case& c : cases) {
    SlideShowOrder order(c.count, -1, false, seeded(1));
    advances(order, c.count, c.advancesBefore);
    order.goBack();
    EXPECT_EQ(order.advance(c.count), c.shownAfterBack) << c.name;
  }
}

// Over 3 * count picks, each block of count consecutive picks must hold count distinct indexes,
// all within 0 to count - 1, for several counts and 20 seeds.
TEST(SlideShowOrder, RandomCyclesShowEveryPhotoBeforeAnyRepeats) {
  for (int count : {1, 5, 8, 9, 17}) {
    for (unsigned seed = 1; seed <= 20; ++seed) {
      SlideShowOrder order(count, 2, true, seeded(seed));
      std::vector<int> shown = advances(order, count, 3 * count);
      for (int cycle = 0; cycle < 3; ++cycle) {
        std::set<int> once(shown.begin() + cycle * count, shown.begin() + (cycle + 1) * count);
        EXPECT_EQ(static_cast<int>(once.size()), count) << "count " << count << " seed " << seed << " cycle " << cycle;
        EXPECT_TRUE(*once.begin() >= 0 && *once.rbegin() < count);
      }
    }
  }
}

// Trace with 5 photos: 2 mod 5 = 2 picks 2; the unused are 0, 1, 3, 4, and 2 mod 4 = 2 picks 3; of
// 0, 1, 4, 0 mod 3 picks 0; of 1, 4, 7 mod 2 = 1 picks 4; 0 mod 1 picks the last, 1.
TEST(SlideShowOrder, RandomPickTakesTheRthUnusedIndex) {
  // r = rand() mod (count - used), counted among the unused indexes in ascending order.
  std::vector<unsigned> draws = {2, 2, 0, 7, 0};
  std::size_t at = 0;
  // The lambda captures draws and at by reference, so each call hands out the next scripted
  // number.
  SlideShowOrder order(5, -1, true, [&] { return draws[at++]; });
  std::vector<int> picks;
  for (int i = 0; i < 5; ++i) picks.push_back(order.randomPick());
  EXPECT_EQ(picks, (std::vector<int>{2, 3, 0, 4, 1}));
}

// In random mode, the photo chosen by chooseNext is the one the next advance returns after goBack.
TEST(SlideShowOrder, RandomGoingBackShowsThePreparedPhoto) {
  SlideShowOrder order(6, -1, true, seeded(3));
  order.advance(6);
  int prepared = order.chooseNext();
  order.goBack();
  EXPECT_EQ(order.advance(6), prepared);
}

// 20 seconds of bytes at 8000 per second plus a 44-byte header give 20000 ms plus 500.
// pictureHoldMs keeps the sound's length over a shorter delay only when sync is on, and a negative
// delay gives 0.
TEST(SlideShowTiming, DelayVersusSoundDuration) {
  const int twentySecondSound = soundHoldMs(20 * 8000 + 44, 8000, true);
  EXPECT_EQ(twentySecondSound, 20500);
  struct Case {
    int delayMs, soundMs;
    bool sync;
    int hold;
  } cases[] = {
      {6000, twentySecondSound, true, 20500},
      {6000, twentySecondSound, false, 6000},
      {6000, 0, true, 6000},
      {30000, twentySecondSound, true, 30000},
      {0, 0, true, 0},
      {-5, 0, false, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(pictureHoldMs(c.delayMs, c.soundMs, c.sync), c.hold) << c.delayMs;
  EXPECT_EQ(soundHoldMs(160044, 0, true), 500) << "no rate: unknown length";
  EXPECT_EQ(soundHoldMs(160044, 8000, false), 500) << "unreadable file";
  EXPECT_EQ(soundHoldMs("/no/such/sound.wav", {}), 500);
  // The largest byte count at rate 1 gives a hold capped at 2147483500, so the value stays within
  // an int timer.
  EXPECT_EQ(soundHoldMs(~0ull, 1, true), 2147483500) << "the hold fits the timer";
}

// Leading spaces and a plus sign are skipped, reading stops at the first non-digit, text without
// digits and negative numbers give 0, and very large values are capped at 86400 seconds.
TEST(SlideShowSettings, DelayTextReadLikeTheCLibrary) {
  const std::pair<const char*, int> cases[] = {{"6", 6}, {" 12", 12}, {"+3", 3}, {"0", 0}, {"7s", 7},
                                               {"", 0},  {"x", 0},    {"-5", 0}, {"99999999999", 86400}};
  for (const auto& [text, seconds] : cases) EXPECT_EQ(parseDelaySeconds(text), seconds) << text;
}

// Plus and Equal do nothing, but Minus ends the show, as do A, Space, Left, Control and Escape;
// only the paging keys and End have other actions.
TEST(SlideShowKeys, WhatEachReleasedKeyDoes) {
  using A = SlideShowAction;
  const std::pair<int, A> cases[] = {
      {Qt::Key_Shift, A::Nothing},          {Qt::Key_Plus, A::Nothing},
      {Qt::Key_Equal, A::Nothing},          {Qt::Key_PageUp, A::BackAndAdvance},
      {Qt::Key_Up, A::BackAndAdvance},      {Qt::Key_PageDown, A::Advance},
      {Qt::Key_Down, A::Advance},           {Qt::Key_End, A::SwitchMode},
      {Qt::Key_A, A::EndShow},              {Qt::Key_Escape, A::EndShow},
      {Qt::Key_Space, A::EndShow},          {Qt::Key_Left, A::EndShow},
      {Qt::Key_Control, A::EndShow},        {Qt::Key_Minus, A::EndShow},
  };
  for (const auto& [key, action] : cases) EXPECT_EQ(slideShowKeyAction(key), action) << key;
}

}  // namespace
