#include "SlideShowCommands.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>

#include "BrowsePanes.h"
#include "SlideShowBrowseHost.h"
#include "SlideShowWindow.h"
#include "platform/SettingsStore.h"
#include "sound/SoundFile.h"
#include "sound/SoundPlayback.h"
#include "sound/SoundPlayer.h"
#include "shell/CommandIds.h"
#include "shell/MainWindow.h"

namespace vlm {

SlideShowCommands::SlideShowCommands(MainWindow& window, BrowsePanes& panes)
    : QObject(&window),
      window_(window),
      panes_(panes),
      player_(makeSoundPlayer()),
      file_(SoundFile::create()),
      host_(std::make_unique<SlideShowBrowseHost>(window, panes)) {
  warn = [](const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(title), QString::fromLocal8Bit(text.c_str()),
                    QMessageBox::Ok);
    box.exec();
  };
  ask = [](const std::string& title, const std::string& text) {
    QMessageBox box(QMessageBox::Warning, QString::fromStdString(title), QString::fromStdString(text),
                    QMessageBox::Yes | QMessageBox::No);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec() == QMessageBox::Yes;
  };
  playback_ = std::make_unique<SoundPlayback>(*player_, file_.get(),
                                              [this](const std::string& title, const std::string& text) { warn(title, text); });
  window_.setHandler(cmd::Play, [this] { play(); });
  window_.setHandler(cmd::Stop, [this] { stop(); });
  window_.setHandler(cmd::SlideShow, [this] { startShow(); });
}

SlideShowCommands::~SlideShowCommands() {
  if (show_) delete show_.data();
  playback_->stop();
}

SlideShowWindow* SlideShowCommands::showWindow() const { return show_.data(); }

SlideShowSettings& SlideShowCommands::settings() {
  if (!settings_) settings_ = readSlideShowSettings(window_.store());
  return *settings_;
}

void SlideShowCommands::play() {
  DirectoryInfo* photo = window_.currentPhoto();
  std::vector<std::uint8_t> wave;
  if (!photo || !storedSound(window_.store(), *photo, wave)) return;
  playback_->writeAndPlay(wave);
}

void SlideShowCommands::stop() {
  if (window_.currentPhoto()) playback_->stop();
}

void SlideShowCommands::startShow() {
  if (running_) return;
  running_ = true;
  if (show_) delete show_.data();
  QScreen* screen = window_.screen() ? window_.screen() : QGuiApplication::primaryScreen();
  QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1024, 768);

  SlideShowWindow::Services services;
  services.sound = playback_.get();
  services.random = random;
  services.wavePrompts.notifyCorrupt = [this](const std::string& text) { warn("Vellumine", text); };
  services.wavePrompts.askLoadWithoutFact = [this](const std::string& text) { return ask(kWaveFactTitle, text); };
  auto* show = new SlideShowWindow(*host_, settings(), desktop, std::move(services));
  show->setAttribute(Qt::WA_DeleteOnClose);
  connect(show, &SlideShowWindow::ended, this, &SlideShowCommands::finishShow);
  show_ = show;
  show->show();
  show->raise();
}

void SlideShowCommands::showMainWindowAfterStart() {
  SettingsStore& settings = window_.settings();
  bool restore = settings.readInt(kSettingsSection, "VellumineStartupLastUsedWindowSize", 0) != 0;
  int state = restore ? settings.readInt(kSettingsSection, "VellumineStartupLastUsedWindowMaxNormal", 3) : 3;
  if (state != 3) {
    window_.showNormal();
    return;
  }
  // Without a window manager the maximised state alone does nothing.
  if (QScreen* screen = QGuiApplication::primaryScreen()) window_.setGeometry(screen->availableGeometry());
  window_.showMaximized();
}

// The show window is gone: the main window comes back (or the program ends after "/s x"), the
// list follows the last picture shown, and the sound stops. The running flag is cleared however the
// window went, so that a show closed by other means than a key does not block every later show.
void SlideShowCommands::finishShow(int shownIndex) {
  running_ = false;
  if (window_.slideShowStart()) {
    bool endProgram = window_.endAfterShow();
    window_.setSlideShowStart(false, false);
    if (endProgram) {
      QMetaObject::invokeMethod(&window_, "close", Qt::QueuedConnection);
      QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    } else {
      showMainWindowAfterStart();
    }
  }
  host_->showEnded(shownIndex);
  playback_->stop();
  window_.activateWindow();
  emit showEnded(shownIndex);
}

SlideShowCommands* attachSlideShow(MainWindow& window, BrowsePanes& panes) {
  return new SlideShowCommands(window, panes);
}

}  // namespace vlm
