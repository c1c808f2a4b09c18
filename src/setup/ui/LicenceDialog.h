// The licence agreement shown before anything is asked or copied.
#pragma once

#include <QDialog>

namespace vlm::setup {

class LicenceDialog : public QDialog {
 public:
  explicit LicenceDialog(QWidget* parent = nullptr);
};

}  // namespace vlm::setup
