/*
 * Supplies the shared helpers for the image tests: a temporary folder that deletes itself, a fixed
 * RGB test pattern, conversion between a CIDImage and a plain Picture, byte file I/O, and PPM
 * writing and parsing. Outside tools such as convert and djpeg are run through runCommand, and
 * their PPM output on stdout is captured and parsed into a Picture. That Picture is then compared
 * with pictureOf of the decoded image through maxDifference or psnr. Every Picture holds three
 * bytes per pixel, row by row from the top, which both the pattern and the PPM parser produce.
 */
#include "ImageTestSupport.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <unistd.h>

namespace vlmtest {

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vlm-image-XXXXXX").string();
  // mkdtemp replaces the XXXXXX in place, so the buffer then holds the folder it created; the
  // constructor throws if the folder could not be made.
  if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing, and a failed removal is ignored.
  std::filesystem::remove_all(path_, ignored);
}

// Red ramps from 0 to 255 across the width and green down the height, and blue alternates 30 and
// 220 in 4 x 4 cells. For width 45, x = 44 gives 44 * 255 / 44 = 255. max(1, ...) stops a
// one-pixel side from dividing by zero.
Picture testPattern(int width, int height) {
  Picture p{width, height, std::vector<std::uint8_t>(std::size_t(width) * std::size_t(height) * 3)};
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      std::uint8_t* px = &p.rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
      px[0] = static_cast<std::uint8_t>(x * 255 / std::max(1, width - 1));
      px[1] = static_cast<std::uint8_t>(y * 255 / std::max(1, height - 1));
      px[2] = static_cast<std::uint8_t>(((x / 4 + y / 4) % 2) ? 220 : 30);
      if (std::abs(x - y) <= 1) px[0] = px[1] = px[2] = 255;  // a white diagonal
      // This runs after the diagonal, so inside the top-left quarter the red patch overwrites the
      // white pixels.
      if (x < width / 4 && y < height / 4) {                 // a saturated patch
        px[0] = 255;
        px[1] = 0;
        px[2] = 0;
      }
    }
  return p;
}

Picture pictureOf(const vlm::CIDImage& image) {
  Picture p{image.width(), image.height(), {}};
  // With no image the size is kept but rgb stays empty, so comparing it with a real picture fails.
  if (image.hasImage()) p.rgb.assign(image.pixels(), image.pixels() + image.byteCount());
  return p;
}

void loadPicture(vlm::CIDImage& image, const Picture& picture) {
  if (image.allocate(picture.width, picture.height) != 0) throw std::runtime_error("allocate failed");
  // Precondition: picture.rgb must hold width * height * 3 bytes, because that many bytes are
  // copied into the buffer allocate made.
  std::memcpy(image.pixels(), picture.rgb.data(), picture.rgb.size());
}

std::vector<std::uint8_t> readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  // A file that cannot be opened gives an empty vector, not an error.
  return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

void writePpm(const std::string& path, const Picture& picture) {
  std::string header = "P6\n" + std::to_string(picture.width) + " " + std::to_string(picture.height) + "\n255\n";
  std::vector<std::uint8_t> bytes(header.begin(), header.end());
  bytes.insert(bytes.end(), picture.rgb.begin(), picture.rgb.end());
  writeBytes(path, bytes);
}

bool parsePpm(const std::vector<std::uint8_t>& bytes, Picture& picture) {
  std::size_t at = 0;
  auto token = [&]() {
    while (at < bytes.size() && std::isspace(bytes[at])) ++at;
    std::string word;
    while (at < bytes.size() && !std::isspace(bytes[at])) word += char(bytes[at++]);
    return word;
  };
  std::string magic = token();
  if (magic != "P6" && magic != "P5") return false;
  int channels = magic == "P6" ? 3 : 1;
  picture.width = std::atoi(token().c_str());
  picture.height = std::atoi(token().c_str());
  if (token() != "255") return false;
  // Skips the single whitespace byte after 255; token() is not used here because pixel data may
  // itself begin with a byte isspace would skip.
  ++at;
  std::size_t count = std::size_t(picture.width) * std::size_t(picture.height);
  // The data must be exactly count * channels bytes, so a 45 x 31 P6 needs 4185 * 3 = 12555 bytes.
  if (picture.width <= 0 || picture.height <= 0 || bytes.size() - at != count * std::size_t(channels)) return false;
  picture.rgb.resize(count * 3);
  // For P5, i / 3 repeats each grey byte into all three channels.
  for (std::size_t i = 0; i < count * 3; ++i) picture.rgb[i] = bytes[at + (channels == 3 ? i : i / 3)];
  return true;
}

bool runCommand(const std::string& command, std::vector<std::uint8_t>* output) {
  // Without an output buffer, stdout goes to /dev/null; the pipe is still read to its end before
  // pclose.
  FILE* pipe = ::popen((command + (output ? "" : " >/dev/null")).c_str(), "r");
  if (!pipe) return false;
  std::vector<std::uint8_t> bytes;
  std::uint8_t buffer[65536];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) bytes.insert(bytes.end(), buffer, buffer + n);
  int status = ::pclose(pipe);
  if (output) *output = std::move(bytes);
  // Success means only that the command exited with status 0.
  return status == 0;
}

std::string shellQuote(const std::string& text) {
  std::string out = "'";
  // Each embedded quote becomes '\'' (close, escaped quote, reopen), so it's becomes 'it'\''s'.
  for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

std::string convertTool() {
  // Static, so the path is checked once per process.
  static const std::string tool = std::filesystem::exists("/usr/bin/convert") ? "/usr/bin/convert" : "convert";
  return tool;
}

bool haveTool(const std::string& name) { return runCommand("command -v " + name + " >/dev/null 2>&1"); }

bool decodeWithConvert(const std::string& path, Picture& picture, bool autoOrient) {
  std::vector<std::uint8_t> bytes;
  // "[0]" picks the first frame, and the alpha options flatten transparency onto white. The 8-bit
  // PPM goes to stdout and stderr is discarded.
  std::string command = convertTool() + " " + shellQuote(path + "[0]") + (autoOrient ? " -auto-orient" : "") +
                        " -background white -alpha remove -alpha off -depth 8 ppm:- 2>/dev/null";
  return runCommand(command, &bytes) && parsePpm(bytes, picture);
}

bool decodeWithDjpeg(const std::string& path, Picture& picture) {
  std::vector<std::uint8_t> bytes;
  return runCommand("djpeg -ppm " + shellQuote(path) + " 2>/dev/null", &bytes) && parsePpm(bytes, picture);
}

int maxDifference(const Picture& a, const Picture& b) {
  // 1000 is larger than any byte difference, which is at most 255, so a size mismatch is never
  // read as a close match.
  if (a.width != b.width || a.height != b.height || a.rgb.size() != b.rgb.size()) return 1000;
  int worst = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) worst = std::max(worst, std::abs(int(a.rgb[i]) - int(b.rgb[i])));
  return worst;
}

double psnr(const Picture& a, const Picture& b) {
  if (a.rgb.size() != b.rgb.size() || a.rgb.empty()) return 0;
  double sum = 0;
  for (std::size_t i = 0; i < a.rgb.size(); ++i) {
    double d = double(a.rgb[i]) - double(b.rgb[i]);
    sum += d * d;
  }
  double mse = sum / double(a.rgb.size());
  // Identical pictures give 99 and a mean squared error of 1 gives about 48.13 dB; mismatched or
  // empty pictures gave 0 above.
  return mse == 0 ? 99.0 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace vlmtest
