// The image layer against its peers, side by side in one run:
//  - a 24-megapixel JPEG decoded and fitted into 800x600: in process, through `vlmtool convert`,
//    `vipsthumbnail` and ImageMagick's `convert -resize` (all three writing the result as JPEG);
//  - the thumbnail decode rate: 150x100 JPEGs per second through CIDImage, against a bare
//    libjpeg-turbo decode loop (the limit the codec layer works on top of).
// The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <jpeglib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "image/CIDImage.h"
#include "image/ImageFormat.h"

namespace {

namespace fs = std::filesystem;

const fs::path kWork = fs::temp_directory_path() / "vlm-image-bench";
const std::string kConvert = fs::exists("/usr/bin/convert") ? "/usr/bin/convert" : "convert";

std::vector<std::uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool shell(const std::string& command) { return std::system((command + " >/dev/null 2>&1").c_str()) == 0; }

// 5664 x 4248 (24.06 MP), from a camera picture when the machine has one, else a fractal.
const fs::path& largeJpeg() {
  static const fs::path path = [] {
    fs::create_directories(kWork);
    fs::path out = kWork / "large-24mp.jpg";
    if (fs::exists(out)) return out;
    const char* camera = "/usr/share/forensics-samples/original-files/pic2/IMG_20200124_231153.jpg";
    std::string source = fs::exists(camera) ? std::string(camera) : "-seed 7 -size 1600x1200 plasma:fractal";
    shell(kConvert + " " + source + " -resize 5664x4248! -quality 90 " + out.string());
    return out;
  }();
  return path;
}

const std::vector<std::vector<std::uint8_t>>& thumbnails() {
  static const std::vector<std::vector<std::uint8_t>> files = [] {
    std::vector<std::vector<std::uint8_t>> result;
    vlm::CIDImage image;
    image.setLoadBox(600, 600);
    if (image.loadFile(largeJpeg().string()) != 0) return result;
    for (int i = 0; i < 16; ++i) {
      vlm::CIDImage part;
      part.copyFrom(image);
      int w = part.width() / 4, h = part.height() / 4;
      part.crop((i % 4) * w, (i / 4) * h, (i % 4 + 1) * w, (i / 4 + 1) * h);
      part.fit(150, 100, true);
      std::vector<std::uint8_t> bytes;
      part.encode(vlm::imgtype::kJpeg, 75, bytes);
      result.push_back(std::move(bytes));
    }
    return result;
  }();
  return files;
}

void DecodeFit24mp_InProcess(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes = readAll(largeJpeg());
    vlm::CIDImage image;
    image.setLoadBox(800, 600);
    if (image.loadMemory(bytes, vlm::imgtype::kJpeg) != 0 || image.fit(800, 600, true) != 0)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image.pixels());
  }
}

void DecodeFit24mp_InProcessFullDecode(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes = readAll(largeJpeg());
    vlm::CIDImage image;
    if (image.loadMemory(bytes, vlm::imgtype::kJpeg) != 0 || image.fit(800, 600, true) != 0)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image.pixels());
  }
}

void runProcess(benchmark::State& state, const std::string& command) {
  largeJpeg();
  for (auto _ : state)
    if (!shell(command)) state.SkipWithError(("failed: " + command).c_str());
}

void DecodeFit24mp_Vlmtool(benchmark::State& state) {
  runProcess(state, std::string(VLMTOOL_PATH) + " convert " + largeJpeg().string() + " " + (kWork / "vlmtool.jpg").string() +
                        " --fit 800x600 --hq");
}

void DecodeFit24mp_Vipsthumbnail(benchmark::State& state) {
  runProcess(state, "vipsthumbnail " + largeJpeg().string() + " -s 800x600 -o " + (kWork / "vips.jpg").string());
}

void DecodeFit24mp_ImageMagick(benchmark::State& state) {
  runProcess(state, kConvert + " " + largeJpeg().string() + " -resize 800x600 " + (kWork / "magick.jpg").string());
}

void ThumbnailDecode_CIDImage(benchmark::State& state) {
  const auto& files = thumbnails();
  std::size_t i = 0;
  vlm::CIDImage image;
  for (auto _ : state) {
    if (image.loadMemory(files[i++ % files.size()], vlm::imgtype::kJpeg) != 0) state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image.pixels());
  }
  state.SetItemsProcessed(state.iterations());
}

// The bare library: decompress to RGB rows in a reused buffer, nothing else.
void ThumbnailDecode_BareLibjpeg(benchmark::State& state) {
  const auto& files = thumbnails();
  std::vector<std::uint8_t> rgb(150 * 100 * 3);
  std::size_t i = 0;
  for (auto _ : state) {
    const auto& file = files[i++ % files.size()];
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr errors;
    cinfo.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    while (cinfo.output_scanline < cinfo.output_height) {
      JSAMPROW row = rgb.data() + std::size_t(cinfo.output_scanline) * cinfo.output_width * 3;
      jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    benchmark::DoNotOptimize(rgb.data());
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(DecodeFit24mp_InProcess)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(DecodeFit24mp_InProcessFullDecode)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);
BENCHMARK(DecodeFit24mp_Vlmtool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(DecodeFit24mp_Vipsthumbnail)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(DecodeFit24mp_ImageMagick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
BENCHMARK(ThumbnailDecode_CIDImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(ThumbnailDecode_BareLibjpeg)->Unit(benchmark::kMicrosecond);

// Prints each run as usual and, at the end, the ratios the comparison is about.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) seconds_[run.benchmark_name()] = run.GetAdjustedRealTime();
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    auto ratio = [this](const char* what, const std::string& a, const std::string& b) {
      if (!seconds_.count(a) || !seconds_.count(b) || seconds_[b] == 0) return;
      std::printf("%-58s %6.2f\n", what, seconds_[a] / seconds_[b]);
    };
    std::printf("\nTime ratios (below 1: the first is faster)\n");
    const std::string suffix = "/min_time:3.000/real_time", tenRuns = "/iterations:10/real_time";
    ratio("vlmtool convert / vipsthumbnail", "DecodeFit24mp_Vlmtool" + tenRuns, "DecodeFit24mp_Vipsthumbnail" + tenRuns);
    ratio("vlmtool convert / ImageMagick convert -resize", "DecodeFit24mp_Vlmtool" + tenRuns,
          "DecodeFit24mp_ImageMagick/iterations:5/real_time");
    ratio("in process / vipsthumbnail", "DecodeFit24mp_InProcess" + suffix, "DecodeFit24mp_Vipsthumbnail" + tenRuns);
    ratio("in process / ImageMagick convert -resize", "DecodeFit24mp_InProcess" + suffix,
          "DecodeFit24mp_ImageMagick/iterations:5/real_time");
    ratio("in process, reduced decode / full decode", "DecodeFit24mp_InProcess" + suffix,
          "DecodeFit24mp_InProcessFullDecode" + suffix);
    ratio("thumbnail decode: CIDImage / bare libjpeg-turbo", "ThumbnailDecode_CIDImage", "ThumbnailDecode_BareLibjpeg");
  }

 private:
  std::map<std::string, double> seconds_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The test pictures are made before anything is timed.
  if (largeJpeg().empty() || !fs::exists(largeJpeg()) || thumbnails().empty()) {
    std::fprintf(stderr, "cannot make the test pictures in %s\n", kWork.c_str());
    return 1;
  }
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
