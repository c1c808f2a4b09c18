// The photo editor's pixel operations on a 24-megapixel picture (5664 x 4248), side by side:
//  - `vlmtool edit apply` of Brightness/Contrast, Hue/Saturation/Lightness and Sharpen/Blur,
//    PPM in and out, against ImageMagick's nearest operations (-brightness-contrast, -modulate,
//    -sharpen) on the same PPM files;
//  - the same three operations in process, as bytes per second, against a plain memory copy of
//    the picture (the least any whole-picture pass costs).
// The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "editor/ops/AdjustOps.h"
#include "editor/ops/Raster.h"

namespace {

namespace fs = std::filesystem;

// Scratch folder for every row: the 24 MP PPM, the JSON parameter files and both programs' outputs
// live here, so each Process iteration overwrites the previous output instead of adding files.
const fs::path kWork = fs::temp_directory_path() / "vlm-editor-bench";
// When /usr/bin/convert is absent, the bare name is used; std::system runs it through the shell,
// which looks it up on PATH.
const std::string kConvert = fs::exists("/usr/bin/convert") ? "/usr/bin/convert" : "convert";
// 5664 x 4248 is 24,060,672 pixels, or 72,182,016 bytes at three bytes per pixel; picture() sizes
// its buffer from these, and the resize target uses them too.
constexpr int kWidth = 5664, kHeight = 4248;

// The command's output is discarded; success means std::system returned an exit status of zero.
bool shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// A camera picture when the machine has one, else a fractal, as a 24 MP binary PPM.
const fs::path& largePpm() {
  // The lambda runs only on the first call; later calls return the same path without looking at
  // the disk again.
  static const fs::path path = [] {
    fs::create_directories(kWork);
    fs::path out = kWork / "large-24mp.ppm";
    // A PPM left by an earlier run is reused as is; picture() checks its dimensions when it reads
    // it.
    if (fs::exists(out)) return out;
    const char* camera = "/usr/share/forensics-samples/original-files/pic2/IMG_20200124_231153.jpg";
    // Without the camera file, convert draws a 1600x1200 plasma with a fixed seed, so repeated
    // runs get the same picture.
    std::string source = fs::exists(camera) ? std::string(camera) : "-seed 7 -size 1600x1200 plasma:fractal";
    // The "!" after the geometry makes convert ignore the aspect ratio, so the output is exactly
    // kWidth x kHeight whatever the source's shape.
    shell(kConvert + " " + source + " -resize " + std::to_string(kWidth) + "x" + std::to_string(kHeight) + "! " +
          out.string());
    return out;
  }();
  return path;
}

// Rewrites the JSON file on every call, replacing its earlier content, and returns its path for
// the command line.
fs::path params(const char* name, const char* json) {
  fs::create_directories(kWork);
  fs::path p = kWork / name;
  std::ofstream(p) << json;
  return p;
}

// The pixel bytes are loaded once into a static buffer that every InProcess row shares.
std::vector<std::uint8_t>& picture() {
  static std::vector<std::uint8_t> pixels = [] {
    std::vector<std::uint8_t> bytes(std::size_t(kWidth) * kHeight * 3);
    std::ifstream in(largePpm(), std::ios::binary);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    // Consumes the single whitespace byte after the maxval, so the read starts at the first pixel
    // byte.
    in.get();
    // Pixels are read only when the header matches kWidth x kHeight; otherwise the buffer keeps
    // its zero fill at the expected size.
    if (w == kWidth && h == kHeight) in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    return bytes;
  }();
  return pixels;
}

void runProcess(benchmark::State& state, const std::string& command) {
  // Makes the one-time conversion happen before the timed loop, so it is not counted in the first
  // iteration.
  largePpm();
  for (auto _ : state)
    if (!shell(command)) state.SkipWithError(("failed: " + command).c_str());
}

std::string vlmtool(const char* type, const fs::path& json) {
  return std::string(VLMTOOL_PATH) + " edit apply " + type + " " + json.string() + " " + largePpm().string() + " " +
         (kWork / "vlmtool.ppm").string();
}
// Writes to a different output file than vlmtool(), so the two programs never share an output
// file.
std::string magick(const char* operation) {
  return kConvert + " " + largePpm().string() + " " + operation + " " + (kWork / "magick.ppm").string();
}

void Process_BrightnessContrast_Vlmtool(benchmark::State& s) {
  // The ratio table in main pairs type 10 with convert -brightness-contrast, whose 20x10 is
  // brightness 20 and contrast 10.
  runProcess(s, vlmtool("10", params("bc.json", R"({"light": 20, "contrast": 10})")));
}
void Process_BrightnessContrast_ImageMagick(benchmark::State& s) { runProcess(s, magick("-brightness-contrast 20x10")); }
void Process_Hsl_Vlmtool(benchmark::State& s) {
  runProcess(s, vlmtool("31", params("hsl.json", R"({"hue": 30, "saturation": 20, "lightness": 10})")));
}
// ImageMagick's -modulate takes brightness,saturation,hue as percentages; 100 leaves a channel
// unchanged.
void Process_Hsl_ImageMagick(benchmark::State& s) { runProcess(s, magick("-modulate 110,120,117")); }
void Process_Sharpen_Vlmtool(benchmark::State& s) { runProcess(s, vlmtool("22", params("sh.json", R"({"amount": 50})"))); }
void Process_Sharpen_ImageMagick(benchmark::State& s) { runProcess(s, magick("-sharpen 0x1")); }

// In process: each pass on a fresh copy of the picture, so the copy is part of every run; the
// memory copy alone is the baseline.
template <typename Op>
void inProcess(benchmark::State& state, Op op) {
  const std::vector<std::uint8_t>& source = picture();
  // Allocated once outside the loop, so only the copy and the operation are timed.
  std::vector<std::uint8_t> work(source.size());
  for (auto _ : state) {
    // Restoring the original before every pass gives each operation the same input rather than its
    // own previous output; this is why the copy is in every row and InProcess_MemoryCopy is the
    // baseline.
    std::memcpy(work.data(), source.data(), source.size());
    // The Raster points into work without owning it, and the operation edits those bytes in place.
    op(vlm::edit::Raster{work.data(), kWidth, kHeight});
    benchmark::DoNotOptimize(work.data());
  }
  // Bytes per second always count the whole picture, 72,182,016 bytes per iteration, whatever the
  // operation.
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(source.size()));
}

void InProcess_MemoryCopy(benchmark::State& s) { inProcess(s, [](const vlm::edit::Raster&) {}); }
void InProcess_BrightnessContrast(benchmark::State& s) {
  inProcess(s, [](const vlm::edit::Raster& r) { vlm::edit::brightnessContrast(r, 20, 0, 0, 10); });
}
void InProcess_Hsl(benchmark::State& s) {
  inProcess(s, [](const vlm::edit::Raster& r) { vlm::edit::hueSaturationLightness(r, 30, 20, 10); });
}
void InProcess_Sharpen(benchmark::State& s) {
  inProcess(s, [](const vlm::edit::Raster& r) { vlm::edit::sharpenBlur(r, 50); });
}

// Real time is used because the work happens in a child process, which this process's CPU clock
// does not see. The fixed count appears in the name ("iterations:3/real_time"), which the rows in
// main must match exactly.
BENCHMARK(Process_BrightnessContrast_Vlmtool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Process_BrightnessContrast_ImageMagick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Process_Hsl_Vlmtool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Process_Hsl_ImageMagick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Process_Sharpen_Vlmtool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(Process_Sharpen_ImageMagick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
// Changing an Iterations count changes the benchmark's name, so the ratio rows in main that name
// it must change with it, or they are left out.
BENCHMARK(InProcess_MemoryCopy)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(InProcess_BrightnessContrast)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(InProcess_Hsl)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(InProcess_Sharpen)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // Each row gives a label and the full names of the first and second run; a row with empty names
  // prints as a heading. Labels are padded to 60 columns.
  vlmbench::TimeRatioReporter reporter({
      {"Time ratios (below 1: the first is faster)", "", ""},
      {"vlmtool edit apply 10 / convert -brightness-contrast", "Process_BrightnessContrast_Vlmtool/iterations:3/real_time",
       "Process_BrightnessContrast_ImageMagick/iterations:3/real_time"},
      {"vlmtool edit apply 31 / convert -modulate", "Process_Hsl_Vlmtool/iterations:3/real_time",
       "Process_Hsl_ImageMagick/iterations:3/real_time"},
      {"vlmtool edit apply 22 / convert -sharpen", "Process_Sharpen_Vlmtool/iterations:3/real_time",
       "Process_Sharpen_ImageMagick/iterations:3/real_time"},
      {"In process, time against a plain memory copy of the picture (copy included)", "", ""},
      {"brightness/contrast / memory copy", "InProcess_BrightnessContrast/iterations:5/real_time",
       "InProcess_MemoryCopy/iterations:10/real_time"},
      {"hue, saturation, lightness / memory copy", "InProcess_Hsl/iterations:3/real_time",
       "InProcess_MemoryCopy/iterations:10/real_time"},
      {"sharpen / memory copy", "InProcess_Sharpen/iterations:3/real_time", "InProcess_MemoryCopy/iterations:10/real_time"},
  }, 60);
  // The custom reporter replaces the default console output; it still prints every run and adds
  // the ratios in Finalize.
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
