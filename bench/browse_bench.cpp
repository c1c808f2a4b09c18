// Browsing a library of 100,000 photos: fill and first paint of the list, sorting by a text and a
// Date/Time column, and scrolling the thumbnail grid page by page with a cold and a warm cache
// (both scroll every frame; only the cold one decodes).
// The library is built once into $VLM_BENCH_DIR (default /tmp).
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QScrollBar>
#include <cstdlib>
#include <filesystem>

#include "browse/BrowsePanes.h"
#include "browse/PhotoList.h"
#include "browse/PhotoSorter.h"
#include "browse/ThumbnailCache.h"
#include "browse/ThumbnailViewer.h"
#include "engine/ColumnValues.h"
#include "engine/LibraryStore.h"
#include "platform/SettingsStore.h"
#include "shell/CommandIds.h"
#include "shell/MainWindow.h"

namespace {

constexpr int kPhotos = 100000;

std::string libraryPath() {
  const char* dir = std::getenv("VLM_BENCH_DIR");
  return std::string(dir ? dir : "/tmp") + "/vlm-bench-browse-100k.vlm";
}

std::vector<std::uint8_t> thumbnailContent(int seed) {
  QImage image(150, 100, QImage::Format_RGB888);
  image.fill(QColor::fromHsv(seed * 37 % 360, 160, 200));
  QByteArray jpeg;
  QBuffer buffer(&jpeg);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "JPG", 75);
  std::vector<std::uint8_t> content(4 + jpeg.size());
  vlm::writeU32(content.data(), static_cast<std::uint32_t>(jpeg.size()));
  std::copy(jpeg.begin(), jpeg.end(), content.begin() + 4);
  return content;
}

void buildLibrary(const std::string& path) {
  if (std::filesystem::exists(path)) return;
  std::string partial = path + ".partial";
  std::filesystem::remove(partial);
  vlm::LibraryStore store;
  if (!store.VLM_OpenLibrary(partial, true)) std::abort();
  vlm::ColumnDefinition place;
  place.width = 120, place.name = "Place", place.id = 'A', place.type = 0;
  place.displayFormat = "%1", place.inputFormat = "%1", place.fieldName = "Place";
  vlm::ColumnDefinition taken;
  taken.width = 120, taken.name = "Taken", taken.id = 'B', taken.type = 2;
  taken.displayFormat = "%m%cm/%d%cd/%Y", taken.fieldName = "Date", taken.fieldName2 = "Time";
  if (!store.VLM_AddColumn(place, true) || !store.VLM_AddColumn(taken, true)) std::abort();
  std::vector<std::vector<std::uint8_t>> thumbnails;
  for (int i = 0; i < 64; ++i) thumbnails.push_back(thumbnailContent(i));
  for (int i = 0; i < kPhotos; ++i) {
    vlm::DirectoryInfo* photo = store.VLM_CreateEntry("IMG_" + std::to_string(1000000 + i * 7919 % kPhotos) + ".jpg", false);
    if (!photo) std::abort();
    store.VLM_SetTextItem(*photo, "$A", "Place " + std::to_string(i * 31 % 977), false, false);
    auto date = vlm::encodeDateTime({static_cast<std::uint32_t>(1990 + i % 30), static_cast<std::uint32_t>(1 + i % 12),
                                     static_cast<std::uint32_t>(1 + i % 28), static_cast<std::uint32_t>(1 + i % 86400)});
    store.VLM_SetItem(*photo, "$B", date.data(), static_cast<std::uint16_t>(date.size()), false, false);
    if (!store.VLM_WriteInformation(*photo) || !store.VLM_PutFile(4, thumbnails[i % 64], *photo, 1)) std::abort();
  }
  store.VLM_CloseLibrary();
  std::filesystem::rename(partial, path);
}

struct Browser {
  vlm::MemorySettingsStore settings;
  vlm::MainWindow window{settings};
  vlm::BrowsePanes* panes = vlm::attachBrowsing(window);
  Browser() {
    panes->showMessage = [](const QString&) {};
    window.resize(1600, 1000);
    window.show();
  }
};

void BM_FillAndFirstPaint(benchmark::State& state) {
  buildLibrary(libraryPath());
  for (auto _ : state) {
    Browser browser;
    if (!browser.window.openLibraryByPath(QString::fromStdString(libraryPath()))) state.SkipWithError("open");
    QImage first = browser.panes->list().viewport()->grab().toImage();
    benchmark::DoNotOptimize(first.width());
  }
}

void BM_Sort(benchmark::State& state, int column) {
  buildLibrary(libraryPath());
  Browser browser;
  browser.window.openLibraryByPath(QString::fromStdString(libraryPath()));
  bool descending = false;
  for (auto _ : state) {
    auto rows = vlm::sortedRows(browser.panes->model(), column, descending = !descending);
    benchmark::DoNotOptimize(rows.data());
  }
  state.counters["photos"] = static_cast<double>(browser.panes->model().rowCount());
}

// One frame per page: scroll the grid by a page and paint it. Cold: the cache is emptied before
// each frame, so every frame decodes the thumbnails its page shows. Warm: the grid pages back and
// forth between two pages that the cache holds together (it keeps two screens), so every frame
// scrolls and paints without decoding. decodes_per_frame shows which of the two was measured.
void BM_GridPage(benchmark::State& state, bool cold) {
  buildLibrary(libraryPath());
  Browser browser;
  browser.window.openLibraryByPath(QString::fromStdString(libraryPath()));
  browser.window.runCommand(vlm::cmd::LargeThumbnails);
  vlm::ThumbnailViewer& grid = browser.panes->grid();
  vlm::ThumbnailCache& cache = browser.panes->thumbnailCache();
  QScrollBar* bar = grid.verticalScrollBar();
  const int step = bar->pageStep();
  if (bar->maximum() < step) state.SkipWithError("the grid is shorter than two pages");
  int page = 0;
  if (!cold) {
    for (int warmUp : {1, 0}) {
      bar->setValue(warmUp * step);
      grid.viewport()->grab();
    }
  }
  const int decodesBefore = cache.decodes();
  for (auto _ : state) {
    if (cold) {
      cache.clear();
      bar->setValue((++page * step) % std::max(1, bar->maximum()));
    } else {
      bar->setValue((++page % 2) * step);
    }
    QImage frame = grid.viewport()->grab().toImage();
    benchmark::DoNotOptimize(frame.width());
  }
  state.counters["cells_per_page"] = grid.layout().columns * (grid.viewport()->height() / grid.layout().cellHeight + 1);
  state.counters["decodes_per_frame"] =
      double(cache.decodes() - decodesBefore) / double(std::max<benchmark::IterationCount>(1, state.iterations()));
}

}  // namespace

BENCHMARK(BM_FillAndFirstPaint)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BM_Sort, text_column, 2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, date_column, 3)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Sort, file_name, 4)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GridPage, cold, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_GridPage, warm, false)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
