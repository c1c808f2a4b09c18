// The modal window that runs one long operation: a title, one message line and a cancel button.
// The operation runs on the user-interface thread; each progress step repaints the window and
// lets pending input through, which is how the cancel button is seen.
#pragma once

#include <QDialog>
#include <functional>
#include <map>

class QLabel;
class QPushButton;

namespace vlm {

class TaskProgressWindow : public QDialog {
  Q_OBJECT
 public:
  enum Operation { Verify = 1, PrintImages = 4, PrintReport = 5, ExportFiles = 6 };
  // An operation gets the window for its progress steps and returns its result.
  using Task = std::function<int(TaskProgressWindow&)>;

  TaskProgressWindow(int operation, const QString& title, std::map<int, Task> operations, QWidget* parent = nullptr);

  // Runs the window modally; returns the operation's result (0 for an unknown operation).
  int run();

  // Replaces the message line unless text is empty, shows the window on top, processes pending
  // window messages, and tells whether cancel was pressed.
  bool progressStep(const QString& text);

  QString message() const;
  bool cancelRequested() const { return cancelRequested_; }
  void requestCancel() { cancelRequested_ = true; }

 protected:
  void reject() override;

 private:
  void start();

  int operation_;
  std::map<int, Task> operations_;
  QLabel* message_;
  QPushButton* cancel_;
  bool cancelRequested_ = false;
  int result_ = 0;
};

}  // namespace vlm
