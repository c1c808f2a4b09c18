/*
 * Builds the crop, rotate-by-angle and resize panels. Crop fits the picture, places a TrackingRect
 * over the visible part and reports each move through showTrackingRect; on OK it records a crop
 * unless the rectangle still covers the whole picture. Rotate keeps an unrotated copy and previews
 * on the document itself, restoring from that copy before each rotation; OK pushes a record for
 * the rotation the document already holds, and cancel or reset restores the copy. Resize takes a
 * preset box or the spin boxes' values and asks resizeBox for the new size, showing a message when
 * it is refused.
 */
#include "GeometryPanels.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>
#include <array>

#include "EditorWindow.h"
#include "ImageViewer.h"
#include "SliderBank.h"
#include "ViewTools.h"
#include "editor/ops/GeometryOps.h"

namespace vlm::editor {

// --- Crop Image -------------------------------------------------------------------------------

CropPanel::CropPanel(EditorWindow* editor, MenuEntry entry) : OperationPanel(editor, std::move(entry), false) {
  body()->addWidget(
      wrappedLabel("Move the resize handles in the image viewer to cover the area you wish to keep", this));
  finish();
  // The picture is fitted first, so the rectangle starts from what the fitted view shows.
  editor_->fit();
  placeRectangle();
}

TrackingRect* CropPanel::tracking() const { return dynamic_cast<TrackingRect*>(view_->tool()); }

void CropPanel::placeRectangle() {
  // The visible part in image pixels, truncated from screen pixels, can fall a few pixels short
  // of a picture that is shown whole; in a direction shown whole the rectangle spans the picture.
  const QSize image(editor_->document().width(), editor_->document().height());
  QRect visible = view_->visibleSourceRect();
  const QSize shown = view_->scrollSize();
  const QSize client = view_->viewport()->size();
  // For example, when the picture fits across the viewport, the rectangle runs from x 0 to the
  // image's full width, even if the truncated visible part is a few pixels narrower.
  if (shown.width() <= client.width()) visible = QRect(0, visible.top(), image.width(), visible.height());
  if (shown.height() <= client.height()) visible = QRect(visible.left(), 0, visible.width(), image.height());
  auto tool = std::make_unique<TrackingRect>(visible, image,
                                             [this](const QRect& rect) { editor_->showTrackingRect(rect); });
  // Handles are grabbed within a few screen pixels whatever the zoom.
  tool->setGrab(std::max(1, static_cast<int>(5 * 100.0 / std::max(1.0, view_->zoom()))));
  setTool(std::move(tool));
}

bool CropPanel::accept() {
  TrackingRect* tool = tracking();
  if (!tool) return true;
  // normalized() makes a rectangle dragged backwards positive before the edges are tested.
  const QRect r = tool->rect().normalized();
  const CIDImage& image = editor_->document();
  // An untouched rectangle covers the whole picture: nothing to crop, whatever the zoom.
  const bool whole = r.left() <= 0 && r.top() <= 0 && r.right() + 1 >= image.width() && r.bottom() + 1 >= image.height();
  // The recorded right and bottom edges lie one pixel in from the rectangle's outer edges.
  if (!whole && r.width() > 1 && r.height() > 1) {
    // QRect's right() and bottom() are inclusive: a rectangle at x 10 with width 100 records right
    // 109. Strips only 1 pixel wide or high are not cropped.
    applyAndPush(recordOf(edit::CropParams{{r.left(), r.top(), r.right(), r.bottom()}}));
    // The picture is fitted again to its new, cropped size.
    editor_->fit();
  }
  return true;
}

void CropPanel::resetControls() { placeRectangle(); }

// --- Rotate to specific angle -----------------------------------------------------------------

RotateAnglePanel::RotateAnglePanel(EditorWindow* editor, MenuEntry entry)
    : BankPanel(editor, std::move(entry), {""},
                "Move the slider to right (0 to 360) to rotate right and left (0 to -360) to rotate left", false) {
  // The slider runs from -360 to 360 and starts at 0.
  bank_->initialise(-360, 360, 0);
  // copy_ holds the document as it was before any preview, and it is the only source of restore().
  copy_.copyFrom(editor_->document());
  finish();
}

void RotateAnglePanel::restore() {
  editor_->document().copyFrom(copy_);
}

void RotateAnglePanel::valuesChanged() {
  // Restoring before each rotation makes every preview one rotation of the original, never a
  // rotation of the previous preview. An angle of 0 shows the original.
  restore();
  const int angle = bank_->value(0);
  if (angle != 0) edit::rotateImage(editor_->document(), edit::kRotateAngle, angle);
  editor_->documentChanged();
  view_->setWorkingCopy(view_->baseCopy().copy());
}

bool RotateAnglePanel::accept() {
  const int angle = bank_->value(0);
  // When angleNeedsRecord says no record is needed, the document goes back to the original, so
  // nothing changes.
  if (edit::angleNeedsRecord(angle)) {
    // The document already holds the rotation from the last preview.
    editor_->pushRecord(recordOf(edit::RotateParams{angle}));
  } else {
    restore();
    editor_->documentChanged();
  }
  return true;
}

void RotateAnglePanel::rejectOwn() {
  // Cancelling undoes the preview, which was drawn straight into the document.
  restore();
  editor_->documentChanged();
}

void RotateAnglePanel::resetControls() {
  bank_->initialise(-360, 360, 0);
  restore();
  editor_->documentChanged();
  view_->setWorkingCopy(view_->baseCopy().copy());
}

// --- Resize -----------------------------------------------------------------------------------

namespace {
// Indices 0 to 5 match radio ids 0 to 5. Id 6 is the custom choice, which uses the spin boxes.
constexpr std::array<std::array<int, 2>, 6> kBoxes = {{{320, 240}, {640, 480}, {800, 600}, {1024, 768}, {1280, 1024},
                                                       {1600, 1200}}};
constexpr std::array<const char*, 7> kChoiceTexts = {"320x240",    "640x480",   "800x600",          "1024x768",
                                                     "1280x1024 ", "1600x1200", "Custom pixel size"};
}  // namespace

ResizePanel::ResizePanel(EditorWindow* editor, MenuEntry entry) : OperationPanel(editor, std::move(entry), false) {
  choices_ = new QButtonGroup(this);
  for (int i = 0; i < 7; ++i) {
    auto* button = new QRadioButton(kChoiceTexts[static_cast<std::size_t>(i)], this);
    button->setObjectName(QString("choice%1").arg(i));
    choices_->addButton(button, i);
    body()->addWidget(button);
  }
  auto* grid = new QGridLayout;
  width_ = new QSpinBox(this);
  width_->setObjectName("customWidth");
  // Width ranges from 0 to 4000 and height from 1 to 3000.
  width_->setRange(0, 4000);
  height_ = new QSpinBox(this);
  height_->setObjectName("customHeight");
  height_->setRange(1, 3000);
  grid->addWidget(new QLabel("Width", this), 0, 0);
  grid->addWidget(width_, 0, 1);
  grid->addWidget(new QLabel("Height", this), 1, 0);
  grid->addWidget(height_, 1, 1);
  body()->addLayout(grid);
  enlarge_ = new QCheckBox("Allow enlargement of images", this);
  enlarge_->setObjectName("enlarge");
  body()->addWidget(enlarge_);
  // The controls are reset before finish(), so the panel opens on 320x240 with enlargement off.
  resetControls();
  finish();
}

void ResizePanel::choose(int choice) {
  if (QAbstractButton* button = choices_->button(choice)) button->setChecked(true);
}

void ResizePanel::resetControls() {
  choose(0);
  width_->setValue(320);
  height_->setValue(240);
  enlarge_->setChecked(false);
}

bool ResizePanel::accept() {
  const int choice = choices_->checkedId();
  // The spin boxes are used for the custom choice and also when no button is checked (id -1). Any
  // preset overrides them.
  int boxWidth = width_->value(), boxHeight = height_->value();
  if (choice >= 0 && choice < 6) {
    boxWidth = kBoxes[static_cast<std::size_t>(choice)][0];
    boxHeight = kBoxes[static_cast<std::size_t>(choice)][1];
  }
  const CIDImage& image = editor_->document();
  std::optional<edit::ResizeParams> box =
      edit::resizeBox(image.width(), image.height(), boxWidth, boxHeight, enlarge_->isChecked());
  // A refused size reports kResizeRefused and returns false, with the document untouched.
  if (!box) {
    editor_->reportMessage(edit::kResizeRefused);
    return false;
  }
  applyAndPush(recordOf(*box));
  // The picture is fitted again at its new size.
  editor_->fit();
  return true;
}

}  // namespace vlm::editor
