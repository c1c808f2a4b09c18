/*
 * The mask panel builds the list of mask shapes that the view holds. A rubber band or freehand
 * tool draws a shape, which is appended once and then replaced in place as the stroke goes on or
 * the tracking figure is moved, until Completed installs a fresh tool. The masked panels read
 * those shapes together with the feather settings. They preview their adjustment on the base copy
 * after mapping the shapes into its coordinates, and on accept push a record. The chosen tool and
 * mode, and the feather settings, are kept in the view's MaskMemory between runs.
 */
#include "MaskPanels.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "CurveBox.h"
#include "EditorWindow.h"
#include "ImageViewer.h"
#include "SliderBank.h"
#include "ViewTools.h"
#include "editor/ops/AdjustOps.h"
#include "editor/ops/MaskOps.h"
#include "editor/ops/ToneCurve.h"

namespace vlm::editor {

constexpr const char* kTooManyPoints = "Freehand Mask contains too many points (>1000)\nOnly first 1000 are being used";

namespace {
// Button ids follow the text order from 0, and object names are the prefix plus that index.
QGroupBox* radioGroup(const QString& title, const std::vector<QString>& texts, QButtonGroup*& group, QWidget* parent,
                      const QString& prefix) {
  auto* box = new QGroupBox(title, parent);
  auto* column = new QVBoxLayout(box);
  group = new QButtonGroup(box);
  for (std::size_t i = 0; i < texts.size(); ++i) {
    auto* button = new QRadioButton(texts[i], box);
    button->setObjectName(prefix + QString::number(i));
    group->addButton(button, static_cast<int>(i));
    column->addWidget(button);
  }
  return box;
}

// A 5 by 5 rectangle at (10, 20) gives the points (10, 20) and (15, 25).
edit::MaskShape shapeOf(int tool, int mode, const QRect& r) {
  // The second corner lies outside the figure, as every figure of the mask leaves its right and
  // bottom edges out.
  return edit::MaskShape{tool, mode, {{r.left(), r.top()}, {r.right() + 1, r.bottom() + 1}}};
}
}  // namespace

// --- the mask panel ---------------------------------------------------------------------------

MaskPanel::MaskPanel(EditorWindow* editor, MenuEntry entry) : OperationPanel(editor, std::move(entry), false) {
  // The mask panel draws over the whole image rather than comparing, and it always shows the mask.
  view_->setCompareMode(false);
  view_->setShowMask(true);
  toolGroup_ = radioGroup("Select tool", {"Rectangle", "Ellipse", "Freehand"}, tools_, this, "tool");
  modeGroup_ = radioGroup("Select Mode", {"Normal / Additive", "Substractive", "XOR"}, modes_, this, "mode");
  body()->addWidget(toolGroup_);
  body()->addWidget(modeGroup_);
  completed_ = new QPushButton("Mask\nOperation\nCompleted", this);
  completed_->setObjectName("completed");
  completed_->hide();
  body()->addWidget(completed_);
  auto* undo = new QPushButton("Undo last operation", this);
  undo->setObjectName("undoShape");
  auto* invertButton = new QPushButton("Invert mask", this);
  invertButton->setObjectName("invert");
  auto* clear = new QPushButton("Reset/\nClear", this);
  clear->setObjectName("clear");
  body()->addWidget(undo);
  body()->addWidget(invertButton);
  body()->addWidget(clear);
  finish(false, false);

  const VE_ImageViewer::MaskMemory& memory = view_->maskMemory();
  // Stored choices are clamped to the three buttons, so button() cannot return null.
  tools_->button(std::clamp(memory.tool, 0, 2))->setChecked(true);
  modes_->button(std::clamp(memory.mode, 0, 2))->setChecked(true);
  // Only a tool change installs a new tool; the mode is read by modeValue when a shape is made.
  connect(tools_, &QButtonGroup::idClicked, this, [this](int id) { chooseTool(id); });
  connect(completed_, &QPushButton::clicked, this, &MaskPanel::completed);
  connect(undo, &QPushButton::clicked, this, &MaskPanel::undoShape);
  connect(invertButton, &QPushButton::clicked, this, &MaskPanel::invert);
  connect(clear, &QPushButton::clicked, this, &MaskPanel::clearAll);
  freshTool();
}

int MaskPanel::modeValue() const {
  // Any other id, including -1 when nothing is checked, means add.
  switch (modes_->checkedId()) {
    case 1:
      return edit::kModeSubtract;
    case 2:
      return edit::kModeXor;
    default:
      return edit::kModeAdd;
  }
}

void MaskPanel::chooseTool(int tool) {
  if (QAbstractButton* button = tools_->button(tool)) button->setChecked(true);
  // Choosing the tool already in use keeps its current figure.
  if (tool != toolInUse_) freshTool();
}

void MaskPanel::chooseMode(int mode) {
  if (QAbstractButton* button = modes_->button(mode)) button->setChecked(true);
}

void MaskPanel::freshTool() {
  toolInUse_ = tools_->checkedId();
  // Clearing appended_ makes replaceLast leave the previous tool's shape alone.
  appended_ = false;
  toolGroup_->show();
  modeGroup_->show();
  completed_->hide();
  const QSize image(editor_->document().width(), editor_->document().height());
  if (toolInUse_ == edit::kToolFreehand) {
    // A freehand stroke is limited to the visible part of the image.
    const QRect allowed = view_->visibleSourceRect() & QRect(QPoint(0, 0), image);
    setTool(std::make_unique<FreehandTool>(
        allowed,
        [this](const std::vector<QPoint>& points, bool first) {
          edit::MaskShape shape{edit::kToolFreehand, modeValue(), {}};
          for (const QPoint& p : points) shape.points.push_back({p.x(), p.y()});
          // The first callback of a stroke appends the shape, and each later one replaces it with
          // the longer point list.
          if (first) {
            shapeStarted();
            std::vector<edit::MaskShape> shapes = view_->maskShapes();
            shapes.push_back(std::move(shape));
            view_->setMaskShapes(std::move(shapes));
            appended_ = true;
          } else {
            replaceLast(std::move(shape));
          }
        },
        [this] { editor_->reportMessage(kTooManyPoints); }));
    return;
  }
  const int tool = toolInUse_;
  setTool(std::make_unique<RubberBand>(
      image, tool == edit::kToolEllipse,
      [this, tool, image](const QRect& rect) {
        shapeStarted();
        const int mode = modeValue();
        std::vector<edit::MaskShape> shapes = view_->maskShapes();
        shapes.push_back(shapeOf(tool, mode, rect));
        view_->setMaskShapes(std::move(shapes));
        appended_ = true;
        // Once the band is drawn, a tracking figure takes over; every move or resize replaces the
        // shape just appended.
        auto figure = std::make_unique<TrackingRect>(rect, image, [this, tool, mode](const QRect& moved) {
          editor_->showTrackingRect(moved);
          replaceLast(shapeOf(tool, mode, moved));
        });
        figure->setEllipse(tool == edit::kToolEllipse);
        // The grab margin is 5 view pixels expressed in image pixels: zoom 50 gives 10 and zoom
        // 400 gives 1. Zooms below 1 are treated as 1.
        figure->setGrab(std::max(1, static_cast<int>(5 * 100.0 / std::max(1.0, view_->zoom()))));
        setTool(std::move(figure));
      },
      [this](const QRect& rect) { editor_->showTrackingRect(rect); }));
}

void MaskPanel::shapeStarted() {
  toolGroup_->hide();
  modeGroup_->hide();
  completed_->show();
}

// Replaces nothing unless this tool appended the last shape, so an invert or an earlier shape is
// never overwritten.
void MaskPanel::replaceLast(edit::MaskShape shape) {
  std::vector<edit::MaskShape> shapes = view_->maskShapes();
  if (!appended_ || shapes.empty()) return;
  shapes.back() = std::move(shape);
  view_->setMaskShapes(std::move(shapes));
}

void MaskPanel::completed() { freshTool(); }

void MaskPanel::undoShape() {
  std::vector<edit::MaskShape> shapes = view_->maskShapes();
  if (shapes.empty()) return;
  // Removes the last shape whichever tool drew it.
  shapes.pop_back();
  view_->setMaskShapes(std::move(shapes));
  // The figure in the view belonged to the shape just removed.
  freshTool();
}

void MaskPanel::invert() {
  std::vector<edit::MaskShape> shapes = view_->maskShapes();
  // An invert shape carries no points; it complements the region built so far.
  shapes.push_back(edit::MaskShape{edit::kToolRectangle, edit::kModeInvert, {}});
  view_->setMaskShapes(std::move(shapes));
  // The figure still in the view can no longer replace the last shape, which is now the invert.
  appended_ = false;
}

void MaskPanel::clearAll() {
  view_->clearMaskShapes();
  freshTool();
}

bool MaskPanel::accept() {
  // The shapes stay in the view for the masked panels; only the tool and mode are remembered.
  view_->maskMemory().tool = tools_->checkedId();
  view_->maskMemory().mode = modes_->checkedId();
  return true;
}

// --- the masked panels ------------------------------------------------------------------------

namespace {
std::vector<QString> rowsOf(int item) {
  switch (item) {
    case edit::kBrightenArea:
      return {"Light Tones", "Mid Tones", "Dark Tones", "Contrast Control"};
    case edit::kColorInArea:
      return {"Red", "Green", "Blue"};
    case edit::kHslInArea:
      return {"Hue", "Saturation", "Lightness"};
    default:
      // A single unnamed row, the one used by sharpen/blur.
      return {""};
  }
}
}  // namespace

MaskedPanel::MaskedPanel(EditorWindow* editor, MenuEntry entry)
    : BankPanel(editor, entry, rowsOf(entry.itemId),
                entry.itemId == edit::kSharpenBlurArea
                    ? "Move the slider to right (0 to 100) to sharpen and left (0 to -100) to blur image area"
                    : QString()) {
  // Only these kinds get a curve box, and only HSL gets the colour strips, so curves_ and after_
  // may stay null.
  if (kind() == edit::kBrightenArea || kind() == edit::kColorInArea) {
    auto* group = new QGroupBox(kind() == edit::kColorInArea ? "Color Curves" : "", this);
    auto* column = new QVBoxLayout(group);
    curves_ = new CurveBox(group);
    column->addWidget(curves_);
    body()->addWidget(group);
  } else if (kind() == edit::kHslInArea) {
    body()->addWidget(new QLabel("Before", this));
    body()->addWidget(new ColourStrip(this));
    body()->addWidget(new QLabel("After", this));
    after_ = new ColourStrip(this);
    body()->addWidget(after_);
  }
  auto* group = new QGroupBox("Image Mask", this);
  auto* grid = new QGridLayout(group);
  showMask_ = new QCheckBox("Show Mask", group);
  showMask_->setObjectName("showMask");
  showMask_->setChecked(true);
  feathered_ = new QCheckBox("Feathered Edges", group);
  feathered_->setObjectName("feathered");
  feathered_->setChecked(view_->maskMemory().feathered);
  pixels_ = new QSpinBox(group);
  pixels_->setObjectName("pixels");
  pixels_->setRange(0, 100);
  // Remembered feather widths are clamped to the spin box range 0..100.
  pixels_->setValue(std::clamp(view_->maskMemory().featherWidth, 0, 100));
  update_ = new QPushButton("Update Mask", group);
  update_->setObjectName("updateMask");
  grid->addWidget(showMask_, 0, 0, 1, 2);
  grid->addWidget(feathered_, 1, 0, 1, 2);
  grid->addWidget(pixels_, 2, 0);
  grid->addWidget(new QLabel("Pixels", group), 2, 1);
  grid->addWidget(update_, 3, 0, 1, 2);
  body()->addWidget(group);
  finish();
  view_->setShowMask(true);
  connect(showMask_, &QCheckBox::toggled, this, [this](bool on) { view_->setShowMask(on); });
  connect(feathered_, &QCheckBox::toggled, this, [this] { settingsChanged(); });
  connect(pixels_, &QSpinBox::valueChanged, this, [this] { settingsChanged(); });
  connect(update_, &QPushButton::clicked, this, [this] { editor_->dispatch(30); });
}

void MaskedPanel::settingsChanged() {
  // Settings are remembered at once rather than only on accept, then the preview is rerun.
  view_->maskMemory().feathered = feathered_->isChecked();
  view_->maskMemory().featherWidth = pixels_->value();
  refreshPreview();
}

edit::MaskSettings MaskedPanel::maskSettings() const {
  return edit::MaskSettings{feathered_->isChecked(), pixels_->value(), view_->maskShapes()};
}

bool MaskedPanel::anyValue() const {
  for (int k = 0; k < bank_->rowCount(); ++k)
    if (bank_->value(k) != 0) return true;
  return false;
}

void MaskedPanel::refreshPreview() {
  // Sharpen/blur is previewed on a full-size copy of the document with the unscaled mask, then cut
  // to screen size, unlike the other kinds.
  if (kind() == edit::kSharpenBlurArea) {
    copy_.copyFrom(editor_->document());
    if (bank_->value(0) != 0) edit::sharpenBlurArea(edit::rasterOf(copy_), bank_->value(0), maskSettings());
    view_->setWorkingCopy(view_->screenCopyOf(copy_));
    return;
  }
  // The mask moved to the base copy: the visible part's corner at the origin, scaled by the zoom,
  // and the feathering scaled with it.
  const double zoom = view_->zoom();
  const QRect visible = view_->visibleSourceRect();
  edit::MaskSettings mask = maskSettings();
  // Example: at zoom 200 with the visible part starting at x = 100, a point at x = 150 maps to
  // (150 - 100) * 2 = 100. A feather of 10 at zoom 50 becomes 5.
  mask.featherWidth = static_cast<int>(mask.featherWidth * zoom / 100.0);
  for (edit::MaskShape& shape : mask.shapes)
    for (edit::Point& p : shape.points)
      p = {static_cast<int>((p.x - visible.left()) * zoom / 100.0), static_cast<int>((p.y - visible.top()) * zoom / 100.0)};
  // d is 0 for banks with fewer than four rows.
  const int a = bank_->value(0), b = bank_->value(1), c = bank_->value(2), d = bank_->rowCount() > 3 ? bank_->value(3) : 0;
  if (kind() == edit::kBrightenArea) {
    curves_->setCurve(0, edit::brightnessTable(a, b, c, d), Qt::black);
    view_->setWorkingCopy(processed(view_->baseCopy(), [&](const edit::Raster& r) {
      edit::brightenArea(r, {a, b, c, d}, mask);
    }));
  } else if (kind() == edit::kColorInArea) {
    curves_->setCurve(0, edit::balanceTable(a), QColor(0xFF, 0, 0));
    curves_->setCurve(1, edit::balanceTable(b), QColor(0, 0xFF, 0));
    curves_->setCurve(2, edit::balanceTable(c), QColor(0, 0, 0xFF));
    view_->setWorkingCopy(
        processed(view_->baseCopy(), [&](const edit::Raster& r) { edit::colorInArea(r, {a, b, c}, mask); }));
  } else {
    after_->setShifts(a, b, c);
    view_->setWorkingCopy(
        processed(view_->baseCopy(), [&](const edit::Raster& r) { edit::hslInArea(r, {a, b, c}, mask); }));
  }
}

bool MaskedPanel::accept() {
  view_->maskMemory().feathered = feathered_->isChecked();
  view_->maskMemory().featherWidth = pixels_->value();
  // With every slider at zero, only the feather settings are remembered; no record is pushed.
  if (!anyValue()) return true;
  const edit::MaskSettings mask = maskSettings();
  const int a = bank_->value(0);
  switch (kind()) {
    case edit::kBrightenArea:
      applyAndPush(recordOf(edit::BrightenAreaParams{{a, bank_->value(1), bank_->value(2), bank_->value(3)}, mask}));
      break;
    case edit::kColorInArea:
      applyAndPush(recordOf(edit::ColorInAreaParams{{a, bank_->value(1), bank_->value(2)}, mask}));
      break;
    case edit::kHslInArea:
      applyAndPush(recordOf(edit::HslInAreaParams{{a, bank_->value(1), bank_->value(2)}, mask}));
      break;
    default:
      // The filtered copy is the result: it becomes the document and the record is not applied again.
      copy_.copyFrom(editor_->document());
      edit::sharpenBlurArea(edit::rasterOf(copy_), a, mask);
      editor_->document().moveFrom(copy_);
      editor_->documentChanged();
      editor_->pushRecord(recordOf(edit::SharpenBlurAreaParams{a, mask}));
      break;
  }
  return true;
}

void MaskedPanel::resetControls() {
  BankPanel::resetControls();
  // The null checks cover the kinds that built no curve box or colour strip.
  if (curves_) curves_->clearCurves();
  if (after_) after_->setShifts(0, 0, 0);
}

}  // namespace vlm::editor
