/*
 * Runs one operation, taken from a table keyed by operation number, inside a modal dialog. run
 * defers start into the dialog's own event loop, and start runs the task under a wait cursor and
 * ends that loop with the task's result. The task calls progressStep to update the message and to
 * poll the cancel flag, which the button, Escape and the close button all set.
 */
#include "TaskProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vlm {

TaskProgressWindow::TaskProgressWindow(int operation, const QString& title, std::map<int, Task> operations,
                                       QWidget* parent)
    : QDialog(parent), operation_(operation), operations_(std::move(operations)) {
  setObjectName("178");
  setModal(true);
  setWindowTitle(QString("Vellumine %1").arg(title));
  message_ = new QLabel("Initializing\n", this);
  message_->setObjectName("1108");
  message_->setAlignment(Qt::AlignCenter);
  message_->setMinimumWidth(320);
  message_->setText(title);
  cancel_ = new QPushButton("Press this button to cancel \nand terminate program", this);
  cancel_->setObjectName("2");
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(message_);
  layout->addWidget(cancel_, 0, Qt::AlignCenter);
  connect(cancel_, &QPushButton::clicked, this, [this] { cancelRequested_ = true; });
}

int TaskProgressWindow::run() {
  // Deferred so that done() in start ends the loop that exec() is already running.
  QTimer::singleShot(400, this, &TaskProgressWindow::start);
  exec();
  return result_;
}

void TaskProgressWindow::start() {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  auto task = operations_.find(operation_);
  result_ = task == operations_.end() ? 0 : task->second(*this);
  QApplication::restoreOverrideCursor();
  done(result_);
}

bool TaskProgressWindow::progressStep(const QString& text) {
  if (!text.isEmpty()) {
    message_->setText(text);
    message_->repaint();
  }
  show();
  raise();
  // Events are processed for at most 50 ms per step; this is when a cancel click gets through.
  QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  return cancelRequested_;
}

QString TaskProgressWindow::message() const { return message_->text(); }

// Escape and the window's close button ask for cancel like the button: only the operation's end
// closes the window.
void TaskProgressWindow::reject() { cancelRequested_ = true; }

}  // namespace vlm
