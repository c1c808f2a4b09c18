// The image layer against its peers, like against like, side by side in one run:
//  - a 24-megapixel JPEG fitted into 800x600 and written as a JPEG at quality 75, as a process
//    (`vlmtool convert` against `vipsthumbnail` and ImageMagick's `convert` given the
//    `jpeg:size` hint, each starting, reading the file and writing its result), and in process
//    (CIDImage against libjpeg-turbo on its own at the same DCT scale with an area-mean
//    reduction, both from the file's bytes to JPEG bytes in memory);
//  - the thumbnail decode rate: 150x100 JPEGs per second through CIDImage, against a bare
//    libjpeg-turbo decode loop (the limit the codec layer works on top of).
// The ratios are printed at the end.
#include <benchmark/benchmark.h>

#include <jpeglib.h>

#include <algorithm>
#include <cmath>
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

// --- in process: file bytes to an 800x600 JPEG in memory, quality 75, no process and no file ---

constexpr int kBoxWidth = 800, kBoxHeight = 600, kQuality = 75;

void DecodeFit24mp_InProcess_CIDImage(benchmark::State& state, bool reduced, bool highQuality) {
  std::vector<std::uint8_t> out;
  for (auto _ : state) {
    std::vector<std::uint8_t> bytes = readAll(largeJpeg());
    vlm::CIDImage image;
    if (reduced) image.setLoadBox(kBoxWidth, kBoxHeight);
    if (image.loadMemory(bytes, vlm::imgtype::kJpeg) != 0 || image.fit(kBoxWidth, kBoxHeight, highQuality) != 0 ||
        image.encode(vlm::imgtype::kJpeg, kQuality, out) != 0)
      state.SkipWithError("decode failed");
    benchmark::DoNotOptimize(out.data());
  }
}

// Area-weighted mean of `from` samples onto `to`: for each target index, the source indices it
// covers and how much of each.
struct Cover {
  int first;
  std::vector<float> weights;
};
std::vector<Cover> covers(int from, int to) {
  std::vector<Cover> result(static_cast<std::size_t>(to));
  double scale = double(from) / to;
  for (int i = 0; i < to; ++i) {
    double a = i * scale, b = (i + 1) * scale;
    result[std::size_t(i)].first = int(a);
    for (int s = int(a); s < from && s < b; ++s)
      result[std::size_t(i)].weights.push_back(float((std::min<double>(b, s + 1) - std::max<double>(a, s)) / scale));
  }
  return result;
}

// Rows first (along x), then each target row as the weighted sum of the source rows it covers.
void boxReduce(const std::uint8_t* source, int w, int h, std::uint8_t* target, int tw, int th) {
  std::vector<Cover> across = covers(w, tw), down = covers(h, th);
  std::vector<float> narrow(std::size_t(tw) * std::size_t(h) * 3), row(std::size_t(tw) * 3);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t* in = source + std::size_t(y) * std::size_t(w) * 3;
    float* out = narrow.data() + std::size_t(y) * std::size_t(tw) * 3;
    for (int x = 0; x < tw; ++x) {
      const Cover& c = across[std::size_t(x)];
      float sum[3] = {0, 0, 0};
      for (std::size_t k = 0; k < c.weights.size(); ++k)
        for (int ch = 0; ch < 3; ++ch) sum[ch] += c.weights[k] * in[(std::size_t(c.first) + k) * 3 + std::size_t(ch)];
      for (int ch = 0; ch < 3; ++ch) out[std::size_t(x) * 3 + std::size_t(ch)] = sum[ch];
    }
  }
  for (int y = 0; y < th; ++y) {
    const Cover& c = down[std::size_t(y)];
    std::fill(row.begin(), row.end(), 0.0f);
    for (std::size_t k = 0; k < c.weights.size(); ++k) {
      const float* in = narrow.data() + (std::size_t(c.first) + k) * std::size_t(tw) * 3;
      for (std::size_t i = 0; i < row.size(); ++i) row[i] += c.weights[k] * in[i];
    }
    std::uint8_t* out = target + std::size_t(y) * std::size_t(tw) * 3;
    for (std::size_t i = 0; i < row.size(); ++i) out[i] = std::uint8_t(std::min(255.0f, row[i] + 0.5f));
  }
}

// The peer: libjpeg-turbo on its own doing the same work. Decode at the smallest DCT scale that
// still covers 800x600, reduce by area mean, encode at quality 75 into memory.
void DecodeFit24mp_InProcess_BareLibjpeg(benchmark::State& state) {
  for (auto _ : state) {
    // Fresh buffers for every picture, as CIDImage has: a one-off conversion keeps nothing.
    std::vector<std::uint8_t> rgb, small;
    std::vector<std::uint8_t> bytes = readAll(largeJpeg());
    jpeg_decompress_struct in;
    jpeg_error_mgr errors;
    in.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&in);
    jpeg_mem_src(&in, bytes.data(), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&in, TRUE);
    in.out_color_space = JCS_RGB;
    in.scale_denom = 8;
    for (in.scale_num = 1; in.scale_num < 8; ++in.scale_num)
      if (in.image_width * in.scale_num >= kBoxWidth * 8u && in.image_height * in.scale_num >= kBoxHeight * 8u) break;
    jpeg_start_decompress(&in);
    int w = int(in.output_width), h = int(in.output_height);
    rgb.resize(std::size_t(w) * std::size_t(h) * 3);
    while (in.output_scanline < in.output_height) {
      JSAMPROW row = rgb.data() + std::size_t(in.output_scanline) * std::size_t(w) * 3;
      jpeg_read_scanlines(&in, &row, 1);
    }
    jpeg_finish_decompress(&in);
    jpeg_destroy_decompress(&in);

    double fit = std::min(double(kBoxWidth) / w, double(kBoxHeight) / h);
    int tw = std::max(1, int(std::lround(w * fit))), th = std::max(1, int(std::lround(h * fit)));
    small.resize(std::size_t(tw) * std::size_t(th) * 3);
    boxReduce(rgb.data(), w, h, small.data(), tw, th);

    jpeg_compress_struct out;
    out.err = jpeg_std_error(&errors);
    jpeg_create_compress(&out);
    unsigned char* encoded = nullptr;
    unsigned long encodedSize = 0;
    jpeg_mem_dest(&out, &encoded, &encodedSize);
    out.image_width = JDIMENSION(tw);
    out.image_height = JDIMENSION(th);
    out.input_components = 3;
    out.in_color_space = JCS_RGB;
    jpeg_set_defaults(&out);
    jpeg_set_quality(&out, kQuality, TRUE);
    jpeg_start_compress(&out, TRUE);
    while (out.next_scanline < out.image_height) {
      JSAMPROW row = small.data() + std::size_t(out.next_scanline) * std::size_t(tw) * 3;
      jpeg_write_scanlines(&out, &row, 1);
    }
    jpeg_finish_compress(&out);
    jpeg_destroy_compress(&out);
    benchmark::DoNotOptimize(encoded);
    std::free(encoded);
  }
}

// --- processes: each reads the file, fits it into 800x600 and writes a JPEG at quality 75 ---

void runProcess(benchmark::State& state, const std::string& command) {
  largeJpeg();
  for (auto _ : state)
    if (!shell(command)) state.SkipWithError(("failed: " + command).c_str());
}

void DecodeFit24mp_Process_Vlmtool(benchmark::State& state) {
  runProcess(state, std::string(VLMTOOL_PATH) + " convert " + largeJpeg().string() + " " +
                        (kWork / "vlmtool.jpg").string() + " --fit 800x600 --hq --quality 75");
}

void DecodeFit24mp_Process_Vipsthumbnail(benchmark::State& state) {
  runProcess(state, "vipsthumbnail " + largeJpeg().string() + " -s 800x600 -o " + (kWork / "vips.jpg").string() +
                        "[Q=75]");
}

// The size hint lets ImageMagick decode at a reduced DCT scale too, as the other two do.
void DecodeFit24mp_Process_ImageMagick(benchmark::State& state) {
  runProcess(state, kConvert + " -define jpeg:size=800x600 " + largeJpeg().string() +
                        " -resize 800x600 -quality 75 " + (kWork / "magick.jpg").string());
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

BENCHMARK_CAPTURE(DecodeFit24mp_InProcess_CIDImage, box, true, false)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DecodeFit24mp_InProcess_CIDImage, mitchell, true, true)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_CAPTURE(DecodeFit24mp_InProcess_CIDImage, box_full_decode, false, false)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(DecodeFit24mp_InProcess_BareLibjpeg)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DecodeFit24mp_Process_Vlmtool)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(DecodeFit24mp_Process_Vipsthumbnail)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(DecodeFit24mp_Process_ImageMagick)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(ThumbnailDecode_CIDImage)->Unit(benchmark::kMicrosecond);
BENCHMARK(ThumbnailDecode_BareLibjpeg)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  // The test pictures are made before anything is timed.
  if (largeJpeg().empty() || !fs::exists(largeJpeg()) || thumbnails().empty()) {
    std::fprintf(stderr, "cannot make the test pictures in %s\n", kWork.c_str());
    return 1;
  }
  vlmbench::TimeRatioReporter reporter({
      {"Time ratios (below 1: the first is faster); processes with processes, in process with in process", "", ""},
      {"process: vlmtool convert / vipsthumbnail", "DecodeFit24mp_Process_Vlmtool/iterations:10/real_time",
       "DecodeFit24mp_Process_Vipsthumbnail/iterations:10/real_time"},
      {"process: vlmtool convert / ImageMagick convert, jpeg:size", "DecodeFit24mp_Process_Vlmtool/iterations:10/real_time",
       "DecodeFit24mp_Process_ImageMagick/iterations:10/real_time"},
      {"in process: CIDImage box / bare libjpeg-turbo box", "DecodeFit24mp_InProcess_CIDImage/box/real_time",
       "DecodeFit24mp_InProcess_BareLibjpeg/real_time"},
      {"in process: CIDImage Mitchell / box", "DecodeFit24mp_InProcess_CIDImage/mitchell/real_time",
       "DecodeFit24mp_InProcess_CIDImage/box/real_time"},
      {"in process: CIDImage reduced decode / full decode", "DecodeFit24mp_InProcess_CIDImage/box/real_time",
       "DecodeFit24mp_InProcess_CIDImage/box_full_decode/real_time"},
      {"thumbnail decode: CIDImage / bare libjpeg-turbo", "ThumbnailDecode_CIDImage", "ThumbnailDecode_BareLibjpeg"},
  }, 58);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
