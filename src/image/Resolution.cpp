#include "Resolution.h"

#include <cmath>

namespace vlm {

namespace {

// A value a picture can carry as its resolution: positive and of a size a printer could mean.
int usable(double dpi) {
  if (!(dpi >= 1.0) || dpi > 1000000.0) return kDefaultResolution;
  return static_cast<int>(dpi);
}

}  // namespace

int jfifDpi(int unit, int density) {
  if (unit == 1) return usable(density);
  if (unit == 2) return usable(std::trunc(density * 2.54));
  return kDefaultResolution;
}

int pngDpi(int unit, std::uint32_t perUnit) {
  if (unit != 1) return kDefaultResolution;
  return usable(std::trunc(static_cast<double>(perUnit / 100) * 2.54));
}

int tiffDpi(int unit, double value) {
  if (unit == 2) return usable(std::trunc(value));
  if (unit == 3) return usable(std::trunc(value * 2.54));
  return kDefaultResolution;
}

}  // namespace vlm
