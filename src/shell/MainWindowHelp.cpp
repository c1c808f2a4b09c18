// The Help menu: the manual beside the program, and the About box.
#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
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
  auto open = urlOpener ? urlOpener : [](const QUrl& url) { return QDesktopServices::openUrl(url); };
  // Without the file, or without a program for web pages, the user is told where the manual is
  // rather than left with nothing happening.
  if (!QFileInfo::exists(manual) || !open(QUrl::fromLocalFile(manual)))
    showWarning(QString(kManualNotOpened).arg(QDir::toNativeSeparators(manual)));
}

}  // namespace vlm
