// The Tools and File commands that look at the library file itself: Verify Database and
// Database Properties.
#include <QApplication>

#include "DatabasePropertiesDialog.h"
#include "MainWindow.h"
#include "TaskProgressWindow.h"

namespace vlm {

int MainWindow::runVerification(bool& cancelled) {
  std::map<int, TaskProgressWindow::Task> operations = {
      {TaskProgressWindow::Verify, [this](TaskProgressWindow& window) {
         return store_.VLM_VerifyDatabase(
             [&window](const std::string& text) { return window.progressStep(QString::fromLatin1(text.c_str())); });
       }}};
  TaskProgressWindow progress(TaskProgressWindow::Verify, "Verify", operations, this);
  int result = progress.run();
  cancelled = progress.cancelRequested();
  return result;
}

void MainWindow::verifyDatabase() {
  store_.clearLastError();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setStatusMessage("Database Verification in progress");
  bool cancelled = false;
  int result = runVerification(cancelled);
  QApplication::restoreOverrideCursor();
  // A pass stopped by Cancel proves nothing, and one that had already found a fault must say so:
  // neither is reported as a success.
  if (cancelled && !store_.lastError().empty())
    showWarning(QString::fromLatin1(store_.lastError().c_str()));
  else if (cancelled)
    showMessage(kVerificationCanceled);
  else if (result != 0 && result != 10)
    showMessage("Database Verification successful");
  setStatusMessage("");
}

void MainWindow::showDatabaseProperties() {
  DatabasePropertiesDialog dialog(store_, this);
  dialog.exec();
}

}  // namespace vlm
