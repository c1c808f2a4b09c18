// History rules: replay, undo to i, redo to j, multi-step runs, long histories, status texts.
#include <gtest/gtest.h>

#include <random>

#include "EditorTestSupport.h"
#include "editor/ops/Apply.h"
#include "editor/ops/History.h"

using namespace vlm::edit;
using vlmtest::Picture;

namespace {

// A document: the picture as opened, the current picture, and a history driving them.
struct Document {
  // The picture as first loaded; the reload hook rebuilds the image from it, so every replay
  // starts from these pixels rather than from the current image.
  Picture opened;
  vlm::CIDImage image;
  History history;
  std::vector<std::string> statuses;

  // The host gets four hooks: reload (restore the image from opened and report success), apply
  // (run a record on the image), status (collect texts in statuses), and an empty fourth. The
  // lambdas capture this, so a copied or moved Document would still drive the original's image.
  explicit Document(Picture start) : opened(std::move(start)) {
    vlmtest::toImage(opened, image);
    history.setHost({[this] {
                       vlmtest::toImage(opened, image);
                       return true;
                     },
                     [this](const OperationRecord& r) { applyRecord(image, r); },
                     [this](const std::string& s) { statuses.push_back(s); }, {}});
  }
  // Mirrors how an edit reaches the history in these tests: the image is changed first and the
  // record pushed afterwards.
  void run(OperationRecord r) {
    applyRecord(image, r);
    history.push(std::move(r));
  }
  Picture now() const { return vlmtest::fromImage(image); }
};

// Draws a type from the list, fills the record with makeDefaultRecord, then overwrites params with
// random values for the types that have a case; types 25, 83 and 84 keep their defaults. Points
// fall inside w x h.
OperationRecord randomRecord(std::mt19937& rng, int w, int h) {
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
  auto pt = [&] { return Point{pick(0, w - 1), pick(0, h - 1)}; };
  auto mask = [&] {
    // Feathered flag and feather width 0..4 are random, with one or two shapes of tool 0 or 1, in
    // add or xor mode, each given by two points.
    MaskSettings m{pick(0, 1) == 1, pick(0, 4), {}};
    for (int i = pick(1, 2); i > 0; --i) m.shapes.push_back({pick(0, 1), pick(0, 1) ? kModeAdd : kModeXor, {pt(), pt()}});
    return m;
  };
  auto rect = [&] {
    Point a = pt(), b = pt();
    // Right and bottom are one past the larger corner, so the rect is never empty: corners (5, 3)
    // and (2, 7) give Rect{2, 3, 6, 8}.
    return Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x) + 1, std::max(a.y, b.y) + 1};
  };
  static const int types[] = {10, 11, 13, 16, 18, 19, 20, 21, 22, 23, 24, 25, 27, 31, 32, 83, 84};
  int type = types[pick(0, int(std::size(types)) - 1)];
  OperationRecord r;
  makeDefaultRecord(type, r);
  // v is shared as the first value of every parameter set below.
  int v = pick(-100, 100);
  switch (type) {
    case 10: r.params = BrightnessContrastParams{v, pick(-100, 100), 0, pick(-100, 100)}; break;
    case 11: r.params = ColorBalanceParams{v, 0, pick(-100, 100)}; break;
    case 13: r.params = BrightenAreaParams{{v, 0, 0, 0}, mask()}; break;
    case 16: r.params = RedEyeParams{rect(), pick(0, 100), pick(0, 100)}; break;
    case 18: r.params = CloneParams{pick(0, 100), pick(1, 4), pick(-5, 5), pick(-5, 5), {pt(), pt(), pt()}, mask()}; break;
    case 19: r.params = DefocusParams{pick(0, 2), rect(), 8, 8, pick(1, 100), pick(0, 1) == 1}; break;
    case 20: r.params = SharpenBlurAreaParams{v, mask()}; break;
    case 21: r.params = FadeParams{rect(), 6, 6, pick(0, 2), std::uint32_t(pick(0, 0xFFFFFF))}; break;
    case 22: r.params = SharpenBlurParams{v}; break;
    case 23: r.params = ColorInAreaParams{{v, 10, -10}, mask()}; break;
    case 24: r.params = AutoAdjustParams{v, pick(-100, 100)}; break;
    case 27: r.params = PaintParams{pick(0, 100), std::uint32_t(pick(0, 0xFFFFFF)), double(pick(0, 5)), {pt(), pt()}, mask()}; break;
    case 31: r.params = HslParams{v, pick(-100, 100), pick(-100, 100)}; break;
    case 32: r.params = HslInAreaParams{{v, 20, 0}, mask()}; break;
    default: break;
  }
  return r;
}

// Seed 20 makes every run draw the same records; n cycles from 2 to 6 records over the 25 rounds.
TEST(History, RandomHistoriesReplayUndoAndRedo) {
  std::mt19937 rng(20);
  for (int round = 0; round < 25; ++round) {
    SCOPED_TRACE(round);
    Document doc(vlmtest::noisePicture(16, 12, std::uint32_t(round)));
    // after[k] is the picture once k + 1 records have run.
    std::vector<Picture> after;  // the picture after each record
    int n = 2 + round % 5;
    for (int i = 0; i < n; ++i) {
      doc.run(randomRecord(rng, 16, 12));
      after.push_back(doc.now());
    }
    // Replay of everything equals applying in sequence.
    doc.history.replayFrom(0);
    EXPECT_EQ(doc.now(), after.back());

    // Undo to i equals replaying the first i records; redo restores the bytes.
    std::size_t i = std::size_t(round) % std::size_t(n);
    doc.history.undoTo(i);
    EXPECT_EQ(doc.history.records().size(), i);
    EXPECT_EQ(doc.now(), i == 0 ? doc.opened : after[i - 1]);
    ASSERT_FALSE(doc.history.redoEntries().empty());
    doc.history.redoTo(doc.history.redoEntries().back().index);  // the oldest undone: redo all
    EXPECT_EQ(doc.now(), after.back());
    EXPECT_FALSE(doc.history.canRedo());

    // A push after an undo empties the redo list.
    doc.history.undoTo(std::size_t(n - 1));
    EXPECT_TRUE(doc.history.canRedo());
    doc.run(randomRecord(rng, 16, 12));
    EXPECT_FALSE(doc.history.canRedo());
  }
}

// Three clone records with steps 0, 1 and 2 under one name form a single undo entry.
TEST(History, MultiStepRunUndoesAndRedoesAsOne) {
  Document doc(vlmtest::noisePicture(20, 20, 1));
  doc.run({kBrightnessContrast, 0, "Brightness/Contrast", BrightnessContrastParams{20, 0, 0, 0}});
  Picture afterFirst = doc.now();
  for (int step = 0; step < 3; ++step) {
    CloneParams c{0, 3, -4, 0, {{8, 2 + 5 * step}, {15, 3 + 5 * step}}, {}};
    doc.run({kClone, step, "Clone", c});
  }
  Picture afterAll = doc.now();
  // One entry for the brightness record and one for the clone run; entry 0 is the newest, and its
  // index 1 is the position of the run's first record.
  ASSERT_EQ(doc.history.undoEntries().size(), 2u);
  EXPECT_EQ(doc.history.undoEntries()[0], (HistoryEntry{1, "Clone"}));

  doc.statuses.clear();
  doc.history.replayFrom(0);
  // Each status names the entry number, the record name and the operation number within its run;
  // "Ready" follows the last.
  std::vector<std::string> expected = {"Replaying 1 - Brightness/Contrast operation # 1", "Replaying 2 - Clone operation # 1",
                                       "Replaying 2 - Clone operation # 2", "Replaying 2 - Clone operation # 3", "Ready"};
  EXPECT_EQ(doc.statuses, expected);

  // Keeping one record removes all three clone records together.
  doc.history.undoTo(1);
  EXPECT_EQ(doc.history.records().size(), 1u);
  EXPECT_EQ(doc.now(), afterFirst);
  ASSERT_EQ(doc.history.redoEntries().size(), 1u);
  doc.history.redoTo(doc.history.redoEntries()[0].index);
  ASSERT_EQ(doc.history.records().size(), 4u);
  for (int step = 0; step < 3; ++step) EXPECT_EQ(doc.history.records()[std::size_t(1 + step)].step, step);
  EXPECT_EQ(doc.now(), afterAll);
}

// 105 records alternate -1 and +1 brightness, so the list passes a hundred entries.
TEST(History, MoreThanAHundredRecordsKeepUndoAndRedoApart) {
  Document doc(Picture(4, 4, 100, 100, 100));
  for (int i = 0; i < 105; ++i) doc.run({kBrightnessContrast, 0, "Brightness/Contrast", BrightnessContrastParams{i % 2 ? 1 : -1, 0, 0, 0}});
  // The 102nd record (index 101) is an undo choice like any other.
  doc.history.undoTo(101);
  EXPECT_EQ(doc.history.records().size(), 101u);
  EXPECT_EQ(doc.history.redoRecords().size(), 4u);
  std::vector<HistoryEntry> undo = doc.history.undoEntries();
  ASSERT_EQ(undo.size(), 101u);
  // Undo entries run newest first: index 100 at the front, 0 at the back.
  EXPECT_EQ(undo.front().index, 100u);
  EXPECT_EQ(undo.back().index, 0u);
  // Out-of-range choices do nothing.
  doc.history.undoTo(500);
  doc.history.redoTo(500);
  EXPECT_EQ(doc.history.records().size(), 101u);
  // Redo to 0 brings back all four undone records, as the count of 105 shows.
  doc.history.redoTo(0);
  EXPECT_EQ(doc.history.records().size(), 105u);
}

TEST(History, FailedReloadStillReplays) {
  Document doc(Picture(4, 4, 100, 100, 100));
  doc.run({kGrayScale, 0, "Convert to gray scale", GrayScaleParams{}});
  int applied = 0;
  // The status and fourth hooks are left empty; reload now reports failure and apply only counts
  // calls.
  doc.history.setHost({[] { return false; }, [&](const OperationRecord&) { ++applied; }, {}, {}});
  doc.history.undoTo(0);
  doc.history.redoTo(0);
  // Across the undo to zero and the redo of the single record, apply runs exactly once despite the
  // failing reload.
  EXPECT_EQ(applied, 1);
}

}  // namespace
