// Libraries the benchmarks build once and keep in $VLM_BENCH_DIR (default /tmp), and the raw
// sequential read they are measured against.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/LibraryStore.h"

namespace vlmbench {

inline std::string libraryPath(const std::string& fileName) {
  const char* dir = std::getenv("VLM_BENCH_DIR");
  return std::string(dir ? dir : "/tmp") + "/" + fileName;
}

[[noreturn]] inline void giveUp(const std::string& what, const vlm::LibraryStore& store) {
  std::fprintf(stderr, "%s: %s\n", what.c_str(), store.lastError().c_str());
  std::abort();
}

// Builds the library at path unless it exists: fill(store) writes into a new library beside it,
// which takes the name only when complete.
template <typename Fill>
void buildLibraryOnce(const std::string& path, Fill fill) {
  if (std::filesystem::exists(path)) return;
  std::string partial = path + ".partial";
  std::filesystem::remove(partial);
  vlm::LibraryStore store;
  store.setMessageSink([](const std::string&) {});
  if (!store.VLM_OpenLibrary(partial, true)) giveUp(partial, store);
  fill(store);
  store.VLM_CloseLibrary();
  std::filesystem::rename(partial, path);
}

// The file's bytes read once with read(2) and a 1 MiB buffer, per iteration.
inline void readFileOnce(benchmark::State& state, const std::string& path) {
  std::vector<char> buffer(1 << 20);
  for (auto _ : state) {
    int fd = ::open(path.c_str(), O_RDONLY);
    while (::read(fd, buffer.data(), buffer.size()) > 0) {
    }
    ::close(fd);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
}

}  // namespace vlmbench
