/*
 * Turns a transition setting into drawing work. TransitionChooser maps the option value to a
 * drawing kind, transitionTiming sizes each step and pause, and TransitionRun yields clipped copy
 * rectangles step by step, ending with a full copy of the new frame. Blinds and fade run in phases
 * with a fixed pause between them. The run holds a reference to the cell table, so the table must
 * outlive it.
 */
#include "SlideShowTransition.h"

#include <algorithm>

namespace vlm {

namespace {

constexpr const char* kNames[kTransitionKindCount] = {
    " None",           "Wipe Right",         "Wipe Left",           "Wipe Up",
    "Wipe Down",       "Uncover Right",      "Uncover Left",        "Uncover Up",
    "Uncover Down",    "Cover Right",        "Cover Left",          "Cover Up",
    "Cover Down",      "Dissolve",           "Fade Thru Background", "Split Vertical In",
    "Split Vertical Out", "Split Horizonal In", "Split Horizonal Out", "Blinds Vertical",
    "Blinds Horizonal", "Random Transitions", "Wipe Left<-->Right",  "Wipe Up<-->Down",
    "Split Vertical In<-->Out", "Split Horizonal In<-->Out",
};

constexpr int kBlindsPauseMs = 250;
constexpr int kFadePauseMs = 400;
constexpr int kCellGrid = 25;  // cells per tile side

// The two kinds each alternating setting takes turns with, first one first.
struct Alternation {
  int setting, first, second;
};
// The chooser's single last_ is shared by all four rows, so changing the setting starts again at
// the new row's first kind.
constexpr Alternation kAlternations[] = {
    {kWipeLeftRight, kWipeLeft, kWipeRight},
    {kWipeUpDown, kWipeUp, kWipeDown},
    {kSplitVerticalInOut, kSplitVerticalIn, kSplitVerticalOut},
    {kSplitHorizontalInOut, kSplitHorizontalIn, kSplitHorizontalOut},
};

}  // namespace

const char* transitionName(int kind) { return kind >= 0 && kind < kTransitionKindCount ? kNames[kind] : ""; }

int TransitionChooser::choose(int setting, const RandomSource& random) {
  // The draw covers 0-20, so a random pick can be 0 and copy the frame at once.
  if (setting == kRandomTransitions) return static_cast<int>(random() % (kLastDrawingKind + 1));
  for (const Alternation& a : kAlternations) {
    if (setting != a.setting) continue;
    // last_ starts at -1, so the first call gives the first kind: Wipe Left<-->Right yields Left,
    // Right, Left and so on.
    last_ = last_ == a.first ? a.second : a.first;
    return last_;
  }
  return setting >= 0 && setting <= kLastDrawingKind ? setting : kTransitionNone;
}

CellTable makeCellTable(const RandomSource& random) {
  CellTable table{};
  bool taken[kCellGrid][kCellGrid] = {};
  std::size_t count = 0;
  // A fair generator fills the table in a few thousand draws; the bound only guards a broken one.
  for (long draws = 0; count < table.size() && draws < 10'000'000; ++draws) {
    unsigned x = random() % kCellGrid, y = random() % kCellGrid;
    if (taken[x][y]) continue;
    taken[x][y] = true;
    table[count++] = x << 16 | y;
  }
  // Cells left unclaimed by the bounded loop are appended in grid order, so the table always holds
  // all 625.
  for (unsigned x = 0; x < kCellGrid && count < table.size(); ++x)
    for (unsigned y = 0; y < kCellGrid; ++y)
      if (!taken[x][y]) table[count++] = x << 16 | y;
  return table;
}

TransitionTiming transitionTiming(int kind, int width, int height, int speed, int calibrationMs) {
  TransitionTiming t;
  switch (kind) {
    case kWipeRight: case kWipeLeft: t.extent = width; break;
    case kWipeUp: case kWipeDown: t.extent = height; break;
    case kUncoverRight: case kUncoverLeft: case kCoverRight: case kCoverLeft:
    case kDissolve: case kFadeThroughBackground:
      t.extent = width, t.adjusted = true;
      break;
    case kUncoverUp: case kUncoverDown: case kCoverUp: case kCoverDown:
      t.extent = height, t.adjusted = true;
      break;
    case kSplitVerticalIn: case kSplitVerticalOut: t.extent = width / 2, t.adjusted = true; break;
    case kSplitHorizontalIn: case kSplitHorizontalOut: t.extent = height / 2, t.adjusted = true; break;
    case kBlindsVertical: t.extent = width / 10; break;
    case kBlindsHorizontal: t.extent = height / 10; break;
    // Kinds outside 1-20 keep the defaults: extent 0, step 1 and no pause.
    default: return t;
  }
  // Speed moves both the step and the time budget: slow takes one pixel off each step and adds 600
  // ms, and fast does the reverse.
  int change = speed == 0 ? -1 : speed == 2 ? 1 : 0;
  t.step = std::max(1, t.extent / 300 + change);
  int budget = 1800 - 600 * change;
  if (t.adjusted) budget -= calibrationMs;
  // A screen too small for the effect has no extent to divide by: it runs without pauses.
  t.pauseMs = budget > 0 && t.extent > 0 ? budget * t.step / t.extent : 0;
  return t;
}

TransitionRun::TransitionRun(int kind, int width, int height, const TransitionTiming& timing, const CellTable& cells)
    : kind_(kind), width_(std::max(0, width)), height_(std::max(0, height)), timing_(timing), cells_(cells) {
  // A step of at least 1 makes position_ grow on every call, so each effect reaches its end.
  timing_.step = std::max(1, timing_.step);
}

void TransitionRun::add(std::vector<TransitionBlit>& out, BlitSource source, int x, int y, int w, int h, int fromX,
                        int fromY) const {
  // -1 means the source corner is the target corner.
  if (fromX < 0) fromX = x;
  if (fromY < 0) fromY = y;
  // Clip the target to the screen, then the source to its frame, moving the other along.
  int left = std::max({x, 0, x - fromX}), top = std::max({y, 0, y - fromY});
  int right = std::min({x + w, width_, x + width_ - fromX}), bottom = std::min({y + h, height_, y + height_ - fromY});
  if (right <= left || bottom <= top) return;
  out.push_back({source, left, top, right - left, bottom - top, fromX + left - x, fromY + top - y});
}

bool TransitionRun::next(TransitionStep& step) {
  // The step is cleared even when the run is over, so a caller never replays old blits.
  step.blits.clear();
  step.pauseMs = 0;
  if (done_) return false;
  switch (kind_) {
    case kDissolve: case kFadeThroughBackground: return dissolveStep(step);
    case kBlindsVertical: case kBlindsHorizontal: return blindsStep(step);
    default: return movingStep(step);
  }
}

void TransitionRun::finalCopy(TransitionStep& step) {
  add(step.blits, BlitSource::Next, 0, 0, width_, height_);
  step.pauseMs = 0;
  done_ = true;
}

bool TransitionRun::movingStep(TransitionStep& step) {
  const int p = position_, s = timing_.step, W = width_, H = height_;
  // Past the extent the screen gets all of N in one last step; the kind check sends anything not
  // handled below straight to that copy.
  if (p >= timing_.extent || kind_ < kWipeRight || kind_ > kBlindsHorizontal) {
    finalCopy(step);
    return true;
  }
  auto& b = step.blits;
  using S = BlitSource;
  switch (kind_) {
    case kWipeRight: add(b, S::Next, p, 0, s, H); break;
    case kWipeLeft: add(b, S::Next, W - p - s, 0, s, H); break;
    case kWipeUp: add(b, S::Next, 0, H - p - s, W, s); break;
    case kWipeDown: add(b, S::Next, 0, p, W, s); break;
    // Uncover slides the old screen away by p + s while N shows behind it; Cover slides N in, so
    // its far p pixels enter first.
    case kUncoverRight:
      add(b, S::Old, p + s, 0, W - p - s, H, 0, 0);
      add(b, S::Next, p, 0, s, H);
      break;
    case kUncoverLeft:
      add(b, S::Old, 0, 0, W - p - s, H, p, 0);
      add(b, S::Next, W - p - s, 0, s, H);
      break;
    case kUncoverUp:
      add(b, S::Old, 0, 0, W, H - p - s, 0, p);
      add(b, S::Next, 0, H - p - s, W, s);
      break;
    case kUncoverDown:
      add(b, S::Old, 0, p + s, W, H - p - s, 0, 0);
      add(b, S::Next, 0, p, W, s);
      break;
    case kCoverRight: add(b, S::Next, 0, 0, p, H, W - p, 0); break;
    case kCoverLeft: add(b, S::Next, W - p, 0, p, H, 0, 0); break;
    case kCoverUp: add(b, S::Next, 0, H - p, W, p, 0, 0); break;
    case kCoverDown: add(b, S::Next, 0, 0, W, p, 0, H - p); break;
    case kSplitVerticalIn:
      add(b, S::Next, p, 0, s, H);
      add(b, S::Next, W - p - s, 0, s, H);
      break;
    case kSplitVerticalOut:
      add(b, S::Next, W / 2 - s - p, 0, s, H);
      add(b, S::Next, W / 2 + p, 0, s, H);
      break;
    case kSplitHorizontalIn:
      add(b, S::Next, 0, p, W, s);
      add(b, S::Next, 0, H - p - s, W, s);
      break;
    case kSplitHorizontalOut:
      add(b, S::Next, 0, H / 2 - s - p, W, s);
      add(b, S::Next, 0, H / 2 + p, W, s);
      break;
    default: break;
  }
  step.pauseMs = timing_.pauseMs;
  position_ += s;
  return true;
}

// Phase 0 closes ten slats with ground strips from both edges, phase 1 is the pause between,
// phase 2 opens the new picture from each slat's middle.
bool TransitionRun::blindsStep(TransitionStep& step) {
  // A slat is a tenth of the screen, and the blinds meet in each slat's middle after half / step
  // steps: on a 1920-wide screen slat is 192, half is 96 and step is 1, so each phase takes 96
  // steps.
  const int slat = timing_.extent, half = slat / 2, p = position_, s = timing_.step;
  const bool vertical = kind_ == kBlindsVertical;
  auto strip = [&](BlitSource source, int at) {
    if (vertical)
      add(step.blits, source, at, 0, s, height_);
    else
      add(step.blits, source, 0, at, width_, s);
  };
  // Phase 1 draws nothing; it is a single step whose only effect is the pause.
  if (phase_ == 1) {
    step.pauseMs = kBlindsPauseMs;
    phase_ = 2;
    position_ = 0;
    return true;
  }
  if (p >= half) {
    if (phase_ == 0) {
      phase_ = 1;
      return blindsStep(step);
    }
    finalCopy(step);
    return true;
  }
  for (int i = 0; i < 10; ++i) {
    if (phase_ == 0) {
      strip(BlitSource::Ground, slat * i + p);
      strip(BlitSource::Ground, slat * (i + 1) - p - s);
    } else {
      strip(BlitSource::Next, slat * i + half - p - s);
      strip(BlitSource::Next, slat * i + half + p);
    }
  }
  step.pauseMs = timing_.pauseMs;
  position_ += s;
  return true;
}

void TransitionRun::cells(std::vector<TransitionBlit>& out, BlitSource source, int k, bool fadeOrder,
                          bool secondPhase) const {
  // tileRows counts whole tile rows only and serves just to stagger the fade order; partial tiles
  // at the right and bottom edges are still drawn, and add clips them.
  const int tileRows = height_ / kTileSize;
  for (int top = 0; top < height_; top += kTileSize) {
    for (int left = 0; left < width_; left += kTileSize) {
      int first = k, second = k + kDissolveSteps;
      if (fadeOrder) {
        // In fade order the entry shifts with the tile's row and column, so neighbouring tiles
        // show different cells at the same step.
        int i = (k + top / kTileSize + left / kTileSize * tileRows) % kDissolveSteps;
        first = i;
        second = secondPhase ? k + kDissolveSteps : i + kDissolveSteps;
      }
      for (int entry : {first, second}) {
        std::uint32_t code = cells_[static_cast<std::size_t>(entry)];
        add(out, source, left + 2 * static_cast<int>(code >> 16), top + 2 * static_cast<int>(code & 0xFFFF), 2, 2);
      }
    }
  }
}

// Dissolve: phase 0 uncovers N cell by cell. Fade through background: phase 0 covers the screen
// with ground cells, phase 1 shows all of the ground and pauses, phase 2 uncovers N.
bool TransitionRun::dissolveStep(TransitionStep& step) {
  const bool fade = kind_ == kFadeThroughBackground;
  // The pause step paints the whole screen in ground, then phase 2 starts over at position 0.
  if (fade && phase_ == 1) {
    add(step.blits, BlitSource::Ground, 0, 0, width_, height_);
    step.pauseMs = kFadePauseMs;
    phase_ = 2;
    position_ = 0;
    return true;
  }
  // After 312 steps fade moves on to its pause, while dissolve, or fade's phase 2, ends with the
  // full copy.
  if (position_ >= kDissolveSteps) {
    if (fade && phase_ == 0) {
      phase_ = 1;
      return dissolveStep(step);
    }
    finalCopy(step);
    return true;
  }
  // Fade's phase 0 scatters ground cells; dissolve and fade's phase 2 scatter cells of N.
  cells(step.blits, fade && phase_ == 0 ? BlitSource::Ground : BlitSource::Next, position_, fade, phase_ == 2);
  step.pauseMs = timing_.pauseMs;
  ++position_;
  return true;
}

}  // namespace vlm
