// Whole-picture adjustments: tone tables, colour balance, hue/saturation/lightness, auto adjust,
// grey scale and the 3 x 3 sharpen/blur filter. Each works on a raster in place and does nothing
// on an empty one.
#pragma once

#include <cstdint>

#include "Raster.h"
#include "ToneCurve.h"

namespace vlm::edit {

// Every byte of every pixel through one table.
void applyTable(const Raster& image, const ToneTable& table);
// Byte 0, 1, 2 through their own tables.
void applyTables(const Raster& image, const ToneTable& red, const ToneTable& green, const ToneTable& blue);

void brightnessContrast(const Raster& image, int light, int mid, int dark, int contrast);
void colorBalance(const Raster& image, int red, int green, int blue);

// Hue shift in degrees and saturation / lightness factors (1 = unchanged) for one pixel; black
// pixels stay black.
void hslPixel(std::uint8_t* pixel, double hueShift, double saturationFactor, double lightnessFactor);
void hueSaturationLightness(const Raster& image, int hue, int saturation, int lightness);

void autoAdjust(const Raster& image, int saturation, int brightness);
void grayScale(const Raster& image);

// The filtered value of one pixel (not on the outermost rows or columns) read from source:
// amount > 0 sharpens, < 0 blurs, 0 copies.
void filterPixel(const PixelCopy& source, int x, int y, int amount, std::uint8_t* out);
// The whole picture filtered from a copy of itself; the outermost rows and columns stay.
void sharpenBlur(const Raster& image, int amount);

}  // namespace vlm::edit
