/*
 * Runs the full-screen show. Timer 1 (delayTimer_) calls advance, which moves the order, loads or
 * reuses the prepared slide, queues its sound and starts a transition paced by stepTimer_. When
 * the picture stands, afterTransition plays the sound, restarts the delay unless the show is
 * manual, and preloads the next photo. Keys and clicks map to advance, back, mode switch or end;
 * closing stops both timers and reports the last shown index once.
 */
#include "SlideShowWindow.h"

#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "SlideShowHost.h"
#include "SlideShowInput.h"
#include "SlideShowTiming.h"
#include "sound/SoundPlayback.h"

namespace vlm {

namespace {

constexpr int kFirstAdvanceMs = 100;
constexpr int kCalibrationCopies = 30;
constexpr int kLongestCalibrationMs = 1400;

// An empty source falls back to the C rand, seeded with the time.
RandomSource orTimeSeededRand(RandomSource random) {
  if (random) return random;
  std::srand(static_cast<unsigned>(std::time(nullptr)));
  return [] { return static_cast<unsigned>(std::rand()); };
}

void copyWhole(QImage& to, const QImage& from) {
  // Copies the whole buffer in one go, so both images must share size and format, as screen_ and
  // frame_ do.
  std::memcpy(to.bits(), from.constBits(), static_cast<std::size_t>(from.sizeInBytes()));
}

}  // namespace

SlideShowWindow::SlideShowWindow(SlideShowHost& host, const SlideShowSettings& settings, QRect screen,
                                 Services services)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint),
      host_(host),
      settings_(settings),
      services_{services.sound, std::move(services.wavePrompts), orTimeSeededRand(std::move(services.random))},
      order_(host.listedCount(), host.firstSelected(), settings.randomOrder, services_.random),
      size_(screen.size()),
      font_(QApplication::font()) {
  setObjectName("SlideShowWindow");
  setWindowTitle("Vellumine");
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_QuitOnClose, false);
  setFocusPolicy(Qt::StrongFocus);
  setGeometry(screen);
  manual_ = !settings_.startInTimeDelayMode;
  cells_ = makeCellTable(services_.random);
  frame_ = QImage(size_, QImage::Format_RGB32);
  // Both images start as ground: screen_ is what paintEvent shows, and frame_ is the composed new
  // picture that the transitions copy from.
  frame_.fill(kSlideGround);
  screen_ = frame_.copy();
  if (!settings_.keepPointer) setCursor(Qt::BlankCursor);

  delayTimer_.setSingleShot(true);
  connect(&delayTimer_, &QTimer::timeout, this, &SlideShowWindow::advance);
  stepTimer_.setSingleShot(true);
  stepTimer_.setTimerType(Qt::PreciseTimer);
  connect(&stepTimer_, &QTimer::timeout, this, &SlideShowWindow::transitionTick);
}

SlideShowWindow::~SlideShowWindow() = default;

void SlideShowWindow::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (started_) return;
  started_ = true;
  // The first picture comes 100 ms after showing, from the timer, once the window is up.
  delayTimer_.start(kFirstAdvanceMs);
  measureCalibration();
  activateWindow();
  setFocus();
}

// The time of 30 copies of an eighth of the screen: what a slow display spends on copying is
// taken off the transitions' time so that they do not drag.
void SlideShowWindow::measureCalibration() {
  QElapsedTimer clock;
  clock.start();
  // On a 1080-row screen each of the 30 passes copies 135 rows of 4-byte pixels; frame_ and
  // screen_ are both still ground, so nothing visible changes.
  const int rows = size_.height() / 8;
  const auto rowBytes = static_cast<std::size_t>(size_.width()) * 4;
  for (int copy = 0; copy < kCalibrationCopies; ++copy)
    for (int y = 0; y < rows; ++y) std::memcpy(frame_.scanLine(y), screen_.constScanLine(y), rowBytes);
  calibrationMs_ = static_cast<int>(std::min<qint64>(clock.elapsed(), kLongestCalibrationMs));
}

SlidePicture SlideShowWindow::loadSlide(int index) {
  if (index < 0) return {};
  SlideShowCaptionChoice choice{settings_.outputCodes(), settings_.separator, settings_.captionFileName,
                                settings_.captionColumnNames};
  QString caption = QString::fromLatin1(host_.captionText(index, choice).c_str());
  int captionHeight = measureCaption(caption, size_.width(), font_);
  QImage picture = host_.displayPicture(index, slidePictureBox(size_, captionHeight), settings_.highQualityFit);
  return makeSlidePicture(index, picture, caption, captionHeight, size_, settings_.highQualityFit);
}

void SlideShowWindow::advance() {
  // A running transition is cut short first, so that its picture stands in full and its sound
  // starts.
  if (run_) finishTransition();
  delayTimer_.stop();
  // Ends when the show started with no photos or the list has since emptied.
  if (order_.itemCount() == 0 || host_.listedCount() == 0) {
    endShow();
    return;
  }
  order_.advance(host_.listedCount());
  prepareForShowing();
  paintSlide();
}

void SlideShowWindow::goBackAndAdvance() {
  if (run_) finishTransition();
  order_.goBack();
  advance();
}

void SlideShowWindow::switchMode() {
  if (run_) finishTransition();
  if (manual_) {
    manual_ = false;
    advance();
    return;
  }
  delayTimer_.stop();
  manual_ = true;
}

void SlideShowWindow::prepareForShowing() {
  const int index = order_.current();
  // The preloaded slide is reused only when the order's current is the chosen next and the slide
  // was loaded for that index; after going back it is loaded anew.
  if (index == order_.next() && prepared_.index == index)
    shown_ = std::move(prepared_);
  else
    shown_ = loadSlide(index);
  prepared_ = {};
  // Reset so that a photo without a sound does not keep the previous photo's hold time.
  soundMs_ = 0;
  if (settings_.playSounds && services_.sound) prepareSound(index);
}

void SlideShowWindow::prepareSound(int index) {
  SoundPlayback& sound = *services_.sound;
  // With sync on, the previous sound stops at once; otherwise it keeps playing unless this photo
  // brings its own.
  if (settings_.syncSound) sound.stop();
  std::vector<std::uint8_t> wave;
  if (!host_.sound(index, wave)) return;
  if (!settings_.syncSound) sound.stop();
  playPending_ = true;
  std::string path = sound.writeOnly(wave);
  // The sound's length matters only in time-delay mode with sync on; in manual mode nothing is
  // timed.
  if (!manual_ && settings_.syncSound) soundMs_ = soundHoldMs(path, services_.wavePrompts);
}

void SlideShowWindow::paintSlide() {
  delayTimer_.stop();
  if (order_.current() < 0 || order_.itemCount() == 0) return;
  composeSlideFrame(frame_, shown_, font_);
  lastKind_ = chooser_.choose(settings_.transition, services_.random);
  if (lastKind_ == kTransitionNone) {
    copyWhole(screen_, frame_);
    update();
    afterTransition();
    return;
  }
  // Only the uncover kinds read the old screen, so only they pay for the copy.
  if (lastKind_ >= kUncoverRight && lastKind_ <= kUncoverDown) old_ = screen_.copy();
  TransitionTiming timing =
      transitionTiming(lastKind_, size_.width(), size_.height(), settings_.speed, calibrationMs_);
  run_ = std::make_unique<TransitionRun>(lastKind_, size_.width(), size_.height(), timing, cells_);
  transitionClock_.start();
  stepDueMs_ = 0;
  transitionTick();
}

// Each step is due at the sum of the pauses before it. A tick draws the step that is due and,
// when drawing has fallen behind that schedule, the steps that are overdue as well, so that a slow
// display shows fewer frames of the effect but not a longer one. Steps without a pause go one per
// tick, paced by the drawing itself.
void SlideShowWindow::transitionTick() {
  QRect dirty;
  TransitionStep step;
  // E.g. a tick at 23 ms with the step due at 10 ms draws steps until one is due at 25 ms, then
  // waits the 2 ms left.
  do {
    if (!run_ || !run_->next(step)) {
      run_.reset();
      update(dirty);
      afterTransition();
      return;
    }
    applyTransitionStep(screen_, frame_, old_, step.blits);
    dirty |= transitionStepBounds(step.blits);
    stepDueMs_ += step.pauseMs;
  } while (step.pauseMs > 0 && transitionClock_.elapsed() > stepDueMs_);
  update(dirty);
  // Never negative: an overdue or zero-pause step runs on the next pass of the event loop.
  stepTimer_.start(static_cast<int>(std::max<qint64>(0, stepDueMs_ - transitionClock_.elapsed())));
}

void SlideShowWindow::finishTransition() {
  if (!run_) return;
  stepTimer_.stop();
  run_.reset();
  copyWhole(screen_, frame_);
  update();
  afterTransition();
}

// The picture now stands: its sound starts, timer 1 counts the delay from here, and the next
// photo is prepared while this one shows.
void SlideShowWindow::afterTransition() {
  if (playPending_ && services_.sound) services_.sound->playOnly();
  playPending_ = false;
  if (!manual_) delayTimer_.start(pictureHoldMs(settings_.delayMs(), soundMs_, settings_.syncSound));
  order_.chooseNext();
  // The next photo loads now, while this one is up, so the next advance can show it without
  // waiting.
  prepared_ = loadSlide(order_.next());
}

void SlideShowWindow::endShow() {
  stepTimer_.stop();
  delayTimer_.stop();
  run_.reset();
  // The shown index stays for the ended signal; only the picture is released.
  shown_.picture = QImage();
  close();
}

bool SlideShowWindow::event(QEvent* event) {
  // Keys belong to the show: none of them may reach the main window's shortcuts.
  if (event->type() == QEvent::ShortcutOverride) {
    event->accept();
    return true;
  }
  return QWidget::event(event);
}

void SlideShowWindow::keyReleaseEvent(QKeyEvent* event) {
  if (event->isAutoRepeat()) return;
  switch (slideShowKeyAction(event->key())) {
    case SlideShowAction::Nothing: return;
    case SlideShowAction::BackAndAdvance: goBackAndAdvance(); return;
    case SlideShowAction::Advance: advance(); return;
    case SlideShowAction::SwitchMode: switchMode(); return;
    case SlideShowAction::EndShow: endShow(); return;
  }
}

void SlideShowWindow::mousePressEvent(QMouseEvent* event) {
  // Clicks step only in manual mode; the double click below switches mode in either mode.
  if (!manual_) return;
  if (event->button() == Qt::LeftButton) advance();
  if (event->button() == Qt::RightButton) goBackAndAdvance();
}

void SlideShowWindow::mouseDoubleClickEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) switchMode();
}

void SlideShowWindow::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  painter.drawImage(event->rect(), screen_, event->rect());
}

void SlideShowWindow::closeEvent(QCloseEvent* event) {
  stepTimer_.stop();
  delayTimer_.stop();
  event->accept();
  // Both close() and a close from the window system end here; ended is emitted only once.
  if (endSignalled_) return;
  endSignalled_ = true;
  emit ended(shown_.index);
}

}  // namespace vlm
