// The mask panel and the masked panels offscreen at zoom 100 %: shapes drawn with the mouse, the
// freehand limit, what the masked panels record, and the stacked mask panel with undo and redo.
#include <QCheckBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

#include "EditorTestWindow.h"
#include "editor/ops/Apply.h"
#include "editor/ui/EditorRules.h"
#include "editor/ui/ImageViewer.h"
#include "editor/ui/MaskPanels.h"
#include "editor/ui/SliderBank.h"
#include "editor/ui/ViewTools.h"
#include "image/ImageFormat.h"

using namespace vlm;
using namespace vlm::editor;

namespace {

struct MaskEditor {
  QTemporaryDir dir;
  EditorUnderTest editor;
  std::string path;
  MaskEditor() {
    editor.window->resize(900, 650);
    editor.window->start();
    path = writePicture(dir, "m.png", imgtype::kPng, 200, 150);
    EXPECT_TRUE(editor.window->openFile(path));
    editor.window->sliderReleased(positionForZoom(100));
  }
  EditorWindow& window() { return *editor.window; }
  VE_ImageViewer* view() { return window().view(); }
  template <class Panel>
  Panel* open(int item) {
    window().dispatch(item);
    return dynamic_cast<Panel*>(window().currentPanel());
  }
  void mouse(QEvent::Type type, QPoint image, Qt::MouseButtons buttons) {
    QWidget* port = view()->viewport();
    QPoint at = view()->mapping().toView(image);
    QMouseEvent event(type, at, port->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(port, &event);
  }
  void drag(QPoint from, QPoint to) {
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
  }
  std::vector<std::uint8_t> replayOf(const edit::OperationRecord& record) {
    CIDImage fresh;
    EXPECT_EQ(fresh.loadFile(path), 0);
    edit::applyRecord(fresh, record);
    return pixelsOf(fresh);
  }
};

const edit::MaskShape kRect{edit::kToolRectangle, edit::kModeAdd, {{40, 30}, {150, 110}}};

}  // namespace

TEST(MaskPanel, ShapesFromTheMouseModesInvertAndUndo) {
  MaskEditor open;
  const bool compareBefore = open.view()->compareMode();
  auto* panel = open.open<MaskPanel>(30);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(open.view()->showMask());
  EXPECT_FALSE(open.view()->compareMode());
  open.drag({20, 20}, {80, 60});
  ASSERT_EQ(open.view()->maskShapes().size(), 1u);
  EXPECT_EQ(open.view()->maskShapes()[0], (edit::MaskShape{edit::kToolRectangle, edit::kModeAdd, {{20, 20}, {81, 61}}}));
  EXPECT_TRUE(panel->toolGroup()->isHidden());
  EXPECT_FALSE(panel->completedButton()->isHidden());
  // The tracking rectangle that follows moves the shape with it.
  open.drag({50, 40}, {60, 45});
  EXPECT_EQ(open.view()->maskShapes()[0], (edit::MaskShape{edit::kToolRectangle, edit::kModeAdd, {{30, 25}, {91, 66}}}));

  QTest::mouseClick(panel->completedButton(), Qt::LeftButton);
  EXPECT_FALSE(panel->toolGroup()->isHidden());
  panel->chooseMode(1);
  panel->chooseTool(1);
  open.drag({40, 35}, {70, 55});
  ASSERT_EQ(open.view()->maskShapes().size(), 2u);
  EXPECT_EQ(open.view()->maskShapes()[1],
            (edit::MaskShape{edit::kToolEllipse, edit::kModeSubtract, {{40, 35}, {71, 56}}}));
  panel->invert();
  ASSERT_EQ(open.view()->maskShapes().size(), 3u);
  EXPECT_EQ(open.view()->maskShapes()[2].mode, edit::kModeInvert);
  if (const char* folder = std::getenv("SCREENSHOT_DIR"))
    open.window().grab().save(QString(folder) + "/velledit-mask.png");
  panel->undoShape();
  EXPECT_EQ(open.view()->maskShapes().size(), 2u);
  QTest::mouseClick(panel->okButton(), Qt::LeftButton);
  EXPECT_EQ(open.window().currentPanel(), nullptr);
  EXPECT_EQ(open.view()->tool(), nullptr);
  EXPECT_EQ(open.view()->compareMode(), compareBefore);
  EXPECT_EQ(open.view()->maskMemory().tool, 1);
  EXPECT_EQ(open.view()->maskMemory().mode, 1);
  EXPECT_TRUE(open.window().history().records().empty());  // the mask is not history

  // The next run starts with the remembered choices; Reset/Clear empties the list.
  panel = open.open<MaskPanel>(30);
  ASSERT_NE(panel, nullptr);
  EXPECT_NE(dynamic_cast<RubberBand*>(open.view()->tool()), nullptr);
  panel->clearAll();
  EXPECT_TRUE(open.view()->maskShapes().empty());
  panel->cancel();
}

TEST(MaskPanel, AFreehandStrokeKeepsItsFirstThousandPointsAndSaysSoOnce) {
  MaskEditor open;
  auto* panel = open.open<MaskPanel>(30);
  ASSERT_NE(panel, nullptr);
  panel->chooseTool(2);
  std::vector<QPoint> path;
  for (int i = 0; i < 1100; ++i) path.push_back({(i / 100 % 2) ? 150 - i % 100 : 20 + i % 100, 10 + i / 100});
  open.mouse(QEvent::MouseButtonPress, path[0], Qt::LeftButton);
  for (std::size_t i = 1; i < path.size(); ++i) open.mouse(QEvent::MouseMove, path[i], Qt::LeftButton);
  open.mouse(QEvent::MouseButtonRelease, path.back(), Qt::NoButton);
  EXPECT_EQ(open.editor.messages,
            std::vector<std::string>{"Freehand Mask contains too many points (>1000)\nOnly first 1000 are being used"});
  ASSERT_EQ(open.view()->maskShapes().size(), 1u);
  const edit::MaskShape& shape = open.view()->maskShapes()[0];
  EXPECT_EQ(shape.tool, edit::kToolFreehand);
  ASSERT_EQ(shape.points.size(), 1000u);
  EXPECT_EQ(shape.points[999], (edit::Point{path[999].x(), path[999].y()}));
  panel->ok();
}

TEST(MaskedPanels, OkRecordsValuesFeatheringAndACopyOfTheMask) {
  struct Case {
    int item;
    std::vector<int> rows;
  };
  for (const Case& c : std::vector<Case>{{13, {60, 0, 0, 20}}, {23, {0, 80, -30}}, {32, {40, 30, -20}}, {20, {-70}}}) {
    SCOPED_TRACE(c.item);
    MaskEditor open;
    open.view()->setMaskShapes({kRect});
    auto* panel = open.open<MaskedPanel>(c.item);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->feathered()->isChecked());
    EXPECT_EQ(panel->pixels()->value(), 10);
    panel->pixels()->setValue(4);
    for (std::size_t k = 0; k < c.rows.size(); ++k) panel->bank()->choose(static_cast<int>(k), c.rows[k]);
    EXPECT_NE(open.view()->workingCopy(), open.view()->baseCopy());
    panel->ok();
    ASSERT_EQ(open.window().history().records().size(), 1u);
    const edit::OperationRecord& record = open.window().history().records()[0];
    EXPECT_EQ(record.type, c.item);
    edit::MaskSettings expected{true, 4, {kRect}};
    std::visit(
        [&](const auto& params) {
          if constexpr (requires { params.mask; }) {
            EXPECT_EQ(params.mask, expected);
          } else {
            ADD_FAILURE() << "record without a mask";
          }
        },
        record.params);
    EXPECT_EQ(pixelsOf(open.window().document()), open.replayOf(record));
    EXPECT_EQ(open.view()->maskMemory().featherWidth, 4);
    // Outside the mask nothing changed.
    CIDImage fresh;
    ASSERT_EQ(fresh.loadFile(open.path), 0);
    EXPECT_EQ(open.window().document().pixels()[(5 * 200 + 5) * 3], fresh.pixels()[(5 * 200 + 5) * 3]);
  }
  // Zero values record nothing.
  MaskEditor open;
  open.view()->setMaskShapes({kRect});
  auto* panel = open.open<MaskedPanel>(13);
  ASSERT_NE(panel, nullptr);
  panel->ok();
  EXPECT_TRUE(open.window().history().records().empty());
}

TEST(MaskedPanels, UpdateMaskStacksTheMaskPanelAndUndoRedoUseTheRecordsMask) {
  MaskEditor open;
  open.view()->setMaskShapes({kRect});
  auto* panel = open.open<MaskedPanel>(13);
  ASSERT_NE(panel, nullptr);
  QTest::mouseClick(panel->updateMask(), Qt::LeftButton);
  ASSERT_EQ(open.window().panels().size(), 2u);
  auto* mask = dynamic_cast<MaskPanel*>(open.window().currentPanel());
  ASSERT_NE(mask, nullptr);
  mask->invert();
  mask->ok();
  ASSERT_EQ(open.window().currentPanel(), panel);
  EXPECT_EQ(open.window().menuWindow(), nullptr);
  panel->feathered()->setChecked(false);
  panel->bank()->choose(0, 70);
  panel->ok();
  ASSERT_EQ(open.window().history().records().size(), 1u);
  const edit::OperationRecord record = open.window().history().records()[0];
  const auto& params = std::get<edit::BrightenAreaParams>(record.params);
  ASSERT_EQ(params.mask.shapes.size(), 2u);
  EXPECT_EQ(params.mask.shapes[1].mode, edit::kModeInvert);
  EXPECT_FALSE(params.mask.feathered);
  const std::vector<std::uint8_t> done = pixelsOf(open.window().document());
  EXPECT_EQ(done, open.replayOf(record));

  // The view's mask changes; undo and redo still use the record's.
  open.view()->setMaskShapes({edit::MaskShape{edit::kToolEllipse, edit::kModeAdd, {{0, 0}, {60, 60}}}});
  open.window().undoTo(0);
  EXPECT_TRUE(open.window().history().records().empty());
  open.window().redoTo(0);
  EXPECT_EQ(pixelsOf(open.window().document()), done);
  edit::OperationRecord other = record;
  std::get<edit::BrightenAreaParams>(other.params).mask.shapes = open.view()->maskShapes();
  EXPECT_NE(open.replayOf(other), done);  // control: the current mask would give another picture
}
