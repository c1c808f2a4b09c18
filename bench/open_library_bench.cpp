// Opening a library of 100,000 photos (three information items and one small stored file each)
// against reading the same file's bytes once, by read(2) and by `cat LIB > /dev/null`.
// Opening reads only the blocks it needs, a small part of the file: its rate counts the bytes it
// actually reads (the process's read counter around one open), and the counters say how many and
// what fraction of the file that is. The library is built once and kept in $VLM_BENCH_DIR
// (default /tmp).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "BenchLibrary.h"
#include "engine/LibraryStore.h"

namespace {

constexpr int kPhotos = 100000;

std::string libraryPath() { return vlmbench::libraryPath("vlm-bench-100k.vlm"); }

void buildLibrary(const std::string& path) {
  vlmbench::buildLibraryOnce(path, [](vlm::LibraryStore& store) {
    std::vector<std::uint8_t> thumbnail(4 + 300, 0x42);
    vlm::writeU32(thumbnail.data(), 300);
    for (int i = 0; i < kPhotos; ++i) {
      vlm::DirectoryInfo* entry = store.VLM_CreateEntry("IMG_" + std::to_string(100000 + i) + ".jpg", false);
      if (!entry) vlmbench::giveUp("create", store);
      store.VLM_SetTextItem(*entry, "Original Type", "jpg", false, false);
      store.VLM_SetTextItem(*entry, "$A", "Holiday " + std::to_string(i % 97), false, false);
      store.VLM_SetTextItem(*entry, "$B", "Camera " + std::to_string(i % 13), false, false);
      if (!store.VLM_WriteInformation(*entry) || !store.VLM_PutFile(4, thumbnail, *entry, 1700000000))
        vlmbench::giveUp("store", store);
    }
  });
}

// Bytes this process has read so far through read(2) and pread(2), from the kernel's counter.
std::int64_t bytesReadSoFar() {
  std::ifstream io("/proc/self/io");
  std::string key;
  std::int64_t value = 0;
  while (io >> key >> value)
    if (key == "rchar:") return value;
  return -1;
}

// What one open reads: the counter around it, less what reading the counter itself costs.
std::int64_t bytesReadByOneOpen(const std::string& path) {
  std::int64_t first = bytesReadSoFar(), second = bytesReadSoFar();
  {
    vlm::LibraryStore store;
    if (!store.VLM_OpenLibrary(path, false)) return -1;
  }
  std::int64_t after = bytesReadSoFar();
  if (first < 0 || after < 0) return -1;
  return after - second - (second - first);
}

void BM_OpenLibrary(benchmark::State& state) {
  std::string path = libraryPath();
  buildLibrary(path);
  std::int64_t perOpen = bytesReadByOneOpen(path);
  for (auto _ : state) {
    vlm::LibraryStore store;
    if (!store.VLM_OpenLibrary(path, false)) state.SkipWithError(store.lastError().c_str());
    benchmark::DoNotOptimize(store.photos().size());
  }
  state.counters["photos"] = kPhotos;
  if (perOpen < 0) return;  // no read counter on this system: no rate rather than a wrong one
  auto fileBytes = static_cast<double>(std::filesystem::file_size(path));
  state.counters["bytes_read"] = static_cast<double>(perOpen);
  state.counters["read_fraction"] = static_cast<double>(perOpen) / fileBytes;
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * perOpen);
}

void BM_ReadFileOnce(benchmark::State& state) {
  std::string path = libraryPath();
  buildLibrary(path);
  vlmbench::readFileOnce(state, path);
}

void BM_CatToDevNull(benchmark::State& state) {
  std::string path = libraryPath();
  buildLibrary(path);
  for (auto _ : state) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    char* argv[] = {const_cast<char*>("cat"), const_cast<char*>(path.c_str()), nullptr};
    pid_t pid = 0;
    if (posix_spawnp(&pid, "cat", &actions, nullptr, argv, environ) != 0) state.SkipWithError("cat");
    int status = 0;
    ::waitpid(pid, &status, 0);
    posix_spawn_file_actions_destroy(&actions);
  }
}

}  // namespace

BENCHMARK(BM_OpenLibrary)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadFileOnce)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_CatToDevNull)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK_MAIN();
