// The EXIF listing against its peers, side by side in one run, on the same 1,000 JPEGs (real
// camera files from Debian's forensics-samples-files and goexif's samples, repeated under
// distinct names):
//  - `vlmtool exif` started once per file, and once for all files;
//  - `exiftool -n -EXIF:all` and `exiv2 -PEkyv` (their EXIF listings) the same two ways;
//  - the reader in process, the work without any program start, and `/bin/true` started once
//    per file, the floor under every row that starts a program per file.
// exiftool once per file takes about a tenth of a second a file, so that row lists the first 100
// files only; every row reports its time per file, and the ratios at the end compare those.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "exif/ListExifData.h"
#include "image/CIDImage.h"
#include "image/ImageFormat.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr int kFiles = 1000;
constexpr int kSlowPeerFiles = 100;
const fs::path kWork = fs::temp_directory_path() / "vlm-exif-bench";
const char* const kForensics = "/usr/share/forensics-samples/original-files";
const char* const kGoexif = "/usr/share/gocode/src/github.com/rwcarlsen/goexif/exif/samples";

std::vector<std::uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeAll(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// goexif's samples end right after their Exif segment; a small picture closes each of them so
// that the peers, which want a whole JPEG, read them too.
bool closeCutJpeg(std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& body) {
  std::size_t at = 2;
  while (at + 10 <= bytes.size()) {
    std::size_t end = at + 2 + (std::size_t(bytes[at + 2]) << 8 | bytes[at + 3]);
    if (bytes[at + 1] == 0xE1 && std::memcmp(&bytes[at + 4], "Exif\0\0", 6) == 0) {
      if (end > bytes.size()) return false;
      bytes.resize(end);
      bytes.insert(bytes.end(), body.begin() + 2, body.end());
      return true;
    }
    at = end;
  }
  return false;
}

const std::vector<std::string>& files() {
  static const std::vector<std::string> paths = [] {
    std::vector<std::string> result;
    std::vector<fs::path> sources;
    if (fs::exists(kForensics))
      for (const auto& entry : fs::recursive_directory_iterator(kForensics)) {
        auto ext = entry.path().extension().string();
        if (ext == ".jpg" || ext == ".JPG") sources.push_back(entry.path());
      }
    fs::remove_all(kWork);
    fs::create_directories(kWork);
    vlm::CIDImage small;
    small.allocate(8, 8);
    std::vector<std::uint8_t> body;
    small.encode(vlm::imgtype::kJpeg, 75, body);
    std::vector<fs::path> copies;
    for (const auto& path : sources) {
      copies.push_back(kWork / ("camera-" + std::to_string(copies.size()) + ".jpg"));
      fs::copy_file(path, copies.back());
    }
    if (fs::exists(kGoexif))
      for (const auto& entry : fs::directory_iterator(kGoexif)) {
        auto bytes = readAll(entry.path());
        if (!closeCutJpeg(bytes, body)) continue;
        copies.push_back(kWork / ("camera-" + std::to_string(copies.size()) + ".jpg"));
        writeAll(copies.back(), bytes);
      }
    if (copies.empty()) return result;
    for (int i = 0; i < kFiles; ++i) {
      fs::path name = kWork / ("photo-" + std::to_string(i) + ".jpg");
      fs::create_hard_link(copies[std::size_t(i) % copies.size()], name);
      result.push_back(name.string());
    }
    return result;
  }();
  return paths;
}

// Runs the program with its output thrown away; false when it could not run or was killed.
bool run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (failed) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status);
}

void perFile(benchmark::State& state, std::vector<std::string> command, int count) {
  const auto& paths = files();
  for (auto _ : state) {
    for (int i = 0; i < count; ++i) {
      command.push_back(paths[std::size_t(i)]);
      if (!run(command)) state.SkipWithError(("cannot run " + command[0]).c_str());
      command.pop_back();
    }
  }
  state.counters["files"] = count;
}

void allAtOnce(benchmark::State& state, std::vector<std::string> command) {
  command.insert(command.end(), files().begin(), files().end());
  for (auto _ : state)
    if (!run(command)) state.SkipWithError(("cannot run " + command[0]).c_str());
  state.counters["files"] = kFiles;
}

void InProcess(benchmark::State& state) {
  std::size_t lines = 0;
  for (auto _ : state) {
    for (const auto& path : files()) {
      vlm::exif::ExifList list;
      vlm::exif::ListExifData(path, list);
      lines += list.size();
    }
  }
  benchmark::DoNotOptimize(lines);
  state.counters["files"] = kFiles;
}

void BareStart_PerFile(benchmark::State& state) { perFile(state, {"/bin/true"}, kFiles); }
void Vlmtool_PerFile(benchmark::State& state) { perFile(state, {VLMTOOL_PATH, "exif"}, kFiles); }
void Vlmtool_AllFiles(benchmark::State& state) { allAtOnce(state, {VLMTOOL_PATH, "exif"}); }
void Exiftool_PerFile(benchmark::State& state) { perFile(state, {"exiftool", "-n", "-EXIF:all"}, kSlowPeerFiles); }
void Exiftool_AllFiles(benchmark::State& state) { allAtOnce(state, {"exiftool", "-n", "-EXIF:all"}); }
void Exiv2_PerFile(benchmark::State& state) { perFile(state, {"exiv2", "-PEkyv"}, kFiles); }
void Exiv2_AllFiles(benchmark::State& state) { allAtOnce(state, {"exiv2", "-PEkyv"}); }

BENCHMARK(InProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2);
BENCHMARK(BareStart_PerFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Vlmtool_PerFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Vlmtool_AllFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(Exiftool_PerFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
BENCHMARK(Exiftool_AllFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Exiv2_PerFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Exiv2_AllFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Prints each run as usual and, at the end, the time per file of each and the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto files = run.counters.find("files");
      if (files == run.counters.end() || run.error_occurred) continue;
      std::string name = run.benchmark_name();
      perFile_[name.substr(0, name.find('/'))] = run.GetAdjustedRealTime() / files->second.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nTime per file (ms)\n");
    for (const auto& [name, ms] : perFile_) std::printf("  %-20s %9.3f\n", name.c_str(), ms);
    auto ratio = [this](const char* what, const char* slow, const char* fast) {
      if (!perFile_.count(slow) || !perFile_.count(fast) || perFile_[fast] == 0) return;
      std::printf("%-52s %8.1fx\n", what, perFile_[slow] / perFile_[fast]);
    };
    std::printf("\nHow many times faster vlmtool exif is\n");
    ratio("one start per file: exiftool / vlmtool", "Exiftool_PerFile", "Vlmtool_PerFile");
    ratio("one start per file: exiv2 / vlmtool", "Exiv2_PerFile", "Vlmtool_PerFile");
    ratio("one start for all files: exiftool / vlmtool", "Exiftool_AllFiles", "Vlmtool_AllFiles");
    ratio("one start for all files: exiv2 / vlmtool", "Exiv2_AllFiles", "Vlmtool_AllFiles");
    ratio("exiftool at its best (all files) / vlmtool per file", "Exiftool_AllFiles", "Vlmtool_PerFile");
    ratio("vlmtool per file / the reader in process", "Vlmtool_PerFile", "InProcess");
    ratio("vlmtool per file / /bin/true per file", "Vlmtool_PerFile", "BareStart_PerFile");
    ratio("exiftool per file / /bin/true per file", "Exiftool_PerFile", "BareStart_PerFile");
  }

 private:
  std::map<std::string, double> perFile_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (files().size() != std::size_t(kFiles)) {
    std::fprintf(stderr, "no camera files: install forensics-samples-files and golang-github-rwcarlsen-goexif-dev\n");
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
