// Crop, resize, rotations, and every routine on empty pictures and on rectangles outside them.
#include <gtest/gtest.h>

#include "EditorTestSupport.h"
#include "editor/ops/Apply.h"
#include "editor/ops/GeometryOps.h"

using namespace vlm::edit;
using vlmtest::Picture;

namespace {

TEST(Geometry, QuarterTurnsMirrorAndSpecificAngles) {
  vlm::CIDImage image;
  vlmtest::toImage(vlmtest::noisePicture(64, 48, 1), image);
  OperationRecord right;
  makeDefaultRecord(kRotateRight, right);
  EXPECT_TRUE(applyRecord(image, right).clearsMask);
  EXPECT_EQ(image.width(), 48);
  EXPECT_EQ(image.height(), 64);

  for (int angle : {0, 360, -360, 720}) {
    EXPECT_FALSE(angleNeedsRecord(angle)) << angle;
    Picture before = vlmtest::fromImage(image);
    OperationRecord r{kRotateAngle, 0, "Rotate to specific angle", RotateParams{angle}};
    applyRecord(image, r);
    EXPECT_EQ(vlmtest::fromImage(image), before) << angle;
  }
  EXPECT_TRUE(angleNeedsRecord(45));
  OperationRecord free{kRotateAngle, 0, "Rotate to specific angle", RotateParams{30}};
  applyRecord(image, free);
  EXPECT_GT(image.width(), 48);

  vlm::CIDImage m;
  Picture p(3, 1);
  p.set(0, 0, 1, 2, 3);
  vlmtest::toImage(p, m);
  OperationRecord mirror;
  makeDefaultRecord(kMirror, mirror);
  applyRecord(m, mirror);
  EXPECT_EQ(m.pixels()[6], 1);
}

TEST(Geometry, ResizeDecisionsAndSidesNeverZero) {
  // A portrait picture into a landscape box: the box becomes square.
  auto box = resizeBox(1200, 1600, 640, 480, false);
  ASSERT_TRUE(box);
  EXPECT_EQ(*box, (ResizeParams{640, 640}));
  vlm::CIDImage image;
  vlmtest::toImage(Picture(1200, 1600, 9, 9, 9), image);
  applyRecord(image, {kResize, 0, "Resize", *box});
  EXPECT_EQ(image.width(), 480);
  EXPECT_EQ(image.height(), 640);

  EXPECT_FALSE(resizeBox(600, 400, 640, 480, false));
  EXPECT_TRUE(resizeBox(600, 400, 640, 480, true));
  EXPECT_FALSE(resizeBox(600, 400, 0, 240, true));  // a custom width of 0 is refused
  EXPECT_FALSE(resizeBox(600, 400, 320, 0, true));

  // 4000 x 10 into 320 x 240 keeps a height of 1 instead of an empty picture.
  vlm::CIDImage thin;
  vlmtest::toImage(Picture(4000, 10, 50, 60, 70), thin);
  applyRecord(thin, {kResize, 0, "Resize", ResizeParams{320, 240}});
  EXPECT_EQ(thin.width(), 320);
  EXPECT_EQ(thin.height(), 1);
  // A recorded box with a side of 0 changes nothing.
  applyRecord(thin, {kResize, 0, "Resize", ResizeParams{0, 240}});
  EXPECT_EQ(thin.width(), 320);
}

TEST(Geometry, CropInsideOnly) {
  vlm::CIDImage image;
  vlmtest::toImage(vlmtest::noisePicture(20, 10, 2), image);
  applyRecord(image, {kCrop, 0, "Crop Image", CropParams{{5, 2, 25, 8}}});
  EXPECT_EQ(image.width(), 20);
  applyRecord(image, {kCrop, 0, "Crop Image", CropParams{{5, 2, 15, 8}}});
  EXPECT_EQ(image.width(), 10);
  EXPECT_EQ(image.height(), 6);
}

// Every record type with rectangles and points far outside the picture, on an empty picture and
// on a small one: nothing may crash, and the rectangle routines must leave the picture alone.
TEST(Geometry, EveryRoutineOnEmptyPicturesAndOutsideRectangles) {
  const Rect outside[] = {{-5, -5, 20, 20}, {5, 5, 30, 8}, {8, 8, 2, 2}, {-2147483647, 0, 2147483647, 5}};
  const std::vector<Point> farPoints = {{-2147483647, -5}, {2147483647, 2147483647}, {3, 3}};
  MaskSettings farMask{true, 100, {{kToolFreehand, kModeAdd, farPoints}, {kToolEllipse, kModeXor, {{-9, -9}, {99999, 3}}}}};
  for (int type : {10, 11, 12, 13, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 31, 32, 80, 81, 82, 83, 84}) {
    for (const Rect& r : outside) {
      OperationRecord rec;
      ASSERT_TRUE(makeDefaultRecord(type, rec));
      std::visit(
          [&](auto& p) {
            using T = std::decay_t<decltype(p)>;
            if constexpr (requires { p.rect; }) p.rect = r;
            if constexpr (requires { p.points; }) p.points = farPoints;
            if constexpr (requires { p.mask; }) p.mask = farMask;
            if constexpr (std::is_same_v<T, DefocusParams>) p.amount = 100;
            if constexpr (std::is_same_v<T, TextParams>) p.text = "x";
          },
          rec.params);
      vlm::CIDImage empty;
      applyRecord(empty, rec);
      EXPECT_FALSE(empty.hasImage()) << type;

      bool hasRect = std::visit([](auto& p) { return requires { p.rect; }; }, rec.params);
      vlm::CIDImage small;
      const Picture before = vlmtest::noisePicture(10, 10, 6);
      vlmtest::toImage(before, small);
      applyRecord(small, rec, [](vlm::CIDImage&, const TextParams&) {
        ADD_FAILURE() << "text drawn outside the picture";
        return true;
      });
      if (hasRect) {
        EXPECT_EQ(vlmtest::fromImage(small), before) << type;
      }
    }
  }
}

}  // namespace
