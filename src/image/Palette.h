// The display palette: 256 colours that represent a picture, by median cut over a 15-bit colour
// histogram. Each entry is the mean of the picture's colours in its box; unused entries are
// black. A picture of at most 256 colours that differ in their top 5 bits per channel gets
// exactly its own colours.
#pragma once

#include <array>
#include <cstdint>

#include "RasterCanvas.h"

namespace vlm {

using DisplayPalette = std::array<Rgb, 256>;

DisplayPalette representativeColours(const std::uint8_t* pixels, int width, int height);

}  // namespace vlm
