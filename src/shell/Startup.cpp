/*
 * Brings the program up and takes it down. run shows the splash and lets it paint before the
 * slower steps, then takes a per-user lock to detect another copy and clears the clean-exit mark.
 * It then makes and furnishes the main window, parses the command line, opens the chosen library
 * and schedules the splash's end. finish, called after run, sets the mark again and releases the
 * lock, so a run that stops without finish leaves the mark cleared for the next start.
 */
#include "Startup.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QLockFile>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include "CommandIds.h"
#include "MainWindow.h"
#include "SplashWindow.h"
#include "StartupRules.h"
#include "platform/FilePaths.h"
#include "platform/MailHandOff.h"
#include "platform/SettingsStore.h"

namespace vlm {

namespace {

// One lock per user: a second copy finds it held.
QString lockPath() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
  if (folder.isEmpty()) folder = QDir::tempPath();
  return folder + "/vellumine-" + QString::number(getuid()) + ".lock";
}

}  // namespace

Startup::Startup(SettingsStore& settings, QStringList arguments)
    : settings_(settings), arguments_(std::move(arguments)) {}

Startup::~Startup() = default;

bool Startup::run() {
  splash_ = std::make_unique<SplashWindow>();
  splash_->show();
  splash_->repaint();
  QCoreApplication::processEvents();
  startedAt_ = QDateTime::currentSecsSinceEpoch();

  lock_ = std::make_unique<QLockFile>(lockPath());
  lock_->setStaleLockTime(0);
  // A zero timeout tries once without waiting. A held lock means another copy; this copy treats
  // the last run as clean and never reads or writes the mark.
  anotherCopy_ = !lock_->tryLock(0);
  if (anotherCopy_) {
    cleanExit_ = true;
  } else {
    // A missing entry counts as clean. The mark is cleared and flushed at once, so a crash before
    // finish leaves 0 behind.
    cleanExit_ = settings_.readInt(kSettingsSection, "VellumineShutdownOK", 1) != 0;
    settings_.writeInt(kSettingsSection, "VellumineShutdownOK", 0);
    settings_.flush();
  }

  window_ = std::make_unique<MainWindow>(settings_);
  if (showMessage) {
    window_->showMessage = showMessage;
    window_->showWarning = showMessage;
  }
  if (furnishWindow) furnishWindow(*window_);
  window_->setEmailAvailable(emailAvailable(
      mailHandOffAvailable(), settings_.readInt(kSettingsSection, "EMail Primary Option", 0),
      settings_.readString(kSettingsSection, "EMailFromAddress", ""),
      settings_.readString(kSettingsSection, "EMailServerAddress", "")));

  std::vector<std::string> words;
  // Index 0 is the program itself; the rest are joined and parsed as one line.
  for (int i = 1; i < arguments_.size(); ++i) words.push_back(pathBytes(arguments_[i]));
  StartupCommand command = parseCommandLine(joinCommandLine(words));
  window_->setSlideShowStart(command.slideShow, command.endAfterShow);

  std::string recent = settings_.readString(kRecentFileSection, "File1", "");
  StartupChoice choice =
      chooseStartupLibrary(command.libraryPath, cleanExit_,
                           settings_.readInt(kSettingsSection, "VellumineStartupFileName", 0) != 0, recent);
  // The message names the library path, so it is decoded as one.
  if (!choice.message.empty()) window_->showMessage(pathFromBytes(choice.message));
  if (!choice.openPath.empty()) window_->openLibraryByPath(pathFromBytes(choice.openPath));

  // The window stays hidden behind a splash of at least 5 seconds only when a slide show was asked
  // for and can run on the opened library; otherwise the splash lasts 2 seconds and the window is
  // shown.
  bool showFirst = !(command.slideShow && window_->state().libraryOpen && window_->commandEnabled(cmd::SlideShow));
  closeSplashAndShow(showFirst ? 2 : 5, showFirst);
  return true;
}

void Startup::closeSplashAndShow(int minimumSeconds, bool showWindow) {
  qint64 elapsed = QDateTime::currentSecsSinceEpoch() - startedAt_;
  // Counted in whole seconds: started at second 100 with a minimum of 2, the wait is 1000 ms at
  // second 101 and 0 at 102 or later.
  int wait = elapsed < minimumSeconds ? static_cast<int>(minimumSeconds * 1000 - 1000 * elapsed) : 0;
  QTimer::singleShot(wait, window_.get(), [this, showWindow] {
    splash_->close();
    // The slide show queued at start-up runs once the splash has had its time; it shows the
    // main window (or ends the program) when it ends.
    if (!showWindow) return window_->runCommand(cmd::SlideShow);
    window_->showAsAtStartup();
  });
}

void Startup::finish() {
  window_.reset();
  if (anotherCopy_) return;
  settings_.writeInt(kSettingsSection, "VellumineShutdownOK", 1);
  settings_.flush();
  lock_->unlock();
}

}  // namespace vlm
