/*
 * Builds the defocus, fade-out and add-text panels and their shared helpers. Each panel puts a
 * TrackingRect tool on the view, starting from defaultSelection of the visible part, and reads
 * that rectangle and its controls into a params record. Defocus runs the effect on a full-size
 * copy of the document, shows a screen copy of it, and moves that copy into the document on OK.
 * Fade and text draw their preview into the view's base copy, with the selection converted to
 * screen pixels, and apply records on OK. Fade and text set the view's divider to 1 while open and
 * put it back on close. Colours are packed as 0x00BBGGRR throughout.
 */
#include "EffectPanels.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cstring>

#include "EditorWindow.h"
#include "FontNameList.h"
#include "ImageViewer.h"
#include "SliderBank.h"
#include "ViewTools.h"
#include "editor/ops/EffectOps.h"
#include "editor/text/TextDrawing.h"

namespace vlm::editor {

namespace {
// Unpacks 0x00BBGGRR: 0x0000FF gives red 255, and 0xFF0000 gives blue 255.
QColor qcolourOf(std::uint32_t bgr) { return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF); }

// Button ids 0, 1 and 2 follow the texts' order and are the shape numbers that checkedId() later
// hands to the figure and the params. The group belongs to the box and is returned to the caller
// through the reference.
QGroupBox* shapeGroup(QButtonGroup*& group, QWidget* parent) {
  auto* box = new QGroupBox("Select Area Selection Tool", parent);
  auto* column = new QVBoxLayout(box);
  group = new QButtonGroup(box);
  const char* texts[] = {"Oval", "Round Rectangle", "Square Rectangle"};
  for (int i = 0; i < 3; ++i) {
    auto* button = new QRadioButton(texts[i], box);
    button->setObjectName(QString("shape%1").arg(i));
    group->addButton(button, i);
    column->addWidget(button);
  }
  return box;
}

// Figures leave their right and bottom edges outside; the tracking rectangle's are inside.
edit::Rect recordRect(const QRect& r) { return {r.left(), r.top(), r.right() + 1, r.bottom() + 1}; }

// The working copy as a picture the text drawer can draw on, and back.
void drawOnPreview(QImage& image, const edit::TextParams& params) {
  // Both buffers are taken as packed 3-byte pixels, width*3 bytes a row, so the caller must pass
  // an RGB888 image. A null image or a failed allocation leaves the image as it was. If
  // drawTextRecord fails, the copy back is skipped, so a failed draw changes nothing.
  CIDImage picture;
  if (image.isNull() || picture.allocate(image.width(), image.height()) != 0) return;
  const std::size_t row = static_cast<std::size_t>(image.width()) * 3;
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(picture.pixels() + row * static_cast<std::size_t>(y), image.constScanLine(y), row);
  if (!edit::drawTextRecord(picture, params)) return;
  for (int y = 0; y < image.height(); ++y)
    std::memcpy(image.scanLine(y), picture.pixels() + row * static_cast<std::size_t>(y), row);
}
}  // namespace

// Starts white. The dialog opens on the current colour. A cancelled dialog returns an invalid
// colour, so nothing changes and colourChosen is not emitted.
ColourButton::ColourButton(QWidget* parent) : QPushButton(parent) {
  setObjectName("colourButton");
  setColour(0xFFFFFF);
  connect(this, &QPushButton::clicked, this, [this] {
    QColor chosen = QColorDialog::getColor(qcolourOf(colour_), this, QString(), QColorDialog::DontUseNativeDialog);
    if (!chosen.isValid()) return;
    // Repacks the chosen colour into 0x00BBGGRR, the same layout qcolourOf reads.
    setColour(static_cast<std::uint32_t>(chosen.red()) | (static_cast<std::uint32_t>(chosen.green()) << 8) |
              (static_cast<std::uint32_t>(chosen.blue()) << 16));
    emit colourChosen();
  });
}

void ColourButton::setColour(std::uint32_t colour) {
  // The top byte is masked off, so colour() never carries bits above blue. The icon is a 32x14
  // swatch of the colour.
  colour_ = colour & 0xFFFFFF;
  QPixmap swatch(32, 14);
  swatch.fill(qcolourOf(colour_));
  setIcon(QIcon(swatch));
  setIconSize(swatch.size());
}

// Each side moves in by (100 - percent)% of the size, with integer truncation. For example, a
// visible 1000x500 at 80 gives dx 200 and dy 100, leaving a 600x300 rectangle in the middle. At
// 100 the rectangle is unchanged.
QRect defaultSelection(const QRect& visible, int percent) {
  const int dx = visible.width() * (100 - percent) / 100;
  const int dy = visible.height() * (100 - percent) / 100;
  return visible.adjusted(dx, dy, -dx, -dy);
}

// --- Defocus background -----------------------------------------------------------------------

DefocusPanel::DefocusPanel(EditorWindow* editor, MenuEntry entry)
    : BankPanel(editor, std::move(entry), {""}, QString(), true) {
  // The shape group, check box and hint go in at positions 0 to 2, above the widgets the bank
  // panel already added.
  body()->insertWidget(0, shapeGroup(shapes_, this));
  soft_ = new QCheckBox("Soft edges for area selected", this);
  soft_->setObjectName("softEdges");
  body()->insertWidget(1, soft_);
  body()->insertWidget(2, new QLabel("Move the slider to defocus the background of the selected area", this));
  bank_->initialise(0, 100, 0);
  shapes_->button(0)->setChecked(true);
  finish();
  // copy_ starts as the unprocessed document, so a preview before any slider move shows the
  // picture as it is.
  copy_.copyFrom(editor_->document());
  placeFigure();
  connect(shapes_, &QButtonGroup::idClicked, this, [this](int id) { chooseShape(id); });
  connect(soft_, &QCheckBox::toggled, this, [this] { valuesChanged(); });
}

// Returns null when the view's tool is not a TrackingRect, so every caller checks the result
// before using it.
TrackingRect* DefocusPanel::tracking() const { return dynamic_cast<TrackingRect*>(view_->tool()); }

void DefocusPanel::placeFigure() {
  // At 80 the figure starts 20% in from each edge of the visible part, and it is bounded by the
  // document's size. setTool replaces whatever tool the view held.
  auto tool = std::make_unique<TrackingRect>(defaultSelection(view_->visibleSourceRect(), 80),
                                             QSize(editor_->document().width(), editor_->document().height()));
  tool->setFigure(shapes_->checkedId());
  setTool(std::move(tool));
}

void DefocusPanel::chooseShape(int shape) {
  if (QAbstractButton* button = shapes_->button(shape)) button->setChecked(true);
  valuesChanged();
}

// When the view holds no TrackingRect, p.rect keeps its default. The amount is the slider's value,
// from 0 to 100.
edit::DefocusParams DefocusPanel::params() const {
  edit::DefocusParams p;
  p.shape = shapes_->checkedId();
  if (TrackingRect* tool = tracking()) p.rect = recordRect(tool->rect());
  p.amount = bank_->value(0);
  p.softEdges = soft_->isChecked();
  return p;
}

void DefocusPanel::process() {
  // The copy is refreshed from the document on every pass, so each slider value is applied to the
  // original once and defocus never compounds. An amount of 0 leaves the plain copy.
  copy_.copyFrom(editor_->document());
  const edit::DefocusParams p = params();
  if (p.amount != 0) edit::defocus(edit::rasterOf(copy_), p);
}

void DefocusPanel::valuesChanged() {
  // The figure takes the newly checked shape before processing, so the outline drawn matches the
  // preview.
  if (TrackingRect* tool = tracking()) tool->setFigure(shapes_->checkedId());
  process();
  refreshPreview();
}

void DefocusPanel::refreshPreview() { view_->setWorkingCopy(view_->screenCopyOf(copy_)); }

// An amount of 0 closes the panel with the document untouched and nothing recorded.
bool DefocusPanel::accept() {
  const edit::DefocusParams p = params();
  if (p.amount == 0) return true;
  // The processed copy is the result: it becomes the document and the record is not applied again.
  process();
  // documentChanged runs before pushRecord, so the document already holds the result when the
  // record is pushed.
  editor_->document().moveFrom(copy_);
  editor_->documentChanged();
  editor_->pushRecord(recordOf(p));
  return true;
}

void DefocusPanel::resetControls() {
  bank_->initialise(0, 100, 0);
  shapes_->button(0)->setChecked(true);
  soft_->setChecked(true);
  placeFigure();
  process();
  refreshPreview();
}

// --- Fade out background ----------------------------------------------------------------------

FadePanel::FadePanel(EditorWindow* editor, MenuEntry entry) : OperationPanel(editor, std::move(entry), true) {
  body()->addWidget(shapeGroup(shapes_, this));
  auto* group = new QGroupBox("Select edge color", this);
  auto* column = new QVBoxLayout(group);
  colour_ = new ColourButton(group);
  column->addWidget(colour_);
  body()->addWidget(group);
  finish();
  // The round rectangle is the default shape, both here and in resetControls.
  shapes_->button(edit::kShapeRoundRect)->setChecked(true);
  // The divider the view had is saved before it is forced to 1, so closingOwn can put it back.
  dividerBefore_ = view_->divider();
  view_->setDivider(1);
  placeFigure();
  connect(shapes_, &QButtonGroup::idClicked, this, [this](int id) { chooseShape(id); });
  connect(colour_, &ColourButton::colourChosen, this, [this] { refreshPreview(); });
}

void FadePanel::closingOwn() {
  // The divider goes back unless the user moved it meanwhile.
  if (view_->divider() == 1) view_->setDivider(dividerBefore_);
}

TrackingRect* FadePanel::tracking() const { return dynamic_cast<TrackingRect*>(view_->tool()); }

void FadePanel::placeFigure() {
  // At 90 the figure starts 5% in from each side. The change callback previews only while
  // tracking() finds a TrackingRect, because refreshPreview reads the rectangle through it.
  auto tool = std::make_unique<TrackingRect>(defaultSelection(view_->visibleSourceRect(), 90),
                                             QSize(editor_->document().width(), editor_->document().height()),
                                             [this](const QRect&) {
                                               if (tracking()) refreshPreview();
                                             });
  tool->setFigure(shapes_->checkedId());
  setTool(std::move(tool));
}

void FadePanel::chooseShape(int shape) {
  if (QAbstractButton* button = shapes_->button(shape)) button->setChecked(true);
  // Unlike defocus, the new shape goes straight to the figure, and only the preview is redrawn.
  if (TrackingRect* tool = tracking()) tool->setFigure(shape);
  refreshPreview();
}

edit::FadeParams FadePanel::params() const {
  edit::FadeParams p;
  if (TrackingRect* tool = tracking()) p.rect = recordRect(tool->rect());
  p.shape = shapes_->checkedId();
  p.color = colour_->colour();
  return p;
}

void FadePanel::refreshPreview() {
  // The selection in the base copy's pixels, the corners at their screen size.
  edit::FadeParams p = params();
  const double zoom = view_->zoom();
  const QRect visible = view_->visibleSourceRect();
  // For example, at zoom 200 with the visible part starting at x 100, image x 150 becomes
  // (150-100)*200/100 = 100 screen pixels. Fractions are truncated.
  auto sx = [&](int x) { return static_cast<int>((x - visible.left()) * zoom / 100.0); };
  auto sy = [&](int y) { return static_cast<int>((y - visible.top()) * zoom / 100.0); };
  p.rect = {sx(p.rect.left), sy(p.rect.top), sx(p.rect.right), sy(p.rect.bottom)};
  view_->setWorkingCopy(processed(view_->baseCopy(), [&](const edit::Raster& r) { edit::fade(r, p); }));
}

bool FadePanel::accept() {
  // The record keeps the rectangle in image pixels. Only the preview uses screen coordinates.
  applyAndPush(recordOf(params()));
  return true;
}

void FadePanel::resetControls() {
  colour_->setColour(0xFFFFFF);
  shapes_->button(edit::kShapeRoundRect)->setChecked(true);
  placeFigure();
  refreshPreview();
}

// --- Add Text to Image ------------------------------------------------------------------------

TextPanel::TextPanel(EditorWindow* editor, MenuEntry entry) : OperationPanel(editor, std::move(entry), true) {
  auto* where = new QGroupBox("Set Text Location", this);
  auto* whereColumn = new QVBoxLayout(where);
  whereColumn->addWidget(wrappedLabel("Use tracking rectangle to locate text on picture", where));
  body()->addWidget(where);
  auto* look = new QGroupBox("Select font size and color", this);
  auto* grid = new QGridLayout(look);
  fonts_ = new QComboBox(look);
  fonts_->setObjectName("fontName");
  makeFontNameList(fonts_);
  styles_ = new QComboBox(look);
  styles_->setObjectName("fontStyle");
  styles_->addItems({"Normal", "Bold", "Italic", "Bold Italic"});
  sizes_ = new QComboBox(look);
  sizes_->setObjectName("fontSize");
  sizes_->setEditable(true);
  // The size box is editable, so params() has to cope with any text typed into it.
  sizes_->addItems({"6", "8", "10", "12", "14", "16", "18", "20", "24", "30", "36", "42", "48", "64", "96", "128", "160"});
  colour_ = new ColourButton(look);
  grid->addWidget(new QLabel("Name:", look), 0, 0);
  grid->addWidget(fonts_, 0, 1);
  grid->addWidget(new QLabel("Style:", look), 1, 0);
  grid->addWidget(styles_, 1, 1);
  grid->addWidget(new QLabel("Size:", look), 2, 0);
  grid->addWidget(sizes_, 2, 1);
  grid->addWidget(new QLabel("Color:", look), 3, 0);
  grid->addWidget(colour_, 3, 1);
  body()->addWidget(look);
  auto* enter = new QGroupBox("Enter text", this);
  auto* enterColumn = new QVBoxLayout(enter);
  edit_ = new QPlainTextEdit(enter);
  edit_->setObjectName("text");
  enterColumn->addWidget(edit_);
  body()->addWidget(enter);
  another_ = new QPushButton("Add another new text box", this);
  another_->setObjectName("addAnother");
  body()->addWidget(another_);
  finish();
  dividerBefore_ = view_->divider();
  view_->setDivider(1);
  // The controls are reset before any signal is connected, so setting them up does not trigger a
  // preview per change. resetControls draws the single preview itself.
  resetControls();
  connect(fonts_, &QComboBox::currentIndexChanged, this, [this] { refreshPreview(); });
  connect(styles_, &QComboBox::currentIndexChanged, this, [this] { refreshPreview(); });
  connect(sizes_, &QComboBox::currentTextChanged, this, [this] { refreshPreview(); });
  connect(colour_, &ColourButton::colourChosen, this, [this] { refreshPreview(); });
  connect(another_, &QPushButton::clicked, this, &TextPanel::addAnotherBox);
  // Typing is not connected to the preview. Instead, a one-second timer compares the text with
  // lastPreviewed_, so a change appears within about a second.
  timer_ = new QTimer(this);
  connect(timer_, &QTimer::timeout, this, &TextPanel::tick);
  timer_->start(1000);
}

void TextPanel::closingOwn() {
  if (view_->divider() == 1) view_->setDivider(dividerBefore_);
}

TrackingRect* TextPanel::tracking() const { return dynamic_cast<TrackingRect*>(view_->tool()); }

void TextPanel::placeFigure(int shift) {
  // At 60 the box starts 20% in from each side, then moves diagonally by shift. For example, with
  // an image 1000 wide and a box 600 wide at left 200, a shift of 300 gives left 500, which is
  // clamped to 400. A box wider than the image is pinned at 0.
  QRect rect = defaultSelection(view_->visibleSourceRect(), 60).translated(shift, shift);
  const QRect image(0, 0, editor_->document().width(), editor_->document().height());
  // A shifted box that would leave the picture stays inside it.
  rect.moveLeft(std::clamp(rect.left(), 0, std::max(0, image.width() - rect.width())));
  rect.moveTop(std::clamp(rect.top(), 0, std::max(0, image.height() - rect.height())));
  auto tool = std::make_unique<TrackingRect>(rect, image.size(), [this](const QRect&) {
    if (tracking()) refreshPreview();
  });
  setTool(std::move(tool));
}

edit::TextParams TextPanel::params() const {
  edit::TextParams p;
  if (TrackingRect* tool = tracking()) p.rect = recordRect(tool->rect());
  // "Arial" is used when nothing is selected (index -1), for example when the list is empty.
  p.font = fonts_->currentIndex() >= 0 ? fonts_->currentText().toStdString() : "Arial";
  const QString style = styles_->currentText();
  p.weight = style.contains("Bold") ? 700 : 400;
  p.italic = style.contains("Italic");
  const QString size = sizes_->currentText().trimmed();
  // Only the leading digits count: "24pt" gives 24, and text with no leading digit gives 0. The
  // value is capped at 100000 before limitTextParams.
  int digits = 0;
  while (digits < size.size() && size[digits].isDigit()) ++digits;
  p.size = std::min(100000, size.left(digits).toInt());
  p.color = colour_->colour();
  // Line breaks are stored as CRLF in the record.
  p.text = edit_->toPlainText().replace("\n", "\r\n").toStdString();
  edit::limitTextParams(p);
  return p;
}

void TextPanel::refreshPreview() {
  // The base copy is converted to RGB888 because drawOnPreview copies 3 bytes per pixel.
  QImage preview = view_->baseCopy().convertToFormat(QImage::Format_RGB888);
  const double zoom = view_->zoom();
  const QRect visible = view_->visibleSourceRect();
  auto toPreview = [&](edit::TextParams p) {
    p.rect = {static_cast<int>((p.rect.left - visible.left()) * zoom / 100.0),
              static_cast<int>((p.rect.top - visible.top()) * zoom / 100.0),
              static_cast<int>((p.rect.right - visible.left()) * zoom / 100.0),
              static_cast<int>((p.rect.bottom - visible.top()) * zoom / 100.0)};
    // The font size scales with the zoom like the rectangle does: size 24 at zoom 50 previews as
    // 12.
    p.size = static_cast<int>(p.size * zoom / 100.0);
    return p;
  };
  // The kept boxes of this run stay visible under the one being edited.
  for (const edit::OperationRecord& record : runRecords())
    if (const auto* kept = std::get_if<edit::TextParams>(&record.params)) drawOnPreview(preview, toPreview(*kept));
  drawOnPreview(preview, toPreview(params()));
  view_->setWorkingCopy(preview);
  // Remembers the text just drawn, so tick() skips redrawing until the text changes again.
  lastPreviewed_ = edit_->toPlainText();
}

void TextPanel::tick() {
  if (edit_->toPlainText() != lastPreviewed_) refreshPreview();
}

void TextPanel::addAnotherBox() {
  // The current box is kept as a run record before the text is cleared, so refreshPreview keeps
  // drawing it underneath.
  pushRunRecord(recordOf(params()));
  edit_->clear();
  const int n = pushedLessOne() + 1;
  // Alternates sides and grows every second box. For n = 1, 2, 3, 4, 5 the shift is -20, 40, -40,
  // 80, -80.
  int shift = n % 2 ? -20 : 20;
  if (n > 1) shift = (n / 2) * shift * 2;
  placeFigure(shift);
  refreshPreview();
}

bool TextPanel::accept() {
  // A box with empty text is not kept.
  if (!edit_->toPlainText().isEmpty()) pushRunRecord(recordOf(params()));
  // The run's boxes reach the document in the order they were kept, as a replay draws them.
  for (const edit::OperationRecord& record : runRecords()) editor_->applyRecordNow(record);
  return true;
}

void TextPanel::resetControls() {
  colour_->setColour(0xFFFFFF);
  // Arial, or where it is not installed the family drawn in its place, so the name shown is the
  // face the text gets.
  int arial = fonts_->findText("Arial");
  if (arial < 0) arial = fonts_->findText(QFontInfo(QFont("Arial")).family());
  fonts_->setCurrentIndex(arial >= 0 ? arial : 0);
  styles_->setCurrentIndex(0);
  // Setting the text to "24" sets the size, since the box is editable.
  sizes_->setCurrentText("24");
  edit_->clear();
  // Places a fresh, unshifted box, replacing the previous figure.
  placeFigure(0);
  refreshPreview();
}

}  // namespace vlm::editor
