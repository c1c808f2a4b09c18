// 16-bit samples reach 8 bits rounded to the nearest step, in every reader that takes them: one
// row of known 16-bit values, written as grey and as RGB PNG, TIFF (both byte orders, and the
// inverted grey) and PSD files built byte by byte here.
#include <gtest/gtest.h>

#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "image/CIDImage.h"
#include "image/ImageError.h"
#include "image/ImageFormat.h"

namespace {

namespace imgtype = vlm::imgtype;
namespace imgerr = vlm::imgerr;

// 16-bit value and its 8-bit value, round(v * 255 / 65535). The starred rows are where keeping
// the high byte alone gives another value.
struct Sample {
  std::uint16_t wide;
  std::uint8_t narrow;
};
constexpr Sample kTable[] = {
    {0x0000, 0},   {0x0080, 0},   {0x0081, 1} /* * */, {0x00FF, 1} /* * */, {0x0180, 1},   {0x01FF, 2} /* * */,
    {0x7FFF, 127}, {0x8000, 128}, {0x8080, 128},       {0xFEFF, 254},       {0xFF00, 254} /* * */,
    {0xFF7F, 255}, {0xFFFF, 255},
};
constexpr int kWidth = int(std::size(kTable));

// Channel c of pixel x: the table read from a different start per channel, so that a reader
// mixing up channels or byte order is caught too.
std::size_t entry(int x, int c) { return std::size_t(x + 5 * c) % std::size(kTable); }

void put16(std::vector<std::uint8_t>& out, std::uint16_t v, bool bigEndian) {
  if (bigEndian) {
    out.push_back(std::uint8_t(v >> 8));
    out.push_back(std::uint8_t(v));
  } else {
    out.push_back(std::uint8_t(v));
    out.push_back(std::uint8_t(v >> 8));
  }
}
void put32(std::vector<std::uint8_t>& out, std::uint32_t v, bool bigEndian) {
  put16(out, std::uint16_t(bigEndian ? v >> 16 : v), bigEndian);
  put16(out, std::uint16_t(bigEndian ? v : v >> 16), bigEndian);
}

std::vector<std::uint8_t> png(int channels) {
  std::vector<std::uint8_t> row{0};  // filter: none
  for (int x = 0; x < kWidth; ++x)
    for (int c = 0; c < channels; ++c) put16(row, kTable[entry(x, c)].wide, true);
  uLongf packedSize = compressBound(uLong(row.size()));
  std::vector<std::uint8_t> packed(packedSize);
  EXPECT_EQ(compress(packed.data(), &packedSize, row.data(), uLong(row.size())), Z_OK);
  packed.resize(packedSize);

  std::vector<std::uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  auto chunk = [&out](const char* type, const std::vector<std::uint8_t>& data) {
    put32(out, std::uint32_t(data.size()), true);
    std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, std::uint32_t(crc32(0, out.data() + start, uInt(out.size() - start))), true);
  };
  std::vector<std::uint8_t> header;
  put32(header, kWidth, true);
  put32(header, 1, true);
  header.insert(header.end(), {16, std::uint8_t(channels == 1 ? 0 : 2), 0, 0, 0});
  chunk("IHDR", header);
  chunk("IDAT", packed);
  chunk("IEND", {});
  return out;
}

// Uncompressed, one strip. photometric 0 is grey with white at zero.
std::vector<std::uint8_t> tiff(int channels, bool bigEndian, int photometric) {
  std::vector<std::uint8_t> out;
  out.insert(out.end(), bigEndian ? "MM" : "II", (bigEndian ? "MM" : "II") + 2);
  put16(out, 42, bigEndian);
  put32(out, 8, bigEndian);
  struct Tag {
    std::uint16_t id, type;
    std::uint32_t count, value;
  };
  const std::uint32_t dataAt = 8 + 2 + 9 * 12 + 4 + 8;  // after the entries, the next-IFD offset and 3 shorts
  const std::uint32_t bitsAt = dataAt - 8;
  const std::uint32_t stripBytes = std::uint32_t(kWidth * channels * 2);
  const Tag tags[] = {
      {256, 3, 1, kWidth},
      {257, 3, 1, 1},
      {258, 3, std::uint32_t(channels), channels == 1 ? 16u : bitsAt},
      {259, 3, 1, 1},
      {262, 3, 1, std::uint32_t(photometric)},
      {273, 4, 1, dataAt},
      {277, 3, 1, std::uint32_t(channels)},
      {278, 3, 1, 1},
      {279, 4, 1, stripBytes},
  };
  put16(out, std::uint16_t(std::size(tags)), bigEndian);
  for (const Tag& t : tags) {
    put16(out, t.id, bigEndian);
    put16(out, t.type, bigEndian);
    put32(out, t.count, bigEndian);
    if (t.type == 3 && t.count == 1) {  // a short sits at the start of the value field
      put16(out, std::uint16_t(t.value), bigEndian);
      put16(out, 0, bigEndian);
    } else {
      put32(out, t.value, bigEndian);
    }
  }
  put32(out, 0, bigEndian);
  for (int i = 0; i < 4; ++i) put16(out, 16, bigEndian);  // bits per sample of each channel, padded
  EXPECT_EQ(out.size(), dataAt);
  for (int x = 0; x < kWidth; ++x)
    for (int c = 0; c < channels; ++c) put16(out, kTable[entry(x, c)].wide, bigEndian);
  return out;
}

std::vector<std::uint8_t> psd(int channels) {
  std::vector<std::uint8_t> out{'8', 'B', 'P', 'S'};
  put16(out, 1, true);
  out.insert(out.end(), 6, 0);
  put16(out, std::uint16_t(channels), true);
  put32(out, 1, true);
  put32(out, kWidth, true);
  put16(out, 16, true);
  put16(out, channels == 1 ? 1 : 3, true);  // grey or RGB
  for (int i = 0; i < 3; ++i) put32(out, 0, true);  // colour data, resources, layers: none
  put16(out, 0, true);                              // raw planes
  for (int c = 0; c < channels; ++c)
    for (int x = 0; x < kWidth; ++x) put16(out, kTable[entry(x, c)].wide, true);
  return out;
}

TEST(SixteenBitSamples, EveryReaderRoundsToTheNearestEightBitValue) {
  struct File {
    std::string name;
    int type;
    int channels;
    bool inverted;
    std::vector<std::uint8_t> bytes;
  };
  const File files[] = {
      {"png grey", imgtype::kPng, 1, false, png(1)},
      {"png rgb", imgtype::kPng, 3, false, png(3)},
      {"tiff grey, little-endian", imgtype::kTiff, 1, false, tiff(1, false, 1)},
      {"tiff grey, big-endian", imgtype::kTiff, 1, false, tiff(1, true, 1)},
      {"tiff grey, white at zero", imgtype::kTiff, 1, true, tiff(1, false, 0)},
      {"tiff rgb", imgtype::kTiff, 3, false, tiff(3, false, 2)},
      {"tiff rgb, big-endian", imgtype::kTiff, 3, false, tiff(3, true, 2)},
      {"psd grey", imgtype::kPsd, 1, false, psd(1)},
      {"psd rgb", imgtype::kPsd, 3, false, psd(3)},
  };
  for (const File& f : files) {
    vlm::CIDImage image;
    ASSERT_EQ(image.loadMemory(f.bytes, f.type), imgerr::kNone) << f.name;
    ASSERT_EQ(image.width(), kWidth) << f.name;
    ASSERT_EQ(image.height(), 1) << f.name;
    for (int x = 0; x < kWidth; ++x) {
      for (int c = 0; c < 3; ++c) {
        const Sample& s = kTable[entry(x, f.channels == 1 ? 0 : c)];
        // v / 257 is never halfway between two steps, so the inverted value rounds to 255 - its own.
        int expected = f.inverted ? 255 - s.narrow : s.narrow;
        EXPECT_EQ(int(image.pixels()[3 * x + c]), expected)
            << f.name << ", pixel " << x << " channel " << c << ": 0x" << std::hex << s.wide;
      }
    }
  }
}

}  // namespace
