// Opening, switching and closing libraries; the title and the recent-file list.
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>

#include "CommandIds.h"
#include "MainWindow.h"
#include "StartupRules.h"
#include "WindowPlacement.h"
#include "platform/FilePaths.h"
#include "platform/SettingsStore.h"

namespace vlm {

namespace {

// Number of recent-file slots, kept in settings as File1 to File4 and shown as that many menu
// entries at most.
constexpr int kRecentFiles = 4;

}  // namespace

QString MainWindow::chooseLibraryFile() {
  // An empty answer, from the chooser or the dialog, means Cancel.
  if (libraryFileChooser) return libraryFileChooser(lastFolder_);
  return QFileDialog::getOpenFileName(this, "Open", lastFolder_,
                                      "Vellumine V4 Databases (*.vlm);;Vellumine V3 Databases (*.pdb)", nullptr,
                                      QFileDialog::DontConfirmOverwrite);
}

void MainWindow::openCommand() {
  QString path = chooseLibraryFile();
  // Cancel leaves the open library untouched.
  if (path.isEmpty()) return;
  store_.clearLastError();
  QApplication::setOverrideCursor(Qt::WaitCursor);
  openAndFallBack(path);
  QApplication::restoreOverrideCursor();
}

bool MainWindow::openLibraryByPath(const QString& given) {
  store_.clearLastError();
  // The path is unquoted, then rebuilt as absolute folder, base name and suffix, so a relative
  // name becomes absolute and a name without suffix gets no trailing dot.
  QString path = pathFromBytes(unquotePath(pathBytes(given)));
  QFileInfo info(path);
  path = info.absolutePath() + '/' + info.completeBaseName() + (info.suffix().isEmpty() ? "" : "." + info.suffix());
  if (!info.exists()) {
    showMessage("Library not found");
    return false;
  }
  QApplication::setOverrideCursor(Qt::WaitCursor);
  bool opened = openAndFallBack(path);
  QApplication::restoreOverrideCursor();
  return opened;
}

// Closes the open library, opens path, and on failure reopens the library that was open.
bool MainWindow::openAndFallBack(const QString& path) {
  // Recorded before closing so the previous library can be reopened if the new one fails; empty
  // when none was open.
  std::string previous = store_.isOpen() ? store_.path() : std::string();
  currentPhoto_ = nullptr;
  if (store_.isOpen()) {
    // Sent while the store still holds the old library, so watchers can let go of it first.
    emit libraryClosing();
    store_.VLM_CloseLibrary();
  }
  if (store_.VLM_OpenLibrary(pathBytes(path), false)) {
    afterOpenUpdate(path);
    return true;
  }
  // The engine's reason is shown once the previous library (if any) is back, so the box stands
  // over the window the user will be left with.
  openFailure_ = QString::fromLatin1(store_.lastError().c_str());
  noLibrary_ = true;
  // noLibrary_ stays true unless the previous library reopens; libraryOpened is still sent so
  // watchers reload whatever the store now holds.
  if (!previous.empty()) noLibrary_ = !store_.VLM_OpenLibrary(previous, false);
  emit libraryOpened();
  refreshImageCount();
  setStatusMessage("");
  updateCommands();
  showMessage(openFailure_.isEmpty() ? QStringLiteral("Unable to open library") : openFailure_);
  return false;
}

// Runs only after a successful open; lastFolder_ becomes the starting folder of the next Open
// dialog.
void MainWindow::afterOpenUpdate(const QString& path) {
  noLibrary_ = false;
  QFileInfo info(path);
  lastFolder_ = info.absolutePath();
  lastBaseName_ = info.completeBaseName();
  QString title = "Vellumine - " + pathFromBytes(displayPath(pathBytes(path)));
  if (store_.isReadOnly()) title += " (Read Only)";
  setWindowTitle(title);
  emit libraryOpened();
  refreshImageCount();
  addRecentFile(path);
  setStatusMessage("");
  updateCommands();
}

QStringList MainWindow::recentFiles() const {
  QStringList files;
  for (int i = 1; i <= kRecentFiles; ++i) {
    // Empty slots are skipped, so a gap produces no menu entry.
    std::string file = settings_.readString(kRecentFileSection, "File" + std::to_string(i), "");
    if (!file.empty()) files << pathFromBytes(file);
  }
  return files;
}

void MainWindow::addRecentFile(const QString& path) {
  QStringList files = recentFiles();
  // A repeated path moves to the top: with A,B,C,D, opening C gives C,A,B,D; opening a new E gives
  // E,A,B,C,D, trimmed to E,A,B,C.
  files.removeAll(path);
  files.prepend(path);
  while (files.size() > kRecentFiles) files.removeLast();
  // Every slot is written, and unused ones are blanked, so no stale entry survives.
  for (int i = 0; i < kRecentFiles; ++i)
    settings_.writeString(kRecentFileSection, "File" + std::to_string(i + 1), i < files.size() ? pathBytes(files[i]) : "");
  settings_.flush();
  rebuildRecentMenu();
}

void MainWindow::rebuildRecentMenu() {
  recentMenu_->clear();
  QStringList files = recentFiles();
  for (int i = 0; i < files.size(); ++i) {
    QAction* entry = recentMenu_->addAction(QString("&%1 %2").arg(i + 1).arg(files[i]));
    entry->setObjectName(QString::number(cmd::RecentFile + i));
    // The path is captured by value, so each entry opens the file it shows even after the list
    // changes.
    QString file = files[i];
    connect(entry, &QAction::triggered, this, [this, file] { openLibraryByPath(file); });
  }
  recentMenu_->setEnabled(!files.isEmpty());
}

void MainWindow::closeEvent(QCloseEvent* event) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // Maximised and full screen are both saved as 3, anything else as 1.
  bool maximised = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
  settings_.writeInt(kSettingsSection, "VellumineStartupLastUsedWindowMaxNormal", maximised ? 3 : 1);
  // The restored window's frame position and inner size, for the next start in the normal state.
  if (!maximised && isVisible())
    settings_.writeString(kSettingsSection, kNormalPlacementSetting, placementText(QRect(pos(), size())));
  // Closing the store waits for its background readers.
  if (store_.isOpen()) {
    // Sent before the close, as in openAndFallBack.
    emit libraryClosing();
    store_.VLM_CloseLibrary();
  }
  noLibrary_ = true;
  settings_.flush();
  QApplication::restoreOverrideCursor();
  // The close is always accepted; nothing here can refuse it.
  event->accept();
}

}  // namespace vlm
