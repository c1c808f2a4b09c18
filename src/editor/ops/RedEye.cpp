/*
 * Finds red-eye pixels by their HSV saturation and hue, and replaces their red with the mean of
 * green and blue. Only pixels of the ellipse that fillFigure fills for the rectangle are touched.
 */
#include "RedEye.h"

#include <algorithm>

#include "GeometryOps.h"
#include "MaskRaster.h"

namespace vlm::edit {

bool isRedEyePixel(int r, int g, int b, int threshold, int range) {
  int V = std::max({r, g, b}), m = std::min({r, g, b});
  if (V == 0) return false;
  double S = double(V - m) / V;
  if (!(S > threshold / 100.0)) return false;
  double H;
  if (r == V)
    H = 60.0 * (g - b) / (V - m);
  else if (g != V)
    H = 60.0 * (4 + double(r - g) / (V - m));
  else
    H = 60.0 * (2 + double(b - r) / (V - m));
  if (H < 0) H += 360;
  // The hue window wraps through 0: range 75 gives lo 8 and hi 308, so hues above 308 or below 8
  // count. Saturation must also exceed threshold percent.
  int lo = (range - 50) / 3, hi = lo + 300;
  return (H > hi && H < 360) || H < lo;
}

void redEye(const Raster& image, const Rect& rect, int threshold, int range) {
  if (image.empty() || !rectInside(rect, image.width, image.height)) return;
  Bitmask ellipse(image.width, image.height);
  fillFigure(ellipse, kShapeOval, rect.left, rect.top, rect.right, rect.bottom, 0, 0);
  for (int y = rect.top; y < rect.bottom; ++y) {
    for (int x = rect.left; x < rect.right; ++x) {
      if (!ellipse.get(x, y)) continue;
      std::uint8_t* p = image.at(x, y);
      if (isRedEyePixel(p[0], p[1], p[2], threshold, range)) p[0] = static_cast<std::uint8_t>((p[1] + p[2]) / 2);
    }
  }
}

}  // namespace vlm::edit
