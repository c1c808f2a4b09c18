// The mask panel and the masked panels offscreen at zoom 100 %: shapes drawn with the mouse, the
// freehand limit, what the masked panels record, the stacked mask panel with undo and redo, and
// the view's display of the mask (the hatch outside the region and the frame around it).
#include <QCheckBox>
#include <QGroupBox>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <cmath>
#include <cstdlib>
#include <gtest/gtest.h>

#include "EditorTestWindow.h"
#include "editor/ops/Apply.h"
#include "editor/ops/MaskRaster.h"
#include "editor/ui/EditorRules.h"
#include "editor/ui/ImageViewer.h"
#include "editor/ui/MaskPanels.h"
#include "editor/ui/MaskOverlay.h"
#include "editor/ui/SliderBank.h"
#include "editor/ui/ViewTools.h"
#include "image/ImageFormat.h"

using namespace vlm;
using namespace vlm::editor;

namespace {

// Opens a 200x150 PNG by default, or the given picture path when one is passed.
struct MaskEditor : PanelEditor {
  explicit MaskEditor(std::string picture = {}) {
    openPicture(picture.empty() ? writePicture(dir, "m.png", imgtype::kPng, 200, 150) : picture);
  }
  VE_ImageViewer* view() { return window().view(); }
  // Positions are image pixels, and the changing button is always the left one.
  void mouse(QEvent::Type type, QPoint image, Qt::MouseButtons buttons) {
    PanelEditor::mouse(type, image, Qt::LeftButton, buttons);
  }
  // One press, a single move and a release with no button held, which is enough for the tools to
  // finish a shape.
  void drag(QPoint from, QPoint to) {
    mouse(QEvent::MouseButtonPress, from, Qt::LeftButton);
    mouse(QEvent::MouseMove, to, Qt::LeftButton);
    mouse(QEvent::MouseButtonRelease, to, Qt::NoButton);
  }
};

// The ends are exclusive. The region tests below show that x 149 and y 109 are inside, while 150
// and 110 are outside.
const edit::MaskShape kRect{edit::kToolRectangle, edit::kModeAdd, {{40, 30}, {150, 110}}};

}  // namespace

TEST(MaskPanel, ShapesFromTheMouseModesInvertAndUndo) {
  MaskEditor open;
  // Kept so that the check after OK can show that the panel restores compare mode.
  const bool compareBefore = open.view()->compareMode();
  auto* panel = open.open<MaskPanel>(30);
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(open.view()->showMask());
  EXPECT_FALSE(open.view()->compareMode());
  open.drag({20, 20}, {80, 60});
  ASSERT_EQ(open.view()->maskShapes().size(), 1u);
  // A drag from (20,20) to (80,60) gives the end (81,61): the release pixel is included, so the
  // stored end is one past it.
  EXPECT_EQ(open.view()->maskShapes()[0], (edit::MaskShape{edit::kToolRectangle, edit::kModeAdd, {{20, 20}, {81, 61}}}));
  // After a shape is drawn the tool group hides and Completed appears.
  EXPECT_TRUE(panel->toolGroup()->isHidden());
  EXPECT_FALSE(panel->completedButton()->isHidden());
  // The tracking rectangle that follows moves the shape with it.
  open.drag({50, 40}, {60, 45});
  // A drag inside the shape moves it by (10,5): (20,20)-(81,61) becomes (30,25)-(91,66).
  EXPECT_EQ(open.view()->maskShapes()[0], (edit::MaskShape{edit::kToolRectangle, edit::kModeAdd, {{30, 25}, {91, 66}}}));

  // Completed brings back the tool group, so the next drag starts a new shape instead of moving
  // this one.
  QTest::mouseClick(panel->completedButton(), Qt::LeftButton);
  EXPECT_FALSE(panel->toolGroup()->isHidden());
  panel->chooseMode(1);
  panel->chooseTool(1);
  open.drag({40, 35}, {70, 55});
  ASSERT_EQ(open.view()->maskShapes().size(), 2u);
  // Mode 1 with tool 1 gives a subtracting ellipse, and its end is again one past the release
  // pixel.
  EXPECT_EQ(open.view()->maskShapes()[1],
            (edit::MaskShape{edit::kToolEllipse, edit::kModeSubtract, {{40, 35}, {71, 56}}}));
  // Invert appends a shape with no points rather than changing the earlier shapes.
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
  // OK remembers the last tool and mode for the next run, but adds nothing to the history.
  EXPECT_EQ(open.view()->maskMemory().tool, 1);
  EXPECT_EQ(open.view()->maskMemory().mode, 1);
  EXPECT_TRUE(open.window().history().records().empty());  // the mask is not history

  // The next run starts with the remembered choices; Reset/Clear empties the list.
  panel = open.open<MaskPanel>(30);
  ASSERT_NE(panel, nullptr);
  // The reopened panel starts with a RubberBand tool.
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
  // Eleven rows of 100 points, alternating direction. Row 0 runs x 20 to 119, row 1 runs 150 down
  // to 51, and y rises by one per row from 10 to 20.
  for (int i = 0; i < 1100; ++i) path.push_back({(i / 100 % 2) ? 150 - i % 100 : 20 + i % 100, 10 + i / 100});
  open.mouse(QEvent::MouseButtonPress, path[0], Qt::LeftButton);
  for (std::size_t i = 1; i < path.size(); ++i) open.mouse(QEvent::MouseMove, path[i], Qt::LeftButton);
  open.mouse(QEvent::MouseButtonRelease, path.back(), Qt::NoButton);
  // The 100 extra points raise one message, not one per point.
  EXPECT_EQ(open.editor.messages,
            std::vector<std::string>{"Freehand Mask contains too many points (>1000)\nOnly first 1000 are being used"});
  ASSERT_EQ(open.view()->maskShapes().size(), 1u);
  const edit::MaskShape& shape = open.view()->maskShapes()[0];
  EXPECT_EQ(shape.tool, edit::kToolFreehand);
  ASSERT_EQ(shape.points.size(), 1000u);
  // The kept points are the first 1000, so point 999 matches the path exactly.
  EXPECT_EQ(shape.points[999], (edit::Point{path[999].x(), path[999].y()}));
  panel->ok();
}

TEST(MaskedPanels, OkRecordsValuesFeatheringAndACopyOfTheMask) {
  struct Case {
    int item;
    std::vector<int> rows;
  };
  // Each case is a menu item with the values chosen on its slider rows in turn.
  for (const Case& c : std::vector<Case>{{13, {60, 0, 0, 20}}, {23, {0, 80, -30}}, {32, {40, 30, -20}}, {20, {-70}}}) {
    SCOPED_TRACE(c.item);
    MaskEditor open;
    open.view()->setMaskShapes({kRect});
    auto* panel = open.open<MaskedPanel>(c.item);
    ASSERT_NE(panel, nullptr);
    // Each masked panel opens feathered with a width of 10.
    EXPECT_TRUE(panel->feathered()->isChecked());
    EXPECT_EQ(panel->pixels()->value(), 10);
    panel->pixels()->setValue(4);
    for (std::size_t k = 0; k < c.rows.size(); ++k) panel->bank()->choose(static_cast<int>(k), c.rows[k]);
    // Before OK the preview has already changed the working copy away from the base copy.
    EXPECT_NE(open.view()->workingCopy(), open.view()->baseCopy());
    panel->ok();
    ASSERT_EQ(open.window().history().records().size(), 1u);
    const edit::OperationRecord& record = open.window().history().records()[0];
    EXPECT_EQ(record.type, c.item);
    edit::MaskSettings expected{true, 4, {kRect}};
    // The check is made at compile time: any params type without a mask member fails the test
    // instead of failing to compile.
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
    // Pixel (5,5) lies outside kRect. Its first byte is at (5·200 + 5)·3 = 3015, with 3 bytes per
    // pixel on a row 200 wide.
    EXPECT_EQ(open.window().document().pixels()[(5 * 200 + 5) * 3], fresh.pixels()[(5 * 200 + 5) * 3]);
  }
  // Zero values record nothing.
  MaskEditor open;
  open.view()->setMaskShapes({kRect});
  auto* panel = open.open<MaskedPanel>(13);
  ASSERT_NE(panel, nullptr);
  // With no slider moved, OK records nothing.
  panel->ok();
  EXPECT_TRUE(open.window().history().records().empty());
}

TEST(MaskedPanels, UpdateMaskStacksTheMaskPanelAndUndoRedoUseTheRecordsMask) {
  MaskEditor open;
  open.view()->setMaskShapes({kRect});
  auto* panel = open.open<MaskedPanel>(13);
  ASSERT_NE(panel, nullptr);
  // Update Mask stacks a mask panel over the masked panel instead of replacing it.
  QTest::mouseClick(panel->updateMask(), Qt::LeftButton);
  ASSERT_EQ(open.window().panels().size(), 2u);
  auto* mask = dynamic_cast<MaskPanel*>(open.window().currentPanel());
  ASSERT_NE(mask, nullptr);
  mask->invert();
  mask->ok();
  // OK on the mask panel returns to the masked panel without showing the menu window.
  ASSERT_EQ(open.window().currentPanel(), panel);
  EXPECT_EQ(open.window().menuWindow(), nullptr);
  panel->feathered()->setChecked(false);
  panel->bank()->choose(0, 70);
  panel->ok();
  ASSERT_EQ(open.window().history().records().size(), 1u);
  const edit::OperationRecord record = open.window().history().records()[0];
  // std::get throws if the record holds a different params type, which would fail the test.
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
  // The same record with the view's current mask gives other pixels, which proves that the redo
  // check can fail.
  EXPECT_NE(open.replayOf(other), done);  // control: the current mask would give another picture
}

namespace {

using Shapes = std::vector<edit::MaskShape>;
// An invert shape needs no points.
const edit::MaskShape kInvert{edit::kToolRectangle, edit::kModeInvert, {}};

// A five-pointed star drawn in one stroke: its middle is inside by the winding rule only.
const edit::MaskShape kStar{edit::kToolFreehand, edit::kModeAdd, {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}}};

// Sky, sun, hills and a lake, so that the hatch can be judged over something like a photograph.
std::string writeLandscape(const QTemporaryDir& dir) {
  const int width = 360, height = 240;
  CIDImage image;
  image.allocate(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.pixels() + (static_cast<std::size_t>(y) * width + x) * 3;
      int r, g, b;
      // The hill line swings between about 115 and 185 (150 ± 25 ± 10).
      const double hill = 150 + 25 * std::sin(x / 40.0) + 10 * std::sin(x / 13.0);
      const double sun = std::hypot(x - 260.0, y - 60.0);
      // The bands are chosen in order: the lake below y 200, then the hills below the hill line,
      // then a sun disk of radius 28 around (260,60), then the sky.
      if (y > 200) {  // the lake mirrors the sky
        r = 40 + (y - 200);
        g = 90 + (y - 200);
        // Two of every 17 columns are bluer, so the lake is not flat.
        b = 150 + (x % 17 < 2 ? 40 : 0);
      } else if (y > hill) {
        r = 40 + (x * 7 + y * 3) % 30;
        g = 110 + static_cast<int>(y - hill) / 2;
        b = 40;
      } else if (sun < 28) {
        r = 255;
        // At the sun's centre this gives (255,220,120), the colour the screenshot check expects
        // there.
        g = 220 - static_cast<int>(sun);
        b = 120;
      } else {
        r = 120 + y / 2;
        g = 170 + y / 4;
        b = 235;
      }
      p[0] = static_cast<std::uint8_t>(std::min(r, 255));
      p[1] = static_cast<std::uint8_t>(std::min(g, 255));
      p[2] = static_cast<std::uint8_t>(std::min(b, 255));
    }
  std::string path = dir.path().toStdString() + "/landscape.png";
  image.saveFile(path, imgtype::kPng, 90);
  return path;
}

}  // namespace

TEST(MaskRegionInView, ShapesCombineInOrderInViewPixels) {
  struct Probe {
    QPoint at;  // viewport pixel
    bool inside;
  };
  struct Case {
    const char* name;
    Shapes shapes;
    ViewMapping mapping;
    std::vector<Probe> probes;
  };
  // Origin (0,0) at zoom 100, so viewport pixels equal image pixels.
  const ViewMapping plain{{0, 0}, 100};
  const std::vector<Case> cases = {
      {"rectangle, right and bottom edges outside", {kRect}, plain,
       {{{40, 30}, true}, {{149, 109}, true}, {{150, 60}, false}, {{39, 60}, false}, {{60, 110}, false}}},
      {"the first shape counts whatever its mode",
       {{edit::kToolRectangle, edit::kModeSubtract, {{40, 30}, {150, 110}}}}, plain, {{{60, 60}, true}}},
      {"add then subtract",
       {kRect, {edit::kToolRectangle, edit::kModeSubtract, {{70, 50}, {120, 90}}}}, plain,
       {{{45, 35}, true}, {{95, 70}, false}, {{130, 100}, true}}},
      {"exclusive or",
       {{edit::kToolRectangle, edit::kModeAdd, {{0, 0}, {100, 100}}},
        {edit::kToolRectangle, edit::kModeXor, {{50, 50}, {150, 150}}}}, plain,
       {{{25, 25}, true}, {{75, 75}, false}, {{125, 125}, true}, {{25, 125}, false}}},
      {"ellipse", {{edit::kToolEllipse, edit::kModeAdd, {{0, 0}, {100, 100}}}}, plain,
       {{{50, 50}, true}, {{5, 5}, false}, {{50, 2}, true}}},
      {"invert keeps to the image", {kRect, kInvert}, plain,
       {{{45, 35}, false}, {{10, 10}, true}, {{199, 149}, true}, {{250, 10}, false}, {{10, 150}, false}}},
      {"invert first is the whole image", {kInvert}, plain, {{{0, 0}, true}, {{199, 149}, true}}},
      {"a freehand star fills by winding", {kStar}, plain, {{{50, 50}, true}, {{50, 10}, true}, {{10, 80}, false}}},
      {"origin and zoom", {{edit::kToolRectangle, edit::kModeAdd, {{10, 10}, {20, 20}}}, kInvert}, {{10, 20}, 200},
       {{{35, 45}, false}, {{29, 45}, true}, {{9, 45}, false}, {{409, 319}, true}, {{410, 319}, false}}},
  };
  // The area starts at (-3,-4), so each probe is shifted by the area's left and top to index the
  // bitmask.
  const QRect area(-3, -4, 500, 400);
  for (const Case& c : cases) {
    // The image size at the case's zoom. For example, 200x150 at zoom 200 gives 400x300, which at
    // origin (10,20) ends at viewport x 409 and y 319, the last inside probes of that case.
    const QSize zoomed(static_cast<int>(200 * c.mapping.zoom / 100), static_cast<int>(150 * c.mapping.zoom / 100));
    const edit::Bitmask region = maskRegionInView(c.shapes, c.mapping, zoomed, area);
    ASSERT_EQ(region.width, area.width());
    for (const Probe& probe : c.probes)
      EXPECT_EQ(region.get(probe.at.x() - area.left(), probe.at.y() - area.top()), probe.inside)
          << c.name << " at " << probe.at.x() << "," << probe.at.y();
  }
  // Shapes from a record may lie anywhere.
  const Shapes far = {{edit::kToolRectangle, edit::kModeAdd, {{-2000000000, -2000000000}, {2000000000, 2000000000}}},
                      {edit::kToolFreehand, edit::kModeXor, {{-2000000000, 0}, {2000000000, 5}, {0, 2000000000}}}};
  // Coordinates near the int limits at zoom 1600 must still give a region as wide as the area.
  EXPECT_EQ(maskRegionInView(far, {{0, 0}, 1600}, {3200, 2400}, area).width, area.width());
}

TEST(MaskDisplay, HatchOutsideTheRegionFrameOnItsBorderNothingWithShowMaskOff) {
  MaskEditor open;
  VE_ImageViewer* view = open.view();
  // The baseline grab has no mask shapes, and every case is compared against it.
  const QImage plain = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
  const QPoint origin = view->imageOrigin();
  // The image starts right of the viewport's edge, so margin pixels exist to check.
  ASSERT_GT(origin.x(), 0);  // the grey margin is in the picture
  const QRgb hatch = kMaskHatchColour, frame = kMaskFrameColour;
  struct Case {
    const char* name;
    Shapes shapes;
    QPoint borderPixel;  // image pixel on the region's edge
    QPoint innerPixel;   // its neighbour further in
  };
  const std::vector<Case> cases = {
      {"rectangle", {kRect}, {40, 70}, {41, 70}},
      {"add and subtract", {kRect, {edit::kToolRectangle, edit::kModeSubtract, {{70, 50}, {120, 90}}}}, {40, 40},
       {41, 40}},
      {"invert", {kRect, kInvert}, {0, 10}, {1, 10}},
      {"freehand star, framed on its outline only", {kStar}, {15, 35}, {15, 36}},
  };
  for (const Case& c : cases) {
    view->setMaskShapes(c.shapes);
    view->setShowMask(false);
    // With showMask off, the mask shapes change nothing on screen.
    EXPECT_EQ(view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32), plain) << c.name;
    view->setShowMask(true);
    const QImage shown = view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(shown.size(), plain.size());
    // The operations' own raster of the region, in image pixels, judges the display.
    const edit::Bitmask region = edit::maskRegion(c.shapes, 200, 150);
    // True when the whole 5x5 neighbourhood has the given inside state, that is at least two
    // pixels from the region's border. Pixels off the image count as outside.
    auto clearOfBorder = [&](int x, int y, bool inside) {
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const int nx = x + dx, ny = y + dy;
          const bool in = nx >= 0 && ny >= 0 && nx < 200 && ny < 150 && region.get(nx, ny);
          if (in != inside) return false;
        }
      return true;
    };
    int hatched = 0, changedInside = 0, otherOutside = 0, changedMargin = 0;
    for (int y = 0; y < shown.height(); ++y)
      for (int x = 0; x < shown.width(); ++x) {
        const QPoint image = QPoint(x, y) - origin;
        const bool changed = shown.pixel(x, y) != plain.pixel(x, y);
        // Margin pixels must not change, and deep-inside pixels must not change. Changed pixels
        // deep outside must be the hatch colour. Pixels near the border are left unclassified,
        // since the frame is drawn there.
        if (image.x() < 0 || image.y() < 0 || image.x() >= 200 || image.y() >= 150) {
          changedMargin += changed;
        } else if (clearOfBorder(image.x(), image.y(), true)) {
          changedInside += changed;
        } else if (clearOfBorder(image.x(), image.y(), false) && changed) {
          (shown.pixel(x, y) == hatch ? hatched : otherOutside) += 1;
        }
      }
    EXPECT_EQ(changedInside, 0) << c.name;
    EXPECT_EQ(changedMargin, 0) << c.name;
    EXPECT_EQ(otherOutside, 0) << c.name;
    EXPECT_GT(hatched, 100) << c.name;
    const QPoint border = origin + c.borderPixel;
    // The border pixel shows the frame colour, which the plain view lacks there, while its inner
    // neighbour is unchanged.
    EXPECT_EQ(shown.pixel(border), frame) << c.name;
    EXPECT_NE(plain.pixel(border), frame) << c.name;
    EXPECT_EQ(shown.pixel(origin + c.innerPixel), plain.pixel(origin + c.innerPixel)) << c.name;
  }
  view->clearMaskShapes();
  // Clearing the shapes restores the plain picture exactly.
  EXPECT_EQ(view->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32), plain);
}

TEST(MaskDisplay, ScreenshotOfTheMaskPanelOverALandscape) {
  QTemporaryDir dir;
  MaskEditor open(writeLandscape(dir));
  auto* panel = open.open<MaskPanel>(30);
  ASSERT_NE(panel, nullptr);
  panel->chooseTool(1);
  // The ellipse covers the sun's centre at (260,60).
  open.drag({200, 20}, {320, 110});
  QTest::mouseClick(panel->completedButton(), Qt::LeftButton);
  // Tool 0 with mode 0 adds a rectangle over the hills and the lake.
  panel->chooseTool(0);
  panel->chooseMode(0);
  open.drag({30, 140}, {150, 225});
  QTest::mouseClick(panel->completedButton(), Qt::LeftButton);
  ASSERT_EQ(open.view()->maskShapes().size(), 2u);
  const QImage shown = open.view()->viewport()->grab().toImage();
  const QPoint sun = open.view()->imageOrigin() + QPoint(260, 60);
  // Inside the ellipse the view shows the picture's own sun colour, with no hatch.
  EXPECT_EQ(shown.pixel(sun), qRgb(255, 220, 120));  // inside the ellipse: the picture itself
  if (const char* folder = std::getenv("SCREENSHOT_DIR"))
    open.window().grab().save(QString(folder) + "/velledit-mask-display.png");
  panel->cancel();
}
