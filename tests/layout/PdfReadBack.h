// Reading printed pages back in the layout tests: a poppler tool's output, and a page rendered by
// pdftoppm as a binary PPM.
#pragma once

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

namespace layouttest {

inline std::string output(const std::string& command) {
  std::string out;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    pclose(pipe);
  }
  return out;
}

struct Ppm {
  int width = 0, height = 0;
  std::string pixels;
  // 0xRRGGBB of the pixel.
  std::uint32_t at(int x, int y) const {
    const std::size_t i = (std::size_t(y) * width + x) * 3;
    return std::uint32_t(std::uint8_t(pixels[i])) << 16 | std::uint32_t(std::uint8_t(pixels[i + 1])) << 8 |
           std::uint8_t(pixels[i + 2]);
  }
};

inline Ppm readPpm(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  Ppm ppm;
  in >> magic >> ppm.width >> ppm.height >> maxval;
  in.get();
  ppm.pixels.assign(std::istreambuf_iterator<char>(in), {});
  return ppm;
}

}  // namespace layouttest
