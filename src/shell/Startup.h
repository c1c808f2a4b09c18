// The program's start-up and its end: splash, single-copy check, settings, clean-exit mark,
// command line, start-up library, and the first showing of the main window.
#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QLockFile;

namespace vlm {

class MainWindow;
class SettingsStore;
class SplashWindow;

class Startup {
 public:
  Startup(SettingsStore& settings, QStringList arguments);
  ~Startup();

  // Runs the start-up steps; false when the main window could not be made.
  bool run();
  // Marks the clean exit; a second copy never touches the mark.
  void finish();

  MainWindow* mainWindow() const { return window_.get(); }
  // Where the window's message boxes go (tests read them); the window's own boxes otherwise.
  std::function<void(const QString&)> showMessage;
  // Called right after the main window is made, before any library opens: the program adds its
  // panes and commands here.
  std::function<void(MainWindow&)> furnishWindow;
  bool anotherCopyRunning() const { return anotherCopy_; }
  bool previousRunEndedCleanly() const { return cleanExit_; }

 private:
  void closeSplashAndShow(int minimumSeconds, bool showWindow);

  SettingsStore& settings_;
  QStringList arguments_;
  std::unique_ptr<QLockFile> lock_;
  std::unique_ptr<SplashWindow> splash_;
  std::unique_ptr<MainWindow> window_;
  qint64 startedAt_ = 0;
  bool anotherCopy_ = false;
  bool cleanExit_ = true;
};

}  // namespace vlm
