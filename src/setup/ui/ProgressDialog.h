// Runs an install one step per 100 ms tick, showing each step's text in control 1004; Cancel
// stops before the next step. OK appears when the run is over.
#pragma once

#include <QDialog>
#include <QTimer>

class QLabel;
class QPushButton;

namespace vlm::setup {

class InstallRun;

class ProgressDialog : public QDialog {
 public:
  ProgressDialog(InstallRun& run, QWidget* parent = nullptr);

 private:
  void tick();
  void finish();

  InstallRun& run_;
  QTimer timer_;
  QLabel* status_;
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace vlm::setup
