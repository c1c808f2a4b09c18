// The Help menu: the manual beside the program, and the About box.
#include <QApplication>
#include <QDesktopServices>
#include <QUrl>

#include "AboutDialog.h"
#include "MainWindow.h"

namespace vlm {

void MainWindow::showAbout() {
  AboutDialog about(this);
  about.exec();
}

void MainWindow::showHelp() {
  QString manual = QApplication::applicationDirPath() + "/vellumine-manual.html";
  QDesktopServices::openUrl(QUrl::fromLocalFile(manual));
}

}  // namespace vlm
