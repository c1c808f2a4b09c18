// The verification pass over a large library against a plain sequential read of the same file
// (read(2) with a 1 MiB buffer), in the same run. Both report bytes per second of the file; the
// library (20,000 photos, three information items and a three-block picture each, about 250 MB)
// is built once and kept in $VLM_BENCH_DIR (default /tmp).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "BenchLibrary.h"
#include "engine/LibraryStore.h"

namespace {

constexpr int kPhotos = 20000;
constexpr std::uint32_t kPictureBytes = 10000;

std::string libraryPath() { return vlmbench::libraryPath("vlm-bench-verify-20k.vlm"); }
using vlmbench::giveUp;

void buildLibrary(const std::string& path) {
  vlmbench::buildLibraryOnce(path, [](vlm::LibraryStore& store) {
    vlm::ColumnDefinition title;
    title.name = "Title";
    title.id = 'T';
    title.displayFormat = title.inputFormat = "%1";
    title.fieldName = "Title";
    if (!store.VLM_AddColumn(title, true)) giveUp("column", store);
    std::vector<std::uint8_t> picture(4 + kPictureBytes, 0x5A);
    vlm::writeU32(picture.data(), kPictureBytes);
    for (int i = 0; i < kPhotos; ++i) {
      vlm::DirectoryInfo* entry = store.VLM_CreateEntry("IMG_" + std::to_string(100000 + i) + ".jpg", false);
      if (!entry) giveUp("create", store);
      store.VLM_SetTextItem(*entry, "Original Type", "jpg", false, false);
      store.VLM_SetTextItem(*entry, "$T", "Holiday " + std::to_string(i % 97), false, false);
      if (!store.VLM_WriteInformation(*entry) || !store.VLM_PutFile(3, picture, *entry, 1700000000))
        giveUp("store", store);
    }
  });
}

void BM_VerifyLibrary(benchmark::State& state) {
  std::string path = libraryPath();
  buildLibrary(path);
  vlm::LibraryStore store;
  if (!store.VLM_OpenLibrary(path, false)) giveUp(path, store);
  std::size_t steps = 0;
  for (auto _ : state) {
    int result = store.VLM_VerifyDatabase([&](const std::string&) {
      ++steps;
      return false;
    });
    if (result != 1) state.SkipWithError(store.lastError().c_str());
  }
  benchmark::DoNotOptimize(steps);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

void BM_ReadFileOnce(benchmark::State& state) {
  std::string path = libraryPath();
  buildLibrary(path);
  vlmbench::readFileOnce(state, path);
}

}  // namespace

BENCHMARK(BM_ReadFileOnce)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_VerifyLibrary)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BM_ReadFileOnce)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK_MAIN();
