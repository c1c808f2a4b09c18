// Paint and clone strokes: blending, feathered rings, clone offsets and live segments.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/ops/MaskRaster.h"
#include "editor/ops/StrokeOps.h"

using namespace vlm::edit;
using vlmtest::Picture;

namespace {

TEST(Paint, TransparencyAndSelfCrossing) {
  const Picture original = vlmtest::noisePicture(40, 40, 3);
  PaintParams paint{0, 0x3020A0, 5.0, {{5, 20}, {35, 20}}, {}};
  Picture p = original;
  paintStroke(p.raster(), paint);
  EXPECT_EQ(0, std::memcmp(p.at(20, 20), "\xA0\x20\x30", 3));
  EXPECT_EQ(0, std::memcmp(p.at(20, 30), original.at(20, 30), 3));

  paint.transparency = 100;
  Picture none = original;
  paintStroke(none.raster(), paint);
  EXPECT_EQ(none, original);

  // A stroke crossing itself has the same colour where it overlaps.
  Picture flat(40, 40, 200, 200, 200);
  PaintParams cross{50, 0x000000, 3.0, {{5, 20}, {35, 20}, {20, 5}, {20, 35}}, {}};
  paintStroke(flat.raster(), cross);
  EXPECT_EQ(flat.at(20, 20)[0], 100);
  EXPECT_EQ(flat.at(10, 20)[0], 100);

  // A width of 0 draws a one-pixel line.
  Picture thin(10, 10, 200, 200, 200);
  paintStroke(thin.raster(), {0, 0, 0.7, {{1, 5}, {8, 5}}, {}});
  EXPECT_EQ(thin.at(4, 5)[0], 0);
  EXPECT_EQ(thin.at(4, 4)[0], 200);
  EXPECT_EQ(thin.at(4, 6)[0], 200);
}

TEST(Paint, FeatheredRingsOfFourAndTheMask) {
  Picture p(40, 40, 200, 200, 200);
  PaintParams paint{0, 0x000000, 15.0, {{5, 20}, {35, 20}}, {true, 4, {}}};
  paintStroke(p.raster(), paint);
  // Half width 7.5 around row 20: column 20 runs from 13 to 27; rings 1..4 get transparency
  // 75, 50, 25 and 0.
  EXPECT_EQ(p.at(20, 12)[0], 200);
  EXPECT_EQ(p.at(20, 13)[0], 150);
  EXPECT_EQ(p.at(20, 14)[0], 100);
  EXPECT_EQ(p.at(20, 15)[0], 50);
  EXPECT_EQ(p.at(20, 16)[0], 0);
  EXPECT_EQ(p.at(20, 20)[0], 0);
  EXPECT_EQ(p.at(20, 27)[0], 150);

  // Clipped to the mask: only the left half of the dot.
  Picture m(40, 40, 200, 200, 200);
  paint.mask = {false, 0, {{kToolRectangle, kModeAdd, {{0, 0}, {20, 40}}}}};
  paintStroke(m.raster(), paint);
  EXPECT_EQ(m.at(15, 20)[0], 0);
  EXPECT_EQ(m.at(19, 20)[0], 0);
  EXPECT_EQ(m.at(20, 20)[0], 200);
}

TEST(Clone, CopiesFromTheOffsetAndSkipsSourcesOutside) {
  Picture p = vlmtest::noisePicture(320, 40, 7);
  const Picture original = p;
  CloneParams clone{0, 5, -200, 0, {{230, 20}, {300, 20}}, {}};
  cloneStroke(p.raster(), clone);
  EXPECT_EQ(0, std::memcmp(p.at(260, 20), original.at(60, 20), 3));
  EXPECT_EQ(0, std::memcmp(p.at(260, 30), original.at(260, 30), 3));

  // Sources to the left of the picture: the pixels keep their values.
  Picture q = original;
  clone.points = {{10, 20}, {60, 20}};
  cloneStroke(q.raster(), clone);
  EXPECT_EQ(q, original);
}

// Live drawing, segment by segment, against the replay of the finished stroke's record.
TEST(LiveStroke, SegmentsRenderedOneByOneEqualTheReplay) {
  struct Case {
    const char* name;
    bool clone;
    int transparency, width, feather;
    bool masked;
  } cases[] = {{"paint plain", false, 0, 6, 0, false},
               {"paint transparent feathered", false, 40, 7, 3, false},
               {"paint masked", false, 20, 9, 2, true},
               {"clone plain", true, 0, 5, 0, false},
               {"clone feathered masked", true, 30, 8, 3, true}};
  const std::vector<Point> path = {{10, 30}, {18, 26}, {27, 22}, {36, 20}, {44, 21}, {52, 25}, {58, 33}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Picture original = vlmtest::noisePicture(70, 90, 11);
    MaskSettings mask{c.feather > 0, c.feather, {}};
    if (c.masked) mask.shapes = {{kToolEllipse, kModeAdd, {{5, 5}, {60, 45}}}, {kToolRectangle, kModeSubtract, {{30, 0}, {34, 50}}}};

    Picture live = original;
    vlm::edit::Raster doc = live.raster();
    PixelCopy strokeStart(doc);
    OperationRecord record;
    StrokeStyle style;
    // The source lies below the stroke, apart from it, so that live and replay read the same pixels.
    CloneParams cloneParams{c.transparency, c.width, 3, 40, path, mask};
    PaintParams paintParams{c.transparency, 0x40C020, double(c.width), path, mask};
    style = c.clone ? cloneStyle(cloneParams) : paintStyle(paintParams);
    std::vector<Point> sofar = {path[0]};
    for (std::size_t j = 1; j < path.size(); ++j) {
      sofar.push_back(path[j]);
      drawLiveSegment(doc, strokeStart, sofar, style);
    }

    Picture replay = original;
    if (c.clone)
      cloneStroke(replay.raster(), cloneParams);
    else
      paintStroke(replay.raster(), paintParams);
    EXPECT_NE(replay, original);
    EXPECT_EQ(live, replay);
  }
}

}  // namespace
