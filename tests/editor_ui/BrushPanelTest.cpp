// The red-eye, paint and clone panels offscreen at zoom 100 %, driven by mouse events: records of
// one run as steps under one Undo entry, and the document after live strokes equal to a replay.
#include <QCheckBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

#include "EditorTestWindow.h"
#include "editor/ops/Apply.h"
#include "editor/ui/BrushPanels.h"
#include "editor/ui/EditorRules.h"
#include "editor/ui/EffectPanels.h"
#include "editor/ui/ImageViewer.h"
#include "editor/ui/SliderBank.h"
#include "image/ImageFormat.h"

using namespace vlm;
using namespace vlm::editor;

namespace {

// Fixture over PanelEditor that opens a 160 x 100 PNG in the editor and feeds it mouse strokes.
// The PNG is either a near-uniform reddish picture built here or the one writePicture makes.
struct BrushEditor : PanelEditor {
  explicit BrushEditor(bool reddish = false) {
    std::string file;
    if (reddish) {
      CIDImage image;
      image.allocate(160, 100);
      // Walks the pixel bytes three at a time as R, G, B: red 200, blue 40, and green 40 plus the
      // pixel index modulo 7. For example, pixel 10 gets green 43, so the picture is not one flat
      // colour.
      for (std::size_t i = 0; i < image.byteCount(); i += 3) {
        image.pixels()[i] = 200;
        image.pixels()[i + 1] = static_cast<std::uint8_t>(40 + (i / 3) % 7);
        image.pixels()[i + 2] = 40;
      }
      file = dir.path().toStdString() + "/red.png";
      image.saveFile(file, imgtype::kPng, 90);
    } else {
      file = writePicture(dir, "b.png", imgtype::kPng, 160, 100);
    }
    openPicture(file);
  }
  // Sends a left-button press at the first point, a move with the left button held for each later
  // point, and a release at the last point. Points must not be empty; a single point gives a press
  // and a release at the same place with no move.
  void stroke(const std::vector<QPoint>& points, Qt::KeyboardModifiers keys = Qt::NoModifier) {
    mouse(QEvent::MouseButtonPress, points.front(), Qt::LeftButton, Qt::LeftButton, keys);
    for (std::size_t i = 1; i < points.size(); ++i)
      mouse(QEvent::MouseMove, points[i], Qt::NoButton, Qt::LeftButton, keys);
    mouse(QEvent::MouseButtonRelease, points.back(), Qt::LeftButton, Qt::NoButton, keys);
  }
};

}  // namespace

TEST(RedEyePanel, TwoProcessedAndOnePendingGiveThreeStepsUnderOneUndoEntry) {
  BrushEditor open(true);
  auto* panel = open.open<RedEyePanel>(16);
  ASSERT_NE(panel, nullptr);
  // Only the error message is expected here; nothing is processed and no ellipse becomes current.
  panel->processAnother();  // no ellipse yet
  EXPECT_EQ(open.editor.messages, std::vector<std::string>{"Invalid area specified for Red Eye"});
  QTest::qWait(100);
  const std::vector<std::pair<QPoint, QPoint>> eyes = {{{30, 30}, {40, 38}}, {{80, 50}, {92, 60}}, {{120, 40}, {126, 47}}};
  for (std::size_t i = 0; i < eyes.size(); ++i) {
    open.stroke({eyes[i].first, eyes[i].second});
    QTest::qWait(100);
    ASSERT_TRUE(panel->current().has_value()) << i;
    // The drag from the first to the second point makes the pending ellipse, and its center is the
    // press point, not the midpoint of the drag.
    EXPECT_EQ(panel->current()->center(), eyes[i].first);
    // Only the first two eyes are processed with the button; the third stays pending, and OK still
    // turns it into the third record.
    if (i < 2) {
      QTest::mouseClick(panel->processButton(), Qt::LeftButton);
      QTest::qWait(100);
    }
  }
  // Processing changes the view's working copy but not the document, which only OK writes.
  EXPECT_NE(open.window().view()->workingCopy(), open.window().view()->baseCopy());
  EXPECT_EQ(pixelsOf(open.window().document()), open.opened());  // untouched until OK
  panel->ok();
  // The records are numbered 0, 1, 2 as steps of one run. The sliders are never moved, so each
  // record carries the same threshold 50 and range 75.
  ASSERT_EQ(open.records().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(open.records()[static_cast<std::size_t>(i)].step, i);
    const auto& eye = std::get<edit::RedEyeParams>(open.records()[static_cast<std::size_t>(i)].params);
    EXPECT_EQ(eye.threshold, 50);
    EXPECT_EQ(eye.range, 75);
  }
  // All three steps share a single Undo entry, and replaying the three records reproduces the
  // document exactly.
  EXPECT_EQ(open.window().history().undoEntries().size(), 1u);
  EXPECT_EQ(pixelsOf(open.window().document()), open.replay(3));
  EXPECT_NE(pixelsOf(open.window().document()), open.opened());
}

TEST(PaintPanel, LiveStrokesEqualTheirReplayUndoLastAndCtrlLines) {
  BrushEditor open;
  auto* panel = open.open<BrushPanel>(27);
  ASSERT_NE(panel, nullptr);
  panel->colourButton()->setColour(0xFF0000);  // blue
  panel->transparency()->choose(0, 30);
  // These settings are made before the first stroke, so every stroke below uses them.
  panel->feathered()->setChecked(false);
  const std::vector<std::vector<QPoint>> strokes = {
      {{10, 10}, {30, 12}, {50, 20}, {20, 40}, {12, 12}},  // crosses itself
      {{80, 80}, {80, 80}},                                 // a dot
      {{100, 10}, {140, 60}, {150, 90}}};
  for (std::size_t i = 0; i < strokes.size(); ++i) {
    // Unlike red eye, each paint stroke is committed on release: the record count grows by one,
    // and the document already equals a replay of all records so far.
    open.stroke(strokes[i]);
    ASSERT_EQ(open.records().size(), i + 1);
    EXPECT_EQ(open.records()[i].step, static_cast<int>(i));
    EXPECT_EQ(pixelsOf(open.window().document()), open.replay(i + 1)) << i;
  }
  // The dot is a press and a move at the same point, and both points are kept, so its record has
  // two.
  EXPECT_EQ(std::get<edit::PaintParams>(open.records()[1].params).points.size(), 2u);
  // The panel's undo button drops the last record, and the document goes back to the replay of the
  // remaining two.
  QTest::mouseClick(panel->undoButton(), Qt::LeftButton);
  ASSERT_EQ(open.records().size(), 2u);
  EXPECT_EQ(pixelsOf(open.window().document()), open.replay(2));

  // Ctrl held at the release, three clicks, then Ctrl up: one stroke of straight segments.
  open.mouse(QEvent::MouseButtonPress, {20, 70}, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
  open.mouse(QEvent::MouseButtonRelease, {20, 70}, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
  for (QPoint p : {QPoint(60, 70), QPoint(60, 95), QPoint(30, 90)}) {
    open.mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton, Qt::ControlModifier);
    open.mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton, Qt::ControlModifier);
  }
  ASSERT_NE(panel->brush(), nullptr);
  // After the Ctrl clicks the panel's brush is in line mode; endLine then adds a single record
  // holding the four clicked points in order.
  EXPECT_TRUE(panel->brush()->lineMode());
  panel->brush()->endLine();
  ASSERT_EQ(open.records().size(), 3u);
  EXPECT_EQ(std::get<edit::PaintParams>(open.records()[2].params).points,
            (std::vector<edit::Point>{{20, 70}, {60, 70}, {60, 95}, {30, 90}}));
  EXPECT_EQ(pixelsOf(open.window().document()), open.replay(3));
  // A screenshot is saved only when SCREENSHOT_DIR is set; no check depends on it.
  if (const char* folder = std::getenv("SCREENSHOT_DIR"))
    open.window().grab().save(QString(folder) + "/velledit-paint.png");

  // Cancel goes back to the picture as the panel found it.
  panel->cancel();
  // Cancel drops every record of the run, including strokes already committed live, and restores
  // the pixels as opened.
  EXPECT_TRUE(open.records().empty());
  EXPECT_EQ(pixelsOf(open.window().document()), open.opened());
}

TEST(ClonePanel, TheSourceOffsetHoldsForEveryStroke) {
  BrushEditor open;
  auto* panel = open.open<BrushPanel>(18);
  ASSERT_NE(panel, nullptr);
  panel->feathered()->setChecked(false);
  // No source yet: the stroke draws nothing, its release sets the source.
  open.stroke({{20, 20}, {25, 20}});
  EXPECT_TRUE(open.records().empty());
  // This stroke's offset is the source set at the previous release, (25, 20), minus its own start,
  // (100, 30), giving (-75, -10).
  open.stroke({{100, 30}, {130, 30}});
  ASSERT_EQ(open.records().size(), 1u);
  const auto& first = std::get<edit::CloneParams>(open.records()[0].params);
  EXPECT_EQ(first.offsetX, 25 - 100);
  EXPECT_EQ(first.offsetY, 20 - 30);
  EXPECT_EQ(pixelsOf(open.window().document()), open.replay(1));
  // A right click moves the source; the next stroke's offset follows it.
  open.mouse(QEvent::MouseButtonPress, {10, 80}, Qt::RightButton, Qt::RightButton);
  // After the right click at (10, 80), the offset from this stroke's start (70, 90) is (10 - 70,
  // 80 - 90) = (-60, -10).
  open.stroke({{70, 90}, {90, 85}});
  ASSERT_EQ(open.records().size(), 2u);
  const auto& second = std::get<edit::CloneParams>(open.records()[1].params);
  EXPECT_EQ(second.offsetX, -60);
  EXPECT_EQ(second.offsetY, -10);
  EXPECT_EQ(pixelsOf(open.window().document()), open.replay(2));
  // OK folds both clone strokes into one Undo entry.
  panel->ok();
  EXPECT_EQ(open.window().history().undoEntries().size(), 1u);
}
