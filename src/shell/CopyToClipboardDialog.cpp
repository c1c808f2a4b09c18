/*
 * Shows a fixed-size dialog with one radio button per size class in kSizes and reports the width
 * and height of the checked one. Each button's id in the group equals its index into kSizes.
 * chosenSize and choose find the group again by the object name "sizes", so the constructor must
 * set that name.
 */
#include "CopyToClipboardDialog.h"
#include "FixedSizeDialog.h"

#include <QButtonGroup>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace vlm {

namespace {

struct SizeChoice {
  const char* label;
  int width, height;
};
// Each label holds the name, padding spaces, then the size in parentheses. The constructor splits
// the label at the first '(' into two columns.
constexpr SizeChoice kSizes[] = {
    {"Thumbnail    (150x100)", 150, 100}, {"Small            (300x200)", 300, 200},
    {"Medium        (450x300)", 450, 300}, {"Large           (600x400)", 600, 400},
    {"Full screen   (800x600)", 800, 600},
};

}  // namespace

CopyToClipboardDialog::CopyToClipboardDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle("Copy to Clipboard");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Select best fit size of image\n to copy to clipboard:", this));
  auto* group = new QGroupBox("Sizes:", this);
  // The labels were padded with spaces to line up in their original font; here the name and the
  // size stand in two columns, and the whole label remains each button's accessible name.
  auto* sizes = new QGridLayout(group);
  auto* buttons = new QButtonGroup(this);
  buttons->setObjectName("sizes");
  for (int i = 0; i < 5; ++i) {
    QString label = QString::fromLatin1(kSizes[i].label);
    // Each label contains '(', so open is a valid position. For example, "Small
    // (300x200)" gives the button text "Small" and the size text "(300x200)".
    int open = label.indexOf('(');
    auto* button = new QRadioButton(label.left(open).trimmed(), group);
    button->setAccessibleName(label);
    auto* size = new QLabel(label.mid(open), group);
    size->setBuddy(button);
    buttons->addButton(button, i);
    sizes->addWidget(button, i, 0);
    sizes->addWidget(size, i, 1);
  }
  // An empty third column takes the spare width, so the two label columns stay packed to the left.
  sizes->setColumnStretch(2, 1);
  buttons->button(0)->setChecked(true);
  layout->addWidget(group);
  auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
  layout->addWidget(box);
  // Wide enough for the whole title in the frame.
  group->setMinimumWidth(fontMetrics().horizontalAdvance(windowTitle()) + 140);
  makeFixedSize(*this);
}

QSize CopyToClipboardDialog::chosenSize() const {
  auto* buttons = findChild<QButtonGroup*>("sizes");
  // If no button is checked (checkedId is -1), the thumbnail size is used instead of indexing out
  // of range.
  int index = buttons->checkedId() < 0 ? 0 : buttons->checkedId();
  return {kSizes[index].width, kSizes[index].height};
}

void CopyToClipboardDialog::choose(int index) {
  if (auto* button = findChild<QButtonGroup*>("sizes")->button(index)) button->setChecked(true);
}

}  // namespace vlm
