// Binary portable pixmaps (P6) in and out, and portable bitmaps (P4) out: the plain picture
// files of the editor's batch command. Reading bounds every number and the pixel count before
// anything is allocated.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "editor/ops/Raster.h"

namespace vlm::edit {

struct PpmImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> pixels;  // red, green, blue
};

constexpr std::uint64_t kMaxPpmPixels = std::uint64_t{1} << 28;

// Nothing (and error set) unless the bytes are a complete P6 picture with maxval 1..65535
// (samples are scaled to 0..255).
std::optional<PpmImage> readPpm(const std::uint8_t* data, std::size_t size, std::string& error,
                                std::uint64_t maxPixels = kMaxPpmPixels);
std::vector<std::uint8_t> writePpm(const std::uint8_t* pixels, int width, int height);
// The header writePpm puts before the pixels.
std::string ppmHeader(int width, int height);
// Set bits are black (1), as P4 has it.
std::vector<std::uint8_t> writePbm(const Bitmask& mask);

}  // namespace vlm::edit
