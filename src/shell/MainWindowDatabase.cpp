// The Tools and File commands that look at the library file itself: Verify Database and
// Database Properties.
#include <QApplication>

#include "DatabasePropertiesDialog.h"
#include "MainWindow.h"
#include "TaskProgressWindow.h"

namespace vlm {

int MainWindow::runVerification() {
  std::map<int, TaskProgressWindow::Task> operations = {
      {TaskProgressWindow::Verify, [this](TaskProgressWindow& window) {
         return store_.VLM_VerifyDatabase(
             [&window](const std::string& text) { return window.progressStep(QString::fromLatin1(text.c_str())); });
       }}};
  TaskProgressWindow progress(TaskProgressWindow::Verify, "Verify", operations, this);
  return progress.run();
}

void MainWindow::verifyDatabase() {
  store_.clearLastError();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  setStatusMessage("Database Verification in progress");
  int result = runVerification();
  QApplication::restoreOverrideCursor();
  if (result != 0 && result != 10) showMessage("Database Verification successful");
  setStatusMessage("");
}

void MainWindow::showDatabaseProperties() {
  DatabasePropertiesDialog dialog(store_, this);
  dialog.exec();
}

}  // namespace vlm
