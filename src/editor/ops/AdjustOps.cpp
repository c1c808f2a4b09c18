/*
 * Runs the whole-picture adjustments in place on a Raster's packed three-byte pixels. Tone and
 * balance go through per-byte tables. Hue, saturation, lightness and auto adjust pass each pixel
 * through hslPixel. Sharpen and blur read a PixelCopy taken first, so every output sees only
 * unfiltered neighbours.
 */
#include "AdjustOps.h"

#include <algorithm>

#include "ColorModel.h"

namespace vlm::edit {

void applyTable(const Raster& image, const ToneTable& table) {
  if (image.empty()) return;
  std::uint8_t* p = image.pixels;
  std::size_t n = image.pixelCount() * 3;
  for (std::size_t i = 0; i < n; ++i) p[i] = table[p[i]];
}

void applyTables(const Raster& image, const ToneTable& red, const ToneTable& green, const ToneTable& blue) {
  if (image.empty()) return;
  std::uint8_t* p = image.pixels;
  std::size_t n = image.pixelCount();
  for (std::size_t i = 0; i < n; ++i, p += 3) {
    p[0] = red[p[0]];
    p[1] = green[p[1]];
    p[2] = blue[p[2]];
  }
}

void brightnessContrast(const Raster& image, int light, int mid, int dark, int contrast) {
  if (image.empty()) return;
  applyTable(image, brightnessTable(light, mid, dark, contrast));
}

void colorBalance(const Raster& image, int red, int green, int blue) {
  if (image.empty()) return;
  applyTables(image, balanceTable(red), balanceTable(green), balanceTable(blue));
}

void hslPixel(std::uint8_t* pixel, double hueShift, double saturationFactor, double lightnessFactor) {
  // A grey pixel comes back grey at its scaled lightness: its saturation is 0 and stays 0, and
  // hslToRgb then sets all three channels to L.
  if (pixel[0] == 0 && pixel[1] == 0 && pixel[2] == 0) return;
  Hsl hsl = rgbToHsl(pixel[0], pixel[1], pixel[2]);
  hsl.h = hsl.h + hueShift;
  if (hsl.h >= 360)
    hsl.h = hsl.h - 360;
  else if (hsl.h < 0)
    hsl.h = hsl.h + 360;
  hsl.s = saturationFactor * hsl.s;
  if (hsl.s > 1) hsl.s = 1;
  // l is on the 0..255 channel scale, as rgbToHsl gives it, so the clamp keeps it within one
  // channel's range.
  hsl.l = std::clamp(lightnessFactor * hsl.l, 0.0, 255.0);
  hslToRgb(hsl, pixel);
}

void hueSaturationLightness(const Raster& image, int hue, int saturation, int lightness) {
  if (image.empty()) return;
  // Slider values become factors: 50 gives 1.5, and -100 gives 0.
  double sf = 1 + saturation * 0.01, lf = 1 + lightness * 0.01;
  std::uint8_t* p = image.pixels;
  std::size_t n = image.pixelCount();
  for (std::size_t i = 0; i < n; ++i, p += 3) hslPixel(p, double(hue), sf, lf);
}

void autoAdjust(const Raster& image, int saturation, int brightness) {
  if (image.empty()) return;
  std::uint8_t* p = image.pixels;
  std::size_t n = image.pixelCount();
  int mR = 0, mG = 0, mB = 0, best = 0;
  double sumL = 0, sumS = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::uint8_t* q = p + i * 3;
    int sum = q[0] + q[1] + q[2];
    // The maxima run over each pixel whose channel sum ties or beats the brightest so far, so they
    // may mix channels from several bright pixels.
    if (sum >= best) {
      mR = std::max(mR, int(q[0]));
      mG = std::max(mG, int(q[1]));
      mB = std::max(mB, int(q[2]));
      best = sum;
    }
    Hsl hsl = rgbToHsl(q[0], q[1], q[2]);
    sumL += hsl.l;
    sumS += hsl.s;
  }
  // A sum of at least 750 needs every maximum above 0, so the divisions are safe.
  if (mR + mG + mB >= 750) {
    // No maximum exceeds 255, so a sum of 750 means each maximum is at least 240; a channel
    // therefore gains at most a factor of 255/240.
    for (std::size_t i = 0; i < n; ++i) {
      std::uint8_t* q = p + i * 3;
      q[0] = static_cast<std::uint8_t>(std::min(255, q[0] * 255 / mR));
      q[1] = static_cast<std::uint8_t>(std::min(255, q[1] * 255 / mG));
      q[2] = static_cast<std::uint8_t>(std::min(255, q[2] * 255 / mB));
    }
  }
  // The averages come from the pixels as they were before the stretch. Mean lightness 100 with
  // brightness 0 gives g = 0.5, a lightness factor of 1.5; mean saturation lowers h at ten times
  // its weight.
  double count = double(n);
  double g = std::clamp(150 - sumL / count + brightness, -100.0, 100.0) * 0.01;
  double h = std::clamp(saturation - 10 * sumS / count, -100.0, 100.0) * 0.01;
  for (std::size_t i = 0; i < n; ++i) hslPixel(p + i * 3, 0.0, 1 + h, 1 + g);
}

void grayScale(const Raster& image) {
  if (image.empty()) return;
  std::uint8_t* p = image.pixels;
  std::size_t n = image.pixelCount();
  for (std::size_t i = 0; i < n; ++i, p += 3) {
    double y = (0.114 * p[2] + 0.299 * p[0]) + 0.587 * p[1];
    p[0] = p[1] = p[2] = clampChannel(y);
  }
}

void filterPixel(const PixelCopy& source, int x, int y, int amount, std::uint8_t* out) {
  amount = std::clamp(amount, -100, 100);
  const std::uint8_t* c = source.at(x, y);
  if (amount == 0) {
    out[0] = c[0], out[1] = c[1], out[2] = c[2];
    return;
  }
  // Each row is read as three adjacent pixels starting at x - 1, so x and y must not lie on an
  // outermost column or row.
  const std::uint8_t* up = source.at(x - 1, y - 1);
  const std::uint8_t* row = source.at(x - 1, y);
  const std::uint8_t* down = source.at(x - 1, y + 1);
  for (int i = 0; i < 3; ++i) {
    int C = c[i];
    int N = up[i] + up[3 + i] + up[6 + i] + row[i] + row[6 + i] + down[i] + down[3 + i] + down[6 + i];
    if (amount > 0) {
      double w = amount * 0.005;
      // Amount 100 with a centre of 100 and eight neighbours of 80 gives 100 + 0.5 * (800 - 640) =
      // 180.
      out[i] = clampChannel(C + w * (8 * C - N));
    } else {
      double w = -amount * 0.01;
      // N / 8 is integer division. At amount -100 the result is the mean of the eight neighbours,
      // with the centre excluded.
      out[i] = clampChannel(w * (N / 8) + (1 - w) * C);
    }
  }
}

void sharpenBlur(const Raster& image, int amount) {
  if (image.empty() || amount == 0 || image.width < 3 || image.height < 3) return;
  PixelCopy source(image);
  for (int y = 1; y < image.height - 1; ++y)
    for (int x = 1; x < image.width - 1; ++x) filterPixel(source, x, y, amount, image.at(x, y));
}

}  // namespace vlm::edit
