// The main window's sound and slide show commands: "&Play" and "&Stop" on the current photo's
// sound, and "Picture Slide Show" over the listed photos, with the one sound device and sound file
// of the program run, the show settings and the slide-show-running flag.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "SlideShowSettings.h"
#include "SlideShowTransition.h"

namespace vlm {

class BrowsePanes;
class PaneHost;
class SlideShowBrowseHost;
class SlideShowWindow;
class SoundFile;
class SoundPlayback;
class SoundPlayer;

class SlideShowCommands : public QObject {
  Q_OBJECT
 public:
  SlideShowCommands(PaneHost& host, BrowsePanes& panes);
  ~SlideShowCommands() override;

  void play();
  void stop();
  void startShow();

  bool running() const { return running_; }
  SlideShowWindow* showWindow() const;
  SoundPlayback& sound() { return *playback_; }
  // Loaded from the library options on first use and kept from then on (the options pages
  // change them here).
  SlideShowSettings& settings();

  // Boxes, replaceable by tests: a warning without an owner window (title, text), and a Yes/No
  // question (title, text) -> Yes.
  std::function<void(const std::string& title, const std::string& text)> warn;
  std::function<bool(const std::string& title, const std::string& text)> ask;
  // The show's random numbers (rand() seeded with the time when empty).
  RandomSource random;

 signals:
  void showEnded(int shownIndex);

 private:
  void finishShow(int shownIndex);

  PaneHost& shell_;
  BrowsePanes& panes_;
  std::unique_ptr<SoundPlayer> player_;
  std::unique_ptr<SoundFile> file_;
  std::unique_ptr<SoundPlayback> playback_;
  std::unique_ptr<SlideShowBrowseHost> host_;
  std::optional<SlideShowSettings> settings_;
  QPointer<SlideShowWindow> show_;
  bool running_ = false;
};

// Wires the commands into the window; they live as long as it does.
SlideShowCommands* attachSlideShow(PaneHost& host, BrowsePanes& panes);

}  // namespace vlm
