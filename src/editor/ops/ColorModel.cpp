/*
 * Converts between RGB channel values and HSL on the channels' own 0..255 scale, with hue in
 * degrees and -1 for greys.
 */
#include "ColorModel.h"

#include <algorithm>

#include "Raster.h"

namespace vlm::edit {

Hsl rgbToHsl(int r, int g, int b) {
  double R = r, G = g, B = b;
  double mx = std::max({R, G, B}), mn = std::min({R, G, B});
  Hsl out;
  out.l = (mx + mn) * 0.5;
  if (mx == mn) {
    out.s = 0;
    out.h = -1;
    return out;
  }
  if (mx + mn == 2)
    out.s = 0;
  else if (out.l > 0.5)
    out.s = (mx - mn) / (2 - mx - mn);
  else
    out.s = (mx - mn) / (mx + mn);
  double delta = mx - mn;
  double h;
  if (R == mx)
    h = (G - B) / delta;
  else if (G == mx)
    h = (B - R) / delta + 2;
  else
    h = (R - G) / delta + 4;
  h = h * 60;
  if (h < 0) h = h + 360;
  out.h = h;
  return out;
}

void hslToRgb(const Hsl& hsl, std::uint8_t out[3]) {
  double L = hsl.l, S = hsl.s;
  // Round trip of (200, 150, 100): rgbToHsl gives l = 150, h = 30 and s = 100 / (2 - 300). Here f
  // = 200 and d = 100, and sector 0 at t = 0.5 gives up = 150, which yields the same three values.
  double f = L > 0.5 ? L + S - L * S : L * (S + 1);
  if (!(f > 0)) {
    out[0] = out[1] = out[2] = 0;
    return;
  }
  double m = hsl.h * 0.002777777777777778 * 6;
  int sector = truncInt(m);
  double t = m - sector;
  double d = 2 * L - f;
  double up = d + (f - d) * t;
  double down = f - (f - d) * t;
  double r, g, b;
  switch (sector) {
    case 1: r = down, g = f, b = d; break;
    case 2: r = d, g = f, b = up; break;
    case 3: r = d, g = down, b = f; break;
    case 4: r = up, g = d, b = f; break;
    case 5: r = f, g = d, b = down; break;
    default: r = f, g = up, b = d; break;
  }
  out[0] = clampChannel(r);
  out[1] = clampChannel(g);
  out[2] = clampChannel(b);
}

}  // namespace vlm::edit
