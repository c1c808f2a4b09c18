// The whole-image adjustment panels offscreen at zoom 100 %: what OK records, that the document
// then holds exactly what a replay of that record gives, and what Cancel and Reset leave. Also
// the slider bank's rules on its own.
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <cstdlib>
#include <gtest/gtest.h>

#include "EditorTestWindow.h"
#include "editor/ops/Apply.h"
#include "editor/ui/CurveBox.h"
#include "editor/ui/EditorRules.h"
#include "editor/ui/ImageViewer.h"
#include "editor/ui/AdjustPanels.h"
#include "editor/ui/SliderBank.h"
#include "editor/ui/UndoRedoButton.h"
#include "image/ImageFormat.h"

using namespace vlm;
using namespace vlm::editor;

namespace {

// A picture with smooth gradients and a few hard edges, so every adjustment changes it.
std::string writePhotoLike(const QTemporaryDir& dir, int width = 90, int height = 60) {
  // Channel 0 rises with x (x = 89 of 90 gives 252), channel 1 with y, and channel 2 alternates
  // between 200 and 40 in a checker of 7 x 5 cells.
  CIDImage image;
  image.allocate(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* p = image.pixels() + (static_cast<std::size_t>(y) * width + x) * 3;
      p[0] = static_cast<std::uint8_t>(x * 255 / width);
      p[1] = static_cast<std::uint8_t>(y * 255 / height);
      p[2] = static_cast<std::uint8_t>(((x / 7 + y / 5) % 2) ? 200 : 40);
    }
  std::string path = dir.path().toStdString() + "/photo.png";
  image.saveFile(path, imgtype::kPng, 90);
  return path;
}

// Opens a fresh editor on the generated picture; zoom 100 makes view copies match document pixels
// one for one.
struct OpenEditor : PanelEditor {
  OpenEditor() {
    openPicture(writePhotoLike(dir));
    EXPECT_EQ(editor.window->zoom(), 100.0);
  }
  BankPanel* open(int item) { return PanelEditor::open<BankPanel>(item); }
};

// A menu item, the slider values per row, and the parameters OK must record.
struct AdjustCase {
  int item;
  std::vector<int> rows;
  edit::RecordParams expected;
};

}  // namespace

TEST(AdjustPanels, OkRecordsTheValuesAndTheDocumentEqualsTheReplay) {
  // Items equal record types, as the record.type check below confirms.
  const std::vector<AdjustCase> cases = {
      {10, {50, 0, -30, 20}, edit::BrightnessContrastParams{50, 0, -30, 20}},
      {11, {100, 0, -40}, edit::ColorBalanceParams{100, 0, -40}},
      {31, {100, -50, 20}, edit::HslParams{100, -50, 20}},
      {22, {60}, edit::SharpenBlurParams{60}},
      {22, {-40}, edit::SharpenBlurParams{-40}},
      // Row 0 is brightness, row 1 saturation; the record holds saturation first.
      {24, {30, -20}, edit::AutoAdjustParams{-20, 30}},
  };
  for (const AdjustCase& c : cases) {
    SCOPED_TRACE(c.item);
    // A fresh editor per case, so the history holds only this panel's record.
    OpenEditor open;
    BankPanel* panel = open.open(c.item);
    ASSERT_NE(panel, nullptr);
    // While a panel is open, the menu window is gone and the undo button is hidden.
    EXPECT_EQ(open.window().menuWindow(), nullptr);
    EXPECT_FALSE(open.window().undoButton()->isVisible());
    VE_ImageViewer* view = open.window().view();
    for (std::size_t k = 0; k < c.rows.size(); ++k) panel->bank()->choose(static_cast<int>(k), c.rows[k]);
    EXPECT_NE(view->workingCopy(), view->baseCopy());  // the preview shows the change
    QTest::mouseClick(panel->okButton(), Qt::LeftButton);
    EXPECT_EQ(open.window().currentPanel(), nullptr);
    EXPECT_NE(open.window().menuWindow(), nullptr);
    ASSERT_EQ(open.window().history().records().size(), 1u);
    const edit::OperationRecord& record = open.window().history().records()[0];
    EXPECT_EQ(record.type, c.item);
    EXPECT_EQ(record.step, 0);
    EXPECT_EQ(record.params, c.expected);
    std::vector<std::uint8_t> now = pixelsOf(open.window().document());
    // The record alone must reproduce the document, so nothing the panel did is lost from history.
    EXPECT_EQ(now, open.replayOf(record));
    EXPECT_NE(now, open.opened());
    // The preview at 100 % is the document's visible part as it now is.
    EXPECT_EQ(view->baseCopy(), view->screenCopyOf(open.window().document()));
  }
}

TEST(AdjustPanels, ZeroValuesRecordNothingButAutoAdjustAlwaysRecords) {
  for (int item : {10, 11, 31, 22, 24}) {
    SCOPED_TRACE(item);
    OpenEditor open;
    BankPanel* panel = open.open(item);
    ASSERT_NE(panel, nullptr);
    // A value chosen and taken back still counts as zero.
    panel->bank()->choose(0, 40);
    panel->bank()->choose(0, 0);
    panel->ok();
    // Auto adjust records even at zero, and its record must still replay to the document.
    if (item == 24) {
      ASSERT_EQ(open.window().history().records().size(), 1u);
      EXPECT_EQ(open.window().history().records()[0].params, edit::RecordParams(edit::AutoAdjustParams{0, 0}));
      EXPECT_EQ(pixelsOf(open.window().document()), open.replayOf(open.window().history().records()[0]));
    } else {
      EXPECT_TRUE(open.window().history().records().empty());
      EXPECT_EQ(pixelsOf(open.window().document()), open.opened());
    }
  }
}

// One editor serves all five panels, so each Cancel must leave the history and document as opened
// for the next.
TEST(AdjustPanels, CancelLeavesEverythingAndResetRestoresTheDefaults) {
  OpenEditor open;
  // The panel turns compare mode on; Cancel must restore whatever it was before.
  const bool compareBefore = open.window().view()->compareMode();
  for (int item : {10, 11, 31, 22, 24}) {
    SCOPED_TRACE(item);
    BankPanel* panel = open.open(item);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(open.window().view()->compareMode());
    // Rows get 70, 40, 10 and -20 in turn.
    for (int k = 0; k < panel->bank()->rowCount(); ++k) panel->bank()->choose(k, 70 - 30 * k);
    QImage preview = open.window().view()->workingCopy();
    EXPECT_NE(preview, open.window().view()->baseCopy());
    QTest::mouseClick(panel->resetButton(), Qt::LeftButton);
    for (int k = 0; k < panel->bank()->rowCount(); ++k) {
      EXPECT_EQ(panel->bank()->value(k), 0);
      EXPECT_EQ(panel->bank()->number(k)->text().toStdString(), "0");
    }
    // Auto adjust changes the preview even at zero, matching its record at zero above, so the
    // equality is skipped for it.
    if (item != 24) {
      EXPECT_EQ(open.window().view()->workingCopy(), open.window().view()->baseCopy());
    }
    panel->bank()->choose(0, -60);
    QTest::mouseClick(panel->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(open.window().currentPanel(), nullptr);
    EXPECT_TRUE(open.window().history().records().empty());
    EXPECT_EQ(pixelsOf(open.window().document()), open.opened());
    EXPECT_EQ(open.window().view()->compareMode(), compareBefore);
  }
}

TEST(AdjustPanels, CurveBoxAndColourStripsFollowTheValues) {
  OpenEditor open;
  auto* panel = dynamic_cast<BrightnessContrastPanel*>(open.open(10));
  ASSERT_NE(panel, nullptr);
  panel->bank()->choose(0, 50);
  // Light tones 50 alone: 64 to 81, 128 to 176, 192 to 230.
  ASSERT_TRUE(panel->curveBox()->curve(0).has_value());
  EXPECT_EQ((*panel->curveBox()->curve(0))[64], 81);
  EXPECT_EQ((*panel->curveBox()->curve(0))[128], 176);
  EXPECT_EQ((*panel->curveBox()->curve(0))[192], 230);
  panel->reset();
  EXPECT_EQ(*panel->curveBox()->curve(0), edit::identityTable());
  // Screenshots are saved only when SCREENSHOT_DIR is set and affect no check.
  if (const char* folder = std::getenv("SCREENSHOT_DIR")) {
    panel->bank()->choose(3, 60);
    open.window().grab().save(QString(folder) + "/velledit-brightness.png");
  }
  panel->cancel();
  auto* hsl = dynamic_cast<HslPanel*>(open.open(31));
  ASSERT_NE(hsl, nullptr);
  QColor before = hsl->after()->columnColour(0);
  hsl->bank()->choose(0, 90);
  // After choosing 90 on row 0, the after strip's first column matches column 90 of a fresh strip.
  EXPECT_EQ(hsl->after()->columnColour(0), ColourStrip().columnColour(90));
  EXPECT_NE(hsl->after()->columnColour(0), before);
  if (const char* folder = std::getenv("SCREENSHOT_DIR"))
    open.window().grab().save(QString(folder) + "/velledit-hsl.png");
  hsl->cancel();
}

TEST(SliderBank, RangesReleasesKeysAndSpinSteps) {
  SliderBank bank({"A", "B"});
  bank.resize(300, 80);
  bank.show();
  bank.initialise(-100, 100);
  // Without a start value the bank takes the middle: (-100 + 100) / 2 = 0.
  EXPECT_EQ(bank.value(0), 0);  // the middle of the range without a start value
  bank.initialise(0, 360, 20);
  EXPECT_EQ(bank.value(1), 20);
  EXPECT_EQ(bank.slider(0)->pageStep(), 5);
  EXPECT_EQ(bank.slider(0)->singleStep(), 1);
  EXPECT_EQ(bank.slider(0)->tickInterval(), 25);
  EXPECT_EQ(bank.spin(0)->maximum(), 360);
  QSignalSpy changed(&bank, &SliderBank::changed);

  // Dragging moves only the number; the release reports.
  bank.slider(0)->setSliderDown(true);
  bank.slider(0)->setSliderPosition(90);
  emit bank.slider(0)->sliderMoved(90);
  EXPECT_EQ(bank.number(0)->text().toStdString(), "90");
  EXPECT_EQ(changed.count(), 0);
  bank.slider(0)->setSliderDown(false);
  EXPECT_EQ(changed.count(), 1);
  EXPECT_EQ(bank.spin(0)->value(), 90);

  // A click in the channel jumps straight there.
  ChannelSlider* slider = bank.slider(1);
  // Nine tenths across the channel maps past 250 of 360; the click must jump there and report
  // once.
  QPoint place(slider->width() * 9 / 10, slider->height() / 2);
  int expected = slider->valueAtChannelPosition(place.x());
  EXPECT_GT(expected, 250);
  QTest::mouseClick(slider, Qt::LeftButton, {}, place);
  EXPECT_EQ(bank.value(1), expected);
  EXPECT_EQ(bank.number(1)->text(), QString::number(expected));
  EXPECT_EQ(changed.count(), 2);

  // Keys count as a release.
  slider->setFocus();
  // Key presses count as releases: End goes to 360, PageDown steps 5 down to 355, each emitting
  // changed once.
  QTest::keyClick(slider, Qt::Key_End);
  EXPECT_EQ(bank.value(1), 360);
  EXPECT_EQ(bank.spin(1)->value(), 360);
  EXPECT_EQ(changed.count(), 3);
  QTest::keyClick(slider, Qt::Key_PageDown);
  EXPECT_EQ(bank.value(1), 355);
  EXPECT_EQ(changed.count(), 4);

  // A spin step past the end is refused; one inside moves the slider.
  bank.spin(1)->setValue(360);
  // At 360 a step up is refused with no signal; a step down moves slider, number and spin to 359
  // and emits once.
  qsizetype before = changed.count();
  bank.spin(1)->stepUp();
  EXPECT_EQ(bank.value(1), 360);
  EXPECT_EQ(changed.count(), before);
  bank.spin(1)->stepDown();
  EXPECT_EQ(bank.value(1), 359);
  EXPECT_EQ(bank.number(1)->text().toStdString(), "359");
  EXPECT_EQ(changed.count(), before + 1);
}
