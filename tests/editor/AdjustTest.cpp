// Whole-picture adjustments and red eye against the documented pixel examples.
#include <gtest/gtest.h>

#include <cstring>

#include "EditorTestSupport.h"
#include "editor/ops/AdjustOps.h"
#include "editor/ops/RedEye.h"

using namespace vlm::edit;
using vlmtest::Picture;

namespace {

TEST(ColorBalance, RedAloneChangesOnlyByteZero) {
  Picture p = vlmtest::noisePicture(16, 16, 3), before = p;
  colorBalance(p.raster(), 100, 0, 0);
  int changed = 0;
  for (std::size_t i = 0; i < p.bytes.size(); ++i) {
    if (i % 3 != 0) {
      EXPECT_EQ(p.bytes[i], before.bytes[i]) << i;
    }
    changed += p.bytes[i] != before.bytes[i];
  }
  EXPECT_GT(changed, 100);
}

TEST(AutoAdjust, BlackStaysAndDimPicturesAreNotStretched) {
  Picture black(4, 4, 0, 0, 0);
  autoAdjust(black.raster(), 50, 50);
  EXPECT_EQ(black, Picture(4, 4, 0, 0, 0));

  // Grey pairs with neutral factors (g = 150 - mean L + b = 0, no saturation): only the white
  // point stretch can change them. 100 + 200 sums to 600 < 750: no stretch; 100 + 250 to 750:
  // every channel stretched by 255 / 250.
  Picture dim(2, 1, 100, 100, 100), bright(2, 1, 100, 100, 100);
  dim.set(1, 0, 200, 200, 200);
  bright.set(1, 0, 250, 250, 250);
  autoAdjust(dim.raster(), 0, 0);
  autoAdjust(bright.raster(), 0, 25);
  EXPECT_EQ(dim.at(0, 0)[0], 100);
  EXPECT_EQ(dim.at(1, 0)[2], 200);
  EXPECT_EQ(bright.at(0, 0)[0], 102);
  EXPECT_EQ(bright.at(1, 0)[2], 255);
}

TEST(SharpenBlur, BorderStaysAndFlatAreasMayDarkenByOne) {
  Picture p = vlmtest::noisePicture(12, 9, 5), before = p;
  sharpenBlur(p.raster(), 80);
  for (int x = 0; x < p.width; ++x) {
    EXPECT_EQ(0, std::memcmp(p.at(x, 0), before.at(x, 0), 3));
    EXPECT_EQ(0, std::memcmp(p.at(x, p.height - 1), before.at(x, p.height - 1), 3));
  }
  for (int y = 0; y < p.height; ++y) {
    EXPECT_EQ(0, std::memcmp(p.at(0, y), before.at(0, y), 3));
    EXPECT_EQ(0, std::memcmp(p.at(p.width - 1, y), before.at(p.width - 1, y), 3));
  }
  EXPECT_NE(p, before);

  // A flat area blurred: trunc(w * C + (1 - w) * C) falls one short for some values in double
  // arithmetic (3 at 30 %, 7 at 5 %), not for others.
  struct {
    int value, amount, expected;
  } flat[] = {{3, -30, 2}, {7, -5, 6}, {100, -30, 100}, {100, 40, 100}, {7, -100, 7}};
  for (auto c : flat) {
    Picture f(3, 3, std::uint8_t(c.value), std::uint8_t(c.value), std::uint8_t(c.value));
    sharpenBlur(f.raster(), c.amount);
    EXPECT_EQ(f.at(1, 1)[0], c.expected) << c.value << " " << c.amount;
  }

  // Sharpen of a bright centre on dark: C + w (8C - N), limited to 255.
  Picture s(3, 3, 10, 10, 10);
  s.set(1, 1, 100, 100, 100);
  sharpenBlur(s.raster(), 100);  // 100 + 0.5 * (800 - 80) = 460 -> 255
  EXPECT_EQ(s.at(1, 1)[0], 255);
  Picture s2(3, 3, 10, 10, 10);
  s2.set(1, 1, 20, 20, 20);
  sharpenBlur(s2.raster(), 10);  // 20 + 0.05 * (160 - 80) = 24
  EXPECT_EQ(s2.at(1, 1)[0], 24);
}

TEST(RedEye, DocumentedPixelsAndRanges) {
  struct {
    std::uint8_t r, g, b;
    int threshold, range;
    std::uint8_t expectedRed;
  } cases[] = {
      {200, 40, 40, 50, 75, 40},   // S 0.8, H 0
      {200, 40, 80, 50, 75, 60},   // H 345
      {200, 120, 40, 50, 75, 200}, // H 30
      {120, 100, 100, 50, 75, 120}, // S 0.17
      {255, 0, 0, 50, 52, 255},    // lo 0: H 0 is not below it
      {255, 0, 0, 50, 53, 0},      // lo 1: red becomes (0 + 0) / 2
      {200, 0, 100, 50, 0, 50},    // H 330 above hi 284
      {200, 40, 40, 80, 75, 200},  // S 0.8 is not above 0.8
  };
  for (auto c : cases) {
    Picture p(5, 5, c.r, c.g, c.b);
    redEye(p.raster(), {0, 0, 5, 5}, c.threshold, c.range);
    EXPECT_EQ(p.at(2, 2)[0], c.expectedRed) << int(c.r) << "," << int(c.g) << "," << int(c.b) << " range " << c.range;
    EXPECT_EQ(p.at(2, 2)[1], c.g);
    EXPECT_EQ(p.at(0, 0)[0], c.r);  // the corner lies outside the inscribed ellipse
  }
}

}  // namespace
