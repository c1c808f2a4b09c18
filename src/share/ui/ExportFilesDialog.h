// "Export Files": where and how the selected photos are exported. The folder comes from the
// folder picker; OK on the file system's root or the home folder asks first.
#pragma once

#include <QDialog>
#include <functional>

#include "share/ExportOptions.h"

class QButtonGroup;
class QCheckBox;
class QRadioButton;
class QSpinBox;

namespace vlm {

class FolderPicker;

class ExportFilesDialog : public QDialog {
 public:
  // The folder tree starts at the options' output folder (file-system bytes); a library that
  // never exported starts at the home folder.
  ExportFilesDialog(const ExportOptions& options, QWidget* parent = nullptr);

  // The options as the controls hold them, the output folder as file-system bytes.
  ExportOptions options() const;
  FolderPicker* picker() const { return picker_; }

  // Yes/no questions go through here so that tests can answer them.
  std::function<bool(const QString& question)> askYesNo;

  void accept() override;

 private:
  FolderPicker* picker_;
  QButtonGroup* sizes_;
  QSpinBox* width_;
  QSpinBox* height_;
  QRadioButton* editable_;
  QRadioButton* original_;
  QCheckBox* enlarge_;
  QCheckBox* sound_;
  QCheckBox* ini_;
  QCheckBox* xml_;
};

// The duplicate window: returns (through exec) the choice's number, DuplicateChoice 1 to 7;
// Escape is Cancel (4).
class DuplicateFileDialog : public QDialog {
 public:
  explicit DuplicateFileDialog(const QString& basePath, QWidget* parent = nullptr);
  void reject() override;
};

}  // namespace vlm
