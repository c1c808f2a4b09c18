// A phone's 12-megapixel HEIC (4032 x 3024) decoded and fitted into 800x600, against the peers,
// side by side in one run:
//  - as processes, each reading the file and writing a JPEG at quality 75: `vlmtool convert`
//    against `vipsthumbnail` (which reads HEIC through libheif itself here) and against
//    `heif-convert` followed by `vipsthumbnail` (a JPEG at quality 95 between them);
//  - in process: CIDImage (decode, high-quality fit) against libheif's bare decode, the floor
//    every HEIC reader on this machine works on top of.
// The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <libheif/heif.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "RatioReporter.h"
#include "image/CIDImage.h"
#include "image/ImageFormat.h"

namespace {

namespace fs = std::filesystem;

const fs::path kWork = fs::temp_directory_path() / "vlm-heif-bench";
const std::string kConvert = fs::exists("/usr/bin/convert") ? "/usr/bin/convert" : "convert";

bool shell(const std::string& command) { return std::system(("(" + command + ") >/dev/null 2>&1").c_str()) == 0; }

std::vector<std::uint8_t> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// From a camera picture when the machine has one, else a fractal; made once and kept.
const fs::path& phoneHeic() {
  static const fs::path path = [] {
    fs::create_directories(kWork);
    fs::path out = kWork / "phone-12mp.heic";
    if (fs::exists(out)) return out;
    const char* camera = "/usr/share/forensics-samples/original-files/pic2/IMG_20200124_231153.jpg";
    std::string source = fs::exists(camera) ? std::string(camera) : "-seed 7 -size 1600x1200 plasma:fractal";
    fs::path jpeg = kWork / "phone-12mp.jpg";
    shell(kConvert + " " + source + " -resize 4032x3024! -quality 92 " + jpeg.string());
    shell("heif-enc -q 60 " + jpeg.string() + " -o " + out.string());
    return out;
  }();
  return path;
}

constexpr int kBoxWidth = 800, kBoxHeight = 600;

void DecodeFit12mpHeic_InProcess_CIDImage(benchmark::State& state) {
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes = readAll(phoneHeic());
    vlm::CIDImage image;
    image.setLoadBox(kBoxWidth, kBoxHeight);
    if (image.loadMemory(bytes, vlm::imgtype::kHeif) != 0 || image.fit(kBoxWidth, kBoxHeight, true) != 0)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(image.pixels());
  }
}

// libheif alone: the primary picture decoded to interleaved RGB, nothing else.
void DecodeFit12mpHeic_InProcess_BareLibheif(benchmark::State& state) {
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes = readAll(phoneHeic());
    heif_context* context = heif_context_alloc();
    heif_image_handle* handle = nullptr;
    heif_image* image = nullptr;
    if (heif_context_read_from_memory_without_copy(context, bytes.data(), bytes.size(), nullptr).code != 0 ||
        heif_context_get_primary_image_handle(context, &handle).code != 0 ||
        heif_decode_image(handle, &image, heif_colorspace_RGB, heif_chroma_interleaved_RGB, nullptr).code != 0)
      state.SkipWithError("decode failed");
    int stride = 0;
    if (image) benchmark::DoNotOptimize(heif_image_get_plane_readonly(image, heif_channel_interleaved, &stride));
    heif_image_release(image);
    heif_image_handle_release(handle);
    heif_context_free(context);
  }
}

void runProcess(benchmark::State& state, const std::string& command) {
  phoneHeic();
  for (auto _ : state)
    if (!shell(command)) state.SkipWithError(("failed: " + command).c_str());
}

void DecodeFit12mpHeic_Process_Vlmtool(benchmark::State& state) {
  runProcess(state, std::string(VLMTOOL_PATH) + " convert " + phoneHeic().string() + " " +
                        (kWork / "vlmtool.jpg").string() + " --fit 800x600 --hq --quality 75");
}

void DecodeFit12mpHeic_Process_Vipsthumbnail(benchmark::State& state) {
  runProcess(state, "vipsthumbnail " + phoneHeic().string() + " -s 800x600 -o " + (kWork / "vips.jpg").string() +
                        "[Q=75]");
}

void DecodeFit12mpHeic_Process_HeifConvertVipsthumbnail(benchmark::State& state) {
  fs::path between = kWork / "between.jpg";
  runProcess(state, "heif-convert -q 95 " + phoneHeic().string() + " " + between.string() + " && vipsthumbnail " +
                        between.string() + " -s 800x600 -o " + (kWork / "vips2.jpg").string() + "[Q=75]");
}

BENCHMARK(DecodeFit12mpHeic_InProcess_CIDImage)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeFit12mpHeic_InProcess_BareLibheif)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeFit12mpHeic_Process_Vlmtool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(DecodeFit12mpHeic_Process_Vipsthumbnail)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(DecodeFit12mpHeic_Process_HeifConvertVipsthumbnail)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(10);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (!fs::exists(phoneHeic())) {
    std::fprintf(stderr, "cannot make the test picture in %s\n", kWork.c_str());
    return 1;
  }
  vlmbench::TimeRatioReporter reporter({
      {"Time ratios (below 1: the first is faster); processes with processes, in process with in process", "", ""},
      {"process: vlmtool convert / vipsthumbnail", "DecodeFit12mpHeic_Process_Vlmtool/iterations:10/real_time",
       "DecodeFit12mpHeic_Process_Vipsthumbnail/iterations:10/real_time"},
      {"process: vlmtool convert / heif-convert + vipsthumbnail",
       "DecodeFit12mpHeic_Process_Vlmtool/iterations:10/real_time",
       "DecodeFit12mpHeic_Process_HeifConvertVipsthumbnail/iterations:10/real_time"},
      {"in process: CIDImage decode + fit / bare libheif decode", "DecodeFit12mpHeic_InProcess_CIDImage/real_time",
       "DecodeFit12mpHeic_InProcess_BareLibheif/real_time"},
  }, 62);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
