// The masked operations: brighten, colour balance, hue/saturation/lightness and sharpen/blur
// inside an edit mask, with feathered edges graded ring by ring.
#pragma once

#include <cstdint>
#include <vector>

#include "Raster.h"
#include "Records.h"

namespace vlm::edit {

// Where a masked operation acts and how strongly: level 0 outside, k (1..rings) on ring k at
// strength k / rings, rings + 1 inside at full strength.
struct FeatherPlan {
  std::vector<std::uint16_t> level;
  int rings = 0;
  bool any = false;
};

// The plan of a record's mask over a width x height picture. Without shapes the mask is the
// whole picture when wholeWhenEmpty, else nothing.
FeatherPlan planMask(const MaskSettings& mask, int width, int height, bool wholeWhenEmpty);

void brightenArea(const Raster& image, const BrightnessContrastParams& values, const MaskSettings& mask);
void colorInArea(const Raster& image, const ColorBalanceParams& values, const MaskSettings& mask);
void hslInArea(const Raster& image, const HslParams& values, const MaskSettings& mask);
// Reads every neighbourhood from an unchanged copy of the picture.
void sharpenBlurArea(const Raster& image, int amount, const MaskSettings& mask);

}  // namespace vlm::edit
