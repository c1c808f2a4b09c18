// How each format's stored resolution becomes dots per inch. A unit the rules do not know, or a
// density that is zero or negative, gives 96 (a picture without a usable resolution).
#pragma once

#include <cstdint>

namespace vlm {

constexpr int kDefaultResolution = 96;

// JFIF density: unit 1 dots per inch (as stored), unit 2 dots per centimetre (x 2.54, truncated).
int jfifDpi(int unit, int density);
// PNG pHYs: unit 1 pixels per metre: trunc(trunc(value / 100) x 2.54).
int pngDpi(int unit, std::uint32_t perUnit);
// TIFF ResolutionUnit: 2 inch (as stored, truncated), 3 centimetre (x 2.54, truncated).
int tiffDpi(int unit, double value);

}  // namespace vlm
