// The colour model and the tone curves against the values the editor's documentation states.
#include <gtest/gtest.h>

#include <cmath>

#include "editor/ops/AdjustOps.h"
#include "editor/ops/ColorModel.h"
#include "editor/ops/ToneCurve.h"
#include "EditorTestSupport.h"

using namespace vlm::edit;

namespace {

// One tone table and the values it must hold at inputs 64, 128 and 192. The name is printed when a
// check fails.
struct CurveCase {
  const char* name;
  ToneTable table;
  int at64, at128, at192;
};

// Every table must also keep both ends fixed: 0 stays 0 and 255 stays 255.
TEST(ToneCurve, StatedPointsOfCurvesAndBrightnessTables) {
  const CurveCase cases[] = {
      {"Arc(100)", curveToTable(arcCurve(100)), 168, 221, 247},
      {"Arc(50)", curveToTable(arcCurve(50)), 140, 201, 236},
      {"Arc(-50)", curveToTable(arcCurve(-50)), 18, 54, 115},
      {"S(100)", curveToTable(sCurve(100)), 17, 138, 238},
      {"light 50", brightnessTable(50, 0, 0, 0), 81, 176, 230},
      {"contrast 50", brightnessTable(0, 0, 0, 50), 33, 129, 221},
  };
  for (const CurveCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.table[64], c.at64);
    EXPECT_EQ(c.table[128], c.at128);
    EXPECT_EQ(c.table[192], c.at192);
    EXPECT_EQ(c.table[0], 0);
    EXPECT_EQ(c.table[255], 255);
  }
}

// Building a table from a curve truncates, so each entry is i or i - 1. The table-building
// functions, by contrast, return the exact identity when given 0.
TEST(ToneCurve, ZeroValuesGiveTheIdentityTableThoughTheIdentityCurveDoesNot) {
  // The curve-to-table walk truncates: the straight identity curve loses one on many entries.
  ToneTable fromCurve = curveToTable(identityCurve());
  int lower = 0;
  for (int i = 0; i < 256; ++i) {
    EXPECT_LE(fromCurve[std::size_t(i)], i);
    EXPECT_GE(fromCurve[std::size_t(i)] + 1, i);
    lower += fromCurve[std::size_t(i)] < i;
  }
  // How many entries fall short depends on the last bits of sin and cos; many always do.
  EXPECT_GT(lower, 100);
  EXPECT_EQ(balanceTable(0), identityTable());
  EXPECT_EQ(brightnessTable(0, 0, 0, 0), identityTable());
  // Even a value of 1 changes the balance table.
  EXPECT_NE(balanceTable(1), identityTable());
}

TEST(ToneCurve, EveryTableStaysBetweenTheExtremeCurves) {
  // Lo and Hi as documented: Lo at 32, 64, 128 is 2, 8, 34; Hi at 32, 64, 128 is 123, 168, 221.
  auto lo = [](int x) { return int(255 - std::sqrt(65025.0 - double(x) * x)); };
  auto hi = [&](int x) { return x == 0 ? 0 : x == 255 ? 255 : 254 - lo(255 - x); };
  EXPECT_EQ(lo(64), 8);
  EXPECT_EQ(hi(64), 168);
  // The values run up to the limits of int, so the table builders must handle overflow-prone
  // input. Every entry must still stay between lo and hi.
  for (int v : {-2147483647, -100000, -100, -1, 1, 50, 100, 317, 1000, 2147483647}) {
    SCOPED_TRACE(v);
    for (const ToneTable& t : {curveToTable(arcCurve(v)), curveToTable(sCurve(v)), curveToTable(tiltedArcCurve(v, true)),
                               brightnessTable(v, v, v, v)}) {
      for (int x = 0; x < 256; ++x) {
        EXPECT_GE(t[std::size_t(x)], lo(x)) << x;
        EXPECT_LE(t[std::size_t(x)], hi(x)) << x;
      }
    }
  }
}

TEST(ColorModel, ConversionsAndHueShift) {
  // For (200, 40, 40) the lightness is the mean of the largest and smallest channels, (200 + 40) /
  // 2 = 120, and red gives hue 0.
  Hsl red = rgbToHsl(200, 40, 40);
  EXPECT_DOUBLE_EQ(red.l, 120);
  EXPECT_DOUBLE_EQ(red.h, 0);
  std::uint8_t back[3];
  hslToRgb(red, back);
  EXPECT_EQ(back[0], 200);
  EXPECT_EQ(back[1], 40);
  EXPECT_EQ(back[2], 40);

  Hsl grey = rgbToHsl(90, 90, 90);
  // A grey has no hue, shown as -1, and a saturation of 0.
  EXPECT_EQ(grey.h, -1);
  EXPECT_EQ(grey.s, 0);

  vlmtest::Picture p(1, 1, 255, 0, 0);
  // Shifting pure red by 100 moves its hue to about 100, so green comes out above red.
  hueSaturationLightness(p.raster(), 100, 0, 0);
  Hsl shifted = rgbToHsl(p.bytes[0], p.bytes[1], p.bytes[2]);
  EXPECT_NEAR(shifted.h, 100, 1.0);
  EXPECT_GT(p.bytes[1], p.bytes[0]);  // toward green
}

TEST(ColorModel, GrayScaleKeepsTheWeightsTruncation) {
  struct {
    std::uint8_t r, g, b, y;
  } cases[] = {{200, 40, 40, 87}, {255, 255, 255, 255}, {59, 59, 59, 58}, {0, 0, 0, 0}, {0, 255, 0, 149}};
  for (auto c : cases) {
    vlmtest::Picture p(1, 1, c.r, c.g, c.b);
    grayScale(p.raster());
    EXPECT_EQ(p.bytes, (std::vector<std::uint8_t>{c.y, c.y, c.y})) << int(c.r) << "," << int(c.g) << "," << int(c.b);
  }
}

}  // namespace
