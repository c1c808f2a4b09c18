/*
 * Drives an InstallRun from the event loop. A single-shot timer calls tick(), which performs one
 * step, shows its text and rearms the timer. When the run reports finished or Cancel is pressed,
 * finish() stops the timer and either shows the final message with OK, or shows an error box and
 * rejects when the prefix failed.
 */
#include "ProgressDialog.h"

#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include "setup/InstallRun.h"

namespace vlm::setup {

namespace {

// Our texts hold install paths, which are file-system bytes.
QString shown(const std::string& text) { return QFile::decodeName(QByteArray::fromStdString(text)); }

}  // namespace

ProgressDialog::ProgressDialog(InstallRun& run, QWidget* parent) : QDialog(parent), run_(run) {
  setWindowTitle("Vellumine");
  status_ = new QLabel(this);
  status_->setObjectName("1004");
  status_->setWordWrap(true);
  status_->setMinimumWidth(460);
  ok_ = new QPushButton("OK", this);
  ok_->setObjectName("1");
  ok_->setVisible(false);
  cancel_ = new QPushButton("Cancel", this);
  cancel_->setObjectName("2");
  connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
  // The run is told to cancel before finish() reads its final message.
  connect(cancel_, &QPushButton::clicked, this, [this] {
    run_.cancel();
    finish();
  });
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok_);
  buttons->addWidget(cancel_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(status_, 1);
  layout->addLayout(buttons);
  // The timer is single-shot and restarted only after a step returns, so steps never overlap, and
  // painting and clicks are handled between them even when a step takes longer than 100 ms.
  timer_.setSingleShot(true);
  timer_.setInterval(100);
  connect(&timer_, &QTimer::timeout, this, &ProgressDialog::tick);
  timer_.start();
}

void ProgressDialog::tick() {
  if (run_.finished()) {
    finish();
    return;
  }
  status_->setText(shown(run_.step()));
  timer_.start();
}

void ProgressDialog::finish() {
  timer_.stop();
  // A failed prefix ends the dialog through reject() after an error box, with no OK stage.
  if (run_.prefixFailed()) {
    QMessageBox::critical(this, "Vellumine", shown(run_.finalMessage()));
    reject();
    return;
  }
  status_->setText(shown(run_.finalMessage()));
  // The final message can be longer than the step texts, so the dialog is resized to fit it before
  // OK replaces Cancel.
  adjustSize();
  ok_->setVisible(true);
  ok_->setDefault(true);
  cancel_->setVisible(false);
}

}  // namespace vlm::setup
