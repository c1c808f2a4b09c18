/*
 * Turns a record's mask into a feather plan and applies the masked operations through it. The plan
 * gives each pixel a level: 0 means untouched, 1..rings is graded, and anything above rings is
 * full strength. Brightness and colour balance go through per-level tone tables built lazily.
 * Hue/saturation/lightness and sharpen/blur scale their values by level / rings.
 */
#include "MaskOps.h"

#include <algorithm>

#include "AdjustOps.h"
#include "MaskRaster.h"
#include "ToneCurve.h"

namespace vlm::edit {

FeatherPlan planMask(const MaskSettings& mask, int width, int height, bool wholeWhenEmpty) {
  FeatherPlan plan;
  if (width <= 0 || height <= 0) return plan;
  // Brighten and colour balance pass false, so without shapes they change nothing.
  if (mask.shapes.empty() && !wholeWhenEmpty) return plan;
  Bitmask region = mask.shapes.empty() ? Bitmask(width, height, true) : maskRegion(mask.shapes, width, height);
  // Without feathering, rings is 0 and featherLevels gives every masked pixel level 1, which is
  // above rings and so full strength.
  plan.rings = mask.feathered ? std::clamp(mask.featherWidth, 0, kMaxRings) : 0;
  plan.level = featherLevels(region, plan.rings);
  plan.any = std::any_of(plan.level.begin(), plan.level.end(), [](std::uint16_t v) { return v != 0; });
  return plan;
}

namespace {

// Tables per strength, made on first use: ring k of c gets T_k, the interior T.
struct TableSet {
  ToneTable full;
  int rings;
  std::vector<ToneTable> scaled;
  std::vector<bool> made;
  // Index 0 is never used, since level 0 pixels are skipped. Each level's table is built at most
  // once per channel.
  TableSet(const ToneTable& table, int c) : full(table), rings(c), scaled(std::size_t(c) + 1), made(std::size_t(c) + 1) {}
  const ToneTable& at(std::uint16_t level) {
    if (level > rings) return full;
    if (!made[level]) {
      scaled[level] = scaledTable(full, level, rings);
      made[level] = true;
    }
    return scaled[level];
  }
};

void applyTablesInMask(const Raster& image, const FeatherPlan& plan, const ToneTable& red, const ToneTable& green,
                       const ToneTable& blue) {
  if (!plan.any) return;
  TableSet r(red, plan.rings), g(green, plan.rings), b(blue, plan.rings);
  std::uint8_t* p = image.pixels;
  for (std::size_t i = 0; i < plan.level.size(); ++i, p += 3) {
    std::uint16_t level = plan.level[i];
    if (!level) continue;
    p[0] = r.at(level)[p[0]];
    p[1] = g.at(level)[p[1]];
    p[2] = b.at(level)[p[2]];
  }
}

}  // namespace

void brightenArea(const Raster& image, const BrightnessContrastParams& v, const MaskSettings& mask) {
  if (image.empty()) return;
  FeatherPlan plan = planMask(mask, image.width, image.height, false);
  ToneTable table = brightnessTable(v.light, v.mid, v.dark, v.contrast);
  applyTablesInMask(image, plan, table, table, table);
}

void colorInArea(const Raster& image, const ColorBalanceParams& v, const MaskSettings& mask) {
  if (image.empty()) return;
  FeatherPlan plan = planMask(mask, image.width, image.height, false);
  applyTablesInMask(image, plan, balanceTable(v.red), balanceTable(v.green), balanceTable(v.blue));
}

void hslInArea(const Raster& image, const HslParams& v, const MaskSettings& mask) {
  if (image.empty()) return;
  FeatherPlan plan = planMask(mask, image.width, image.height, true);
  std::uint8_t* p = image.pixels;
  for (std::size_t i = 0; i < plan.level.size(); ++i, p += 3) {
    std::uint16_t level = plan.level[i];
    if (!level) continue;
    // Checking level > rings first keeps rings 0 from dividing. For saturation 50 on ring 2 of 4,
    // x is 0.5 and the factor is 1.25.
    double x = level > plan.rings ? 1.0 : double(level) / double(plan.rings);
    hslPixel(p, x * v.hue, 1 + x * v.saturation * 0.01, 1 + x * v.lightness * 0.01);
  }
}

void sharpenBlurArea(const Raster& image, int amount, const MaskSettings& mask) {
  // The 3 x 3 neighbourhood leaves the outermost pixel frame unchanged.
  if (image.empty() || image.width < 3 || image.height < 3) return;
  amount = std::clamp(amount, -100, 100);
  FeatherPlan plan = planMask(mask, image.width, image.height, true);
  if (!plan.any || amount == 0) return;
  // Neighbourhoods read the copy, so already filtered pixels do not feed later ones.
  PixelCopy source(image);
  std::size_t w = std::size_t(image.width);
  for (int y = 1; y < image.height - 1; ++y) {
    for (int x = 1; x < image.width - 1; ++x) {
      std::uint16_t level = plan.level[std::size_t(y) * w + std::size_t(x)];
      if (!level) continue;
      // Reaching the division means level <= rings, so rings is at least 1. Amount 60 on ring 1 of
      // 4 gives 15.
      int a = level > plan.rings ? amount : amount * level / plan.rings;
      filterPixel(source, x, y, a, image.at(x, y));
    }
  }
}

}  // namespace vlm::edit
