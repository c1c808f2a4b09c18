// The slide show's transition effects as plain data: which kind runs, how far each step moves and
// how long it pauses, and for every step the rectangles copied from the new frame (N), from the
// screen as it was before the transition (O) or painted in the ground colour. The show window only
// carries the copies out; tests and benchmarks run the same steps on plain images.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <vector>

namespace vlm {

enum TransitionKind : int {
  kTransitionNone = 0,
  kWipeRight = 1,
  kWipeLeft = 2,
  kWipeUp = 3,
  kWipeDown = 4,
  kUncoverRight = 5,
  kUncoverLeft = 6,
  kUncoverUp = 7,
  kUncoverDown = 8,
  kCoverRight = 9,
  kCoverLeft = 10,
  kCoverUp = 11,
  kCoverDown = 12,
  kDissolve = 13,
  kFadeThroughBackground = 14,
  kSplitVerticalIn = 15,
  kSplitVerticalOut = 16,
  kSplitHorizontalIn = 17,
  kSplitHorizontalOut = 18,
  kBlindsVertical = 19,
  kBlindsHorizontal = 20,
  kRandomTransitions = 21,
  kWipeLeftRight = 22,
  kWipeUpDown = 23,
  kSplitVerticalInOut = 24,
  kSplitHorizontalInOut = 25,
};
inline constexpr int kTransitionKindCount = 26;
inline constexpr int kLastDrawingKind = 20;

// Names in the order of the "PictureShowTranValue" setting (the options page's list).
const char* transitionName(int kind);

// rand()-like source of non-negative numbers.
using RandomSource = std::function<unsigned()>;

// Picks the drawing kind (0-20) for the next picture: kind 21 draws one at random each time, kinds
// 22-25 alternate between their two kinds starting with the first; 0 and unknown values give 0
// (the frame is copied at once).
class TransitionChooser {
 public:
  int choose(int setting, const RandomSource& random);

 private:
  int last_ = -1;
};

// The 625 cells of a 50 x 50 tile (2 x 2 pixels at 2x, 2y for x, y in 0-24) as codes x * 65536 + y,
// in the random order the dissolves uncover them.
using CellTable = std::array<std::uint32_t, 625>;
CellTable makeCellTable(const RandomSource& random);
inline constexpr int kTileSize = 50;
inline constexpr int kDissolveSteps = 312;

struct TransitionTiming {
  int extent = 0;      // pixels the effect runs over
  bool adjusted = false;  // budget shortened by the measured copy time
  int step = 1;        // pixels per step
  int pauseMs = 0;     // after every step
};

// Speed 0 slow, 1 medium, 2 fast (other values count as medium); calibrationMs is the measured
// time of 30 copies of an eighth of the screen (at most 1400).
TransitionTiming transitionTiming(int kind, int width, int height, int speed, int calibrationMs);

enum class BlitSource : std::uint8_t { Next, Old, Ground };

// Copies source pixels from (fromX, fromY) to the target rectangle; Ground paints the dark blue.
// Rectangles are already clipped to the screen and never empty.
struct TransitionBlit {
  BlitSource source = BlitSource::Next;
  int x = 0, y = 0, width = 0, height = 0;
  int fromX = 0, fromY = 0;
  bool operator==(const TransitionBlit&) const = default;
};

struct TransitionStep {
  std::vector<TransitionBlit> blits;
  int pauseMs = 0;
};

// The steps of one transition of a drawing kind (1-20) over a width x height screen. The last step
// always copies all of N, so that the screen ends as the new picture whatever the extent and step.
class TransitionRun {
 public:
  TransitionRun(int kind, int width, int height, const TransitionTiming& timing, const CellTable& cells);
  // Fills the next step; false when the transition is over.
  bool next(TransitionStep& step);

 private:
  void add(std::vector<TransitionBlit>& out, BlitSource source, int x, int y, int w, int h, int fromX = -1,
           int fromY = -1) const;
  bool movingStep(TransitionStep& step);
  bool blindsStep(TransitionStep& step);
  bool dissolveStep(TransitionStep& step);
  void cells(std::vector<TransitionBlit>& out, BlitSource source, int k, bool fadeOrder, bool secondPhase) const;
  void finalCopy(TransitionStep& step);

  int kind_;
  int width_, height_;
  TransitionTiming timing_;
  const CellTable& cells_;
  int phase_ = 0;
  int position_ = 0;
  bool done_ = false;
};

}  // namespace vlm
