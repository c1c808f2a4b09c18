// The transition compositor: for each of the 20 drawing kinds, the regions given steps copy on a
// small screen, the number of steps, and that every run ends with the screen showing the new
// picture; the step and pause rules; the choice of kind for random and alternating settings.
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <random>

#include "browse/SlideShowFrame.h"
#include "browse/SlideShowTransition.h"

using namespace vlm;

namespace {

constexpr int W = 100, H = 60;
using B = TransitionBlit;
constexpr auto N = BlitSource::Next;
constexpr auto O = BlitSource::Old;
constexpr auto G = BlitSource::Ground;

// Cells in table order x = e / 25, y = e % 25, so that expected cells can be worked out by hand.
CellTable orderedCells() {
  CellTable cells{};
  for (std::uint32_t e = 0; e < cells.size(); ++e) cells[e] = (e / 25) << 16 | (e % 25);
  return cells;
}

std::vector<TransitionStep> allSteps(int kind, int step, int width = W, int height = H) {
  static const CellTable cells = orderedCells();
  TransitionTiming timing = transitionTiming(kind, width, height, 1, 0);
  timing.step = step;
  TransitionRun run(kind, width, height, timing, cells);
  std::vector<TransitionStep> steps;
  TransitionStep s;
  while (run.next(s)) steps.push_back(s);
  return steps;
}

std::vector<B> sorted(std::vector<B> blits) {
  std::sort(blits.begin(), blits.end(), [](const B& a, const B& b) {
    return std::tie(a.source, a.y, a.x, a.width, a.height) < std::tie(b.source, b.y, b.x, b.width, b.height);
  });
  return blits;
}

struct StepCase {
  const char* name;
  int kind;
  int step;          // pixels per step
  int drawingSteps;  // steps before the closing full copy
  int at;            // which step is checked
  std::vector<B> blits;  // {source, x, y, width, height, fromX, fromY}
};

// Screen 100 x 60, worked out from the effect table by hand.
std::vector<StepCase> stepCases() {
  return {
      {"WipeRight", kWipeRight, 7, 15, 1, {{N, 7, 0, 7, 60, 7, 0}}},
      {"WipeRightLastStepClipped", kWipeRight, 7, 15, 14, {{N, 98, 0, 2, 60, 98, 0}}},
      {"WipeLeft", kWipeLeft, 7, 15, 1, {{N, 86, 0, 7, 60, 86, 0}}},
      {"WipeLeftLastStepClipped", kWipeLeft, 7, 15, 14, {{N, 0, 0, 2, 60, 0, 0}}},
      {"WipeUp", kWipeUp, 7, 9, 1, {{N, 0, 46, 100, 7, 0, 46}}},
      {"WipeUpLast", kWipeUp, 7, 9, 8, {{N, 0, 0, 100, 4, 0, 0}}},
      {"WipeDown", kWipeDown, 7, 9, 1, {{N, 0, 7, 100, 7, 0, 7}}},
      {"WipeDownLast", kWipeDown, 7, 9, 8, {{N, 0, 56, 100, 4, 0, 56}}},
      {"UncoverRight", kUncoverRight, 7, 15, 1, {{N, 7, 0, 7, 60, 7, 0}, {O, 14, 0, 86, 60, 0, 0}}},
      {"UncoverLeft", kUncoverLeft, 7, 15, 1, {{N, 86, 0, 7, 60, 86, 0}, {O, 0, 0, 86, 60, 7, 0}}},
      {"UncoverUp", kUncoverUp, 7, 9, 1, {{N, 0, 46, 100, 7, 0, 46}, {O, 0, 0, 100, 46, 0, 7}}},
      {"UncoverDown", kUncoverDown, 7, 9, 1, {{N, 0, 7, 100, 7, 0, 7}, {O, 0, 14, 100, 46, 0, 0}}},
      {"CoverRightFirstStepDrawsNothing", kCoverRight, 7, 15, 0, {}},
      {"CoverRight", kCoverRight, 7, 15, 1, {{N, 0, 0, 7, 60, 93, 0}}},
      {"CoverLeft", kCoverLeft, 7, 15, 1, {{N, 93, 0, 7, 60, 0, 0}}},
      {"CoverUp", kCoverUp, 7, 9, 1, {{N, 0, 53, 100, 7, 0, 0}}},
      {"CoverDown", kCoverDown, 7, 9, 1, {{N, 0, 0, 100, 7, 0, 53}}},
      // Tiles at x 0, 50 and y 0, 50; cells past the bottom edge are left out.
      {"Dissolve", kDissolve, 1, 312, 0,
       {{N, 0, 0, 2, 2, 0, 0}, {N, 24, 24, 2, 2, 24, 24}, {N, 50, 0, 2, 2, 50, 0}, {N, 74, 24, 2, 2, 74, 24},
        {N, 0, 50, 2, 2, 0, 50}, {N, 50, 50, 2, 2, 50, 50}}},
      {"DissolveLaterStep", kDissolve, 1, 312, 26,
       {{N, 2, 2, 2, 2, 2, 2}, {N, 26, 26, 2, 2, 26, 26}, {N, 52, 2, 2, 2, 52, 2}, {N, 76, 26, 2, 2, 76, 26},
        {N, 2, 52, 2, 2, 2, 52}, {N, 52, 52, 2, 2, 52, 52}}},
      // H div 50 = 1: tile (c, r) starts at entry (k + r + c) mod 312.
      {"FadeFirstPhase", kFadeThroughBackground, 1, 312 + 1 + 312, 0,
       {{G, 0, 0, 2, 2, 0, 0}, {G, 24, 24, 2, 2, 24, 24}, {G, 50, 2, 2, 2, 50, 2}, {G, 74, 26, 2, 2, 74, 26},
        {G, 0, 52, 2, 2, 0, 52}, {G, 50, 54, 2, 2, 50, 54}}},
      {"FadeGroundShownBetweenPhases", kFadeThroughBackground, 1, 312 + 1 + 312, 312, {{G, 0, 0, 100, 60, 0, 0}}},
      {"FadeSecondPhase", kFadeThroughBackground, 1, 312 + 1 + 312, 313,
       {{N, 0, 0, 2, 2, 0, 0}, {N, 24, 24, 2, 2, 24, 24}, {N, 50, 2, 2, 2, 50, 2}, {N, 74, 24, 2, 2, 74, 24},
        {N, 0, 52, 2, 2, 0, 52}, {N, 50, 54, 2, 2, 50, 54}}},
      {"SplitVerticalIn", kSplitVerticalIn, 7, 8, 1, {{N, 7, 0, 7, 60, 7, 0}, {N, 86, 0, 7, 60, 86, 0}}},
      {"SplitVerticalOut", kSplitVerticalOut, 7, 8, 1, {{N, 36, 0, 7, 60, 36, 0}, {N, 57, 0, 7, 60, 57, 0}}},
      {"SplitVerticalOutLastClipped", kSplitVerticalOut, 7, 8, 7, {{N, 0, 0, 1, 60, 0, 0}, {N, 99, 0, 1, 60, 99, 0}}},
      {"SplitHorizontalIn", kSplitHorizontalIn, 7, 5, 1, {{N, 0, 7, 100, 7, 0, 7}, {N, 0, 46, 100, 7, 0, 46}}},
      {"SplitHorizontalOut", kSplitHorizontalOut, 7, 5, 1, {{N, 0, 16, 100, 7, 0, 16}, {N, 0, 37, 100, 7, 0, 37}}},
      // Slats of 10 (W div 10): strips close in from both slat edges, pause, then open from the middles.
      {"BlindsVerticalClosing", kBlindsVertical, 2, 3 + 1 + 3, 1,
       [] {
         std::vector<B> b;
         for (int i = 0; i < 10; ++i) {
           b.push_back({G, 10 * i + 2, 0, 2, 60, 10 * i + 2, 0});
           b.push_back({G, 10 * i + 6, 0, 2, 60, 10 * i + 6, 0});
         }
         return b;
       }()},
      {"BlindsVerticalPause", kBlindsVertical, 2, 3 + 1 + 3, 3, {}},
      {"BlindsVerticalOpening", kBlindsVertical, 2, 3 + 1 + 3, 5,
       [] {
         std::vector<B> b;
         for (int i = 0; i < 10; ++i) {
           b.push_back({N, 10 * i + 1, 0, 2, 60, 10 * i + 1, 0});
           b.push_back({N, 10 * i + 7, 0, 2, 60, 10 * i + 7, 0});
         }
         return b;
       }()},
      // Slats of 6 (H div 10), half 3: p runs 0, 2.
      {"BlindsHorizontalClosing", kBlindsHorizontal, 2, 2 + 1 + 2, 1,
       [] {
         std::vector<B> b;
         for (int i = 0; i < 10; ++i) {
           b.push_back({G, 0, 6 * i + 2, 100, 2, 0, 6 * i + 2});
           b.push_back({G, 0, 6 * i + 2, 100, 2, 0, 6 * i + 2});
         }
         return b;
       }()},
      {"BlindsHorizontalOpening", kBlindsHorizontal, 2, 2 + 1 + 2, 3,
       [] {
         std::vector<B> b;
         for (int i = 0; i < 10; ++i) {
           b.push_back({N, 0, 6 * i + 1, 100, 2, 0, 6 * i + 1});
           b.push_back({N, 0, 6 * i + 3, 100, 2, 0, 6 * i + 3});
         }
         return b;
       }()},
  };
}

class TransitionSteps : public ::testing::TestWithParam<StepCase> {};

TEST_P(TransitionSteps, RegionsOfAStep) {
  const StepCase& c = GetParam();
  std::vector<TransitionStep> steps = allSteps(c.kind, c.step);
  ASSERT_EQ(static_cast<int>(steps.size()), c.drawingSteps + 1);
  EXPECT_EQ(sorted(steps[static_cast<std::size_t>(c.at)].blits), sorted(c.blits));
  EXPECT_EQ(steps.back().blits, (std::vector<B>{{N, 0, 0, W, H, 0, 0}}));
}

INSTANTIATE_TEST_SUITE_P(Kinds, TransitionSteps, ::testing::ValuesIn(stepCases()),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(TransitionSteps, PausesBetweenPhases) {
  auto blinds = allSteps(kBlindsVertical, 2);
  EXPECT_EQ(blinds[3].pauseMs, 250);
  auto fade = allSteps(kFadeThroughBackground, 1);
  EXPECT_EQ(fade[312].pauseMs, 400);
  EXPECT_EQ(fade.back().pauseMs, 0);
}

// Carrying out every step on real frames: the screen ends as N for every kind, and the moving
// kinds never paint outside the screen or read outside their source.
TEST(TransitionSteps, EveryKindEndsWithTheNewPicture) {
  std::mt19937 noise(7);
  auto frame = [&](int w, int h) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) image.setPixel(x, y, 0xFF000000u | (noise() & 0xFFFFFF));
    return image;
  };
  for (QSize size : {QSize(W, H), QSize(123, 77), QSize(7, 3)}) {
    QImage old = frame(size.width(), size.height()), next = frame(size.width(), size.height());
    for (int kind = 1; kind <= kLastDrawingKind; ++kind) {
      for (int step : {1, 3, 50}) {
        QImage screen = old.copy();
        for (const TransitionStep& s : allSteps(kind, step, size.width(), size.height())) {
          for (const B& b : s.blits) {
            ASSERT_TRUE(b.width > 0 && b.height > 0 && b.x >= 0 && b.y >= 0 && b.x + b.width <= size.width() &&
                        b.y + b.height <= size.height() && b.fromX >= 0 && b.fromY >= 0 &&
                        b.fromX + b.width <= size.width() && b.fromY + b.height <= size.height())
                << transitionName(kind) << " " << b.x << "," << b.y << " " << b.width << "x" << b.height;
          }
          applyTransitionStep(screen, next, old, s.blits);
        }
        EXPECT_EQ(screen, next) << transitionName(kind) << " step " << step << " on " << size.width() << "x"
                                << size.height();
      }
    }
  }
}

// A wipe half way: what is left of the cut is new, the rest still old.
TEST(TransitionSteps, WipeRightHalfWayShowsBothPictures) {
  QImage old(W, H, QImage::Format_RGB32), next(W, H, QImage::Format_RGB32);
  old.fill(Qt::red);
  next.fill(Qt::green);
  QImage screen = old.copy();
  auto steps = allSteps(kWipeRight, 10);
  for (int i = 0; i < 5; ++i) applyTransitionStep(screen, next, old, steps[static_cast<std::size_t>(i)].blits);
  EXPECT_EQ(screen.copy(0, 0, 50, H), next.copy(0, 0, 50, H));
  EXPECT_EQ(screen.copy(50, 0, 50, H), old.copy(50, 0, 50, H));
}

struct TimingCase {
  int kind, speed, calibration;
  int extent, step, pause;
  bool adjusted;
};

// 1920 x 1080: step = E div 300 (-1 slow, +1 fast, at least 1); pause = budget * step div E with
// budget 2400 / 1800 / 1200, less the calibration time for adjusted kinds.
TEST(TransitionTiming, StepsAndPausesAt1920x1080) {
  const TimingCase cases[] = {
      {kWipeRight, 1, 0, 1920, 6, 5, false},       {kWipeRight, 0, 0, 1920, 5, 6, false},
      {kWipeRight, 2, 0, 1920, 7, 4, false},       {kWipeRight, 1, 900, 1920, 6, 5, false},
      {kWipeDown, 1, 0, 1080, 3, 5, false},        {kUncoverRight, 1, 100, 1920, 6, 5, true},
      {kUncoverUp, 0, 600, 1080, 2, 3, true},      {kCoverLeft, 2, 1400, 1920, 7, 0, true},
      {kDissolve, 1, 0, 1920, 6, 5, true},         {kFadeThroughBackground, 1, 1800, 1920, 6, 0, true},
      {kSplitVerticalIn, 1, 0, 960, 3, 5, true},   {kSplitHorizontalOut, 2, 200, 540, 2, 3, true},
      {kBlindsVertical, 1, 0, 192, 1, 9, false},   {kBlindsVertical, 0, 0, 192, 1, 12, false},
      {kBlindsVertical, 2, 500, 192, 1, 6, false}, {kBlindsHorizontal, 1, 0, 108, 1, 16, false},
      {kWipeLeft, 7, 0, 1920, 6, 5, false},  // an unknown speed counts as medium
  };
  for (const TimingCase& c : cases) {
    TransitionTiming t = transitionTiming(c.kind, 1920, 1080, c.speed, c.calibration);
    EXPECT_EQ(t.extent, c.extent) << transitionName(c.kind);
    EXPECT_EQ(t.step, c.step) << transitionName(c.kind) << " speed " << c.speed;
    EXPECT_EQ(t.pauseMs, c.pause) << transitionName(c.kind) << " speed " << c.speed;
    EXPECT_EQ(t.adjusted, c.adjusted) << transitionName(c.kind);
  }
  // A screen narrower than ten pixels has no slats: no pause, nothing divides by zero.
  EXPECT_EQ(transitionTiming(kBlindsVertical, 9, 5, 1, 0).pauseMs, 0);
}

TEST(TransitionChoice, AlternatingKindsTakeTurnsStartingWithTheFirst) {
  const std::pair<int, std::vector<int>> cases[] = {
      {kWipeLeftRight, {2, 1, 2, 1}},
      {kWipeUpDown, {3, 4, 3, 4}},
      {kSplitVerticalInOut, {15, 16, 15, 16}},
      {kSplitHorizontalInOut, {17, 18, 17, 18}},
      {kCoverUp, {11, 11, 11, 11}},
      {kTransitionNone, {0, 0, 0, 0}},
      {26, {0, 0, 0, 0}},
      {-3, {0, 0, 0, 0}},
  };
  RandomSource never = []() -> unsigned { ADD_FAILURE() << "no random number wanted"; return 0; };
  for (const auto& [setting, expected] : cases) {
    TransitionChooser chooser;
    std::vector<int> got;
    for (std::size_t i = 0; i < expected.size(); ++i) got.push_back(chooser.choose(setting, never));
    EXPECT_EQ(got, expected) << transitionName(setting);
  }
}

TEST(TransitionChoice, RandomKindIsDrawnEachTimeFromNoneToBlinds) {
  std::vector<unsigned> draws = {0, 20, 21, 44, 13};
  std::size_t at = 0;
  RandomSource source = [&] { return draws[at++]; };
  TransitionChooser chooser;
  std::vector<int> got;
  for (std::size_t i = 0; i < draws.size(); ++i) got.push_back(chooser.choose(kRandomTransitions, source));
  EXPECT_EQ(got, (std::vector<int>{0, 20, 0, 2, 13}));
}

TEST(TransitionNames, OptionsPageOrder) {
  EXPECT_STREQ(transitionName(0), " None");
  EXPECT_STREQ(transitionName(14), "Fade Thru Background");
  EXPECT_STREQ(transitionName(17), "Split Horizonal In");
  EXPECT_STREQ(transitionName(20), "Blinds Horizonal");
  EXPECT_STREQ(transitionName(22), "Wipe Left<-->Right");
  EXPECT_STREQ(transitionName(25), "Split Horizonal In<-->Out");
  EXPECT_STREQ(transitionName(26), "");
}

TEST(CellTable, EveryCellOnceWhateverTheGenerator) {
  for (unsigned seed : {1u, 2u, 99u}) {
    std::mt19937 generator(seed);
    CellTable table = makeCellTable([&] { return static_cast<unsigned>(generator()); });
    std::vector<std::uint32_t> sortedCodes(table.begin(), table.end());
    std::sort(sortedCodes.begin(), sortedCodes.end());
    EXPECT_EQ(std::adjacent_find(sortedCodes.begin(), sortedCodes.end()), sortedCodes.end()) << "seed " << seed;
    for (std::uint32_t code : table) EXPECT_TRUE((code >> 16) < 25 && (code & 0xFFFF) < 25);
  }
  // A generator stuck on one value still gives a full table.
  CellTable stuck = makeCellTable([] { return 3u; });
  std::vector<std::uint32_t> codes(stuck.begin(), stuck.end());
  std::sort(codes.begin(), codes.end());
  EXPECT_EQ(std::unique(codes.begin(), codes.end()), codes.end());
}

}  // namespace
