// The defocus, fade and text panels offscreen at zoom 100 %: what OK records, that the document
// then equals a replay of the records, the text boxes of one run, and the text panel's font-name
// list with its drawn rows.
#include <QAbstractItemView>
#include <QComboBox>
#include <QFontDatabase>
#include <QPainter>
#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>
#include <algorithm>
#include <cstdlib>
#include <utility>
#include <gtest/gtest.h>

#include "EditorTestWindow.h"
#include "editor/ops/Apply.h"
#include "editor/text/TextDrawing.h"
#include "editor/ui/EditorRules.h"
#include "editor/ui/EffectPanels.h"
#include "editor/ui/FontNameList.h"
#include "editor/ui/ImageViewer.h"
#include "editor/ui/SliderBank.h"
#include "editor/ui/ViewTools.h"
#include "image/ImageFormat.h"

using namespace vlm;
using namespace vlm::editor;

namespace {

struct EffectEditor : PanelEditor {
  EffectEditor() { openPicture(writePicture(dir, "e.png", imgtype::kPng, 240, 160)); }
  const std::vector<edit::OperationRecord>& records() { return window().history().records(); }
};

edit::Rect recordRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

}  // namespace

TEST(DefocusPanel, OkRecordsTheSelectionAndTheDocumentEqualsTheReplay) {
  EffectEditor open;
  auto* panel = open.open<DefocusPanel>(19);
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->tracking(), nullptr);
  const QRect selection = panel->tracking()->rect();
  EXPECT_EQ(selection, defaultSelection(open.window().view()->visibleSourceRect(), 80));
  panel->bank()->choose(0, 0);
  panel->ok();
  EXPECT_TRUE(open.records().empty());  // amount 0 records nothing

  panel = open.open<DefocusPanel>(19);
  panel->softEdges()->setChecked(true);
  panel->chooseShape(edit::kShapeRect);
  panel->bank()->choose(0, 70);
  EXPECT_NE(open.window().view()->workingCopy(), open.window().view()->baseCopy());
  QImage preview = open.window().view()->workingCopy();
  panel->ok();
  ASSERT_EQ(open.records().size(), 1u);
  edit::DefocusParams expected;
  expected.shape = edit::kShapeRect;
  expected.rect = recordRect(selection);
  expected.amount = 70;
  expected.softEdges = true;
  EXPECT_EQ(open.records()[0].params, edit::RecordParams(expected));
  EXPECT_EQ(pixelsOf(open.window().document()), open.replay());
  EXPECT_EQ(open.window().view()->baseCopy(), preview);  // the preview was the result

  panel = open.open<DefocusPanel>(19);
  panel->bank()->choose(0, 90);
  panel->cancel();
  EXPECT_EQ(open.records().size(), 1u);
  EXPECT_EQ(pixelsOf(open.window().document()), open.replay());
}

TEST(FadePanel, OkRecordsShapeColourAndSelectionAndGivesTheDividerBack) {
  EffectEditor open;
  open.window().view()->setDivider(40);
  auto* panel = open.open<FadePanel>(21);
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(open.window().view()->divider(), 1.0);
  const QRect selection = panel->tracking()->rect();
  EXPECT_EQ(selection, defaultSelection(open.window().view()->visibleSourceRect(), 90));
  EXPECT_NE(open.window().view()->workingCopy(), open.window().view()->baseCopy());  // a first preview
  panel->chooseShape(edit::kShapeOval);
  panel->colourButton()->setColour(0x0000FF);
  panel->ok();
  ASSERT_EQ(open.records().size(), 1u);
  edit::FadeParams expected;
  expected.rect = recordRect(selection);
  expected.shape = edit::kShapeOval;
  expected.color = 0x0000FF;
  EXPECT_EQ(open.records()[0].params, edit::RecordParams(expected));
  EXPECT_EQ(pixelsOf(open.window().document()), open.replay());
  EXPECT_NE(pixelsOf(open.window().document()), open.opened());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(open.window().view()->divider(), 40.0);
}

TEST(TextPanel, AddAnotherKeepsBoxesAtTheirOffsetsAndOkDrawsThemAll) {
  EffectEditor open;
  auto* panel = open.open<TextPanel>(26);
  ASSERT_NE(panel, nullptr);
  const QRect start = panel->tracking()->rect();
  EXPECT_EQ(start, defaultSelection(open.window().view()->visibleSourceRect(), 60));
  EXPECT_EQ(panel->styleList()->currentText().toStdString(), "Normal");
  EXPECT_EQ(panel->sizeList()->currentText().toStdString(), "24");
  panel->styleList()->setCurrentText("Bold Italic");
  EXPECT_EQ(panel->params().weight, 700);
  EXPECT_TRUE(panel->params().italic);
  panel->styleList()->setCurrentText("Italic");
  EXPECT_EQ(panel->params().weight, 400);
  EXPECT_TRUE(panel->params().italic);

  // Typing shows up on the timer's tick without leaving the edit.
  QImage before = open.window().view()->workingCopy();
  panel->edit()->setPlainText("Wide");
  panel->tick();
  EXPECT_NE(open.window().view()->workingCopy(), before);

  const std::vector<int> offsets = {-20, 40, -40};
  const char* texts[] = {"Wide", "two", "three"};
  for (std::size_t i = 0; i < offsets.size(); ++i) {
    panel->edit()->setPlainText(texts[i]);
    QTest::mouseClick(panel->addAnother(), Qt::LeftButton);
    EXPECT_EQ(panel->tracking()->rect(), start.translated(offsets[i], offsets[i])) << i;
    EXPECT_TRUE(panel->edit()->toPlainText().isEmpty());
  }
  if (const char* folder = std::getenv("SCREENSHOT_DIR"))
    open.window().grab().save(QString(folder) + "/velledit-text.png");
  EXPECT_EQ(pixelsOf(open.window().document()), open.opened());  // nothing drawn before OK
  panel->ok();
  ASSERT_EQ(open.records().size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(open.records()[static_cast<std::size_t>(i)].step, i);
    EXPECT_EQ(std::get<edit::TextParams>(open.records()[static_cast<std::size_t>(i)].params).text, texts[i]);
  }
  EXPECT_EQ(open.window().history().undoEntries().size(), 1u);
  EXPECT_EQ(pixelsOf(open.window().document()), open.replay());
  EXPECT_NE(pixelsOf(open.window().document()), open.opened());
}

TEST(TextPanel, CancelAndResetTakeTheRunsBoxesBack) {
  EffectEditor open;
  auto* panel = open.open<TextPanel>(26);
  ASSERT_NE(panel, nullptr);
  panel->edit()->setPlainText("kept");
  panel->addAnother()->click();
  EXPECT_EQ(open.records().size(), 1u);
  panel->reset();
  EXPECT_TRUE(open.records().empty());
  EXPECT_EQ(panel->tracking()->rect(), defaultSelection(open.window().view()->visibleSourceRect(), 60));
  panel->edit()->setPlainText("again");
  panel->addAnother()->click();
  panel->cancel();
  EXPECT_TRUE(open.records().empty());
  EXPECT_EQ(pixelsOf(open.window().document()), open.opened());
}

namespace {

// One row of the list drawn by its delegate into an image of the row's size hint.
QImage paintedRow(const QComboBox& combo, int row, int width, bool selected = false) {
  QStyleOptionViewItem option;
  option.initFrom(combo.view());
  option.font = combo.view()->font();
  option.fontMetrics = QFontMetrics(option.font);
  const QModelIndex index = combo.model()->index(row, 0);
  const QSize hint = combo.itemDelegate()->sizeHint(option, index);
  option.rect = QRect(0, 0, width, hint.height());
  option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
  QImage image(option.rect.size(), QImage::Format_RGB32);
  image.fill(Qt::black);
  QPainter painter(&image);
  combo.itemDelegate()->paint(&painter, option, index);
  return image;
}

// The sample as a row of the given family should show it, drawn directly.
QImage expectedSample(const QComboBox& combo, const QString& family, QSize size) {
  QImage image(size, QImage::Format_RGB32);
  const QPalette palette = combo.view()->palette();
  image.fill(palette.color(QPalette::Base));
  QPainter painter(&image);
  painter.setPen(palette.color(QPalette::Text));
  painter.setFont(FontNameDelegate::sampleFont(family));
  painter.drawText(QRect(QPoint(0, 0), size), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   FontNameDelegate::sampleText());
  return image;
}

}  // namespace

TEST(FontNameList, SortedOutlineFamiliesRowsWithSampleInTheRowsFontAndAWidePopup) {
  EffectEditor open;
  auto* panel = open.open<TextPanel>(26);
  ASSERT_NE(panel, nullptr);
  auto* combo = open.window().findChild<QComboBox*>("fontName");
  ASSERT_EQ(combo, panel->fontList());
  QStringList names;
  for (int i = 0; i < combo->count(); ++i) names << combo->itemText(i);
  // The DejaVu families come with the setup's font packages.
  ASSERT_TRUE(names.contains("DejaVu Sans"));
  ASSERT_TRUE(names.contains("DejaVu Sans Mono"));
  EXPECT_TRUE(std::is_sorted(names.begin(), names.end()));
  EXPECT_EQ(names.removeDuplicates(), 0);
  for (const QString& name : names) {
    EXPECT_FALSE(name.startsWith('@')) << name.toStdString();
    EXPECT_FALSE(name.contains('[')) << name.toStdString();  // no foundry, the family name only
    EXPECT_TRUE(QFontDatabase::isSmoothlyScalable(name)) << name.toStdString();
  }
  EXPECT_EQ(names, outlineFontFamilies());
  // A face is always chosen at start (Arial, or the family drawn for it), and it is what the record names.
  ASSERT_GE(combo->currentIndex(), 0);
  EXPECT_EQ(panel->params().font, combo->currentText().toStdString());
  // Generic names stand for other installed families and are not listed themselves.
  int generic = 0;
  for (const char* name : {"Sans Serif", "Serif", "Monospace"})
    if (QFontDatabase::families().contains(name)) {
      ++generic;
      EXPECT_FALSE(names.contains(name)) << name;
    }
  EXPECT_GT(generic, 0);  // Qt offers them on this platform, so the check above can fail
  // Every other outline family is there, under its name without the foundry.
  for (const QString& family : QFontDatabase::families()) {
    const QString name = family.section(" [", 0, 0);
    if (family.startsWith('@') || !QFontDatabase::isSmoothlyScalable(family) ||
        QStringList{"Sans Serif", "Serif", "Monospace"}.contains(name))
      continue;
    EXPECT_TRUE(names.contains(name)) << family.toStdString();
  }

  auto* delegate = dynamic_cast<FontNameDelegate*>(combo->itemDelegate());
  ASSERT_NE(delegate, nullptr);
  const QFontMetrics listFont(combo->view()->font());
  int widestName = 0, widestSample = 0;
  QStyleOptionViewItem option;
  option.font = combo->view()->font();
  option.fontMetrics = listFont;
  for (int i = 0; i < combo->count(); ++i) {
    const int name = listFont.horizontalAdvance(names[i]);
    const int sample =
        QFontMetrics(FontNameDelegate::sampleFont(names[i])).horizontalAdvance(FontNameDelegate::sampleText());
    widestName = std::max(widestName, name);
    widestSample = std::max(widestSample, sample);
    EXPECT_GE(delegate->sizeHint(option, combo->model()->index(i, 0)).width(), delegate->sampleLeft() + sample);
  }
  EXPECT_GE(delegate->sampleLeft(), FontNameDelegate::kBadgeWidth + widestName);
  EXPECT_GE(combo->view()->minimumWidth(), widestName + widestSample);

  // The sample column shows the sample in the row's own font: it matches the sample drawn
  // directly in that family and not the one drawn in the other family.
  const int sans = combo->findText("DejaVu Sans"), mono = combo->findText("DejaVu Sans Mono");
  const int width = combo->view()->minimumWidth();
  for (auto [row, other] : {std::pair{sans, mono}, std::pair{mono, sans}}) {
    const QImage painted = paintedRow(*combo, row, width);
    const QRect sampleArea(delegate->sampleLeft(), 0, width - delegate->sampleLeft(), painted.height());
    const QImage sample = painted.copy(sampleArea);
    EXPECT_TRUE(sample == expectedSample(*combo, names[row], sampleArea.size())) << names[row].toStdString();
    EXPECT_FALSE(sample == expectedSample(*combo, names[other], sampleArea.size())) << names[row].toStdString();
  }
  // The selected row takes the highlight colours, the others the base colour.
  const QPalette palette = combo->view()->palette();
  EXPECT_EQ(paintedRow(*combo, sans, width, true).pixel(width - 1, 0), palette.color(QPalette::Highlight).rgb());
  EXPECT_EQ(paintedRow(*combo, sans, width).pixel(width - 1, 0), palette.color(QPalette::Base).rgb());

  // Dropped down, the list is as wide as the widest name and sample.
  combo->setCurrentIndex(sans);
  combo->showPopup();
  QWidget* popup = combo->view()->window();
  EXPECT_GE(combo->view()->width(), widestName + widestSample);
  if (const char* folder = std::getenv("SCREENSHOT_DIR")) {
    QImage shot = open.window().grab().toImage();
    QPainter painter(&shot);
    painter.drawPixmap(open.window().mapFromGlobal(popup->mapToGlobal(QPoint(0, 0))), popup->grab());
    painter.end();
    shot.save(QString(folder) + "/velledit-font-list.png");
  }
  combo->hidePopup();
  panel->cancel();
}
