// Red-eye correction inside the ellipse inscribed in a rectangle.
#pragma once

#include <cstdint>

#include "Raster.h"
#include "Records.h"

namespace vlm::edit {

// True when the pixel (red, green, blue) would be corrected with threshold s and range c.
bool isRedEyePixel(int r, int g, int b, int threshold, int range);
// Corrects the pixels of the ellipse inscribed in the rectangle (right and bottom outside).
// Nothing unless the rectangle lies inside the picture.
void redEye(const Raster& image, const Rect& rect, int threshold, int range);

}  // namespace vlm::edit
