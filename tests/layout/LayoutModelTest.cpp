// The drawing objects: handle tables, hit tests, moves and crops from the edge cases, pictures
// read from a stream, and drawing checked on a QImage.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "LayoutTestSupport.h"
#include "layout/DrawObj.h"
#include "layout/Geometry.h"
#include "layout/LayoutPage.h"
#include "layout/TextLayout.h"
#include "layout/stream/LayoutStream.h"

namespace {

using namespace vlm::layout;
using layouttest::FakePhotos;
using layouttest::ScaleView;

// Builds a record of the Rect draw class with the given kind. Position and tracking start equal,
// so a fresh object has no drag pending, which lets the move test notice when a non-final move
// leaves the position alone.
DrawRecord shape(int kind, PageRect r) {
  DrawRecord d;
  d.drawClass = DrawClass::Rect;
  d.kind = std::uint16_t(kind);
  d.position = d.tracking = r;
  return d;
}

// Builds a picture record whose cropped size is taken from the crop rectangle. For example, crop
// {16, 0, 64, 48} gives 48 by 48. The default position is 400 by 300 units.
DrawRecord pictureRecord(const std::string& name, PageRect crop, PageRect full, PageRect position = {0, 0, 400, 300}) {
  DrawRecord d;
  d.drawClass = DrawClass::Image;
  d.kind = kPicture;
  d.position = d.tracking = position;
  d.crop = crop;
  d.full = full;
  d.croppedWidth = crop.right - crop.left;
  d.croppedHeight = crop.bottom - crop.top;
  d.photoName = name;
  return d;
}

// Handles are numbered from 1. For r = {-100, -50, 200, 150} the eight shape handles go corner,
// midpoint, corner around the rectangle: (left, top), (50, top), (right, top), (right, 50) and so
// on, where 50 is the middle of each span (-100 + 200) / 2 and (-50 + 150) / 2.
TEST(LayoutHandles, PointsAndCursorsPerKind) {
  const PageRect r{-100, -50, 200, 150};
  struct Case {
    const char* what;
    DrawRecord record;
    std::vector<QPoint> points;
  };
  // Crop equal to the full 4 by 3 picture, so no cropping shows in the handle points.
  DrawRecord picture = pictureRecord("p", {0, 0, 4, 3}, {0, 0, 4, 3}, r);
  DrawRecord roundedPicture = picture;
  roundedPicture.pictureShape = 1;
  DrawRecord cropping = roundedPicture;
  cropping.cropMode = 1;
  const std::vector<QPoint> eight{{-100, -50}, {50, -50}, {200, -50}, {200, 50},
                                  {200, 150},  {50, 150}, {-100, 150}, {-100, 50}};
  std::vector<QPoint> nine = eight;
  // The ninth handle, with the record's default corner fields, lies 16 units inside handle 5 on
  // each axis.
  nine.push_back({184, 134});
  // A rectangle given upside down yields the same eight points as the normalised one. A line has
  // only its two stored endpoints, in stored order. A plain picture has its four corners only, a
  // rounded one adds the corner handle, and crop mode swaps the corners for the four edge
  // midpoints.
  const Case cases[] = {
      {"rectangle", shape(kRectangle, r), eight},
      {"rectangle given upside down", shape(kOval, {200, 150, -100, -50}), eight},
      {"rounded rectangle", shape(kRoundRect, r), nine},
      {"line, never normalised", shape(kLine, {10, 20, -30, 40}), {{10, 20}, {-30, 40}}},
      {"picture", picture, {{-100, -50}, {200, -50}, {200, 150}, {-100, 150}}},
      {"rounded picture", roundedPicture, {{-100, -50}, {200, -50}, {200, 150}, {-100, 150}, {184, 134}}},
      {"picture in crop mode", cropping, {{50, -50}, {200, 50}, {50, 150}, {-100, 50}}},
  };
  FakePhotos photos;
  for (const Case& c : cases) {
    // Each record goes through the factory, so the handle tables are checked on the class the
    // factory picks for that kind.
    auto object = makeDrawObject(c.record, photos);
    ASSERT_EQ(object->handleCount(), int(c.points.size())) << c.what;
    for (int n = 1; n <= object->handleCount(); ++n)
      EXPECT_EQ(object->handlePoint(n), c.points[std::size_t(n - 1)]) << c.what << " handle " << n;
  }
  CDrawRect rect(r);
  // The cursor table repeats every four handles: diagonal cursors at the corners, vertical and
  // horizontal ones at the edge midpoints.
  const Qt::CursorShape cursors[] = {Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor,
                                     Qt::SizeBDiagCursor, Qt::SizeVerCursor, Qt::SizeFDiagCursor, Qt::SizeHorCursor};
  for (int n = 1; n <= 8; ++n) EXPECT_EQ(rect.handleCursor(n), cursors[n - 1]) << n;
  auto rounded = makeDrawObject(shape(kRoundRect, r), photos);
  EXPECT_EQ(rounded->handleCursor(9), Qt::SizeAllCursor);
  auto pic = makeDrawObject(picture, photos);
  // Picture handle 2 is the second corner, so it must get the cursor of shape handle 3, not the
  // edge cursor of shape handle 2.
  EXPECT_EQ(pic->handleCursor(2), Qt::SizeFDiagCursor);  // stands on point 3
  auto crop = makeDrawObject(cropping, photos);
  // Crop-mode handle 1 is the top edge midpoint, so it takes the vertical cursor of shape handle
  // 2.
  EXPECT_EQ(crop->handleCursor(1), Qt::SizeVerCursor);  // stands on point 2
}

TEST(LayoutHandles, HitSquaresAreEightPixelsAroundEachHandle) {
  // One pixel per unit here, so the eight-pixel squares are eight units wide.
  ScaleView view(500, 500, 1.0);
  CDrawRect rect({-100, -50, 200, 150});
  struct Case {
    QPoint point;
    int handle;
  };
  // The square is not centred on the handle in page units. Four units left and four up in y from
  // (-100, -50) still reach handle 1, but four right or four down in y miss. A point at the centre
  // hits no handle and returns 0.
  const Case cases[] = {{{-100, -50}, 1}, {{-104, -46}, 1}, {{-96, -50}, 0}, {{-100, -54}, 0},
                        {{200, 150}, 5},  {{50, -50}, 2},   {{0, 0}, 0}};
  for (const Case& c : cases) EXPECT_EQ(rect.hitHandle(c.point, view), c.handle) << c.point.x() << "," << c.point.y();

  // Kept as it is: a corner handle within the hit square of handle 5 cannot be grabbed.
  FakePhotos photos;
  DrawRecord d = shape(kRoundRect, {0, 0, 100, 100});
  // A corner size of 2 puts handle 9 at (99, 99), one unit from handle 5 at (100, 100), so both
  // squares cover that point.
  d.cornerWidth = d.cornerHeight = 2;
  auto rounded = makeDrawObject(d, photos);
  EXPECT_EQ(rounded->handlePoint(9), QPoint(99, 99));
  EXPECT_EQ(rounded->hitHandle({99, 99}, view), 5);
}

// Each case gets its own page holding one object, so objectAt reports only that object's own hit
// test.
TEST(LayoutHitTest, ObjectAtPointPerKind) {
  struct Case {
    const char* what;
    DrawRecord record;
    QPoint point;
    bool hit;
  };
  DrawRecord rounded = shape(kRoundRect, {0, 0, 100, 100});
  rounded.cornerWidth = rounded.cornerHeight = 40;
  DrawRecord ovalPicture = pictureRecord("p", {0, 0, 4, 3}, {0, 0, 4, 3}, {0, 0, 100, 100});
  ovalPicture.pictureShape = 2;
  DrawRecord missing = ovalPicture;
  missing.pictureShape = -1;
  // Rectangles accept a 2-unit margin outside their edges and refuse 4. Ovals and rounded corners
  // exclude their bounding corners. A picture shape of -1 is hit nowhere. Lines hit within a few
  // units of the segment but not past its ends. The far line spans two million units on each axis,
  // which puts the distance arithmetic at the page limit.
  const Case cases[] = {
      {"rectangle inside", shape(kRectangle, {0, 0, 100, 100}), {50, 50}, true},
      {"rectangle within the 2-unit margin", shape(kRectangle, {0, 0, 100, 100}), {-2, 50}, true},
      {"rectangle beyond the margin", shape(kRectangle, {0, 0, 100, 100}), {-4, 50}, false},
      {"zero-height rectangle (kept: cannot be clicked)", shape(kRectangle, {0, 10, 100, 10}), {50, 10}, false},
      {"oval centre", shape(kOval, {0, 0, 100, 100}), {50, 50}, true},
      {"oval corner", shape(kOval, {0, 0, 100, 100}), {2, 2}, false},
      {"rounded corner", rounded, {1, 1}, false},
      {"rounded edge", rounded, {1, 50}, true},
      {"oval picture corner", ovalPicture, {2, 2}, false},
      {"oval picture centre", ovalPicture, {50, 50}, true},
      {"picture of another shape", missing, {50, 50}, false},
      {"diagonal line on it", shape(kLine, {0, 0, 100, 100}), {50, 50}, true},
      {"diagonal line near it", shape(kLine, {0, 0, 100, 100}), {53, 50}, true},
      {"diagonal line off it", shape(kLine, {0, 0, 100, 100}), {80, 20}, false},
      {"steep line", shape(kLine, {0, 0, 10, 100}), {5, 50}, true},
      {"vertical line", shape(kLine, {10, 0, 10, 100}), {11, 50}, true},
      {"vertical line off it", shape(kLine, {10, 0, 10, 100}), {30, 50}, false},
      {"horizontal line", shape(kLine, {0, 10, 100, 10}), {50, 12}, true},
      {"horizontal line beyond its end", shape(kLine, {0, 10, 100, 10}), {110, 10}, false},
      {"far line", shape(kLine, {-1000000, -1000000, 1000000, 999999}), {0, -500}, false},
  };
  FakePhotos photos;
  for (const Case& c : cases) {
    LayoutPage page;
    page.add(makeDrawObject(c.record, photos));
    EXPECT_EQ(page.objectAt(c.point) != nullptr, c.hit) << c.what;
  }
  // The topmost object wins.
  LayoutPage page;
  // Objects added later are above earlier ones: (75, 75) lies in both and returns the second, (25,
  // 25) only in the first.
  CDrawObj* below = page.add(makeDrawObject(shape(kRectangle, {0, 0, 100, 100}), photos));
  CDrawObj* above = page.add(makeDrawObject(shape(kRectangle, {50, 50, 150, 150}), photos));
  EXPECT_EQ(page.objectAt({75, 75}), above);
  EXPECT_EQ(page.objectAt({25, 25}), below);
}

TEST(LayoutMoves, BaseRuleCornerHandleAndLines) {
  FakePhotos photos;
  struct Case {
    const char* what;
    DrawRecord record;
    int handle;
    QPoint to;
    PageRect position;
  };
  // Handle 3 is (right, top), so moving it to (150, -20) sets right 150 and top -20. Handle 1
  // dragged past the far corner yields {200, 200, 100, 100}, normalised to {100, 100, 200, 200}.
  // Handle 6 moves only the bottom and ignores x. A line end is never normalised. An x of two
  // million is clamped to 1000000.
  const Case cases[] = {
      {"handle 3", shape(kRectangle, {0, 0, 100, 100}), 3, {150, -20}, {0, -20, 150, 100}},
      {"handle 1 across", shape(kRectangle, {0, 0, 100, 100}), 1, {200, 200}, {100, 100, 200, 200}},
      {"handle 6", shape(kOval, {0, 0, 100, 100}), 6, {70, 40}, {0, 0, 100, 40}},
      {"line end, not normalised", shape(kLine, {0, 0, 100, 100}), 2, {-50, -60}, {0, 0, -50, -60}},
      {"beyond the page limit", shape(kRectangle, {0, 0, 100, 100}), 5, {2000000, 100}, {0, 0, 1000000, 100}},
  };
  for (const Case& c : cases) {
    auto object = makeDrawObject(c.record, photos);
    // A non-final move (last argument false) changes only the tracking rectangle; the final one
    // commits it to the position too.
    object->moveHandleTo(c.handle, c.to, nullptr, false);
    EXPECT_EQ(object->position(), c.record.position) << c.what << ": a drag moves only the tracking rectangle";
    object->moveHandleTo(c.handle, c.to, nullptr, true);
    EXPECT_EQ(object->position(), c.position) << c.what;
    EXPECT_EQ(object->tracking(), c.position) << c.what;
  }
  struct CornerCase {
    QPoint to;
    int width, height;
  };
  // Handle 9 sets the corner size to twice the distance from the pointer to the right and bottom
  // edges, clamped to between 2 and the object's size. For a 100 by 60 object: (10, 10) gives 180
  // and 100, clamped to 100 and 60; (80, 45) gives 40 and 30; (100, 60) gives 0, raised to 2; x =
  // 500 goes negative and becomes 2, while y = -500 gives 1120, clamped to 60.
  const CornerCase corners[] = {{{10, 10}, 100, 60}, {{100, 60}, 2, 2}, {{80, 45}, 40, 30}, {{500, -500}, 2, 60}};
  for (const CornerCase& c : corners) {
    auto object = makeDrawObject(shape(kRoundRect, {0, 0, 100, 60}), photos);
    object->moveHandleTo(9, c.to, nullptr, true);
    EXPECT_EQ(object->fields().cornerWidth, c.width) << c.to.x();
    EXPECT_EQ(object->fields().cornerHeight, c.height) << c.to.y();
    EXPECT_EQ(object->position(), (PageRect{0, 0, 100, 60}));
  }
}

TEST(LayoutPictures, PlacingCornersAndCropEdges) {
  FakePhotos photos;
  photos.sizes["p.jpg"] = {64, 48};
  std::string error;
  // Only the given width is kept. The height is refitted to the picture's 48 / 64 ratio: 400 * 48
  // / 64 = 300, replacing the given 7.
  auto placed = CDrawImage::place({0, 0, 400, 7}, photos, "p.jpg", error);
  ASSERT_NE(placed, nullptr) << error;
  EXPECT_EQ(placed->position(), (PageRect{0, 0, 400, 300}));  // height refitted to 48/64
  EXPECT_EQ(placed->fields().crop, (PageRect{0, 0, 64, 48}));
  EXPECT_EQ(placed->fields().full, (PageRect{0, 0, 64, 48}));
  // A very tall picture placed wide stays within the page limit, so the layout can be read back.
  photos.sizes["tall.jpg"] = {1, 5000};
  // 1000 * 5000 / 1 would be five million units, so the bottom is clamped to 1000000. The round
  // trip through the stream checks that the reader accepts that value.
  auto tall = CDrawImage::place({0, 0, 1000, 7}, photos, "tall.jpg", error);
  ASSERT_NE(tall, nullptr);
  EXPECT_EQ(tall->position().bottom, 1000000);
  LayoutPage tallPage;
  tallPage.add(std::move(tall));
  std::string readError;
  EXPECT_TRUE(readLayoutStream(tallPage.writeStream(), readError).has_value()) << readError;
  // A zero-size picture counts as unreadable: place returns null and sets the error text.
  photos.sizes["broken.jpg"] = {0, 0};
  EXPECT_EQ(CDrawImage::place({0, 0, 400, 7}, photos, "broken.jpg", error), nullptr);
  EXPECT_EQ(error, vlm::CIDImage::errorText(vlm::imgerr::kBadJpeg));

  // Corners keep the proportions; only the pointer's x counts.
  struct CornerCase {
    // Corner moves read only the pointer's x. The width is the distance to the kept side, and the
    // height is three quarters of it. For example, handle 1 to x = 100 keeps right 400 and bottom
    // 300, giving width 300 and height 225. Resizing never recrops, so the picture stays 64 wide.
    int handle;
    QPoint to;
    PageRect position;
  };
  const CornerCase corners[] = {{3, {200, 999}, {0, 0, 200, 150}}, {1, {100, -999}, {100, 75, 400, 300}},
                                {2, {200, 0}, {0, 150, 200, 300}}, {4, {200, 0}, {200, 0, 400, 150}}};
  for (const CornerCase& c : corners) {
    auto image = CDrawImage::place({0, 0, 400, 300}, photos, "p.jpg", error);
    image->moveHandleTo(c.handle, c.to, nullptr, true);
    EXPECT_EQ(image->position(), c.position) << c.handle;
    EXPECT_EQ(image->picture().width(), 64) << c.handle;
  }

  // Crop edges move inward only and stay more than 20 units from the opposite edge.
  struct EdgeCase {
    int handle;
    QPoint to;
    PageRect tracking;
  };
  // In crop mode, handle 4 is the left edge, 2 the right, 1 the top and 3 the bottom. Left to 300
  // is accepted. Left to 390 or 380 leaves only 10 or 20 units and is refused, and left to -10 is
  // outward and refused. Top to 279 leaves 21 and is accepted, but 280 leaves 20 and is refused.
  // Refused moves leave the tracking at the full position.
  const EdgeCase edges[] = {
      {4, {300, 0}, {300, 0, 400, 300}}, {4, {390, 0}, {0, 0, 400, 300}}, {4, {380, 0}, {0, 0, 400, 300}},
      {4, {-10, 0}, {0, 0, 400, 300}},   {2, {10, 0}, {0, 0, 400, 300}},  {2, {100, 0}, {0, 0, 100, 300}},
      {1, {0, 279}, {0, 279, 400, 300}}, {1, {0, 280}, {0, 0, 400, 300}}, {3, {0, 21}, {0, 0, 400, 21}},
      {3, {0, 20}, {0, 0, 400, 300}},
  };
  for (const EdgeCase& c : edges) {
    auto image = CDrawImage::place({0, 0, 400, 300}, photos, "p.jpg", error);
    image->setCropMode(true);
    image->moveHandleTo(c.handle, c.to, nullptr, false);
    EXPECT_EQ(image->tracking(), c.tracking) << c.handle << " to " << c.to.x() << "," << c.to.y();
  }

  // A final left-edge crop cuts a quarter of the picture's width.
  auto image = CDrawImage::place({0, 0, 400, 300}, photos, "p.jpg", error);
  // The left edge moves 100 of 400 units, so the crop's left grows by 100 * 64 / 400 = 16, leaving
  // 48 pixels.
  image->setCropMode(true);
  image->moveHandleTo(4, {100, 0}, nullptr, true);
  EXPECT_EQ(image->position(), (PageRect{100, 0, 400, 300}));
  EXPECT_EQ(image->fields().crop, (PageRect{16, 0, 64, 48}));
  EXPECT_EQ(image->picture().width(), 48);
  EXPECT_EQ(image->fields().croppedWidth, 48);

  // Cropping from the lower edge up keeps the picture's top rows (crop y counts from the bottom).
  image = CDrawImage::place({0, 0, 400, 300}, photos, "p.jpg", error);
  // The top edge moving 150 of 300 units raises the crop's top value by 150 * 48 / 300 = 24,
  // cropping out the bottom half of the picture's rows.
  image->setCropMode(true);
  image->moveHandleTo(1, {0, 150}, nullptr, true);
  EXPECT_EQ(image->fields().crop, (PageRect{0, 24, 64, 48}));
  ASSERT_EQ(image->picture().height(), 24);
  EXPECT_EQ(image->picture().pixels()[1], 255) << "the top row (green) is kept";
}

TEST(LayoutPictures, CropUpdateTakesTheFirstDifferingEdge) {
  struct Case {
    PageRect crop, p, n, expected;
  };
  // Only the first edge whose position differs is applied, in the order left, top, right, bottom.
  // The shift is scaled by the crop's own width or height over the old position's. Right 400 to
  // 200 takes 200 * 64 / 400 = 32 off; bottom 300 to 100 takes 32 of 48 rows, leaving 16. A
  // 10-wide crop moved 399 of 400 units ends at left 19. A zero-width old position leaves the crop
  // as it is.
  const Case cases[] = {
      {{0, 0, 64, 48}, {0, 0, 400, 300}, {100, 0, 400, 300}, {16, 0, 64, 48}},
      {{0, 0, 64, 48}, {0, 0, 400, 300}, {0, 150, 400, 300}, {0, 24, 64, 48}},
      {{0, 0, 64, 48}, {0, 0, 400, 300}, {0, 0, 200, 300}, {0, 0, 32, 48}},
      {{0, 0, 64, 48}, {0, 0, 400, 300}, {0, 0, 400, 100}, {0, 0, 64, 16}},
      {{0, 0, 64, 48}, {0, 0, 400, 300}, {100, 150, 200, 100}, {16, 0, 64, 48}},  // left only
      {{10, 10, 20, 20}, {0, 0, 400, 300}, {399, 0, 400, 300}, {19, 10, 20, 20}},  // kept 1 wide
      {{0, 0, 64, 48}, {0, 0, 0, 300}, {5, 0, 0, 300}, {0, 0, 64, 48}},  // no width to divide by
  };
  for (const Case& c : cases) EXPECT_EQ(updatedCrop(c.crop, c.p, c.n, 64, 48), c.expected) << c.n.left;
}

TEST(LayoutText, LineBreakingOverAdvanceWidths) {
  // Every character is 10 units wide, so a right edge of 35 holds three characters.
  std::array<double, 256> widths;
  widths.fill(10);
  struct Case {
    const char* text;
    double right;
    std::vector<std::string> lines;
  };
  // Breaks fall at spaces; a CR LF pair splits lines, while a lone CR does not. A box too narrow
  // for any character yields no lines at all, and empty text yields none either.
  const Case cases[] = {
      {"abc", 100, {"abc"}},
      {"ab cd", 35, {"ab", "cd"}},
      // No space: the break goes before the last character that fitted, which is not measured.
      {"abcdef", 35, {"ab", "cdef"}},
      {"ab\r\ncd", 100, {"ab", "cd"}},
      {"a\rb", 100, {"a\rb"}},
      {"Wide", 5, {}},
      {"ab abcdefgh", 35, {"ab", "abc", "def", "gh"}},
      {"", 100, {}},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    std::vector<std::string> got;
    // Lines come back as start and length into the text, so each is cut out of the string for
    // comparison.
    for (const TextLine& line : breakTextLines(text, widths, 0, c.right)) got.push_back(text.substr(line.start, line.length));
    EXPECT_EQ(got, c.lines) << c.text;
  }
  // Codes are single bytes: widths are taken by the low byte.
  widths[0xE9] = 1000;
  // A single character 1000 units wide fits nowhere, so no line is returned.
  EXPECT_TRUE(breakTextLines("\xe9", widths, 0, 100).empty());
  // é maps to its Latin-1 byte 0xE9, and €, which has no Latin-1 code, becomes '?'.
  EXPECT_EQ(latin1FromEditText(QString::fromUtf8("caf\xc3\xa9 \xe2\x82\xac")), "caf\xe9 ?");
}

TEST(LayoutRead, PicturesAreCheckedAgainstTheLibrary) {
  FakePhotos photos;
  photos.sizes = {{"a.jpg", {64, 48}}, {"b.jpg", {80, 40}}, {"bad.jpg", {0, 0}}, {"c.jpg", {64, 48}}};
  // Six records: a rectangle, then five pictures. "a.jpg" matches the library. "gone.jpg" is
  // absent. "b.jpg" differs from its stored full size. "bad.jpg" cannot be read. "c.jpg" has a
  // crop wider than the picture.
  std::vector<DrawRecord> records = {
      shape(kRectangle, {0, 0, 10, 10}),
      pictureRecord("a.jpg", {16, 0, 64, 48}, {0, 0, 64, 48}),
      pictureRecord("gone.jpg", {0, 0, 64, 48}, {0, 0, 64, 48}),
      pictureRecord("b.jpg", {0, 0, 64, 48}, {0, 0, 64, 48}),
      pictureRecord("bad.jpg", {0, 0, 64, 48}, {0, 0, 64, 48}),
      pictureRecord("c.jpg", {0, 0, 70, 48}, {0, 0, 64, 48}),  // crop beyond the picture
  };
  std::vector<std::uint8_t> stream = writeLayoutStream(records);
  LayoutPage page;
  std::vector<std::string> messages;
  ASSERT_TRUE(page.readStream(stream, photos, [&](const std::string& m) { messages.push_back(m); }));
  // Messages arrive in record order. The missing and unreadable pictures are dropped, so six
  // records leave four objects. The mismatched ones are kept with a warning.
  EXPECT_EQ(messages, (std::vector<std::string>{
                          "Image in layout(gone.jpg) not found in current database.\nImage is not included in layout.",
                          "b.jpg image size in saved layout does not match image in current database.\nImage layout "
                          "may no longer be the same.",
                          vlm::CIDImage::errorText(vlm::imgerr::kBadJpeg),
                          "c.jpg image size in saved layout does not match image in current database.\nImage layout "
                          "may no longer be the same."}));
  ASSERT_EQ(page.objects().size(), 4u);
  auto& a = static_cast<CDrawImage&>(*page.objects()[1]);
  EXPECT_EQ(a.picture().width(), 48);  // the stored crop stays
  auto& b = static_cast<CDrawImage&>(*page.objects()[2]);
  // b.jpg is 80 by 40 in the library: the width of 400 stays, the height becomes 400 * 40 / 80 =
  // 200, and the crop resets to the whole picture.
  EXPECT_EQ(b.position(), (PageRect{0, 0, 400, 200}));  // width kept, height refitted
  EXPECT_EQ(b.fields().crop, (PageRect{0, 0, 80, 40}));
  auto& c = static_cast<CDrawImage&>(*page.objects()[3]);
  EXPECT_EQ(c.fields().crop, (PageRect{0, 0, 64, 48}));
  // Every object read is attached to the page that read it.
  for (const auto& object : page.objects()) EXPECT_EQ(object->page(), &page);

  // A stream the reader refuses leaves the page as it was.
  const CDrawObj* first = page.objects()[0].get();
  // Dropping the last byte makes the stream unreadable. readStream then fails and keeps the four
  // objects already on the page, down to the same pointers.
  stream.pop_back();
  EXPECT_FALSE(page.readStream(stream, photos, {}));
  ASSERT_EQ(page.objects().size(), 4u);
  EXPECT_EQ(page.objects()[0].get(), first);

  // What is written reads back equal; a clone copies the stored fields.
  std::vector<std::uint8_t> again = page.writeStream();
  // Writing, reading back and writing again must give identical bytes.
  LayoutPage other;
  ASSERT_TRUE(other.readStream(again, photos, {}));
  EXPECT_EQ(other.writeStream(), again);
  // clone adds the copy to the page's end and recreates the cropped picture, still 48 wide.
  CDrawObj* clone = page.objects()[1]->clone(page);
  EXPECT_EQ(clone->fields(), page.objects()[1]->fields());
  EXPECT_EQ(static_cast<CDrawImage*>(clone)->picture().width(), 48);
  EXPECT_EQ(page.objects().back().get(), clone);
}

TEST(LayoutPage, SizeFollowsThePrinter) {
  // Without printer data the page is 850 by 1100 units.
  LayoutPage page;
  EXPECT_EQ(page.width(), 850);
  EXPECT_EQ(page.height(), 1100);
  // The size is printer pixels * 100 / dpi, rounded: 4800 * 100 / 600 = 800, 6600 * 100 / 600 =
  // 1100, 1001 * 100 / 300 = 333.67 gives 334, 1003 * 100 / 200 = 501.5 gives 502. Passing false
  // returns to the default.
  page.updatePageSize(true, 4800, 6600, 600, 600);
  EXPECT_EQ(page.width(), 800);
  EXPECT_EQ(page.height(), 1100);
  page.updatePageSize(true, 1001, 1003, 300, 200);
  EXPECT_EQ(page.width(), 334);  // 333.67 rounded
  EXPECT_EQ(page.height(), 502);  // 501.5 rounded
  page.updatePageSize(false, 0, 0, 0, 0);
  EXPECT_EQ(page.width(), 850);
}

// --- drawing -------------------------------------------------------------------------------------

QImage blank() {
  QImage image(400, 400, QImage::Format_RGB32);
  image.fill(Qt::white);
  return image;
}

// Paints one object on a fresh white image and returns the colour at a device point with alpha
// masked off. The painter is scoped so it has finished before the pixel is read, and out receives
// a copy of the image when given.
QRgb drawn(CDrawObj& object, LayoutView& view, QPoint at, QImage* out = nullptr) {
  QImage image = blank();
  {
    QPainter painter(&image);
    object.draw(painter, view);
  }
  if (out) *out = image;
  return image.pixel(at) & 0xFFFFFF;
}

// Counts non-white pixels in r, with its right and bottom edges included.
int inkIn(const QImage& image, QRect r) {
  int ink = 0;
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) ink += (image.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF;
  return ink;
}

TEST(LayoutDrawing, ShapesOnAnImage) {
  FakePhotos photos;
  ScaleView screen(200, 200, 1.0);
  ScaleView printer(200, 200, 1.0, true, 72);
  // Each shape is drawn once for the screen and once for the printer and must look the same. The
  // image centre, (200, 200), lies inside every shape centred on the page origin and shows the
  // grey fill.
  for (LayoutView* view : {static_cast<LayoutView*>(&screen), static_cast<LayoutView*>(&printer)}) {
    auto rect = makeDrawObject(shape(kRectangle, {-50, -50, 50, 50}), photos);
    EXPECT_EQ(drawn(*rect, *view, {200, 200}), 0xC0C0C0u);
    EXPECT_EQ(drawn(*rect, *view, {10, 10}), 0xFFFFFFu);
    auto oval = makeDrawObject(shape(kOval, {-100, -100, 100, 100}), photos);
    EXPECT_EQ(drawn(*oval, *view, {200, 200}), 0xC0C0C0u);
    EXPECT_EQ(drawn(*oval, *view, {103, 103}), 0xFFFFFFu);
    DrawRecord rounded = shape(kRoundRect, {-100, -100, 100, 100});
    rounded.cornerWidth = rounded.cornerHeight = 100;
    auto round = makeDrawObject(rounded, photos);
    EXPECT_EQ(drawn(*round, *view, {103, 103}), 0xFFFFFFu);
    EXPECT_EQ(drawn(*round, *view, {200, 101}), 0u) << "the outline";
    // Zero-size objects draw nothing.
    QImage image;
    // A zero-height rounded rectangle must leave the image entirely white.
    auto flat = makeDrawObject(shape(kRoundRect, {-100, 0, 100, 0}), photos);
    drawn(*flat, *view, {0, 0}, &image);
    EXPECT_EQ(inkIn(image, image.rect()), 0);
  }
  // The pen width records the last drawing: 3 on the screen, dpi / 36 when printing.
  auto line = makeDrawObject(shape(kLine, {-100, 0, 100, 0}), photos);
  // The pen width is stored in the fields at each draw: 3 on screen, then 72 / 36 = 2 for the 72
  // dpi printer.
  drawn(*line, screen, {200, 200});
  EXPECT_EQ(line->fields().penWidthX, 3);
  EXPECT_EQ(drawn(*line, printer, {200, 200}), 0u);
  EXPECT_EQ(line->fields().penWidthX, 2);
}

TEST(LayoutDrawing, TextBoxesAndThePlaceholder) {
  ScaleView screen(200, 200, 1.0);
  ScaleView printer(200, 200, 1.0, true, 300);
  // Box with no text: the screen shows placeholder ink inside it, and printing leaves the image
  // blank.
  CDrawText placeholder({-150, 100, 150, -100});
  QImage image;
  drawn(placeholder, screen, {0, 0}, &image);
  EXPECT_GT(inkIn(image, QRect(50, 100, 300, 200)), 20) << "the screen shows the placeholder";
  drawn(placeholder, printer, {0, 0}, &image);
  EXPECT_EQ(inkIn(image, image.rect()), 0) << "the placeholder is never printed";

  CDrawText text({-150, 100, 150, -100});
  text.setEditedText("Hello");
  drawn(text, printer, {0, 0}, &image);
  // Printed "Hello" must ink the box's area, with no ink in rows 0 to 98 above it.
  EXPECT_GT(inkIn(image, QRect(50, 99, 300, 200)), 20);
  EXPECT_EQ(inkIn(image, QRect(0, 0, 400, 98)), 0) << "nothing above the box";

  // Kept as it is: printed text starts one pixel above its box, screen text one unit inside it.
  // At 100 dpi and one pixel a unit both use the same font size, so the ink is two rows apart.
  auto topInk = [](const QImage& drawnImage) {
    for (int y = 0; y < drawnImage.height(); ++y)
      if (inkIn(drawnImage, QRect(0, y, drawnImage.width(), 1)) > 0) return y;
    return -1;
  };
  // At 100 dpi the printer font matches the screen's, so only the starting row differs.
  ScaleView printer100(200, 200, 1.0, true, 100);
  CDrawText bars({-150, 100, 150, -100});
  bars.setEditedText("|||");
  drawn(bars, screen, {0, 0}, &image);
  const int screenTop = topInk(image);
  drawn(bars, printer100, {0, 0}, &image);
  EXPECT_EQ(topInk(image) + 2, screenTop);

  // A 3-unit box is narrower than "W" and a 4 by 4 box too small for "i"; both draw nothing.
  CDrawText narrow({0, 100, 3, -100});
  narrow.setEditedText("W");
  drawn(narrow, screen, {0, 0}, &image);
  EXPECT_EQ(inkIn(image, image.rect()), 0) << "narrower than its first character";
  CDrawText tiny({0, 0, 4, 4});
  tiny.setEditedText("i");
  drawn(tiny, screen, {0, 0}, &image);
  EXPECT_EQ(inkIn(image, image.rect()), 0);
}

TEST(LayoutDrawing, PicturesOnScreenAndPrintedInTiles) {
  FakePhotos photos;
  photos.sizes["p.jpg"] = {64, 48};
  std::string error;
  // The 64 by 48 picture fills 200 by 150 units, so its left and right halves, and its top row,
  // can be sampled at fixed device points.
  auto image = CDrawImage::place({-100, -75, 100, 75}, photos, "p.jpg", error);
  ASSERT_NE(image, nullptr);
  ScaleView screen(200, 200, 1.0);
  ScaleView printer(200, 200, 1.0, true, 300);
  for (LayoutView* view : {static_cast<LayoutView*>(&screen), static_cast<LayoutView*>(&printer)}) {
    const int loads = photos.loads;
    EXPECT_EQ(drawn(*image, *view, {150, 200}), 0xFF0000u);
    EXPECT_EQ(drawn(*image, *view, {250, 200}), 0x0000FFu);
    EXPECT_EQ(drawn(*image, *view, {150, 127}) & 0x00FF00, 0x00FF00u) << "the top row is on top";
    // The screen draws from a held picture and loads nothing. Printing loads once per draw, and
    // three draws make 3.
    EXPECT_EQ(photos.loads - loads, view->printing() ? 3 : 0) << "printing loads the picture afresh";
  }
  // Shape 2 clips to the oval: (103, 128), near the bounding corner, stays white on both views,
  // while the centre keeps its colour.
  image->fields().pictureShape = 2;
  EXPECT_EQ(drawn(*image, screen, {103, 128}), 0xFFFFFFu) << "clipped to the oval";
  EXPECT_EQ(drawn(*image, printer, {103, 128}), 0xFFFFFFu);
  EXPECT_EQ(drawn(*image, printer, {150, 200}), 0xFF0000u);
}

// Draw all: objects in order, the selected ones with handle marks on the screen only.
TEST(LayoutDrawing, DrawAllMarksTheSelectionOnTheScreenOnly) {
  // Reports every object as selected so drawAll marks it, forwarding the conversions to a
  // ScaleView.
  class SelectingView final : public LayoutView {
   public:
    explicit SelectingView(bool printing) : scale_(200, 200, 1.0, printing) {}
    QPoint toDevice(QPoint p) const override { return scale_.toDevice(p); }
    QPoint toPage(QPoint d) const override { return scale_.toPage(d); }
    bool printing() const override { return scale_.printing(); }
    bool isSelected(const CDrawObj&) const override { return true; }

   private:
    ScaleView scale_;
  };
  FakePhotos photos;
  LayoutPage page;
  DrawRecord d = shape(kRectangle, {-50, -50, 50, 50});
  // With outline and fill off, any ink can come only from the handle marks.
  d.outlineOn = 0;
  d.fillOn = 0;
  page.add(makeDrawObject(d, photos));
  for (bool printing : {false, true}) {
    SelectingView view(printing);
    QImage image = blank();
    {
      QPainter painter(&image);
      // A 6 by 6 square around handle 1 is fully inked (36 pixels) on screen and blank when
      // printing.
      page.drawAll(painter, view);
    }
    // Handle 1 stands on device (150, 250).
    EXPECT_EQ(inkIn(image, QRect(147, 247, 6, 6)), printing ? 0 : 36) << printing;
  }
}

}  // namespace
