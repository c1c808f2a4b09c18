// The whole-image adjustment panels: brightness/contrast, colour balance, hue/saturation/
// lightness, auto adjust and sharpen/blur.
#include <QLabel>
#include <QVBoxLayout>

#include "CurveBox.h"
#include "EditorWindow.h"
#include "ImageViewer.h"
#include "AdjustPanels.h"
#include "SliderBank.h"
#include "editor/ops/AdjustOps.h"

namespace vlm::editor {

// Puts an optional wrapped text above a bank whose rows all run from -100 to 100 and start at 0.
// Every change of the bank goes to valuesChanged, which by default rebuilds the preview.
// Subclasses add their own widgets and then call finish themselves.
BankPanel::BankPanel(EditorWindow* editor, MenuEntry entry, const std::vector<QString>& rows, const QString& text,
                     bool compare)
    : OperationPanel(editor, std::move(entry), compare) {
  if (!text.isEmpty()) body()->addWidget(wrappedLabel(text, this));
  bank_ = new SliderBank(rows, this);
  bank_->initialise(-100, 100, 0);
  body()->addWidget(bank_);
  connect(bank_, &SliderBank::changed, this, [this] { valuesChanged(); });
}

void BankPanel::resetControls() {
  // The working copy is already the base copy again; a preview at zero values could differ from
  // it by the colour model's rounding.
  bank_->initialise(-100, 100, 0);
}

// --- Brightness/Contrast ----------------------------------------------------------------------

CurvePanel::CurvePanel(EditorWindow* editor, MenuEntry entry, const std::vector<QString>& rows)
    : BankPanel(editor, std::move(entry), rows) {
  // The curve box goes under the sliders, and finish is called here, so the curve panels add
  // nothing after it.
  curves_ = new CurveBox(this);
  body()->addWidget(curves_);
  finish();
}

BrightnessContrastPanel::BrightnessContrastPanel(EditorWindow* editor, MenuEntry entry)
    : CurvePanel(editor, std::move(entry), {"Light Tones", "Mid Tones", "Dark Tones", "Contrast Control"}) {}

// The four values become one tone table, which is drawn in curve slot 0 and applied to the view's
// base copy. Each refresh starts again from the base copy, so a slider move replaces the earlier
// preview instead of adding to it.
void BrightnessContrastPanel::refreshPreview() {
  edit::ToneTable table = edit::brightnessTable(bank_->value(0), bank_->value(1), bank_->value(2), bank_->value(3));
  curves_->setCurve(0, table, Qt::black);
  view_->setWorkingCopy(processed(view_->baseCopy(), [&](const edit::Raster& r) { edit::applyTable(r, table); }));
}

bool BrightnessContrastPanel::accept() {
  edit::BrightnessContrastParams p{bank_->value(0), bank_->value(1), bank_->value(2), bank_->value(3)};
  // With all four values at 0, nothing is recorded and the document stays as it is, yet OK still
  // succeeds; the colour balance and hue panels keep the same rule.
  if (p != edit::BrightnessContrastParams{}) applyAndPush(recordOf(p));
  return true;
}

void BrightnessContrastPanel::resetControls() {
  BankPanel::resetControls();
  // The curve box is set to the identity table directly rather than recomputed from the zeroed
  // sliders.
  curves_->setCurve(0, edit::identityTable(), Qt::black);
}

// --- Color Balance ----------------------------------------------------------------------------

namespace {
const QColor kChannelColours[3] = {QColor(0xFF, 0, 0), QColor(0, 0xFF, 0), QColor(0, 0, 0xFF)};
}  // namespace

ColorBalancePanel::ColorBalancePanel(EditorWindow* editor, MenuEntry entry)
    : CurvePanel(editor, std::move(entry), {"Red", "Green", "Blue"}) {}

// Each channel gets its own table from its own slider and is drawn in the matching colour, in
// slots 0 to 2. All three tables are applied together in one pass over the base copy.
void ColorBalancePanel::refreshPreview() {
  edit::ToneTable red = edit::balanceTable(bank_->value(0));
  edit::ToneTable green = edit::balanceTable(bank_->value(1));
  edit::ToneTable blue = edit::balanceTable(bank_->value(2));
  curves_->setCurve(0, red, kChannelColours[0]);
  curves_->setCurve(1, green, kChannelColours[1]);
  curves_->setCurve(2, blue, kChannelColours[2]);
  view_->setWorkingCopy(
      processed(view_->baseCopy(), [&](const edit::Raster& r) { edit::applyTables(r, red, green, blue); }));
}

void ColorBalancePanel::resetControls() {
  BankPanel::resetControls();
  for (int k = 0; k < 3; ++k) curves_->setCurve(k, edit::identityTable(), kChannelColours[k]);
}

bool ColorBalancePanel::accept() {
  edit::ColorBalanceParams p{bank_->value(0), bank_->value(1), bank_->value(2)};
  if (p != edit::ColorBalanceParams{}) applyAndPush(recordOf(p));
  return true;
}

// --- Hue, Saturation, Lightness ---------------------------------------------------------------

HslPanel::HslPanel(EditorWindow* editor, MenuEntry entry)
    : BankPanel(editor, std::move(entry), {"Hue", "Saturation", "Lightness"}) {
  body()->addWidget(new QLabel("Before", this));
  auto* before = new ColourStrip(this);
  before->setObjectName("before");
  body()->addWidget(before);
  body()->addWidget(new QLabel("After", this));
  after_ = new ColourStrip(this);
  after_->setObjectName("after");
  body()->addWidget(after_);
  finish();
}

void HslPanel::refreshPreview() {
  const int hue = bank_->value(0), saturation = bank_->value(1), lightness = bank_->value(2);
  // The After strip gets the same three shifts as the image, while the Before strip keeps the
  // unshifted colours.
  after_->setShifts(hue, saturation, lightness);
  view_->setWorkingCopy(processed(view_->baseCopy(), [&](const edit::Raster& r) {
    edit::hueSaturationLightness(r, hue, saturation, lightness);
  }));
}

void HslPanel::resetControls() {
  BankPanel::resetControls();
  after_->setShifts(0, 0, 0);
}

bool HslPanel::accept() {
  edit::HslParams p{bank_->value(0), bank_->value(1), bank_->value(2)};
  if (p != edit::HslParams{}) applyAndPush(recordOf(p));
  return true;
}

// --- Auto Adjust ------------------------------------------------------------------------------

AutoAdjustPanel::AutoAdjustPanel(EditorWindow* editor, MenuEntry entry)
    : BankPanel(editor, std::move(entry), {"Adjust brightness", "Adjust color saturation"},
                "Auto adjust has attemped to automatically adjust the brightness and color of your photo,  however "
                "you can modify the results with the two sliders below and/or use the other image editing tools") {
  finish();
}

void AutoAdjustPanel::refreshPreview() {
  // Row 0 is brightness and row 1 is saturation, but autoAdjust takes saturation first, and accept
  // builds AutoAdjustParams in the same order.
  const int brightness = bank_->value(0), saturation = bank_->value(1);
  view_->setWorkingCopy(
      processed(view_->baseCopy(), [&](const edit::Raster& r) { edit::autoAdjust(r, saturation, brightness); }));
}

bool AutoAdjustPanel::accept() {
  // The adjustment is the point of the item, so it is recorded even with both sliders at 0.
  applyAndPush(recordOf(edit::AutoAdjustParams{bank_->value(1), bank_->value(0)}));
  return true;
}

// --- Sharpen/Blur -----------------------------------------------------------------------------

SharpenBlurPanel::SharpenBlurPanel(EditorWindow* editor, MenuEntry entry)
    : BankPanel(editor, std::move(entry), {""},
                "Move the slider to right (0 to 100) to sharpen and left (0 to -100) to blur image area") {
  // The copy starts as the unfiltered document image, which matches filtered_ starting at 0.
  copy_.copyFrom(editor_->document());
  finish();
}

// The filtered copy is a cache keyed by amount. An unchanged amount does no work, and any new
// amount copies the document again before filtering, so filters never stack. Moving from 20 to 35
// recopies once and filters at 35, while a new 0 only recopies.
void SharpenBlurPanel::filterCopy() {
  const int amount = bank_->value(0);
  if (amount == filtered_) return;
  copy_.copyFrom(editor_->document());
  if (amount != 0) edit::sharpenBlur(edit::rasterOf(copy_), amount);
  filtered_ = amount;
}

void SharpenBlurPanel::refreshPreview() {
  filterCopy();
  // This preview is made from the full-resolution filtered copy, not from the base copy the other
  // panels filter.
  view_->setWorkingCopy(view_->screenCopyOf(copy_));
}

bool SharpenBlurPanel::accept() {
  const int amount = bank_->value(0);
  // An amount of 0 leaves both the document and the record list untouched.
  if (amount == 0) return true;
  filterCopy();
  // The copy already holds the result, so the record is pushed without applying it again.
  editor_->document().moveFrom(copy_);
  editor_->documentChanged();
  editor_->pushRecord(recordOf(edit::SharpenBlurParams{amount}));
  return true;
}

void SharpenBlurPanel::resetControls() {
  bank_->initialise(-100, 100, 0);
  filtered_ = 1;  // forces a fresh copy from the document image
  // With the bank back at 0, this refresh copies the document afresh without filtering and shows
  // it.
  refreshPreview();
}

}  // namespace vlm::editor
