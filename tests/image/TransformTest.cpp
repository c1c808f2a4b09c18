// Geometry of the image object: fit, fill, turns, free rotation, crop, mirror, resampling, the
// draw-fitted cache, the display palette, packed bitmaps and the life-cycle operations.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

#include "ImageTestSupport.h"
#include "image/ImageError.h"
#include "image/ImageFormat.h"

namespace {

using namespace vlmtest;
using vlm::CIDImage;
namespace imgerr = vlm::imgerr;

// pixelAt reads pixel (x, y) from the packed RGB block, whose rows are width * 3 bytes with no
// padding; in a 5-wide picture pixel (2, 1) starts at byte (1 * 5 + 2) * 3 = 21. Indexes are
// widened to size_t before multiplying, and x and y are not checked, so callers keep them inside
// the picture.
std::array<std::uint8_t, 3> pixelAt(const CIDImage& image, int x, int y) {
  const std::uint8_t* p = image.pixels() + (std::size_t(y) * std::size_t(image.width()) + std::size_t(x)) * 3;
  return {p[0], p[1], p[2]};
}

// A picture whose top-left pixel is red and whose other pixels are all distinct from it.
void markedPicture(CIDImage& image, int width, int height) {
  // The pattern is loaded only to get a block of the right size; all bytes are then zeroed and the
  // red of pixel 0 set to 255, so exactly one pixel has red 255 and can be followed through turns.
  loadPicture(image, testPattern(width, height));
  std::memset(image.pixels(), 0, image.byteCount());
  image.pixels()[0] = 255;
}

// fit keeps the aspect ratio and enlarges as well as shrinks (100 x 50 into 400 x 400 gives 400 x
// 200). 640 x 480 into 150 x 100 is limited by height: 640 * 100 / 480 = 133.3 gives 133; 3 x 1000
// into 100 x 100 gives 0.3 for the width, which is expected to come out as 1.
TEST(Fit, SizesFollowTheBoxAndKeepTheAspectRatio) {
  struct Case {
    int w, h, bw, bh, expectW, expectH;
  };
  const Case cases[] = {
      {1600, 1200, 800, 800, 800, 600}, {1600, 1200, 1600, 1200, 1600, 1200}, {1200, 1600, 800, 800, 600, 800},
      {100, 50, 400, 400, 400, 200},    {640, 480, 150, 100, 133, 100},        {3, 1000, 100, 100, 1, 100},
  };
  for (const Case& c : cases) {
    CIDImage image;
    ASSERT_EQ(image.allocate(c.w, c.h), imgerr::kNone);
    ASSERT_EQ(image.fit(c.bw, c.bh, false), imgerr::kNone);
    EXPECT_EQ(image.width(), c.expectW) << c.w << "x" << c.h << " into " << c.bw << "x" << c.bh;
    EXPECT_EQ(image.height(), c.expectH) << c.w << "x" << c.h << " into " << c.bw << "x" << c.bh;
  }
}

// A box equal to the picture's size is expected to keep the same block and exact pixels even with
// highQuality on.
TEST(Fit, SameSizeLeavesThePixelsAlone) {
  CIDImage image;
  loadPicture(image, testPattern(160, 120));
  const std::uint8_t* before = image.pixels();
  ASSERT_EQ(image.fit(160, 120, true), imgerr::kNone);
  EXPECT_EQ(image.pixels(), before);
  EXPECT_EQ(pictureOf(image), testPattern(160, 120));
}

// The picture is turned when its shape differs from the box's; fill then cuts what overflows,
// while fit leaves a gap (1600 x 1000 fitted into 800 x 800 gives 800 x 500). 1600 x 900 filled
// into 640 x 480 must cover the box and be cut to it.
TEST(Fit, TurnsFollowTheBoxShape) {
  struct Case {
    int w, h, bw, bh, expectW, expectH;
    bool fill;
  };
  const Case cases[] = {
      {1200, 1600, 640, 480, 640, 480, true},  // portrait into landscape: turned by 270, then cut
      {1600, 1200, 480, 640, 480, 640, true},  // landscape into portrait: turned by 90
      {1200, 1600, 800, 600, 800, 600, false}, {1600, 1200, 600, 800, 600, 800, false},
      {1600, 1000, 800, 800, 800, 500, false}, {1000, 1600, 400, 400, 400, 400, true},
      {1600, 900, 640, 480, 640, 480, true},
  };
  for (const Case& c : cases) {
    CIDImage image;
    ASSERT_EQ(image.allocate(c.w, c.h), imgerr::kNone);
    int code = c.fill ? image.fillWithTurn(c.bw, c.bh, false) : image.fitWithTurn(c.bw, c.bh, false);
    ASSERT_EQ(code, imgerr::kNone);
    EXPECT_EQ(image.width(), c.expectW) << c.w << "x" << c.h << " into " << c.bw << "x" << c.bh;
    EXPECT_EQ(image.height(), c.expectH) << c.w << "x" << c.h << " into " << c.bw << "x" << c.bh;
  }
}

TEST(Fit, FillWithTurnOfAPortraitTurnsBy270First) {
  // 1200 x 1600 into 640 x 480: turned by 270 (the red top-left corner goes to the bottom left),
  // scaled to 640 x 853 and cut to the centre 640 x 480.
  CIDImage image;
  ASSERT_EQ(image.allocate(1200, 1600), imgerr::kNone);
  // A red 200 x 200 block marks the top-left corner of the 1200-wide picture.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x) image.pixels()[(std::size_t(y) * 1200 + std::size_t(x)) * 3] = 255;
  // A separate copy turned by rotate(270) shows where that turn puts the corner, independently of
  // fillWithTurn: at the bottom left of the 1600 x 1200 result.
  CIDImage turned;
  ASSERT_EQ(turned.copyFrom(image), imgerr::kNone);
  ASSERT_EQ(turned.rotate(270), imgerr::kNone);
  EXPECT_EQ(pixelAt(turned, 0, 1199)[0], 255);
  EXPECT_EQ(pixelAt(turned, 1599, 0)[0], 0);

  ASSERT_EQ(image.fillWithTurn(640, 480, false), imgerr::kNone);
  ASSERT_EQ(image.width(), 640);
  ASSERT_EQ(image.height(), 480);
  // 853 rows were cut to 480 from row 186: the red corner (rows 560..639 after scaling) stays
  // at the left, near the bottom.
  EXPECT_EQ(pixelAt(image, 5, 470)[0], 255);
  // The top-left and bottom-right areas must stay black, so the red block is at the left and near
  // the bottom only.
  EXPECT_EQ(pixelAt(image, 5, 10)[0], 0);
  EXPECT_EQ(pixelAt(image, 630, 470)[0], 0);
}

// Four equal turns must give back the original; 450 and -270 check that angles outside one turn
// are reduced, and each turn swaps width and height. The sizes include a one-pixel-wide picture
// and a two-row picture.
TEST(Rotate, FourQuarterTurnsGiveBackTheOriginal) {
  for (auto [w, h] : {std::pair{45, 31}, std::pair{1, 7}, std::pair{64, 64}, std::pair{33, 2}}) {
    CIDImage image;
    loadPicture(image, testPattern(w, h));
    for (double turn : {90.0, -270.0, 450.0, -90.0}) {
      ASSERT_EQ(image.rotate(turn), imgerr::kNone);
      EXPECT_EQ(image.width(), h);
      EXPECT_EQ(image.height(), w);
      ASSERT_EQ(image.rotate(turn), imgerr::kNone);
      ASSERT_EQ(image.rotate(turn), imgerr::kNone);
      ASSERT_EQ(image.rotate(turn), imgerr::kNone);
      EXPECT_EQ(pictureOf(image), testPattern(w, h)) << turn;
    }
    ASSERT_EQ(image.rotate(180), imgerr::kNone);
    ASSERT_EQ(image.rotate(-180), imgerr::kNone);
    EXPECT_EQ(pictureOf(image), testPattern(w, h));
  }
}

TEST(Rotate, PositiveAnglesTurnClockwiseAndEqualTurnsAgree) {
  CIDImage image;
  markedPicture(image, 5, 3);
  ASSERT_EQ(image.rotate(90), imgerr::kNone);  // top-left goes to the top-right
  // The 5 x 3 picture is now 3 x 5, so its top-right pixel is x = 2, y = 0.
  EXPECT_EQ(pixelAt(image, 2, 0)[0], 255);
  CIDImage other;
  markedPicture(other, 5, 3);
  // A turn of -270 must give exactly the same picture as +90.
  ASSERT_EQ(other.rotate(-270), imgerr::kNone);
  EXPECT_EQ(pictureOf(other), pictureOf(image));

  CIDImage a, b;
  loadPicture(a, testPattern(20, 11));
  loadPicture(b, testPattern(20, 11));
  ASSERT_EQ(a.rotate(-90), imgerr::kNone);
  ASSERT_EQ(b.rotate(270), imgerr::kNone);
  EXPECT_EQ(pictureOf(a), pictureOf(b));
  // In the 11 x 20 result, (0, 19) is the bottom-left pixel.
  EXPECT_EQ(pixelAt(a, 0, 19), pixelAt(b, 0, 19));

  CIDImage whole;
  loadPicture(whole, testPattern(20, 11));
  // Whole turns in either direction leave the picture unchanged.
  ASSERT_EQ(whole.rotate(360), imgerr::kNone);
  ASSERT_EQ(whole.rotate(-720), imgerr::kNone);
  EXPECT_EQ(pictureOf(whole), testPattern(20, 11));
}

TEST(Rotate, FreeAngleGivesALargerPictureWithWhiteCorners) {
  CIDImage image;
  ASSERT_EQ(image.allocate(100, 60), imgerr::kNone);  // black
  image.setName("kept");
  ASSERT_EQ(image.rotate(45), imgerr::kNone);
  // |100 cos 45| + |60 sin 45| = 113.1 on both sides.
  EXPECT_EQ(image.width(), 114);
  EXPECT_EQ(image.height(), 114);
  // The name survives a free rotation, which builds a new picture.
  EXPECT_EQ(image.name(), "kept");
  for (auto [x, y] : {std::pair{0, 0}, std::pair{113, 0}, std::pair{0, 113}, std::pair{113, 113}})
    EXPECT_EQ(pixelAt(image, x, y), (std::array<std::uint8_t, 3>{255, 255, 255})) << x << "," << y;
  // The centre comes from the black source while the corners stay white.
  EXPECT_EQ(pixelAt(image, 57, 57), (std::array<std::uint8_t, 3>{0, 0, 0}));

  // Clockwise: a red top-left corner ends near the top middle.
  CIDImage marked;
  ASSERT_EQ(marked.allocate(40, 40), imgerr::kNone);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) marked.pixels()[(std::size_t(y) * 40 + std::size_t(x)) * 3] = 255;
  ASSERT_EQ(marked.rotate(45), imgerr::kNone);
  // The 40 x 40 picture turned by 45 degrees is expected to be 57 wide, so mid is 28.
  int mid = marked.width() / 2;
  EXPECT_EQ(pixelAt(marked, mid, 4)[0], 255);
  EXPECT_EQ(pixelAt(marked, 4, 4), (std::array<std::uint8_t, 3>{255, 255, 255}));
  EXPECT_EQ(pixelAt(marked, 4, mid), (std::array<std::uint8_t, 3>{0, 0, 0}));  // the former bottom-left corner
  CIDImage minus;
  ASSERT_EQ(minus.allocate(40, 40), imgerr::kNone);
  // -30 and 330 must give byte-identical pictures.
  ASSERT_EQ(minus.rotate(-30), imgerr::kNone);
  CIDImage plus;
  ASSERT_EQ(plus.allocate(40, 40), imgerr::kNone);
  ASSERT_EQ(plus.rotate(330), imgerr::kNone);
  EXPECT_EQ(pictureOf(minus), pictureOf(plus));
}

TEST(Crop, CutsTheRectangleAndRefusesOutsideOnes) {
  CIDImage image;
  loadPicture(image, testPattern(20, 10));
  // crop takes left, top, right, bottom with right and bottom exclusive: (3, 2, 11, 9) gives 8 x 7
  // starting at column 3, row 2.
  ASSERT_EQ(image.crop(3, 2, 11, 9), imgerr::kNone);
  ASSERT_EQ(image.width(), 8);
  ASSERT_EQ(image.height(), 7);
  Picture full = testPattern(20, 10);
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 8; ++x)
      for (int c = 0; c < 3; ++c)
        ASSERT_EQ(image.pixels()[(std::size_t(y) * 8 + std::size_t(x)) * 3 + std::size_t(c)],
                  full.rgb[(std::size_t(y + 2) * 20 + std::size_t(x + 3)) * 3 + std::size_t(c)]);
  // Against the 8 x 7 result: a negative left, a right past 8, a bottom past 7, an empty width,
  // and reversed columns or rows. Every refusal must leave the size as it was.
  const std::array<int, 4> refused[] = {{-1, 0, 4, 4}, {0, 0, 9, 4}, {0, 0, 4, 8}, {5, 0, 5, 4}, {6, 0, 5, 4}, {0, 3, 4, 2}};
  for (auto [l, t, r, b] : refused) EXPECT_EQ(image.crop(l, t, r, b), imgerr::kBadParam) << l << t << r << b;
  EXPECT_EQ(image.width(), 8);
  // Cropping to the whole picture is accepted and keeps the size.
  EXPECT_EQ(image.crop(0, 0, 8, 7), imgerr::kNone);
  EXPECT_EQ(image.width(), 8);
}

TEST(Mirror, ReversesEveryRowInPlace) {
  CIDImage image;
  loadPicture(image, testPattern(7, 3));
  ASSERT_EQ(image.mirror(), imgerr::kNone);
  Picture original = testPattern(7, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 7; ++x)
      EXPECT_EQ(pixelAt(image, x, y)[1], original.rgb[(std::size_t(y) * 7 + std::size_t(6 - x)) * 3 + 1]);
  ASSERT_EQ(image.mirror(), imgerr::kNone);
  EXPECT_EQ(pictureOf(image), original);
}

TEST(Operations, NeedAPictureAndSaneArguments) {
  CIDImage empty;
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(empty.fit(10, 10, false), imgerr::kBadParam);
  EXPECT_EQ(empty.fitWithTurn(10, 10, false), imgerr::kBadParam);
  EXPECT_EQ(empty.fillWithTurn(10, 10, false), imgerr::kBadParam);
  EXPECT_EQ(empty.resample(10, 10, true), imgerr::kBadParam);
  EXPECT_EQ(empty.rotate(90), imgerr::kBadParam);
  EXPECT_EQ(empty.crop(0, 0, 1, 1), imgerr::kBadParam);
  EXPECT_EQ(empty.mirror(), imgerr::kBadParam);
  EXPECT_EQ(empty.toPackedBitmap(bytes), imgerr::kBadParam);
  // With no picture, fittedDrawing returns an empty optional rather than an error code.
  EXPECT_FALSE(empty.fittedDrawing(0, 0, 100, 100, false).has_value());

  CIDImage image;
  ASSERT_EQ(image.allocate(10, 10), imgerr::kNone);
  EXPECT_EQ(image.fit(0, 10, false), imgerr::kBadParam);
  EXPECT_EQ(image.fit(10, -1, false), imgerr::kBadParam);
  EXPECT_EQ(image.resample(0, 5, false), imgerr::kBadParam);
  // A NaN angle is refused.
  EXPECT_EQ(image.rotate(std::nan("")), imgerr::kBadParam);
  EXPECT_EQ(image.allocate(0, 5), imgerr::kBadParam);
  EXPECT_EQ(image.allocate(0x7FFFFFFF, 0x7FFFFFFF), imgerr::kOutOfMemory);  // refused before asking for memory
}

TEST(Life, ClearMoveAndCopyCarryWhatTheyShould) {
  CIDImage a;
  ASSERT_EQ(a.allocate(4, 3), imgerr::kNone);
  // allocate is expected to give a black picture: all 4 * 3 * 3 = 36 bytes zero.
  EXPECT_EQ(std::count(a.pixels(), a.pixels() + a.byteCount(), 0), 36);
  a.setName("first");
  a.setResolution(300, 200);
  a.setExifBlock({1, 2, 3});

  CIDImage b;
  ASSERT_EQ(b.copyFrom(a), imgerr::kNone);
  EXPECT_EQ(b.name(), "first");
  EXPECT_EQ(b.resolutionX(), 300);
  EXPECT_EQ(b.width(), 4);
  // The copy owns its own block.
  EXPECT_NE(b.pixels(), a.pixels());

  CIDImage c;
  const std::uint8_t* block = a.pixels();
  // moveFrom hands over the same block and all metadata, and leaves a with no picture and an empty
  // name.
  ASSERT_EQ(c.moveFrom(a), imgerr::kNone);
  EXPECT_EQ(c.pixels(), block);
  EXPECT_EQ(c.name(), "first");
  EXPECT_EQ(c.resolutionY(), 200);
  EXPECT_EQ(c.exifBlock(), (std::vector<std::uint8_t>{1, 2, 3}));
  EXPECT_FALSE(a.hasImage());
  EXPECT_EQ(a.name(), "");

  CIDImage d;
  // Copying from an object with no picture reports kOutOfMemory, not kBadParam.
  EXPECT_EQ(d.copyFrom(a), imgerr::kOutOfMemory);  // nothing to copy

  // clear is expected to reset size, type and Exif block.
  c.clear();
  EXPECT_FALSE(c.hasImage());
  EXPECT_EQ(c.width(), 0);
  EXPECT_EQ(c.type(), 0);
  EXPECT_TRUE(c.exifBlock().empty());
  EXPECT_EQ(c.resolutionX(), 300);  // the resolution outlives a clear
}

// Enlarging a one-pixel checker eight times: the plain resampler keeps the hard steps, the
// filtered one blends them.
TEST(Resample, FilteredIsSmootherThanPlain) {
  // Pixel i sits at row i / 6, column i % 6, and is white where row + column is odd, giving a
  // one-pixel black and white checker.
  auto checker = [](CIDImage& image) {
    ASSERT_EQ(image.allocate(6, 6), imgerr::kNone);
    for (int i = 0; i < 36; ++i)
      if ((i / 6 + i % 6) % 2) std::memset(image.pixels() + 3 * i, 255, 3);
  };
  // largestStep is the biggest red difference between horizontal neighbours anywhere in the
  // picture.
  auto largestStep = [](const CIDImage& image) {
    int largest = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 1; x < image.width(); ++x)
        largest = std::max(largest, std::abs(int(pixelAt(image, x, y)[0]) - int(pixelAt(image, x - 1, y)[0])));
    return largest;
  };
  CIDImage plain, filtered;
  checker(plain);
  checker(filtered);
  ASSERT_EQ(plain.resample(48, 48, false), imgerr::kNone);
  ASSERT_EQ(filtered.resample(48, 48, true), imgerr::kNone);
  // Plain enlarging keeps a full 0 to 255 jump; filtered must stay below 100.
  EXPECT_EQ(largestStep(plain), 255);
  EXPECT_LT(largestStep(filtered), 100);
}

TEST(Resample, ShrinkingAveragesAndFlatStaysFlat) {
  CIDImage image;
  ASSERT_EQ(image.allocate(4, 2), imgerr::kNone);
  const std::uint8_t values[] = {0, 100, 200, 50, 40, 60, 10, 30};  // red channel, row by row
  for (int i = 0; i < 8; ++i) image.pixels()[3 * i] = values[i];
  // Halving 4 x 2 to 2 x 1 averages each 2 x 2 block; 72.5 must come out as 73, so halves round
  // up.
  ASSERT_EQ(image.resample(2, 1, false), imgerr::kNone);
  EXPECT_EQ(pixelAt(image, 0, 0)[0], 50);   // (0 + 100 + 40 + 60) / 4
  EXPECT_EQ(pixelAt(image, 1, 0)[0], 73);   // (200 + 50 + 10 + 30) / 4 = 72.5
  // For each mode a flat 123 picture must stay exactly 123 in every byte, edges included, so no
  // mode may darken or brighten a flat area.
  for (int mode : {0, 1, 8}) {
    CIDImage flat;
    ASSERT_EQ(flat.allocate(37, 23), imgerr::kNone);
    std::memset(flat.pixels(), 123, flat.byteCount());
    ASSERT_EQ(flat.resampleWithMode(101, 9, mode), imgerr::kNone);
    EXPECT_EQ(std::count(flat.pixels(), flat.pixels() + flat.byteCount(), 123), 101 * 9 * 3) << mode;
  }
}

TEST(DrawFitted, CacheIsReusedOnlyWhenTheRectangleAllowsAndDroppedWhenThePictureChanges) {
  CIDImage image;
  loadPicture(image, testPattern(400, 300));
  // 400 x 300 into 200 x 200 gives 200 x 150; the width fills the box so x stays 10, and y centres
  // it: 20 + (200 - 150) / 2 = 45.
  auto first = image.fittedDrawing(10, 20, 200, 200, false);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->width, 200);
  EXPECT_EQ(first->height, 150);
  EXPECT_EQ(first->x, 10);
  EXPECT_EQ(first->y, 20 + 25);
  // Same width, taller rectangle: the copy is reused and centred again.
  auto taller = image.fittedDrawing(0, 0, 200, 400, true);
  ASSERT_TRUE(taller);
  EXPECT_EQ(taller->pixels, first->pixels);
  // Centred again in the taller box: (400 - 150) / 2 = 125.
  EXPECT_EQ(taller->y, 125);
  // Narrower: rebuilt.
  auto narrower = image.fittedDrawing(0, 0, 100, 400, false);
  ASSERT_TRUE(narrower);
  EXPECT_EQ(narrower->width, 100);
  // Fitted into 100 wide the picture is 100 x 75.
  EXPECT_EQ(narrower->height, 75);
  // Same height, wider: reused.
  auto wider = image.fittedDrawing(0, 0, 900, 75, false);
  ASSERT_TRUE(wider);
  EXPECT_EQ(wider->pixels, narrower->pixels);
  // Centred in 900 wide: (900 - 100) / 2 = 400.
  EXPECT_EQ(wider->x, 400);
  // A zero-wide rectangle gives no drawing.
  EXPECT_FALSE(image.fittedDrawing(0, 0, 0, 75, false));

  // A mirrored picture must not be drawn from the old copy.
  Picture before(pictureOf(image));
  // After mirror the 400 x 300 drawing must match the mirrored picture byte for byte, so the
  // change must drop the cached copy.
  ASSERT_EQ(image.mirror(), imgerr::kNone);
  auto mirrored = image.fittedDrawing(0, 0, 400, 300, false);
  ASSERT_TRUE(mirrored);
  EXPECT_EQ(std::vector<std::uint8_t>(mirrored->pixels, mirrored->pixels + 400 * 300 * 3), pictureOf(image).rgb);
  EXPECT_NE(pictureOf(image), before);
}

TEST(Palette, HoldsEveryColourOfASmallPicture) {
  CIDImage image;
  ASSERT_EQ(image.allocate(30, 10), imgerr::kNone);
  std::set<std::array<std::uint8_t, 3>> colours;
  for (int i = 0; i < 300; ++i) {
    // Red takes 7 values, green 5 and blue 3; since 7, 5 and 3 share no factor, i from 0 to 104
    // already meets all 105 combinations, and the 300 pixels repeat them.
    std::array<std::uint8_t, 3> colour = {std::uint8_t((i % 7) * 36), std::uint8_t((i % 5) * 50), std::uint8_t((i % 3) * 100)};
    std::memcpy(image.pixels() + 3 * i, colour.data(), 3);
    colours.insert(colour);
  }
  ASSERT_EQ(colours.size(), 105u);
  ASSERT_EQ(image.makeDisplayPalette(), imgerr::kNone);
  ASSERT_NE(image.displayPalette(), nullptr);
  std::set<std::array<std::uint8_t, 3>> entries;
  for (const vlm::Rgb& entry : *image.displayPalette()) entries.insert({entry.r, entry.g, entry.b});
  // Each of the 105 colours must appear as an exact palette entry.
  for (const auto& colour : colours) EXPECT_TRUE(entries.count(colour)) << int(colour[0]) << "," << int(colour[1]);

  // A picture of many colours still gets 256 spread entries.
  CIDImage photo;
  loadPicture(photo, testPattern(256, 256));
  ASSERT_EQ(photo.makeDisplayPalette(), imgerr::kNone);
  std::set<std::array<std::uint8_t, 3>> spread;
  for (const vlm::Rgb& entry : *photo.displayPalette()) spread.insert({entry.r, entry.g, entry.b});
  // More than 200 distinct entries must come from the many-coloured pattern.
  EXPECT_GT(spread.size(), 200u);
  ASSERT_EQ(photo.rotate(90), imgerr::kNone);
  // Rotating drops the palette.
  EXPECT_EQ(photo.displayPalette(), nullptr);
}

TEST(PackedBitmap, IsWhatAFileHeaderInFrontMakesABmpOf) {
  TempDir dir;
  CIDImage image;
  loadPicture(image, testPattern(13, 5));
  std::vector<std::uint8_t> dib;
  ASSERT_EQ(image.toPackedBitmap(dib), imgerr::kNone);
  // A 40-byte header followed by 5 rows of 40 bytes; the first byte is the header size, 40.
  ASSERT_EQ(dib.size(), 40u + 40 * 5);  // 13 * 3 = 39 bytes padded to 40
  EXPECT_EQ(dib[0], 40);
  // The 14-byte file header: 'BM', the little-endian file size, two reserved zero words, and the
  // pixel offset 54 = 14 + 40.
  std::vector<std::uint8_t> file = {'B', 'M'};
  std::uint32_t size = std::uint32_t(dib.size() + 14);
  for (int i = 0; i < 4; ++i) file.push_back(std::uint8_t(size >> (8 * i)));
  file.insert(file.end(), {0, 0, 0, 0, 54, 0, 0, 0});
  file.insert(file.end(), dib.begin(), dib.end());
  writeBytes(dir.file("dib.bmp"), file);
  Picture peer;
  ASSERT_TRUE(decodeWithConvert(dir.file("dib.bmp"), peer));
  // convert must decode the result as the pattern, so rows and channels are laid out as BMP
  // readers expect.
  EXPECT_EQ(peer, testPattern(13, 5));

  CIDImage back;
  ASSERT_EQ(back.fromPackedBitmap(dib), imgerr::kNone);
  // A picture made from a packed bitmap is typed as BMP.
  EXPECT_EQ(back.type(), vlm::imgtype::kBmp);
  EXPECT_EQ(pictureOf(back), testPattern(13, 5));
}

TEST(DecodeScale, PreviewScaleDecodesAnEighth) {
  CIDImage image;
  loadPicture(image, testPattern(160, 96));
  std::vector<std::uint8_t> jpeg;
  ASSERT_EQ(image.encode(vlm::imgtype::kJpeg, 90, jpeg), imgerr::kNone);
  CIDImage preview;
  preview.setJpegDecodeScale(1, 8);
  ASSERT_EQ(preview.loadMemory(jpeg, vlm::imgtype::kJpeg), imgerr::kNone);
  // At 1/8 the 160 x 96 picture decodes as 20 x 12.
  EXPECT_EQ(preview.width(), 20);
  EXPECT_EQ(preview.height(), 12);
  preview.setJpegDecodeScale(1, 1);
  ASSERT_EQ(preview.loadMemory(jpeg, vlm::imgtype::kJpeg), imgerr::kNone);
  // The scale holds across loads until it is set back, so resetting to 1/1 gives the full 160
  // width again.
  EXPECT_EQ(preview.width(), 160);
}

}  // namespace
