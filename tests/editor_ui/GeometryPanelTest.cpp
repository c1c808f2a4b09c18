// The crop, rotate-to-angle and resize panels offscreen: what OK records, that the document then
// equals a replay of the record, and the refusals.
#include <QCheckBox>
#include <QMouseEvent>
#include <QSpinBox>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

#include "EditorTestWindow.h"
#include "editor/ops/Apply.h"
#include "editor/ui/EditorRules.h"
#include "editor/ui/GeometryPanels.h"
#include "editor/ui/ImageViewer.h"
#include "editor/ui/SliderBank.h"
#include "editor/ui/ViewTools.h"
#include "image/ImageFormat.h"

using namespace vlm;
using namespace vlm::editor;

namespace {

// Each instance writes a fresh PNG of the given width and height and opens it, so every block
// below starts from an untouched document with no records.
struct GeometryEditor : PanelEditor {
  GeometryEditor(int width, int height) { openPicture(writePicture(dir, "g.png", imgtype::kPng, width, height)); }
  // Requires exactly one record, replays it into a separate image and compares the size and every
  // pixel with the live document. A failed ASSERT here returns only from this helper, so the
  // calling test goes on.
  void expectDocumentIsReplay() {
    ASSERT_EQ(records().size(), 1u);
    CIDImage replay;
    replayInto(replay, 1);
    EXPECT_EQ(window().document().width(), replay.width());
    EXPECT_EQ(window().document().height(), replay.height());
    EXPECT_EQ(pixelsOf(window().document()), pixelsOf(replay));
  }
};

// The changing button is always the left one, and only the held-buttons mask varies. sendEvent
// delivers the event synchronously, so the tracking rectangle can be read right after each call.
void sendMouse(QWidget* widget, QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
  QMouseEvent event(type, at, widget->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
  QApplication::sendEvent(widget, &event);
}

}  // namespace

TEST(ResizePanel, FixedBoxesCustomSizesAndTheEnlargementRule) {
  {
    // A picture taller than wide fits a square box of the box's width.
    GeometryEditor open(1200, 1600);
    auto* panel = open.open<ResizePanel>(28);
    ASSERT_NE(panel, nullptr);
    panel->choose(1);  // "640x480"
    panel->ok();
    ASSERT_EQ(open.records().size(), 1u);
    // Worked example: the 640x480 box is recorded as 640x640, a square of the box's width. Scaling
    // the 1600 height to 640 gives a factor of 0.4, so the 1200 width becomes 480.
    EXPECT_EQ(open.records()[0].params, edit::RecordParams(edit::ResizeParams{640, 640}));
    EXPECT_EQ(open.window().document().width(), 480);
    EXPECT_EQ(open.window().document().height(), 640);
    open.expectDocumentIsReplay();
    // Pane 2 follows the new document size.
    EXPECT_EQ(open.window().paneText(2).toStdString(), sizePaneText(480, 640));
  }
  {
    // A 600x400 picture is smaller than the 640x480 box in both directions, so without enlargement
    // the panel refuses.
    GeometryEditor open(600, 400);
    auto* panel = open.open<ResizePanel>(28);
    ASSERT_NE(panel, nullptr);
    panel->choose(1);
    panel->ok();
    EXPECT_EQ(open.editor.messages, std::vector<std::string>{"Size is greater than image and enlargement are not allowed."});
    // A refusal reports one message, keeps the panel current and records nothing.
    EXPECT_EQ(open.window().currentPanel(), panel);  // stays open
    EXPECT_TRUE(open.records().empty());
    // Allowed enlargement records the box as chosen.
    panel->enlargement()->setChecked(true);
    panel->ok();
    EXPECT_EQ(open.window().currentPanel(), nullptr);
    ASSERT_EQ(open.records().size(), 1u);
    // With enlargement allowed, a picture wider than tall keeps the box as chosen, 640x480.
    EXPECT_EQ(open.records()[0].params, edit::RecordParams(edit::ResizeParams{640, 480}));
    open.expectDocumentIsReplay();
  }
  {
    GeometryEditor open(600, 400);
    auto* panel = open.open<ResizePanel>(28);
    ASSERT_NE(panel, nullptr);
    panel->choose(6);
    panel->customWidth()->setValue(300);
    panel->customHeight()->setValue(300);
    panel->ok();
    ASSERT_EQ(open.records().size(), 1u);
    EXPECT_EQ(open.window().document().width(), 300);
    // A 300x300 custom box on 600x400: the width limits the factor to 0.5, so the height becomes
    // 200.
    EXPECT_EQ(open.window().document().height(), 200);
    open.expectDocumentIsReplay();
  }
  {
    // A custom width of 0 passes the box's range but never makes an empty picture.
    GeometryEditor open(600, 400);
    auto* panel = open.open<ResizePanel>(28);
    ASSERT_NE(panel, nullptr);
    panel->choose(6);
    panel->customWidth()->setValue(0);
    panel->enlargement()->setChecked(true);
    panel->ok();
    // The refusal leaves the document at its original width and adds exactly one message.
    EXPECT_TRUE(open.records().empty());
    EXPECT_EQ(open.window().document().width(), 600);
    EXPECT_EQ(open.editor.messages.size(), 1u);
    // Reset restores the custom width to 320 and unchecks enlargement.
    panel->reset();
    EXPECT_EQ(panel->customWidth()->value(), 320);
    EXPECT_FALSE(panel->enlargement()->isChecked());
    panel->cancel();
    EXPECT_TRUE(open.records().empty());
  }
}

TEST(RotateAnglePanel, PreviewOnTheDocumentOkCancelAndWholeTurns) {
  GeometryEditor open(120, 80);
  std::vector<std::uint8_t> original = pixelsOf(open.window().document());
  auto* panel = open.open<RotateAnglePanel>(82);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->bank()->slider(0)->minimum(), -360);
  // The preview is drawn on the document itself. A 30 degree turn of 120x80 needs a bounding width
  // of about 120·cos30 + 80·sin30 ≈ 144, which exceeds 120.
  panel->bank()->choose(0, 30);
  EXPECT_GT(open.window().document().width(), 120);  // the document itself shows the rotation
  // The size pane tracks the rotated bounds during the preview, not only after OK.
  EXPECT_EQ(open.window().paneText(2).toStdString(),
            sizePaneText(open.window().document().width(), open.window().document().height()));
  // Cancel must bring back the exact original pixels and leave no record.
  panel->cancel();
  EXPECT_EQ(pixelsOf(open.window().document()), original);
  EXPECT_TRUE(open.records().empty());

  panel = open.open<RotateAnglePanel>(82);
  panel->bank()->choose(0, 90);
  panel->bank()->choose(0, -45);  // each preview starts from the picture as the panel found it
  panel->ok();
  ASSERT_EQ(open.records().size(), 1u);
  EXPECT_EQ(open.records()[0].type, 82);
  // Only the last angle is recorded, -45, and the earlier 90 leaves no trace.
  EXPECT_EQ(open.records()[0].params, edit::RecordParams(edit::RotateParams{-45}));
  open.expectDocumentIsReplay();

  // After undoing back to the start, a full 360 degree turn records nothing and leaves the pixels
  // as they were.
  open.window().undoTo(0);
  panel = open.open<RotateAnglePanel>(82);
  panel->bank()->choose(0, 360);
  panel->ok();
  EXPECT_TRUE(open.records().empty());
  EXPECT_EQ(pixelsOf(open.window().document()), original);
}

TEST(CropPanel, UntouchedRecordsNothingAndADraggedCornerCrops) {
  GeometryEditor open(1000, 700);
  auto* panel = open.open<CropPanel>(12);
  ASSERT_NE(panel, nullptr);
  // At a zoom below 100 the view-to-image mapping rounds, which the tolerances below allow for.
  EXPECT_LT(open.window().zoom(), 100.0);  // Fit before the panel opens
  ASSERT_NE(panel->tracking(), nullptr);
  // The tracking rectangle starts as the whole 1000x700 picture, and pane 4 shows its size.
  EXPECT_EQ(panel->tracking()->rect(), QRect(0, 0, 1000, 700));
  EXPECT_EQ(open.window().paneText(4).toStdString(), sizePaneText(1000, 700));
  panel->ok();
  EXPECT_TRUE(open.records().empty());  // at any zoom, the whole picture is no crop
  EXPECT_EQ(open.window().document().width(), 1000);
  // OK on an untouched rectangle also removes the tracking tool from the view.
  EXPECT_EQ(open.window().view()->tool(), nullptr);

  // This mask is set before the crop so that the last check can see the crop clear it.
  open.window().view()->setMaskShapes({edit::MaskShape{edit::kToolRectangle, edit::kModeAdd, {{1, 1}, {50, 50}}}});
  panel = open.open<CropPanel>(12);
  ASSERT_NE(panel, nullptr);
  VE_ImageViewer* view = open.window().view();
  // The mapping is captured once, and every drag below relies on the view neither scrolling nor
  // zooming in between.
  ViewMapping map = view->mapping();
  QWidget* port = view->viewport();
  // Drag the bottom-right handle up and left, then the middle to the right and down.
  sendMouse(port, QEvent::MouseButtonPress, map.toView(QPoint(999, 699)), Qt::LeftButton);
  sendMouse(port, QEvent::MouseMove, map.toView(QPoint(700, 500)), Qt::LeftButton);
  sendMouse(port, QEvent::MouseButtonRelease, map.toView(QPoint(700, 500)), Qt::NoButton);
  QRect afterResize = panel->tracking()->rect();
  EXPECT_LT(afterResize.right(), 720);
  EXPECT_GT(afterResize.right(), 680);
  // Resizing from that corner must keep the top-left fixed at the origin.
  EXPECT_EQ(afterResize.topLeft(), QPoint(0, 0));
  // A press inside the rectangle moves it by about (100,100), so its size is unchanged and its
  // left edge leaves 0.
  sendMouse(port, QEvent::MouseButtonPress, map.toView(QPoint(300, 200)), Qt::LeftButton);
  sendMouse(port, QEvent::MouseMove, map.toView(QPoint(400, 300)), Qt::LeftButton);
  sendMouse(port, QEvent::MouseButtonRelease, map.toView(QPoint(400, 300)), Qt::NoButton);
  QRect moved = panel->tracking()->rect();
  EXPECT_EQ(moved.size(), afterResize.size());
  EXPECT_GT(moved.left(), 80);
  // A move that would leave the picture is refused.
  sendMouse(port, QEvent::MouseButtonPress, map.toView(moved.center()), Qt::LeftButton);
  sendMouse(port, QEvent::MouseMove, map.toView(moved.center() + QPoint(900, 0)), Qt::LeftButton);
  sendMouse(port, QEvent::MouseButtonRelease, map.toView(moved.center() + QPoint(900, 0)), Qt::NoButton);
  EXPECT_EQ(panel->tracking()->rect(), moved);
  // Pane 3 shows the rectangle's top-left position.
  EXPECT_EQ(open.window().paneText(3).toStdString(), sizePaneText(moved.left(), moved.top()));
  if (const char* folder = std::getenv("SCREENSHOT_DIR"))
    open.window().grab().save(QString(folder) + "/velledit-crop.png");
  panel->ok();
  ASSERT_EQ(open.records().size(), 1u);
  // The crop records inclusive edges. QRect::right() is left + width − 1, and likewise for
  // bottom().
  EXPECT_EQ(open.records()[0].params,
            edit::RecordParams(edit::CropParams{{moved.left(), moved.top(), moved.right(), moved.bottom()}}));
  open.expectDocumentIsReplay();
  EXPECT_TRUE(open.window().view()->maskShapes().empty());
}
