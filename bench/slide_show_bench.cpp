// The slide show at 1920 x 1080.
//  - Transition steps: one step of each drawing kind planned, copied into the screen image and
//    presented (the dirty rectangle drawn into a window-sized image, as the window's paint does).
//    Reported per step: mean, 99th percentile and slowest step (wall time). The raw limit beside
//    it: one memcpy of a whole frame. Every step must stay well inside a 60 Hz frame (16.7 ms).
//  - Transition in the window: the wall time of a whole medium-speed transition in the real show
//    window, driven by its timers and painted by Qt (offscreen, or X11 with QT_QPA_PLATFORM=xcb),
//    beside its budget of 1800 ms less the measured calibration for adjusted kinds.
//  - Next picture: from the end of one picture to the first frame of the next when the next was
//    prepared ahead (compose the frame, first wipe step, present) against loading it on the spot
//    as the program does without preparing (the image object decodes a 4000 x 3000 JPEG photo at a
//    reduced scale for the screen and fits it, fast or high quality, then the same first frame).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QPainter>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <vector>
#include <random>

#include "browse/SlideShowFrame.h"
#include "browse/SlideShowHost.h"
#include "browse/SlideShowSettings.h"
#include "browse/SlideShowTransition.h"
#include "browse/SlideShowWindow.h"
#include "image/CIDImage.h"
#include "image/ImageFormat.h"
#include "platform/QtImage.h"

using namespace vlm;

namespace {

constexpr int W = 1920, H = 1080;

QImage noiseFrame(unsigned seed) {
  QImage image(W, H, QImage::Format_RGB32);
  std::mt19937 noise(seed);
  for (int y = 0; y < H; ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < W; ++x) row[x] = 0xFF000000u | (noise() & 0xFFFFFF);
  }
  return image;
}

const CellTable& cells() {
  static const CellTable table = [] {
    std::mt19937 generator(1);
    return makeCellTable([&] { return static_cast<unsigned>(generator()); });
  }();
  return table;
}

void present(QImage& window, const QImage& screen, const QRect& dirty) {
  QPainter painter(&window);
  painter.drawImage(dirty, screen, dirty);
}

void BM_TransitionStep(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  static const QImage old = noiseFrame(1), next = noiseFrame(2);
  QImage screen = old.copy(), window = old.copy();
  TransitionTiming timing = transitionTiming(kind, W, H, 1, 0);
  std::vector<double> stepMs;
  for (auto _ : state) {
    TransitionRun run(kind, W, H, timing, cells());
    TransitionStep step;
    for (;;) {
      auto begin = std::chrono::steady_clock::now();
      if (!run.next(step)) break;
      applyTransitionStep(screen, next, old, step.blits);
      present(window, screen, transitionStepBounds(step.blits));
      stepMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count());
    }
    benchmark::DoNotOptimize(screen.constBits());
  }
  std::vector<double> sortedMs = stepMs;
  std::sort(sortedMs.begin(), sortedMs.end());
  double total = 0;
  for (double ms : stepMs) total += ms;
  state.SetLabel(transitionName(kind));
  state.SetItemsProcessed(static_cast<std::int64_t>(stepMs.size()));
  state.counters["steps"] = static_cast<double>(stepMs.size()) / static_cast<double>(state.iterations());
  state.counters["mean_step_ms"] = total / static_cast<double>(stepMs.size());
  state.counters["p99_step_ms"] = sortedMs[sortedMs.size() * 99 / 100];
  state.counters["max_step_ms"] = sortedMs.back();
}
BENCHMARK(BM_TransitionStep)->DenseRange(1, kLastDrawingKind)->Unit(benchmark::kMillisecond);

// The raw limit of a whole-frame step: one memcpy of 1920 x 1080 x 4 bytes.
void BM_FullFrameMemcpy(benchmark::State& state) {
  static const QImage from = noiseFrame(3);
  QImage to = noiseFrame(4);
  for (auto _ : state) {
    std::memcpy(to.bits(), from.constBits(), static_cast<std::size_t>(from.sizeInBytes()));
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * from.sizeInBytes());
}
BENCHMARK(BM_FullFrameMemcpy)->Unit(benchmark::kMillisecond);

// Two full-screen photos in two colours, no captions, no sounds.
class BenchHost final : public SlideShowHost {
 public:
  int listedCount() const override { return 2; }
  int firstSelected() const override { return -1; }
  QImage displayPicture(int index, QSize, bool) override {
    QImage picture(W, H, QImage::Format_RGB32);
    picture.fill(index == 0 ? Qt::darkCyan : Qt::darkYellow);
    return picture;
  }
  std::string captionText(int, const SlideShowCaptionChoice&) override { return {}; }
  bool sound(int, std::vector<std::uint8_t>&) override { return false; }
  void showEnded(int) override {}
};

void BM_TransitionInWindow(benchmark::State& state) {
  const int kind = static_cast<int>(state.range(0));
  BenchHost host;
  SlideShowSettings settings;
  settings.startInTimeDelayMode = false;
  settings.transition = kind;
  SlideShowWindow::Services services;
  services.random = [] { return 1u; };
  SlideShowWindow window(host, settings, QRect(0, 0, W, H), services);
  window.show();
  auto settle = [&] {
    while (window.transitionRunning()) QCoreApplication::processEvents(QEventLoop::AllEvents);
  };
  window.advance();
  settle();
  double totalMs = 0;
  for (auto _ : state) {
    auto begin = std::chrono::steady_clock::now();
    window.advance();
    settle();
    totalMs += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  }
  TransitionTiming timing = transitionTiming(kind, W, H, 1, window.calibrationMs());
  state.SetLabel(transitionName(kind));
  state.counters["duration_ms"] = totalMs / static_cast<double>(state.iterations());
  state.counters["budget_ms"] = 1800 - (timing.adjusted ? window.calibrationMs() : 0);
  window.endShow();
}
BENCHMARK(BM_TransitionInWindow)
    ->Arg(kWipeRight)->Arg(kUncoverLeft)->Arg(kCoverDown)->Arg(kDissolve)->Arg(kSplitVerticalOut)->Arg(kBlindsVertical)
    ->Iterations(2)->Unit(benchmark::kMillisecond);

const QByteArray& photoJpeg() {
  static const QByteArray bytes = [] {
    QImage photo(4000, 3000, QImage::Format_RGB888);
    QPainter painter(&photo);
    QLinearGradient gradient(0, 0, 4000, 3000);
    gradient.setColorAt(0, Qt::darkGreen);
    gradient.setColorAt(1, Qt::yellow);
    painter.fillRect(photo.rect(), gradient);
    painter.end();
    QByteArray out;
    QBuffer buffer(&out);
    buffer.open(QIODevice::WriteOnly);
    photo.save(&buffer, "JPEG", 85);
    return out;
  }();
  return bytes;
}

// A photo with a one-line caption under it, loaded by the image object into the rest of the screen.
SlidePicture loadSlide(bool smooth, const QFont& font) {
  QString text = "IMG_0001.jpg; Holiday; 12/24/2003";
  int height = measureCaption(text, W, font);
  QSize box = slidePictureBox(QSize(W, H), height);
  const QByteArray& jpeg = photoJpeg();
  CIDImage image;
  image.setLoadBox(box.width(), box.height());
  image.loadMemory(ByteSpan(reinterpret_cast<const std::uint8_t*>(jpeg.data()), static_cast<std::size_t>(jpeg.size())),
                   imgtype::kJpeg);
  image.fit(box.width(), box.height(), smooth);
  return makeSlidePicture(0, toQImage(image), text, height, QSize(W, H), smooth);
}

// The first frame of the next picture: compose, first wipe step, present.
void firstFrame(const SlidePicture& slide, QImage& frame, QImage& screen, QImage& window, const QFont& font) {
  composeSlideFrame(frame, slide, font);
  TransitionRun run(kWipeRight, W, H, transitionTiming(kWipeRight, W, H, 1, 0), cells());
  TransitionStep step;
  run.next(step);
  applyTransitionStep(screen, frame, screen, step.blits);
  present(window, screen, transitionStepBounds(step.blits));
}

void BM_NextPicturePreparedAhead(benchmark::State& state) {
  QFont font = QApplication::font();
  SlidePicture slide = loadSlide(true, font);
  QImage frame = noiseFrame(5), screen = noiseFrame(6), window = noiseFrame(7);
  for (auto _ : state) {
    firstFrame(slide, frame, screen, window, font);
    benchmark::DoNotOptimize(window.constBits());
  }
}
BENCHMARK(BM_NextPicturePreparedAhead)->Unit(benchmark::kMillisecond);

void BM_NextPictureLoadedOnTheSpot(benchmark::State& state) {
  QFont font = QApplication::font();
  QImage frame = noiseFrame(5), screen = noiseFrame(6), window = noiseFrame(7);
  const bool smooth = state.range(0) != 0;
  for (auto _ : state) {
    SlidePicture slide = loadSlide(smooth, font);
    firstFrame(slide, frame, screen, window, font);
    benchmark::DoNotOptimize(window.constBits());
  }
  state.SetLabel(smooth ? "high-quality fit" : "fast fit");
}
BENCHMARK(BM_NextPictureLoadedOnTheSpot)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
