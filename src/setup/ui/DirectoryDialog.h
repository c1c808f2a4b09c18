// Asks for the install folder: edit 1004 holds it, button 1005 browses for one.
#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace vlm::setup {

class DirectoryDialog : public QDialog {
 public:
  DirectoryDialog(const QString& folder, QWidget* parent = nullptr);
  QString folder() const;

 private:
  void browse();
  QLineEdit* edit_;
};

}  // namespace vlm::setup
