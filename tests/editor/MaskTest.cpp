// Edit masks: shape combinations, feathering rings and the masked operations.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/ops/AdjustOps.h"
#include "editor/ops/MaskOps.h"
#include "editor/ops/MaskRaster.h"
#include "editor/ops/ToneCurve.h"

using namespace vlm::edit;
using vlmtest::Picture;

namespace {

MaskShape rect(int mode, int l, int t, int r, int b) { return {kToolRectangle, mode, {{l, t}, {r, b}}}; }
MaskShape ellipse(int mode, int l, int t, int r, int b) { return {kToolEllipse, mode, {{l, t}, {r, b}}}; }

TEST(MaskRegion, ShapesCombineInOrder) {
  // A first shape in subtract mode still selects its own area.
  Bitmask first = maskRegion({rect(kModeSubtract, 2, 2, 6, 6)}, 10, 10);
  EXPECT_TRUE(first.get(2, 2));
  EXPECT_TRUE(first.get(5, 5));
  EXPECT_FALSE(first.get(6, 6));
  EXPECT_FALSE(first.get(1, 2));

  // Rectangle minus an ellipse inside it: a frame; inverted: the ellipse and the outside.
  std::vector<MaskShape> frame = {rect(kModeAdd, 10, 10, 50, 50), ellipse(kModeSubtract, 15, 15, 45, 45)};
  Bitmask f = maskRegion(frame, 60, 60);
  EXPECT_TRUE(f.get(11, 11));
  EXPECT_FALSE(f.get(30, 30));
  EXPECT_FALSE(f.get(5, 5));
  frame.push_back({kToolRectangle, kModeInvert, {}});
  Bitmask inv = maskRegion(frame, 60, 60);
  EXPECT_FALSE(inv.get(11, 11));
  EXPECT_TRUE(inv.get(30, 30));
  EXPECT_TRUE(inv.get(5, 5));

  // Exclusive or: everything but the overlap.
  Bitmask x = maskRegion({rect(kModeAdd, 0, 0, 6, 6), rect(kModeXor, 3, 3, 9, 9)}, 10, 10);
  EXPECT_TRUE(x.get(1, 1));
  EXPECT_FALSE(x.get(4, 4));
  EXPECT_TRUE(x.get(7, 7));
  EXPECT_FALSE(x.get(9, 9));

  // Freehand: a closed polygon filled by winding, corners given in any order of travel.
  Bitmask poly = maskRegion({{kToolFreehand, kModeAdd, {{2, 2}, {8, 2}, {8, 8}, {2, 8}}}}, 10, 10);
  EXPECT_TRUE(poly.get(2, 2));
  EXPECT_TRUE(poly.get(7, 7));
  EXPECT_FALSE(poly.get(8, 8));
}

TEST(MaskRegion, FiguresLeaveRightAndBottomEdgesOutside) {
  struct {
    int shape;
    int x, y;
    bool inside;
  } cases[] = {{kShapeRect, 0, 0, true},       {kShapeRect, 19, 9, true},       {kShapeRect, 20, 5, false},
               {kShapeOval, 0, 0, false},      {kShapeOval, 10, 0, true},       {kShapeOval, 0, 5, true},
               {kShapeOval, 19, 5, true},      {kShapeOval, 10, 10, false},     {kShapeRoundRect, 0, 0, false},
               {kShapeRoundRect, 1, 1, true},  {kShapeRoundRect, 10, 0, true},  {kShapeRoundRect, 19, 9, false},
               {kShapeRoundRect, 0, 5, true}};
  for (auto c : cases) {
    Bitmask m(30, 15);
    fillFigure(m, c.shape, 0, 0, 20, 10, 6, 6);
    EXPECT_EQ(m.get(c.x, c.y), c.inside) << c.shape << " at " << c.x << "," << c.y;
  }
}

TEST(MaskRegion, FeatherRingsPeelFromTheEdge) {
  Bitmask m = maskRegion({rect(kModeAdd, 2, 2, 12, 12)}, 14, 14);
  std::vector<std::uint16_t> levels = featherLevels(m, 3);
  auto at = [&](int x, int y) { return levels[std::size_t(y) * 14 + std::size_t(x)]; };
  EXPECT_EQ(at(1, 1), 0);
  EXPECT_EQ(at(2, 2), 1);
  EXPECT_EQ(at(3, 6), 2);
  EXPECT_EQ(at(4, 6), 3);
  EXPECT_EQ(at(5, 6), 4);  // interior
  // On the picture's edge the mask pixels are a ring even with nothing outside them.
  std::vector<std::uint16_t> whole = featherLevels(Bitmask(5, 5, true), 1);
  EXPECT_EQ(whole[0], 1);
  EXPECT_EQ(whole[12], 2);
}

// Rings peeled one at a time, as the editor describes them: the reference for featherLevels.
std::vector<std::uint16_t> peeledLevels(const Bitmask& mask, int rings) {
  std::vector<std::uint16_t> level(mask.bits.size(), 0);
  const std::uint16_t interior = std::uint16_t(rings + 1);
  for (std::size_t i = 0; i < level.size(); ++i)
    if (mask.bits[i]) level[i] = interior;
  for (int k = 1; k <= rings; ++k) {
    std::vector<std::size_t> ring;
    for (int y = 0; y < mask.height; ++y)
      for (int x = 0; x < mask.width; ++x) {
        std::size_t i = std::size_t(y) * std::size_t(mask.width) + std::size_t(x);
        if (level[i] != interior) continue;
        bool edge = x == 0 || y == 0 || x == mask.width - 1 || y == mask.height - 1;
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx)
            if (!edge && level[std::size_t(y + dy) * std::size_t(mask.width) + std::size_t(x + dx)] != interior) edge = true;
        if (edge) ring.push_back(i);
      }
    for (std::size_t i : ring) level[i] = std::uint16_t(k);
  }
  return level;
}

TEST(MaskRegion, FeatherLevelsEqualPeelingRingByRing) {
  for (std::uint32_t seed = 1; seed <= 30; ++seed) {
    Bitmask m(23, 17);
    std::uint32_t state = seed;
    for (int shapes = 0; shapes < 4; ++shapes) {
      auto next = [&](int n) { return int((state = state * 1664525u + 1013904223u) >> 16) % n; };
      int l = next(23) - 3, t = next(17) - 3;
      fillFigure(m, next(3), l, t, l + next(20) + 1, t + next(15) + 1, 6, 6, shapes == 3);
    }
    for (int rings : {0, 1, 3, 7, 40}) EXPECT_EQ(featherLevels(m, rings), peeledLevels(m, rings)) << seed << " " << rings;
  }
}

TEST(MaskedOps, FeatheredBrighteningGradesTenRings) {
  Picture p(60, 60, 100, 100, 100);
  MaskSettings mask{true, 10, {rect(kModeAdd, 10, 10, 50, 50)}};
  brightenArea(p.raster(), {50, 0, 0, 0}, mask);
  ToneTable t = brightnessTable(50, 0, 0, 0);
  int change = t[100] - 100;
  ASSERT_GT(change, 20);
  EXPECT_EQ(p.at(5, 30)[0], 100);                     // outside
  EXPECT_EQ(p.at(10, 30)[0], 100 + change * 1 / 10);  // ring 1
  EXPECT_EQ(p.at(14, 30)[0], 100 + change * 5 / 10);  // ring 5
  EXPECT_EQ(p.at(19, 30)[0], t[100]);                 // ring 10
  EXPECT_EQ(p.at(30, 30)[0], t[100]);                 // interior

  // Feathering on with 0 pixels is feathering off.
  Picture a = vlmtest::noisePicture(30, 30, 9), b = a;
  MaskSettings zero{true, 0, {ellipse(kModeAdd, 3, 3, 27, 25)}}, off{false, 10, zero.shapes};
  colorInArea(a.raster(), {40, -30, 10}, zero);
  colorInArea(b.raster(), {40, -30, 10}, off);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, vlmtest::noisePicture(30, 30, 9));
}

TEST(MaskedOps, EmptyMaskTablesDoNothingOthersTakeTheWholePicture) {
  const Picture original = vlmtest::noisePicture(20, 20, 4);
  MaskSettings none{false, 10, {}};
  Picture a = original;
  brightenArea(a.raster(), {60, 0, 0, 0}, none);
  colorInArea(a.raster(), {60, 0, 0}, none);
  EXPECT_EQ(a, original);

  Picture hsl = original, whole = original;
  hslInArea(hsl.raster(), {30, 20, 10}, none);
  hueSaturationLightness(whole.raster(), 30, 20, 10);
  EXPECT_EQ(hsl, whole);
  EXPECT_NE(hsl, original);
}

TEST(MaskedOps, SharpenBlurAreaReadsAnUnchangedCopy) {
  // A mask over the whole picture without feathering must give exactly the whole-picture filter,
  // which reads every neighbourhood from the picture as it was.
  for (int amount : {-70, 45}) {
    Picture area = vlmtest::noisePicture(25, 19, 2), whole = area;
    sharpenBlurArea(area.raster(), amount, {false, 0, {rect(kModeAdd, 0, 0, 25, 19)}});
    sharpenBlur(whole.raster(), amount);
    EXPECT_EQ(area, whole) << amount;
  }
  // Feathered with c = 2 over (1, 1)-(6, 6): ring 1 blurs at trunc(-100 * 1 / 2) = -50, ring 2
  // and the interior at -100. A bright pixel at (2, 2) (ring 2) feeds its neighbours.
  Picture p(7, 7, 10, 10, 10);
  p.set(2, 2, 100, 100, 100);
  sharpenBlurArea(p.raster(), -100, {true, 2, {rect(kModeAdd, 1, 1, 6, 6)}});
  EXPECT_EQ(p.at(1, 1)[0], 15);  // ring 1: 0.5 * trunc(170 / 8) + 0.5 * 10
  EXPECT_EQ(p.at(2, 2)[0], 10);  // ring 2: the mean of its neighbours
  EXPECT_EQ(p.at(3, 3)[0], 21);  // interior, read from the unchanged copy (100 still there)
  EXPECT_EQ(p.at(0, 0)[0], 10);  // outside
}

}  // namespace
