// Printing 100 photos of 24 megapixels as wallet prints into a PDF at 600 dpi, against ImageMagick
// decoding, reducing and writing the same photos at the printed size. VLM_BENCH_PRINT_PHOTOS sets the count
// (default 100). Reports the process's peak memory (maxrss) after our run as a counter.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QGuiApplication>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/LibraryStore.h"
#include "print/LibraryPhotoPictures.h"
#include "print/PdfPageTarget.h"
#include "print/PhotoPrintJob.h"
#include "print/PrintTypes.h"

namespace {

int photoCount() {
  const char* text = std::getenv("VLM_BENCH_PRINT_PHOTOS");
  return text ? std::max(1, std::atoi(text)) : 100;
}

struct Fixture {
  std::string dir, jpeg, library;
  Fixture() {
    char pattern[] = "/tmp/vlm-print-bench-XXXXXX";
    dir = mkdtemp(pattern);
    jpeg = dir + "/photo.jpg";
    std::string command = "convert -size 6000x4000 gradient:red-blue -attenuate 0.3 +noise Gaussian -quality 85 " + jpeg;
    if (std::system(command.c_str()) != 0) std::fprintf(stderr, "convert failed\n");
    std::ifstream in(jpeg, std::ios::binary);
    std::vector<std::uint8_t> file((std::istreambuf_iterator<char>(in)), {});
    // A stored file is its length (32 bits, little-endian) and its bytes.
    std::vector<std::uint8_t> bytes(4);
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<std::uint8_t>(file.size() >> (8 * i));
    bytes.insert(bytes.end(), file.begin(), file.end());
    library = dir + "/bench.vlm";
    vlm::LibraryStore store;
    store.VLM_OpenLibrary(library, true);
    for (int i = 0; i < photoCount(); ++i) {
      vlm::DirectoryInfo* entry = store.VLM_CreateEntry("photo" + std::to_string(i) + ".jpg", false);
      store.VLM_PutFile(2, bytes, *entry, 1);
    }
  }
  ~Fixture() { std::filesystem::remove_all(dir); }
};

Fixture& fixture() {
  static Fixture f;
  return f;
}

long peakMegabytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss / 1024;
}

void BM_PrintWalletPdf(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    vlm::LibraryStore store;
    store.VLM_OpenLibrary(f.library, false);
    std::vector<vlm::DirectoryInfo*> photos;
    for (const auto& photo : store.photos()) photos.push_back(photo.get());
    vlm::print::PdfPrinterSettings settings;
    settings.output = f.dir + "/ours.pdf";
    settings.dpi = 600;
    vlm::print::PdfPageTarget target(settings);
    vlm::print::LibraryPhotoPictures pictures(store, photos);
    vlm::print::PhotoPageJob job{vlm::print::printTypesFor(target.geometry())[19], 1, true};
    vlm::print::PrintFeedback feedback;
    feedback.report = [](const QString& text) { std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData()); };
    vlm::print::PrintOutcome outcome = vlm::print::printPhotoPages(target, job, pictures, feedback);
    if (!outcome.ok) state.SkipWithError("printing failed");
    state.counters["pages"] = outcome.pagesSent;
  }
  state.counters["photos"] = photoCount();
  state.counters["peak_MB"] = double(peakMegabytes());
  state.counters["pdf_MB"] = double(std::filesystem::file_size(f.dir + "/ours.pdf")) / 1e6;
}
BENCHMARK(BM_PrintWalletPdf)->Unit(benchmark::kSecond)->Iterations(1);

// The peer: each photo decoded, reduced to the wallet cell at 600 dpi and written as the JPEG a
// PDF page would embed (this machine's ImageMagick policy refuses to write PDF).
void BM_ImageMagickWalletPdf(benchmark::State& state) {
  Fixture& f = fixture();
  for (auto _ : state) {
    for (int i = 0; i < photoCount(); ++i) {
      std::string command = "convert " + f.jpeg + " -resize 1950x1500 -quality 85 " + f.dir + "/peer" +
                            std::to_string(i) + ".jpg";
      if (std::system(command.c_str()) != 0) state.SkipWithError("convert failed");
    }
  }
  state.counters["photos"] = photoCount();
}
BENCHMARK(BM_ImageMagickWalletPdf)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  QGuiApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
