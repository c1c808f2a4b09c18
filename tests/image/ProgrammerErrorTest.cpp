// Caller mistakes that would read or write outside a pixel block stop the program with a message
// in debug and sanitizer builds, instead of corrupting memory. Release builds leave the checks
// out, so there these tests are skipped; each first shows the correct call going through.
#include <gtest/gtest.h>

#include <vector>

#include "image/Codec.h"
#include "image/PixelOps.h"
#include "image/RasterCanvas.h"

namespace {

class ProgrammerErrors : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef NDEBUG
    GTEST_SKIP() << "asserts are compiled out of release builds";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_F(ProgrammerErrors, RectanglesOutsideTheSourceAreStopped) {
  std::vector<std::uint8_t> source(4 * 3 * 3, 7), target(4 * 3 * 3, 0);
  vlm::copyRectangle(source.data(), 4, 3, target.data(), 1, 1, 3, 2);
  EXPECT_EQ(target[0], 7);
  EXPECT_DEATH(vlm::copyRectangle(source.data(), 4, 3, target.data(), 2, 0, 3, 1), "inside the source");
  EXPECT_DEATH(vlm::copyRectangle(source.data(), 4, 3, target.data(), 0, 2, 2, 2), "inside the source");
  EXPECT_DEATH(vlm::copyRectangle(source.data(), 4, 3, target.data(), -1, 0, 2, 2), "inside the source");
}

TEST_F(ProgrammerErrors, PicturesWhoseBlockDoesNotMatchTheirSizeAreStopped) {
  vlm::DecodedImage picture;
  ASSERT_TRUE(picture.pixels.allocate(2 * 2 * 3, true));
  picture.width = picture.height = 2;
  { vlm::RasterCanvas fits(picture); }
  int width = 2, height = 2;
  ASSERT_TRUE(vlm::quarterTurn(picture.pixels, width, height, 0));

  picture.width = 4;  // a block of 2 x 2 pixels said to be 4 x 2
  EXPECT_DEATH(vlm::RasterCanvas canvas(picture), "whole picture");
  width = 4;
  EXPECT_DEATH(vlm::quarterTurn(picture.pixels, width, height, 0), "exactly width x height");
  width = 2;
  EXPECT_DEATH(vlm::quarterTurn(picture.pixels, width, height, 3), "code 0, 1 or 2");
  EXPECT_DEATH(picture.pixels.shrinkTo(2 * 2 * 3 + 1), "cannot grow");
}

}  // namespace
