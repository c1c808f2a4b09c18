// Fixtures for the image tests: temporary folders, a test pattern, running the peer tools
// (ImageMagick's convert, libjpeg's djpeg) and comparing pixels.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "image/CIDImage.h"

namespace vlmtest {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const std::string& name) const { return (path_ / name).string(); }

 private:
  std::filesystem::path path_;
};

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
  bool operator==(const Picture&) const = default;
};

// A picture with smooth ramps, hard edges, saturated patches and a diagonal; odd sizes by default.
Picture testPattern(int width = 45, int height = 31);
Picture pictureOf(const vlm::CIDImage& image);
void loadPicture(vlm::CIDImage& image, const Picture& picture);

std::vector<std::uint8_t> readBytes(const std::string& path);
void writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes);
// Binary PPM (P6, maxval 255); the parser also takes grey P5.
void writePpm(const std::string& path, const Picture& picture);
bool parsePpm(const std::vector<std::uint8_t>& bytes, Picture& picture);

// Runs a shell command; its standard output, and whether it exited with 0.
bool runCommand(const std::string& command, std::vector<std::uint8_t>* output = nullptr);
std::string shellQuote(const std::string& text);
// ImageMagick's convert (the real program, not a wrapper in front of it).
std::string convertTool();
bool haveTool(const std::string& name);

// A file decoded by ImageMagick, transparency laid over white. ImageMagick keeps a TGA's rows in
// file order and only notes the origin; autoOrient applies it.
bool decodeWithConvert(const std::string& path, Picture& picture, bool autoOrient = false);
bool decodeWithDjpeg(const std::string& path, Picture& picture);

int maxDifference(const Picture& a, const Picture& b);
double psnr(const Picture& a, const Picture& b);

}  // namespace vlmtest
