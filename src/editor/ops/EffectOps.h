// Special effects: defocusing the background around a selection, and fading it toward an edge
// colour in growing rings.
#pragma once

#include <cstdint>
#include <vector>

#include "Raster.h"
#include "Records.h"

namespace vlm::edit {

// Per pixel: the defocus amount of its area, -1 where the pixel stays.
std::vector<int> defocusAmounts(int width, int height, const DefocusParams& params);
// Defocuses target reading every 7 x 7 window from source (the same size; an unchanged copy).
void defocusFrom(const Raster& target, const PixelCopy& source, const DefocusParams& params);
// Defocuses the picture from a copy of itself. Nothing unless the selection lies inside it.
void defocus(const Raster& image, const DefocusParams& params);

// Per pixel: the fade step k (0..40) of its ring, 0 inside the selection.
std::vector<std::uint8_t> fadeSteps(int width, int height, const FadeParams& params);
// Fades everything outside the selection. Nothing unless the selection lies inside the picture.
void fade(const Raster& image, const FadeParams& params);

}  // namespace vlm::edit
