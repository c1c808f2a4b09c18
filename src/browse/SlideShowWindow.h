// The full-screen slide show window. It shows the listed photos one after another with a
// transition between pictures, in time-delay or manual mode, optionally with each photo's sound.
//
// Everything runs on timers, so the window answers input at all times: timer 1 (the delay timer)
// advances to the next picture, and a step timer carries a transition out step by step. Input that
// arrives during a transition first completes it at once and then takes effect, as if it had been
// read after the transition.
//
// States: before the first picture -> picture shown (timer 1 armed only in time-delay mode,
// between the end of one transition and the next advance) -> ended (window closed; ended() tells
// the last photo shown).
#pragma once

#include <QElapsedTimer>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <memory>
#include <optional>

#include "SlideShowFrame.h"
#include "SlideShowOrder.h"
#include "SlideShowSettings.h"
#include "SlideShowTransition.h"
#include "sound/WaveFile.h"

namespace vlm {

class SlideShowHost;
class SoundPlayback;

class SlideShowWindow : public QWidget {
  Q_OBJECT
 public:
  struct Services {
    SoundPlayback* sound = nullptr;  // null: sounds are never played
    WavePrompts wavePrompts;         // for reading the length of a sound
    RandomSource random;             // rand() seeded with the time when empty
  };

  SlideShowWindow(SlideShowHost& host, const SlideShowSettings& settings, QRect screen, Services services);
  ~SlideShowWindow() override;

  // The user's requests (mouse and keys come here too).
  void advance();
  void goBackAndAdvance();
  void switchMode();
  void endShow();
  // Completes a running transition at once.
  void finishTransition();

  int currentIndex() const { return order_.current(); }
  int nextIndex() const { return order_.next(); }
  int shownIndex() const { return shown_.index; }
  bool manualMode() const { return manual_; }
  bool transitionRunning() const { return run_ != nullptr; }
  // The interval timer 1 runs with, -1 when it is not armed.
  int armedHoldMs() const { return delayTimer_.isActive() ? delayTimer_.interval() : -1; }
  int calibrationMs() const { return calibrationMs_; }
  int lastDrawingKind() const { return lastKind_; }
  const QImage& screenImage() const { return screen_; }
  const QImage& frameImage() const { return frame_; }
  const SlidePicture& preparedPicture() const { return prepared_; }

 signals:
  void ended(int shownIndex);

 protected:
  bool event(QEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void measureCalibration();
  SlidePicture loadSlide(int index);
  void prepareForShowing();
  void prepareSound(int index);
  void paintSlide();
  void transitionTick();
  void afterTransition();

  SlideShowHost& host_;
  SlideShowSettings settings_;
  Services services_;
  SlideShowOrder order_;
  TransitionChooser chooser_;
  CellTable cells_{};
  QSize size_;
  QFont font_;
  QImage frame_;   // N: the next picture as it will look
  QImage screen_;  // what the window shows
  QImage old_;     // O: the screen saved before a transition
  SlidePicture shown_, prepared_;
  std::unique_ptr<TransitionRun> run_;
  QTimer delayTimer_, stepTimer_;
  QElapsedTimer transitionClock_;
  qint64 stepDueMs_ = 0;  // when the next step is due, from the start of the transition
  bool manual_ = false;
  bool started_ = false;
  bool endSignalled_ = false;
  bool playPending_ = false;
  int soundMs_ = 0;
  int calibrationMs_ = 0;
  int lastKind_ = -1;
};

}  // namespace vlm
