// Hue, saturation and lightness on the 0-255 scale, the colour model every colour operation of
// the editor shares. The arithmetic, truncations included, is the editor's own: the two
// conversions are not an exact inverse pair for every pixel and must not be "improved".
#pragma once

#include <cstdint>

namespace vlm::edit {

struct Hsl {
  double h = 0;  // degrees, -1 for greys
  double s = 0;
  double l = 0;  // 0..255
};

Hsl rgbToHsl(int r, int g, int b);
// Writes red, green, blue.
void hslToRgb(const Hsl& hsl, std::uint8_t out[3]);

}  // namespace vlm::edit
