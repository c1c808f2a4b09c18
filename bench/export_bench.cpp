// The export of selected photos against its peers, side by side in one run, on the same photos
// (1,000 by default, $VLM_BENCH_EXPORT_PHOTOS to change; a 1600 x 1200 JPEG original each):
//  - fitted to 800 x 600 and saved as JPEG 75: the export in process and `vlmtool export`,
//    against ImageMagick's `mogrify -resize 800x600 -quality 75` (convert's batch form, one
//    start for all files) on the same originals as plain files;
//  - copied unchanged (largest size, original): the export in process and `vlmtool export`,
//    against `cp` of the plain files and `vlmtool extract` started once per photo.
// Every row reports its wall and processor time per photo (children's for the programs started);
// the ratios at the end compare those.
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "BenchLibrary.h"
#include "engine/BlockFormat.h"
#include "image/CIDImage.h"
#include "image/ImageFormat.h"
#include "pictures/LibraryOptions.h"
#include "share/PhotoExport.h"

// posix_spawnp is handed this environment, so the spawned programs inherit PATH, which is also
// used to find mogrify and cp.
extern char** environ;

namespace {

namespace fs = std::filesystem;

// Holds the library, the plain copies and the output folder that is emptied before each iteration.
const fs::path kWork = fs::temp_directory_path() / "vlm-export-bench";

int photoCount() {
  static const int count = [] {
    // The value is read once. A missing, zero, negative or non-numeric value (atoi gives 0) falls
    // back to 1000; "250" gives 250.
    const char* text = std::getenv("VLM_BENCH_EXPORT_PHOTOS");
    int n = text ? std::atoi(text) : 1000;
    return n > 0 ? n : 1000;
  }();
  return count;
}

// The same name serves as the library entry, the plain file's stem and the extract argument, so
// every row handles the same photos: photo0 to photo999 by default.
std::string photoName(int i) { return "photo" + std::to_string(i); }

std::vector<std::uint8_t> originalJpeg() {
  vlm::CIDImage image;
  image.allocate(1600, 1200);
  std::uint8_t* p = image.pixels();
  for (int y = 0; y < 1200; ++y)
    for (int x = 0; x < 1600; ++x, p += 3) {
      // Red runs from 0 at x = 0 to 254 at x = 1599, and green does the same down the rows. Blue
      // is the low byte of x XOR y, which gives the JPEG fine detail rather than flat colour.
      p[0] = static_cast<std::uint8_t>(x * 255 / 1600);
      p[1] = static_cast<std::uint8_t>(y * 255 / 1200);
      p[2] = static_cast<std::uint8_t>((x ^ y) & 0xFF);
    }
  std::vector<std::uint8_t> bytes;
  image.encode(vlm::imgtype::kJpeg, 90, bytes);
  return bytes;
}

// The library and the same originals as plain files, made once per photo count.
const std::string& library() {
  // The folder names carry the photo count, so a run with another count builds its own set instead
  // of reusing this one.
  static const std::string path = [] {
    std::string lib = (kWork / ("export-" + std::to_string(photoCount()) + ".vlm")).string();
    fs::path plain = kWork / ("plain-" + std::to_string(photoCount()));
    fs::create_directories(plain);
    std::vector<std::uint8_t> jpeg = originalJpeg();
    // Library content is the JPEG with its length in front, written by writeU32 into four bytes;
    // the plain files get the bare JPEG.
    std::vector<std::uint8_t> content(4 + jpeg.size());
    vlm::writeU32(content.data(), static_cast<std::uint32_t>(jpeg.size()));
    std::copy(jpeg.begin(), jpeg.end(), content.begin() + 4);
    for (int i = 0; i < photoCount(); ++i) {
      fs::path file = plain / (photoName(i) + ".jpg");
      // Plain files already on disk are kept, so a rerun writes only the missing ones.
      if (!fs::exists(file))
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(jpeg.data()), static_cast<std::streamsize>(jpeg.size()));
    }
    // buildLibraryOnce skips the fill when the library already exists. It renames the partial file
    // only after the fill returns, so an interrupted build never appears under this name.
    vlmbench::buildLibraryOnce(lib, [&](vlm::LibraryStore& store) {
      for (int i = 0; i < photoCount(); ++i) {
        vlm::DirectoryInfo* entry = store.VLM_CreateEntry(photoName(i), false);
        // giveUp aborts the process, so a library that cannot be filled stops the whole benchmark.
        if (!entry || !store.VLM_PutFile(1, content, *entry, 0)) vlmbench::giveUp("fill", store);
      }
    });
    return lib;
  }();
  return path;
}

// This is the folder library() fills; callers call library() first so the files exist.
fs::path plainFolder() { return kWork / ("plain-" + std::to_string(photoCount())); }

fs::path freshOut() {
  fs::path out = kWork / "out";
  // Each iteration starts with an empty folder. Otherwise the export would meet earlier outputs,
  // which NoPrompts answers with Cancel.
  fs::remove_all(out);
  fs::create_directories(out);
  return out;
}

bool runProgram(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid;
  int started = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  // A run succeeds only if the program ends normally with status 0; its stdout and stderr go to
  // /dev/null.
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Processor seconds (user and system) of this process or of its finished children: the machine
// is shared, so the CPU time per photo is the fairer comparison when wall time is disturbed.
double cpuSeconds(int who) {
  rusage usage{};
  // RUSAGE_CHILDREN counts only children that have been waited for; runProgram's waitpid makes a
  // finished child show up in the next reading.
  getrusage(who, &usage);
  // Seconds and microseconds are added separately; 1 s 700000 us user plus 0 s 500000 us system
  // gives 1 + 1.2 = 2.2 s.
  return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

void countCpu(benchmark::State& state, double seconds) {
  state.counters["files"] = photoCount();
  // CPU per photo per iteration: 4 s over 2 iterations and 1000 photos gives 2 ms.
  state.counters["cpu_ms_per_photo"] = seconds * 1000.0 / double(state.iterations()) / photoCount();
}

// Answers every export question at once, without waiting for input: a duplicate is always
// cancelled.
struct NoPrompts final : vlm::ExportPrompts {
  bool progressStep(const std::string&) override { return false; }
  vlm::DuplicateChoice askDuplicate(const std::string&) override { return vlm::DuplicateChoice::Cancel; }
  bool askContinue(const std::string&, const std::string&) override { return false; }
};

void exportInProcess(benchmark::State& state, int size, bool original) {
  vlm::LibraryStore store;
  store.setMessageSink([](const std::string&) {});
  if (!store.VLM_OpenLibrary(library(), false)) vlmbench::giveUp("open", store);
  vlm::DefaultLibraryOptions libraryOptions;
  std::vector<vlm::DirectoryInfo*> photos;
  // The vector holds raw pointers into the store's photo list, valid while store lives.
  for (const auto& photo : store.photos()) photos.push_back(photo.get());
  vlm::ExportOptions options;
  options.imageSize = size;
  options.original = original;
  NoPrompts prompts;
  double cpu = 0;
  for (auto _ : state) {
    // Emptying the output folder is left out of the wall time, and the CPU reading starts only
    // afterwards.
    state.PauseTiming();
    options.outputDir = freshOut().string();
    state.ResumeTiming();
    double before = cpuSeconds(RUSAGE_SELF);
    vlm::ExportResult result = vlm::ExportSelectedPhotos(store, libraryOptions, options, photos, prompts);
    cpu += cpuSeconds(RUSAGE_SELF) - before;
    // The run is marked failed unless every photo was written.
    if (!result.success || result.picturesWritten != photoCount()) state.SkipWithError("export failed");
  }
  countCpu(state, cpu);
}

void runPerIteration(benchmark::State& state, const std::vector<std::string>& argv) {
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    freshOut();
    state.ResumeTiming();
    // Measured around the spawned program only; runProgram waits for it, so its CPU time is in the
    // second reading.
    double before = cpuSeconds(RUSAGE_CHILDREN);
    if (!runProgram(argv)) state.SkipWithError(("failed: " + argv[0]).c_str());
    cpu += cpuSeconds(RUSAGE_CHILDREN) - before;
  }
  countCpu(state, cpu);
}

// The fit row from the header comment: size 1, not the original, saved as JPEG.
void Fit_Export_InProcess(benchmark::State& state) { exportInProcess(state, 1, false); }

void Fit_Vlmtool_Export(benchmark::State& state) {
  runPerIteration(state, {VLMTOOL_PATH, "export", library(), (kWork / "out").string(), "--size", "1"});
}

void Fit_Magick_Mogrify(benchmark::State& state) {
  std::vector<std::string> argv = {"mogrify", "-path", (kWork / "out").string(), "-resize", "800x600",
                                   "-quality", "75"};
  // Called only to make sure the plain files exist before the argument list is built.
  library();
  // Every file goes on one command line, so mogrify starts once for all photos; -path writes the
  // results into out instead of over the originals.
  for (int i = 0; i < photoCount(); ++i) argv.push_back((plainFolder() / (photoName(i) + ".jpg")).string());
  runPerIteration(state, argv);
}

// The copy row: size 5 with the original kept.
void Copy_Export_InProcess(benchmark::State& state) { exportInProcess(state, 5, true); }

void Copy_Vlmtool_Export(benchmark::State& state) {
  runPerIteration(state,
                  {VLMTOOL_PATH, "export", library(), (kWork / "out").string(), "--size", "5", "--original"});
}

void Copy_Cp(benchmark::State& state) {
  std::vector<std::string> argv = {"cp"};
  library();
  for (int i = 0; i < photoCount(); ++i) argv.push_back((plainFolder() / (photoName(i) + ".jpg")).string());
  argv.push_back((kWork / "out").string());
  runPerIteration(state, argv);
}

// One vlmtool start per photo, so the startup cost is paid photoCount times, which is why this row
// runs a single iteration.
void Copy_Vlmtool_Extract_PerFile(benchmark::State& state) {
  library();
  double cpu = 0;
  for (auto _ : state) {
    state.PauseTiming();
    fs::path out = freshOut();
    state.ResumeTiming();
    double before = cpuSeconds(RUSAGE_CHILDREN);
    // A failed extract marks the run skipped, but the remaining photos are still extracted.
    for (int i = 0; i < photoCount(); ++i)
      if (!runProgram({VLMTOOL_PATH, "extract", library(), photoName(i), "original",
                       (out / (photoName(i) + ".jpg")).string()}))
        state.SkipWithError("vlmtool extract failed");
    cpu += cpuSeconds(RUSAGE_CHILDREN) - before;
  }
  countCpu(state, cpu);
}

// Fixed iteration counts keep the slow rows short; real time includes the children's run time.
BENCHMARK(Fit_Export_InProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Fit_Vlmtool_Export)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Fit_Magick_Mogrify)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(Copy_Export_InProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Copy_Vlmtool_Export)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Copy_Cp)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Copy_Vlmtool_Extract_PerFile)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// Prints each run as usual and, at the end, the time per photo of each and the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      auto files = run.counters.find("files");
      // Runs without a files counter or with an error are skipped, so ratio() later finds no entry
      // for them and prints nothing.
      if (files == run.counters.end() || run.error_occurred) continue;
      std::string name = run.benchmark_name();
      // The name is cut at the first '/': "Fit_Export_InProcess/iterations:2/real_time" becomes
      // "Fit_Export_InProcess", the key ratio() looks up. Adjusted time is in milliseconds here,
      // so dividing by files gives ms per photo.
      perFile_[name.substr(0, name.find('/'))] = run.GetAdjustedRealTime() / files->second.value;
      auto cpu = run.counters.find("cpu_ms_per_photo");
      if (cpu != run.counters.end()) cpuPerFile_[name.substr(0, name.find('/'))] = cpu->second.value;
    }
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nPer photo (ms), %d photos             wall       cpu\n", photoCount());
    for (const auto& [name, ms] : perFile_)
      std::printf("  %-30s %9.3f %9.3f\n", name.c_str(), ms, cpuPerFile_[name]);
    auto ratio = [this](const char* what, const char* peer, const char* ours) {
      if (!perFile_.count(peer) || !perFile_.count(ours) || perFile_[ours] == 0) return;
      // The CPU ratio prints as 0 when ours used no measurable CPU, avoiding a division by zero.
      double cpu = cpuPerFile_[ours] > 0 ? cpuPerFile_[peer] / cpuPerFile_[ours] : 0;
      // Peer over ours: 2.00x means the peer took twice as long per photo.
      std::printf("  %-48s %8.2fx %8.2fx\n", what, perFile_[peer] / perFile_[ours], cpu);
    };
    std::printf("\nPeer / ours (above 1: we are faster)                   wall       cpu\n");
    ratio("fit: mogrify / export in process", "Fit_Magick_Mogrify", "Fit_Export_InProcess");
    ratio("fit: mogrify / vlmtool export", "Fit_Magick_Mogrify", "Fit_Vlmtool_Export");
    ratio("copy: cp / export in process", "Copy_Cp", "Copy_Export_InProcess");
    ratio("copy: cp / vlmtool export", "Copy_Cp", "Copy_Vlmtool_Export");
    ratio("copy: vlmtool extract per photo / vlmtool export", "Copy_Vlmtool_Extract_PerFile", "Copy_Vlmtool_Export");
  }

 private:
  // Keyed by the name before the first '/'; std::map prints the rows in alphabetical order.
  std::map<std::string, double> perFile_;
  std::map<std::string, double> cpuPerFile_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
