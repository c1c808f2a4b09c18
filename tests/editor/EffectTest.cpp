// Defocus and fade against their documented rings and windows.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/ops/EffectOps.h"

using namespace vlm::edit;
using vlmtest::Picture;

namespace {

int windowMean(Picture& p, int x, int y, int c) {
  int sum = 0, n = 0;
  for (int yy = std::max(0, y - 3); yy <= std::min(y + 3, p.height - 1); ++yy)
    for (int xx = std::max(0, x - 3); xx <= std::min(x + 3, p.width - 1); ++xx, ++n) sum += p.at(xx, yy)[c];
  return sum / n;
}

TEST(Defocus, OutsideTheOvalEveryPixelBecomesItsWindowMean) {
  const Picture original = vlmtest::noisePicture(40, 30, 8);
  Picture p = original, source = original;
  DefocusParams params;
  params.shape = kShapeOval;
  params.rect = {10, 8, 30, 22};
  params.amount = 100;
  defocus(p.raster(), params);
  EXPECT_EQ(p.at(0, 0)[1], windowMean(source, 0, 0, 1));  // a 4 x 4 window at the corner
  EXPECT_EQ(p.at(39, 29)[2], windowMean(source, 39, 29, 2));
  EXPECT_EQ(p.at(5, 15)[0], windowMean(source, 5, 15, 0));
  EXPECT_EQ(0, std::memcmp(p.at(20, 15), source.at(20, 15), 3));  // inside stays
  EXPECT_NE(p, original);
}

TEST(Defocus, SoftEdgesGradeTwentyRings) {
  DefocusParams params;
  params.shape = kShapeRect;
  params.rect = {0, 0, 200, 200};
  params.amount = 100;
  params.softEdges = true;
  std::vector<int> a = defocusAmounts(200, 200, params);
  auto at = [&](int x, int y) { return a[std::size_t(y) * 200 + std::size_t(x)]; };
  EXPECT_EQ(at(0, 100), 95);   // ring 1: R minus R shrunk by 1
  EXPECT_EQ(at(1, 100), 90);   // ring 2
  EXPECT_EQ(at(19, 100), 0);   // ring 20
  EXPECT_EQ(at(20, 100), -1);  // R_20: shrunk by a tenth on each side
  EXPECT_EQ(at(100, 100), -1);
  params.softEdges = false;
  params.rect = {50, 50, 150, 150};
  a = defocusAmounts(200, 200, params);
  EXPECT_EQ(at(49, 100), 100);
  EXPECT_EQ(at(50, 100), -1);
}

TEST(Fade, RingsTwoPixelsWideTowardTheEdgeColour) {
  Picture p(300, 300, 200, 200, 200);
  FadeParams params;
  params.shape = kShapeRect;
  params.rect = {100, 100, 200, 200};
  params.color = 0x000000;
  fade(p.raster(), params);
  struct {
    int x;
    int value;
  } row[] = {{150, 200}, {100, 200}, {99, 195}, {98, 195}, {97, 190}, {61, 100}, {60, 100}, {23, 5}, {21, 0}, {0, 0}};
  for (auto c : row) EXPECT_EQ(p.at(c.x, 150)[0], c.value) << c.x;

  // "Automatic" (0xFF000000) paints with its low bytes: black.
  Picture a(300, 300, 200, 100, 50);
  params.color = 0xFF000000;
  fade(a.raster(), params);
  EXPECT_EQ(0, std::memcmp(a.at(0, 0), "\0\0\0", 3));

  // A selection touching the edge: D = 0, the rings are empty, everything outside is the colour.
  Picture t(50, 50, 200, 200, 200);
  params.rect = {0, 10, 30, 40};
  params.color = 0x0000FF;
  fade(t.raster(), params);
  EXPECT_EQ(t.at(40, 20)[0], 255);
  EXPECT_EQ(t.at(10, 20)[0], 200);
}

}  // namespace
