// Damaged, truncated and lying files: every reader fails with its format's code, refuses
// pictures over the limits before asking for their memory, and never reads out of bounds (the
// sanitizer build runs these too).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <string>
#include <zlib.h>

#include "ImageTestSupport.h"
#include "image/Codec.h"
#include "image/ImageError.h"
#include "image/ImageFormat.h"

// The largest single array allocation since the last reset: pixel blocks are arrays of bytes.
static std::atomic<std::size_t> largestArray{0};
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  std::size_t seen = largestArray.load();
  while (size > seen && !largestArray.compare_exchange_weak(seen, size)) {
  }
  return std::malloc(size ? size : 1);
}
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void* operator new[](std::size_t size) {
  if (void* p = operator new[](size, std::nothrow)) return p;
  throw std::bad_alloc();
}

namespace {

using namespace vlmtest;
namespace imgtype = vlm::imgtype;
namespace imgerr = vlm::imgerr;

struct Format {
  const char* name;
  int type;
  int failure;              // the code a damaged or truncated file gives
  const char* failureText;  // and what the user reads for it
};

const Format kFormats[] = {
    {"jpeg", imgtype::kJpeg, imgerr::kBadJpeg, "bad JPG file"},
    {"png", imgtype::kPng, imgerr::kBadPng, "bad PNG file"},
    {"tiff", imgtype::kTiff, imgerr::kBadTiff, "invalid TIFF file"},
    {"gif", imgtype::kGif, imgerr::kFileRead, "error on file read"},
    {"bmp", imgtype::kBmp, imgerr::kBadBmp, "bad BMP file"},
    {"pcx", imgtype::kPcx, imgerr::kBadPcx, "invalid PCX image"},
    {"tga", imgtype::kTga, imgerr::kBadTga, "bad TGA File"},
    {"psd", imgtype::kPsd, imgerr::kFileRead, "error on file read"},
    {"wmf", imgtype::kWmf, imgerr::kBadMetafile, "invalid windows metafile"},
    {"emf", imgtype::kEmf, imgerr::kBadMetafile, "invalid windows metafile"},
    {"webp", imgtype::kWebp, imgerr::kBadWebp, "bad WebP file"},
    {"heif", imgtype::kHeif, imgerr::kBadHeif, "bad HEIF/AVIF file"},
    {"avif", imgtype::kAvif, imgerr::kBadHeif, "bad HEIF/AVIF file"},
};

// A valid file of the format holding the test pattern.
std::vector<std::uint8_t> validFile(int type) {
  if (type == imgtype::kGif) {
    TempDir dir;
    writePpm(dir.file("p.ppm"), testPattern());
    EXPECT_TRUE(runCommand(convertTool() + " " + shellQuote(dir.file("p.ppm")) + " -colors 64 " + shellQuote(dir.file("p.gif"))));
    return readBytes(dir.file("p.gif"));
  }
  if (type == imgtype::kHeif || type == imgtype::kAvif) {
    TempDir dir;
    std::string file = dir.file(type == imgtype::kHeif ? "p.heic" : "p.avif");
    writePpm(dir.file("p.ppm"), testPattern());
    EXPECT_TRUE(runCommand(convertTool() + " " + shellQuote(dir.file("p.ppm")) + " " + shellQuote(dir.file("p.png"))));
    EXPECT_TRUE(runCommand("heif-enc -q 80 " + shellQuote(dir.file("p.png")) + " -o " + shellQuote(file)));
    return readBytes(file);
  }
  vlm::CIDImage image;
  loadPicture(image, testPattern());
  std::vector<std::uint8_t> bytes;
  EXPECT_EQ(image.encode(type, 90, bytes), imgerr::kNone);
  return bytes;
}

class Hostile : public ::testing::TestWithParam<Format> {};

TEST_P(Hostile, TruncatedFilesFailWithTheFormatsCode) {
  const Format& f = GetParam();
  std::vector<std::uint8_t> whole = validFile(f.type);
  ASSERT_FALSE(whole.empty());
  vlm::CIDImage image;
  ASSERT_EQ(image.loadMemory(whole, f.type), imgerr::kNone);
  for (double fraction : {0.0, 0.02, 0.3, 0.6, 0.9}) {
    std::size_t keep = std::size_t(double(whole.size()) * fraction);
    std::vector<std::uint8_t> cut(whole.begin(), whole.begin() + std::ptrdiff_t(keep));
    int code = image.loadMemory(cut, f.type);
    EXPECT_EQ(code, f.failure) << f.name << " cut to " << keep << " of " << whole.size();
    EXPECT_EQ(vlm::CIDImage::errorText(code), f.failureText) << f.name << " cut to " << keep;
    EXPECT_FALSE(image.hasImage());
  }
}

// The test pattern is 45 x 31: limits of exactly that decode it, and the counter sees its pixel
// block (so the counter can see one at all); one pixel or one column less refuses it before any
// block of that size is asked for.
TEST_P(Hostile, PicturesOverTheLimitsAreRefusedBeforeTheirMemory) {
  const Format& f = GetParam();
  std::vector<std::uint8_t> whole = validFile(f.type);
  constexpr std::size_t kPatternBytes = 45 * 31 * 3;
  vlm::CIDImage image;
  struct Limit {
    int maxSide;
    std::uint64_t maxPixels;
    bool fits;
  };
  for (const Limit& l : {Limit{45, 45 * 31, true}, Limit{65535, 45 * 31 - 1, false}, Limit{44, 1 << 20, false}}) {
    vlm::DecodeLimits limits;
    limits.maxSide = l.maxSide;
    limits.maxPixels = l.maxPixels;
    image.setDecodeLimits(limits);
    largestArray = 0;
    std::string what = std::string(f.name) + " at side " + std::to_string(l.maxSide) + ", pixels " +
                       std::to_string(l.maxPixels);
    if (l.fits) {
      EXPECT_EQ(image.loadMemory(whole, f.type), imgerr::kNone) << what;
      EXPECT_GE(largestArray.load(), kPatternBytes) << what;
    } else {
      EXPECT_EQ(image.loadMemory(whole, f.type), imgerr::kOutOfMemory) << what;
      EXPECT_LT(largestArray.load(), kPatternBytes) << what;
    }
  }
}

// Flipped bytes anywhere: any outcome but a crash, a hang or an out-of-bounds access. The
// flips come from a fixed generator, so a failure names its case.
TEST_P(Hostile, CorruptedBytesNeverCrash) {
  const Format& f = GetParam();
  std::vector<std::uint8_t> whole = validFile(f.type);
  std::uint32_t state = 12345u + std::uint32_t(f.type);
  vlm::DecodeOptions options;
  options.limits.maxPixels = 1 << 22;
  for (int round = 0; round < 150; ++round) {
    std::vector<std::uint8_t> bytes = whole;
    for (int flips = 0; flips < 1 + round % 6; ++flips) {
      state = state * 1664525u + 1013904223u;
      std::size_t at = (state >> 8) % bytes.size();
      state = state * 1664525u + 1013904223u;
      bytes[at] = round % 3 == 0 ? std::uint8_t(state >> 24) : std::uint8_t(bytes[at] ^ (1u << (state >> 29)));
    }
    vlm::DecodedImage out;
    int code = vlm::decodeImage(f.type, bytes, options, out);
    if (code == imgerr::kNone && out.hasImage()) {
      EXPECT_EQ(out.pixels.size(), std::size_t(out.width) * std::size_t(out.height) * 3) << f.name << " round " << round;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Readers, Hostile, ::testing::ValuesIn(kFormats),
                         [](const ::testing::TestParamInfo<Format>& p) { return std::string(p.param.name); });

void put16le(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = std::uint8_t(v);
  b[at + 1] = std::uint8_t(v >> 8);
}
void put32le(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  put16le(b, at, v & 0xFFFF);
  put16le(b, at + 2, v >> 16);
}
void put16be(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  b[at] = std::uint8_t(v >> 8);
  b[at + 1] = std::uint8_t(v);
}
void put32be(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
  put16be(b, at, v >> 16);
  put16be(b, at + 2, v & 0xFFFF);
}

// A grey, uncompressed TIFF header that claims width x height over eight bytes of data.
std::vector<std::uint8_t> lyingTiff(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> b(8 + 2 + 9 * 12 + 4 + 8, 0);
  b[0] = b[1] = 'I';
  put16le(b, 2, 42);
  put32le(b, 4, 8);
  put16le(b, 8, 9);
  const std::array<std::uint32_t, 3> entries[] = {{256, 4, width}, {257, 4, height}, {258, 3, 8},  {259, 3, 1},
                                                  {262, 3, 1},     {273, 4, 126},    {277, 3, 1},  {278, 4, height},
                                                  {279, 4, 8}};
  std::size_t at = 10;
  for (auto [tag, kind, value] : entries) {
    put16le(b, at, tag);
    put16le(b, at + 2, kind);
    put32le(b, at + 4, 1);
    if (kind == 3) put16le(b, at + 8, value);
    else put32le(b, at + 8, value);
    at += 12;
  }
  return b;
}

// Headers that claim far more picture than the file holds: refused without the memory.
TEST(HostileHeaders, HugeClaimsAreRefusedCheaply) {
  struct Case {
    const char* name;
    int type;
    std::vector<std::uint8_t> bytes;
    int expected;
  };
  std::vector<Case> cases;
  {
    auto b = validFile(imgtype::kBmp);
    put32le(b, 18, 0x7FFFFFF0);
    cases.push_back({"bmp width", imgtype::kBmp, b, imgerr::kBadBmp});
    b = validFile(imgtype::kBmp);
    put32le(b, 22, 0x80000000);
    cases.push_back({"bmp height INT_MIN", imgtype::kBmp, b, imgerr::kBadBmp});
  }
  {
    auto b = validFile(imgtype::kTga);
    put16le(b, 12, 65535);
    put16le(b, 14, 65535);
    cases.push_back({"tga", imgtype::kTga, b, imgerr::kBadTga});
  }
  {
    auto b = validFile(imgtype::kPcx);
    put16le(b, 8, 65535);
    put16le(b, 10, 65535);
    put16le(b, 66, 65536 / 2);
    cases.push_back({"pcx", imgtype::kPcx, b, imgerr::kBadPcx});
  }
  {
    auto b = validFile(imgtype::kPsd);
    put32be(b, 14, 30000);
    put32be(b, 18, 30000);
    cases.push_back({"psd", imgtype::kPsd, b, imgerr::kFileRead});
  }
  {
    auto b = validFile(imgtype::kJpeg);
    for (std::size_t i = 2; i + 8 < b.size(); ++i)
      if (b[i] == 0xFF && b[i + 1] == 0xC0) {
        put16be(b, i + 5, 65500);
        put16be(b, i + 7, 65500);
        break;
      }
    cases.push_back({"jpeg", imgtype::kJpeg, b, imgerr::kOutOfMemory});
  }
  for (auto [side, expected] : {std::pair{60000u, imgerr::kOutOfMemory}, std::pair{16000u, imgerr::kBadPng}}) {
    // Over the limits; within them, but more than deflate could pack into the file.
    auto b = validFile(imgtype::kPng);
    put32be(b, 16, side);
    put32be(b, 20, side);
    put32be(b, 29, std::uint32_t(crc32(crc32(0, nullptr, 0), b.data() + 12, 17)));
    cases.push_back({"png", imgtype::kPng, b, expected});
  }
  {
    auto b = validFile(imgtype::kGif);
    put16le(b, 6, 65535);
    put16le(b, 8, 65535);
    cases.push_back({"gif screen", imgtype::kGif, b, imgerr::kOutOfMemory});
  }
  cases.push_back({"tiff", imgtype::kTiff, lyingTiff(60000, 60000), imgerr::kOutOfMemory});
  {
    auto b = validFile(imgtype::kWmf);
    put16le(b, 10, 32767);  // box right
    put16le(b, 12, 32767);  // box bottom
    put16le(b, 14, 1);      // one unit per inch: 96 pixels a unit
    cases.push_back({"wmf", imgtype::kWmf, b, imgerr::kOutOfMemory});
  }
  {
    auto b = validFile(imgtype::kEmf);
    put32le(b, 16, 0x7FFFFFF0);
    put32le(b, 20, 0x7FFFFFF0);
    cases.push_back({"emf", imgtype::kEmf, b, imgerr::kOutOfMemory});
  }
  for (const Case& c : cases) {
    vlm::CIDImage image;
    largestArray = 0;
    EXPECT_EQ(image.loadMemory(c.bytes, c.type), c.expected) << c.name;
    EXPECT_LT(largestArray.load(), std::size_t(16) << 20) << c.name;
  }
  // The lying TIFF within the limits: the data is missing, so it fails as a damaged file.
  vlm::CIDImage image;
  EXPECT_EQ(image.loadMemory(lyingTiff(1000, 1000), imgtype::kTiff), imgerr::kBadTiff);
}

// RLE bitmaps: a hand-made RLE4 picture with every escape, and broken ones.
TEST(HostileHeaders, Rle4EscapesAndDamage) {
  // 6 x 3, four colours; bottom-up rows: row 2 (bottom) = run of 6 alternating 1,2;
  // row 1 = absolute 3 nibbles (3,0,1) then delta (2, 0)... then end of line; row 0 (top) =
  // a delta down from nothing and end of bitmap.
  std::vector<std::uint8_t> b = {'B', 'M', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  std::vector<std::uint8_t> info(40, 0);
  put32le(info, 0, 40);
  put32le(info, 4, 6);
  put32le(info, 8, 3);
  put16le(info, 12, 1);
  put16le(info, 14, 4);
  put32le(info, 16, 2);
  put32le(info, 32, 4);
  b.insert(b.end(), info.begin(), info.end());
  const std::uint8_t palette[] = {0, 0, 0, 0, 0, 0, 255, 0, 0, 255, 0, 0, 255, 0, 0, 0};  // black, red, green, blue
  b.insert(b.end(), palette, palette + 16);
  put32le(b, 10, std::uint32_t(b.size()));
  const std::uint8_t data[] = {6, 0x12, 0, 0,            // run, end of line
                               0, 3, 0x30, 0x10,         // absolute 3, 0, 1 (padded)
                               0, 2, 2, 0, 0, 0,         // delta right 2, end of line
                               2, 0x33, 0, 1};           // two blues, end of bitmap
  b.insert(b.end(), data, data + sizeof data);
  vlm::CIDImage image;
  ASSERT_EQ(image.loadMemory(b, imgtype::kBmp), imgerr::kNone);
  auto at = [&](int x, int y) {
    const std::uint8_t* p = image.pixels() + (std::size_t(y) * 6 + std::size_t(x)) * 3;
    return std::array<int, 3>{p[0], p[1], p[2]};
  };
  const std::array<int, 3> black{0, 0, 0}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
  EXPECT_EQ(at(0, 2), red);
  EXPECT_EQ(at(1, 2), green);
  EXPECT_EQ(at(5, 2), green);
  EXPECT_EQ(at(0, 1), blue);
  EXPECT_EQ(at(1, 1), black);
  EXPECT_EQ(at(2, 1), red);
  EXPECT_EQ(at(3, 1), black);
  EXPECT_EQ(at(0, 0), blue);
  EXPECT_EQ(at(1, 0), blue);
  EXPECT_EQ(at(2, 0), black);

  // The same without its end: the top row never arrives.
  std::vector<std::uint8_t> cut(b.begin(), b.end() - 4);
  EXPECT_EQ(image.loadMemory(cut, imgtype::kBmp), imgerr::kBadBmp);
  // An absolute run longer than the data.
  std::vector<std::uint8_t> overrun(b.begin(), b.end() - sizeof data);
  overrun.insert(overrun.end(), {0, 200, 0x11});
  EXPECT_EQ(image.loadMemory(overrun, imgtype::kBmp), imgerr::kBadBmp);
  // Compressions other than RLE4/RLE8.
  std::vector<std::uint8_t> jpegInBmp = b;
  put32le(jpegInBmp, 30, 4);
  EXPECT_EQ(image.loadMemory(jpegInBmp, imgtype::kBmp), imgerr::kRleVariant);
}

TEST(HostileHeaders, TopDownAndTopLeftOriginsReadRightWayUp) {
  vlm::CIDImage source;
  loadPicture(source, testPattern(9, 5));
  // BMP: negative height, rows stored top first.
  std::vector<std::uint8_t> bmp;
  ASSERT_EQ(source.encode(imgtype::kBmp, 0, bmp), imgerr::kNone);
  std::size_t stride = 28, rows = 54;
  std::vector<std::uint8_t> flipped = bmp;
  for (std::size_t y = 0; y < 5; ++y)
    std::copy_n(bmp.begin() + std::ptrdiff_t(rows + y * stride), stride, flipped.begin() + std::ptrdiff_t(rows + (4 - y) * stride));
  put32le(flipped, 22, std::uint32_t(-5));
  vlm::CIDImage image;
  ASSERT_EQ(image.loadMemory(flipped, imgtype::kBmp), imgerr::kNone);
  EXPECT_EQ(pictureOf(image), testPattern(9, 5));
  // TGA: the top-left origin bit, rows stored top first.
  std::vector<std::uint8_t> tga;
  ASSERT_EQ(source.encode(imgtype::kTga, 0, tga), imgerr::kNone);
  flipped = tga;
  for (std::size_t y = 0; y < 5; ++y)
    std::copy_n(tga.begin() + std::ptrdiff_t(18 + y * 27), 27, flipped.begin() + std::ptrdiff_t(18 + (4 - y) * 27));
  flipped[17] = 0x20;
  ASSERT_EQ(image.loadMemory(flipped, imgtype::kTga), imgerr::kNone);
  EXPECT_EQ(pictureOf(image), testPattern(9, 5));
  // And right to left.
  flipped[17] = 0x30;
  ASSERT_EQ(image.loadMemory(flipped, imgtype::kTga), imgerr::kNone);
  ASSERT_EQ(image.mirror(), imgerr::kNone);
  EXPECT_EQ(pictureOf(image), testPattern(9, 5));
}

}  // namespace
