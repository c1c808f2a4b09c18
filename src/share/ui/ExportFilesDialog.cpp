/*
 * Builds the export options window and the duplicate-file window. ExportFilesDialog's constructor
 * sets its controls from an ExportOptions, and options() reads them back into a fresh one; callers
 * read it after exec returns Accepted. accept() checks the picked folder first and can keep the
 * window open. DuplicateFileDialog shows seven buttons, each ending exec with its DuplicateChoice
 * number, and turns Escape into Cancel.
 */
#include "ExportFilesDialog.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "share/PhotoExport.h"
#include "shell/FixedSizeDialog.h"
#include "shell/FolderPicker.h"

namespace vlm {

namespace {

QCheckBox* tickBox(const char* text, const char* id, bool checked, QWidget* parent) {
  auto* box = new QCheckBox(text, parent);
  box->setObjectName(id);
  box->setChecked(checked);
  return box;
}

QSpinBox* sideField(const char* id, int value, QWidget* parent) {
  auto* field = new QSpinBox(parent);
  field->setObjectName(id);
  // QSpinBox clamps setValue to this range, so a stored side above kMaxCustomSide shows as
  // kMaxCustomSide, and a negative one as 0.
  field->setRange(0, kMaxCustomSide);
  field->setValue(value);
  return field;
}

// The root of the file system and the home folder hold the user's whole world: exporting loose
// files into them is most likely a slip.
bool isRootLike(const QString& path) {
  // cleanPath drops trailing slashes and resolves "." and "..", so "/home/u/" and "/home/u/x/.."
  // both match a home folder of /home/u. Symbolic links are not followed.
  QString clean = QDir::cleanPath(path);
  return clean == "/" || clean == QDir::cleanPath(QDir::homePath());
}

}  // namespace

ExportFilesDialog::ExportFilesDialog(const ExportOptions& options, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Export Files");
  setObjectName("212");
  // The default asks with a message box over this window; tests assign their own answer.
  askYesNo = [this](const QString& question) {
    return QMessageBox::question(this, windowTitle(), question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  picker_ = new FolderPicker(this);

  auto* sizeBox = new QGroupBox("Image size", this);
  auto* sizeLayout = new QGridLayout(sizeBox);
  sizes_ = new QButtonGroup(this);
  // Entry i labels the button with id i, and the loop reads indices 0 to kCustomSize, so the table
  // must keep that order and length.
  static const char* const kLabels[] = {"640x400",   "800x600",   "1024x768",          "1280x1024 ",
                                        "1600x1200", "Largest size Available", "Custom pixel size"};
  for (int i = 0; i <= kCustomSize; ++i) {
    auto* button = new QRadioButton(kLabels[i], sizeBox);
    button->setObjectName(QString::number(1075 + i));
    // The button id is the imageSize value itself, so checkedId in options() gives back the same
    // number.
    sizes_->addButton(button, i);
    sizeLayout->addWidget(button, i, 0, 1, 2);
  }
  // button() returns null for an id outside the group, so an out-of-range stored size leaves every
  // size unchecked; options() then reports 0.
  if (QAbstractButton* chosen = sizes_->button(options.imageSize)) chosen->setChecked(true);
  width_ = sideField("1245", options.width, sizeBox);
  height_ = sideField("1246", options.height, sizeBox);
  // The width and height rows sit directly below the last radio row (kCustomSize).
  sizeLayout->addWidget(new QLabel("Width:", sizeBox), kCustomSize + 1, 0);
  sizeLayout->addWidget(width_, kCustomSize + 1, 1);
  sizeLayout->addWidget(new QLabel("Height:", sizeBox), kCustomSize + 2, 0);
  sizeLayout->addWidget(height_, kCustomSize + 2, 1);

  editable_ = new QRadioButton("Use highest editable image available", this);
  editable_->setObjectName("1003");
  original_ = new QRadioButton("Use original image (may not contain edits)", this);
  original_->setObjectName("1004");
  (options.original ? original_ : editable_)->setChecked(true);
  // A group of their own keeps the two picture choices exclusive of each other, apart from the
  // size buttons.
  auto* pictureChoice = new QButtonGroup(this);
  pictureChoice->addButton(editable_);
  pictureChoice->addButton(original_);
  enlarge_ = tickBox("Allow enlargement of images", "1249", options.enlarge, this);
  sound_ = tickBox("Export associated sound files", "1250", options.sound, this);
  ini_ = tickBox("Export photo information in ini file format", "1251", options.photoInfo, this);
  xml_ = tickBox("Export photo information in XML format", "1252", options.xml, this);

  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &ExportFilesDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &ExportFilesDialog::reject);

  auto* right = new QVBoxLayout;
  right->addWidget(sizeBox);
  for (QWidget* w : std::initializer_list<QWidget*>{editable_, original_, enlarge_, sound_, ini_, xml_})
    right->addWidget(w);
  right->addStretch(1);
  auto* columns = new QHBoxLayout;
  columns->addWidget(picker_, 1);
  columns->addLayout(right);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(columns);
  layout->addWidget(buttons);
  resize(720, 480);

  // The kDefaultExportFolder value stands for a library that never exported and opens at home. Any
  // other value is file-system bytes, decoded with QFile::decodeName.
  QString initial = options.outputDir == kDefaultExportFolder ? QDir::homePath()
                                                               : QFile::decodeName(QByteArray::fromStdString(options.outputDir));
  picker_->start(initial);
}

ExportOptions ExportFilesDialog::options() const {
  ExportOptions out;
  // checkedId is -1 when no size is checked, which is stored as 0.
  out.imageSize = std::max(sizes_->checkedId(), 0);
  out.width = width_->value();
  out.height = height_->value();
  out.original = original_->isChecked();
  out.enlarge = enlarge_->isChecked();
  out.sound = sound_->isChecked();
  out.photoInfo = ini_->isChecked();
  out.xml = xml_->isChecked();
  // encodeName reverses the decodeName in the constructor, so the folder round-trips as
  // file-system bytes.
  out.outputDir = QFile::encodeName(picker_->chosenPath()).toStdString();
  return out;
}

void ExportFilesDialog::accept() {
  QString folder = picker_->chosenPath();
  // Only a root-like folder asks. Answering No returns without QDialog::accept, so the window
  // stays open for another folder.
  if (isRootLike(folder) &&
      !askYesNo(QString("Are you sure that you want to export to %1").arg(QDir::toNativeSeparators(folder))))
    return;
  QDialog::accept();
}

DuplicateFileDialog::DuplicateFileDialog(const QString& basePath, QWidget* parent) : QDialog(parent) {
  setWindowTitle("Copy between libraries");
  setObjectName("217");
  auto* layout = new QVBoxLayout(this);
  // Every "%s" in the format becomes the base path.
  QString text = QString::fromLatin1(kDuplicateFormat);
  layout->addWidget(new QLabel(text.replace("%s", basePath), this));
  struct Choice {
    const char* text;
    DuplicateChoice choice;
  };
  static const Choice kChoices[] = {
      {"Add\nGenerate unique name", DuplicateChoice::Add},
      {"Replace\nexisting file", DuplicateChoice::Replace},
      {"Skip\nIgnore duplicate file", DuplicateChoice::Skip},
      {"Add All Files\nGenerate unique names", DuplicateChoice::AddAll},
      {"Replace All Files", DuplicateChoice::ReplaceAll},
      {"Skip All Files\nIgnore duplicate files", DuplicateChoice::SkipAll},
      {"Cancel\nStop entire operation", DuplicateChoice::Cancel},
  };
  auto* grid = new QGridLayout;
  int cell = 0;
  for (const Choice& choice : kChoices) {
    auto* button = new QPushButton(choice.text, this);
    int code = static_cast<int>(choice.choice);
    button->setObjectName(QString("choice%1").arg(code));
    // With no auto-default button, Enter picks no choice; only a click or Escape ends the window.
    button->setAutoDefault(false);
    // done(code) ends exec with the choice's number, which the caller casts back to
    // DuplicateChoice.
    connect(button, &QPushButton::clicked, this, [this, code] { done(code); });
    // Three buttons per row: the seven choices fill rows 0 and 1, and Cancel sits alone in row 2,
    // column 0.
    grid->addWidget(button, cell / 3, cell % 3);
    ++cell;
  }
  layout->addLayout(grid);
  makeFixedSize(*this);
}

// Escape and the close button both go through reject, so they answer Cancel rather than QDialog's
// 0.
void DuplicateFileDialog::reject() { done(static_cast<int>(DuplicateChoice::Cancel)); }

}  // namespace vlm
