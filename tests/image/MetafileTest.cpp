// Windows and enhanced metafiles built record by record in the test, played by the image object:
// shapes land where their coordinates say, objects take the lowest free slot, fill modes and
// embedded bitmaps work, damage is refused.
#include <gtest/gtest.h>

#include <initializer_list>

#include "ImageTestSupport.h"
#include "image/ImageError.h"
#include "image/ImageFormat.h"

namespace {

using namespace vlmtest;
namespace imgtype = vlm::imgtype;
namespace imgerr = vlm::imgerr;
using Colour = std::array<int, 3>;

constexpr Colour kGrey{128, 128, 128}, kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0},
    kYellow{255, 255, 0};

std::uint32_t colorRef(Colour c) { return std::uint32_t(c[0]) | std::uint32_t(c[1]) << 8 | std::uint32_t(c[2]) << 16; }

Colour at(const vlm::CIDImage& image, int x, int y) {
  const std::uint8_t* p = image.pixels() + (std::size_t(y) * std::size_t(image.width()) + std::size_t(x)) * 3;
  return {p[0], p[1], p[2]};
}

// A 2 x 2 bottom-up 24-bit DIB: bottom row red, green; top row blue, yellow.
std::vector<std::uint8_t> smallDib() {
  return {40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,  // 2 x 2, 24-bit, BI_RGB
          0,  0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0, 0, 0,
          0,  0, 255, 0, 255, 0, 0, 0,                                   // bottom: red, green
          255, 0, 0, 0, 255, 255, 0, 0};                                 // top: blue, yellow
}

class Wmf {
 public:
  Wmf(int right, int bottom, int inch, int objects) : objects_(objects) {
    words({0xCDD7, 0x9AC6, 0, 0, 0, std::uint16_t(right), std::uint16_t(bottom), std::uint16_t(inch), 0, 0});
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < 20; i += 2) sum ^= std::uint16_t(bytes_[i] | bytes_[i + 1] << 8);
    words({sum});
  }
  void record(std::uint16_t function, std::initializer_list<int> params, const std::vector<std::uint8_t>& tail = {}) {
    std::vector<std::uint16_t> w;
    for (int p : params) w.push_back(std::uint16_t(p));
    std::size_t size = 3 + w.size() + tail.size() / 2;
    body_.push_back(std::uint16_t(size));
    body_.push_back(std::uint16_t(size >> 16));
    body_.push_back(function);
    body_.insert(body_.end(), w.begin(), w.end());
    for (std::size_t i = 0; i + 1 < tail.size(); i += 2) body_.push_back(std::uint16_t(tail[i] | tail[i + 1] << 8));
  }
  void brush(Colour c) { record(0x02FC, {0, int(colorRef(c) & 0xFFFF), int(colorRef(c) >> 16), 0}); }
  void pen(int style, int width, Colour c) { record(0x02FA, {style, width, 0, int(colorRef(c) & 0xFFFF), int(colorRef(c) >> 16)}); }
  std::vector<std::uint8_t> finish() {
    record(0, {});
    std::vector<std::uint8_t> out = bytes_;
    std::size_t total = 9 + body_.size();
    const std::uint16_t header[] = {1, 9, 0x300, std::uint16_t(total), std::uint16_t(total >> 16), std::uint16_t(objects_), 0, 0, 0};
    for (std::uint16_t w : header) {
      out.push_back(std::uint8_t(w));
      out.push_back(std::uint8_t(w >> 8));
    }
    for (std::uint16_t w : body_) {
      out.push_back(std::uint8_t(w));
      out.push_back(std::uint8_t(w >> 8));
    }
    return out;
  }

 private:
  void words(std::initializer_list<std::uint16_t> list) {
    for (std::uint16_t w : list) {
      bytes_.push_back(std::uint8_t(w));
      bytes_.push_back(std::uint8_t(w >> 8));
    }
  }
  int objects_;
  std::vector<std::uint8_t> bytes_;
  std::vector<std::uint16_t> body_;
};

TEST(Wmf, ShapesObjectsAndBitmapsLandWhereTheySay) {
  Wmf wmf(100, 80, 96, 4);  // 100 x 80 pixels
  wmf.brush(kRed);                       // slot 0
  wmf.record(0x012D, {0});
  wmf.pen(5, 0, kBlack);                 // slot 1: no outline
  wmf.record(0x012D, {1});
  wmf.record(0x041B, {30, 40, 10, 10});  // rectangle (10,10)-(40,30)
  wmf.brush(kBlue);                      // slot 2
  wmf.record(0x01F0, {0});               // red freed: the next object takes slot 0
  wmf.brush(kGreen);
  wmf.record(0x012D, {0});
  wmf.record(0x0418, {50, 90, 10, 50});  // ellipse (50,10)-(90,50)
  wmf.record(0x012D, {2});
  wmf.record(0x0324, {3, 10, 45, 40, 45, 25, 75});  // triangle
  wmf.pen(0, 1, kBlack);                 // slot 3
  wmf.record(0x012D, {3});
  wmf.record(0x0214, {78, 0});           // move to (0, 78)
  wmf.record(0x0213, {78, 99});          // line to (99, 78)
  wmf.record(0x0F43, {0x0020, 0x00CC, 0, 2, 2, 0, 0, 20, 20, 55, 60}, smallDib());  // stretched bitmap
  std::vector<std::uint8_t> bytes = wmf.finish();
  EXPECT_EQ(vlm::detectImageType(bytes), imgtype::kWmf);

  vlm::CIDImage image;
  ASSERT_EQ(image.loadMemory(bytes, imgtype::kWmf), imgerr::kNone);
  ASSERT_EQ(image.width(), 100);
  ASSERT_EQ(image.height(), 80);
  EXPECT_EQ(at(image, 25, 20), kRed);
  EXPECT_EQ(at(image, 9, 20), kGrey);
  EXPECT_EQ(at(image, 70, 30), kGreen);
  EXPECT_EQ(at(image, 52, 12), kGrey);   // outside the ellipse, inside its box
  EXPECT_EQ(at(image, 25, 55), kBlue);
  EXPECT_EQ(at(image, 12, 70), kGrey);
  EXPECT_EQ(at(image, 50, 78), kBlack);
  EXPECT_EQ(at(image, 50, 77), kGrey);
  // The bitmap: top row blue, yellow; bottom row red, green; 10 x 10 pixels each.
  EXPECT_EQ(at(image, 62, 57), kBlue);
  EXPECT_EQ(at(image, 77, 57), kYellow);
  EXPECT_EQ(at(image, 62, 72), kRed);
  EXPECT_EQ(at(image, 77, 72), kGreen);
}

TEST(Wmf, WindowScalesLogicalUnitsOntoThePicture) {
  Wmf wmf(1000, 800, 960, 1);  // 100 x 80 pixels, one logical unit = 0.1 pixel
  wmf.record(0x020B, {0, 0});
  wmf.record(0x020C, {800, 1000});
  wmf.brush(kRed);
  wmf.record(0x012D, {0});
  wmf.record(0x041B, {300, 400, 100, 100});
  vlm::CIDImage image;
  ASSERT_EQ(image.loadMemory(wmf.finish(), imgtype::kWmf), imgerr::kNone);
  ASSERT_EQ(image.width(), 100);
  EXPECT_EQ(at(image, 11, 11), kRed);
  EXPECT_EQ(at(image, 38, 28), kRed);
  EXPECT_EQ(at(image, 45, 20), kGrey);
}

// A few bytes can ask for the whole picture to be painted thousands of times: drawing stops
// once the canvas has done 64 times its own size in work, keeping what was drawn.
TEST(Wmf, RepeatedPaintingStopsAtTheWorkBudget) {
  Wmf wmf(100, 80, 96, 2);
  wmf.brush(kRed);
  wmf.record(0x012D, {0});
  for (int i = 0; i < 400; ++i) wmf.record(0x041B, {80, 100, 0, 0});
  wmf.brush(kBlue);
  wmf.record(0x012D, {1});
  wmf.record(0x041B, {80, 100, 0, 0});
  vlm::CIDImage image;
  ASSERT_EQ(image.loadMemory(wmf.finish(), imgtype::kWmf), imgerr::kNone);
  EXPECT_EQ(at(image, 50, 40), kRed);

  Wmf few(100, 80, 96, 2);
  few.brush(kRed);
  few.record(0x012D, {0});
  for (int i = 0; i < 40; ++i) few.record(0x041B, {80, 100, 0, 0});
  few.brush(kBlue);
  few.record(0x012D, {1});
  few.record(0x041B, {80, 100, 0, 0});
  ASSERT_EQ(image.loadMemory(few.finish(), imgtype::kWmf), imgerr::kNone);
  EXPECT_EQ(at(image, 50, 40), kBlue);
}

TEST(Wmf, DamageIsRefused) {
  Wmf wmf(10, 10, 96, 1);
  std::vector<std::uint8_t> bytes = wmf.finish();
  vlm::CIDImage image;
  ASSERT_EQ(image.loadMemory(bytes, imgtype::kWmf), imgerr::kNone);
  EXPECT_EQ(at(image, 5, 5), kGrey);
  std::vector<std::uint8_t> noEnd(bytes.begin(), bytes.end() - 6);
  EXPECT_EQ(image.loadMemory(noEnd, imgtype::kWmf), imgerr::kBadMetafile);
  std::vector<std::uint8_t> longRecord = bytes;
  longRecord[longRecord.size() - 6] = 200;  // the end record claims 200 words
  EXPECT_EQ(image.loadMemory(longRecord, imgtype::kWmf), imgerr::kBadMetafile);
  std::vector<std::uint8_t> zeroInch = bytes;
  zeroInch[14] = zeroInch[15] = 0;
  EXPECT_EQ(image.loadMemory(zeroInch, imgtype::kWmf), imgerr::kBadMetafile);
}

class Emf {
 public:
  void record(std::uint32_t type, std::initializer_list<std::int64_t> values, const std::vector<std::uint8_t>& tail = {}) {
    std::vector<std::uint8_t> r;
    put(r, type);
    put(r, std::uint32_t(8 + 4 * values.size() + tail.size()));
    for (std::int64_t v : values) put(r, std::uint32_t(v));
    r.insert(r.end(), tail.begin(), tail.end());
    records_.insert(records_.end(), r.begin(), r.end());
    ++count_;
  }
  // 16-bit points follow the count.
  void poly16(std::uint32_t type, std::initializer_list<int> xy) {
    std::vector<std::uint8_t> tail;
    for (int v : xy) {
      tail.push_back(std::uint8_t(v));
      tail.push_back(std::uint8_t(v >> 8));
    }
    if (tail.size() % 4) tail.insert(tail.end(), {0, 0});
    record(type, {0, 0, 0, 0, std::int64_t(xy.size() / 2)}, tail);
  }
  std::vector<std::uint8_t> finish(int width, int height) {
    record(14, {0, 16, 20});
    std::vector<std::uint8_t> out;
    put(out, 1);
    put(out, 88);
    for (std::int64_t v : {0, 0, width - 1, height - 1, 0, 0, width * 2540 / 96, height * 2540 / 96}) put(out, std::uint32_t(v));
    put(out, 0x464D4520);
    put(out, 0x10000);
    put(out, std::uint32_t(88 + records_.size()));
    put(out, std::uint32_t(count_ + 1));
    put(out, 4);  // handles
    for (int i = 0; i < 7; ++i) put(out, i == 3 || i == 4 ? 1000 : 0);
    out.insert(out.end(), records_.begin(), records_.end());
    return out;
  }

 private:
  static void put(std::vector<std::uint8_t>& v, std::uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(std::uint8_t(x >> (8 * i)));
  }
  std::vector<std::uint8_t> records_;
  int count_ = 0;
};

TEST(Emf, ShapesFillModesAndBitmapsLandWhereTheySay) {
  Emf emf;
  emf.record(39, {1, 0, colorRef(kRed), 0});  // brush 1: red
  emf.record(37, {1});
  emf.record(37, {0x80000008});                 // stock NULL_PEN
  emf.record(43, {10, 10, 40, 30});             // rectangle
  emf.record(37, {0x80000004});                 // stock BLACK_BRUSH
  emf.record(42, {50, 10, 90, 50});             // ellipse
  // Two nested squares: even-odd leaves a hole, winding does not.
  auto squares = [&emf](int left) {
    std::vector<std::uint8_t> tail;
    auto put16 = [&tail](int v) {
      tail.push_back(std::uint8_t(v));
      tail.push_back(std::uint8_t(v >> 8));
    };
    for (int n : {4, 4}) {
      for (int i = 0; i < 4; ++i) tail.push_back(i == 0 ? std::uint8_t(n) : 0);
    }
    for (auto [x, y] : {std::pair{0, 0}, {20, 0}, {20, 20}, {0, 20}, {5, 5}, {15, 5}, {15, 15}, {5, 15}}) {
      put16(left + x);
      put16(55 + y);
    }
    emf.record(91, {0, 0, 0, 0, 2, 8}, tail);
  };
  emf.record(37, {1});
  squares(5);
  emf.record(19, {2});  // WINDING
  squares(30);
  // The bitmap stretched onto (60,55)-(100,80), info and bits apart.
  std::vector<std::uint8_t> dib = smallDib();
  emf.record(81, {60, 55, 99, 79, 60, 55, 0, 0, 2, 2, 80, 40, 120, 16, 0, 0x00CC0020, 40, 25},
             std::vector<std::uint8_t>(dib.begin(), dib.end()));
  std::vector<std::uint8_t> bytes = emf.finish(100, 80);
  EXPECT_EQ(vlm::detectImageType(bytes), imgtype::kEmf);

  vlm::CIDImage image;
  ASSERT_EQ(image.loadMemory(bytes, imgtype::kEmf), imgerr::kNone);
  ASSERT_EQ(image.width(), 100);
  ASSERT_EQ(image.height(), 80);
  EXPECT_EQ(at(image, 25, 20), kRed);
  EXPECT_EQ(at(image, 70, 30), kBlack);
  EXPECT_EQ(at(image, 52, 12), kGrey);
  EXPECT_EQ(at(image, 7, 57), kRed);
  EXPECT_EQ(at(image, 15, 65), kGrey);  // the hole
  EXPECT_EQ(at(image, 40, 65), kRed);   // no hole with winding
  EXPECT_EQ(at(image, 65, 58), kBlue);
  EXPECT_EQ(at(image, 95, 58), kYellow);
  EXPECT_EQ(at(image, 65, 77), kRed);
  EXPECT_EQ(at(image, 95, 77), kGreen);
}

// Pen widths and bitmap extents are the file's 32-bit values; -2^31 has no 32-bit magnitude, so
// turning it round must happen in a wider type (the sanitizer build fails on the overflow). A
// pen that wide covers the whole picture; bitmap extents that large reach past the bitmap and
// draw nothing.
TEST(Emf, MostNegativeWidthsAndExtentsAreWidenedBeforeTheirSignIsDropped) {
  constexpr std::int64_t kMin = -2147483648LL;
  struct Case {
    const char* name;
    std::int64_t penWidth;
    Colour above;  // a pixel well away from the line the pen draws
  };
  const Case cases[] = {
      {"hairline", 0, kGrey},
      {"wide", 200, kRed},
      {"most negative", kMin, kRed},
  };
  for (const Case& c : cases) {
    Emf emf;
    emf.record(38, {1, 0, c.penWidth, 0, colorRef(kRed)});  // pen 1
    emf.record(37, {1});
    emf.record(37, {0x80000005});  // stock NULL_BRUSH
    emf.record(27, {0, 40});       // move to (0, 40)
    emf.record(54, {99, 40});      // line to (99, 40)
    vlm::CIDImage image;
    ASSERT_EQ(image.loadMemory(emf.finish(100, 80), imgtype::kEmf), imgerr::kNone) << c.name;
    EXPECT_EQ(at(image, 50, 40), kRed) << c.name;
    EXPECT_EQ(at(image, 50, 5), c.above) << c.name;
  }

  // Stretched bitmaps whose source extents or origins are the most negative value, and one
  // that fits as a control.
  const std::vector<std::uint8_t> dib = smallDib();
  struct Blit {
    const char* name;
    std::int64_t sx, sy, sw, sh;
    bool drawn;
  };
  const Blit blits[] = {
      {"whole bitmap", 0, 0, 2, 2, true},
      {"width", 0, 0, kMin, 2, false},
      {"height", 0, 0, 2, kMin, false},
      {"both, from the far corner", 2147483647, 2147483647, kMin, kMin, false},
      {"origin", kMin, kMin, 2, 2, false},
  };
  for (const Blit& b : blits) {
    Emf emf;
    emf.record(81, {0, 0, 99, 79, 10, 10, b.sx, b.sy, b.sw, b.sh, 80, 40, 120, 16, 0, 0x00CC0020, 40, 40},
               dib);
    vlm::CIDImage image;
    ASSERT_EQ(image.loadMemory(emf.finish(100, 80), imgtype::kEmf), imgerr::kNone) << b.name;
    EXPECT_EQ(at(image, 15, 15) == kBlue, b.drawn) << b.name;
    EXPECT_EQ(at(image, 5, 5), kGrey) << b.name;
  }
}

TEST(Emf, DamageIsRefused) {
  Emf emf;
  std::vector<std::uint8_t> bytes = emf.finish(10, 10);
  vlm::CIDImage image;
  ASSERT_EQ(image.loadMemory(bytes, imgtype::kEmf), imgerr::kNone);
  std::vector<std::uint8_t> noEnd(bytes.begin(), bytes.end() - 20);
  EXPECT_EQ(image.loadMemory(noEnd, imgtype::kEmf), imgerr::kBadMetafile);
  std::vector<std::uint8_t> oddSize = bytes;
  oddSize[92] = 21;  // the end record's size is not a multiple of four
  EXPECT_EQ(image.loadMemory(oddSize, imgtype::kEmf), imgerr::kBadMetafile);
  std::vector<std::uint8_t> noSignature = bytes;
  noSignature[41] = 'X';
  EXPECT_EQ(image.loadMemory(noSignature, imgtype::kEmf), imgerr::kBadMetafile);
}

}  // namespace
