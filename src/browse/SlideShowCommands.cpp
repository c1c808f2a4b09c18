/*
 * Wires the play, stop and slide show commands to the main window and owns the one sound player,
 * sound file and playback of the run. startShow builds a show window over the listed photos
 * through the browse host. When that window reports it has ended, finishShow clears the running
 * flag, restores the main window and the list, and stops the sound. The settings are read once, on
 * first use, and later option changes for the show are applied to that copy.
 */
#include "SlideShowCommands.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include "BrowsePanes.h"
#include "SlideShowBrowseHost.h"
#include "SlideShowWindow.h"
#include "platform/SettingsStore.h"
#include "sound/SoundFile.h"
#include "sound/SoundPlayback.h"
#include "sound/SoundPlayer.h"
#include "shell/CommandIds.h"
#include "shell/PaneHost.h"

namespace vlm {

// The object is parented to the window's dialog parent, so Qt deletes it together with the window.
SlideShowCommands::SlideShowCommands(PaneHost& host, BrowsePanes& panes)
    : QObject(host.dialogParent()),
      shell_(host),
      panes_(panes),
      player_(makeSoundPlayer()),
      file_(SoundFile::create()),
      host_(std::make_unique<SlideShowBrowseHost>(host, panes)) {
  warn = [](const std::string& title, const std::string& text) {
    // The text is converted from the local 8-bit encoding and the title from UTF-8.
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
  shell_.setHandler(cmd::Play, [this] { play(); });
  shell_.setHandler(cmd::Stop, [this] { stop(); });
  shell_.setHandler(cmd::SlideShow, [this] { startShow(); });
  shell_.watchOptions(this, [this](const OptionsChange& change) {
    // Other option topics are ignored; settings() reads the stored settings first if none are
    // loaded yet.
    if (change.topic == OptionsTopic::ShowSettings) applyShowOptions(settings(), change.values);
  });
}

SlideShowCommands::~SlideShowCommands() {
  // The show window, which uses the playback, is deleted before the playback stops; show_ is
  // already null if the window has closed.
  if (show_) delete show_.data();
  playback_->stop();
}

SlideShowWindow* SlideShowCommands::showWindow() const { return show_.data(); }

SlideShowSettings& SlideShowCommands::settings() {
  if (!settings_) settings_ = readSlideShowSettings(shell_.store());
  return *settings_;
}

void SlideShowCommands::play() {
  DirectoryInfo* photo = shell_.currentPhoto();
  std::vector<std::uint8_t> wave;
  // Nothing plays without a current photo or when that photo has no sound.
  if (!photo || !storedSound(shell_.store(), *photo, wave)) return;
  playback_->writeAndPlay(wave);
}

void SlideShowCommands::stop() {
  if (shell_.currentPhoto()) playback_->stop();
}

void SlideShowCommands::startShow() {
  // A second show command while a show is running is ignored; finishShow clears the flag.
  if (running_) return;
  running_ = true;
  if (show_) delete show_.data();
  QScreen* screen = shell_.windowScreen();
  // Without a screen, a 1024×768 desktop is assumed.
  QRect desktop = screen ? screen->geometry() : QRect(0, 0, 1024, 768);

  SlideShowWindow::Services services;
  services.sound = playback_.get();
  services.random = random;
  services.wavePrompts.notifyCorrupt = [this](const std::string& text) { warn("Vellumine", text); };
  services.wavePrompts.askLoadWithoutFact = [this](const std::string& text) { return ask(kWaveFactTitle, text); };
  auto* show = new SlideShowWindow(*host_, settings(), desktop, std::move(services));
  // The window deletes itself when it closes, which sets show_ back to null.
  show->setAttribute(Qt::WA_DeleteOnClose);
  connect(show, &SlideShowWindow::ended, this, &SlideShowCommands::finishShow);
  show_ = show;
  show->show();
  show->raise();
}

// The show window is gone: the main window comes back (or the program ends after "/s x"), the
// list follows the last picture shown, and the sound stops. The running flag is cleared however the
// window went, so that a show closed by other means than a key does not block every later show.
void SlideShowCommands::finishShow(int shownIndex) {
  running_ = false;
  if (shell_.slideShowStart()) {
    bool endProgram = shell_.endAfterShow();
    shell_.setSlideShowStart(false, false);
    if (endProgram) {
      shell_.closeProgram();
    } else {
      shell_.showAsAtStartup();
    }
  }
  host_->showEnded(shownIndex);
  playback_->stop();
  shell_.activate();
  // Once the main window is active again, so that arrow keys reach the list without a click.
  QTimer::singleShot(0, this, [this] { panes_.focusListedPhotos(); });
  emit showEnded(shownIndex);
}

SlideShowCommands* attachSlideShow(PaneHost& host, BrowsePanes& panes) {
  return new SlideShowCommands(host, panes);
}

}  // namespace vlm
