// TGA: colour-mapped, true-colour (15/16/24/32-bit) and grey pictures, plain or run-length
// encoded, any of the four origins; written as 24-bit uncompressed with the origin at the bottom
// left. Alpha is not used: many writers leave it zero. Damage and truncation give imgerr::kBadTga.
#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "ByteReader.h"
#include "Codec.h"
#include "ImageError.h"

namespace vlm {

namespace {

// Widens a 5-bit channel to 8 bits with rounding: 0 gives 0, 16 gives 132, 31 gives 255.
std::uint8_t five(int v) { return static_cast<std::uint8_t>((v * 255 + 15) / 31); }

// One pixel of `bytes` bytes in file order to RGB.
void toRgb(const std::uint8_t* p, int bytes, bool grey, std::uint8_t* rgb) {
  // Grey copies the first stored byte into all three channels.
  if (grey) {
    std::memset(rgb, p[0], 3);
  } else if (bytes == 2) {
    // Two-byte pixels are little-endian 5-5-5 with red in the high bits; the top bit is not read.
    int v = p[0] | (p[1] << 8);
    rgb[0] = five((v >> 10) & 31);
    rgb[1] = five((v >> 5) & 31);
    rgb[2] = five(v & 31);
  } else {
    // Three- and four-byte pixels are stored blue, green, red; a fourth byte is not read.
    rgb[0] = p[2];
    rgb[1] = p[1];
    rgb[2] = p[0];
  }
}

struct TgaHeader {
  int type = 0, depth = 0, pixelBytes = 0;
  std::int64_t width = 0, height = 0;
  bool mapped = false, grey = false, rle = false, topDown = false, rightToLeft = false;
  std::vector<std::array<std::uint8_t, 3>> map;
  int mapFirst = 0;
};

int readHeader(ByteReader& in, TgaHeader& h) {
  // Reads the fixed 18-byte header in file order; the four skipped bytes are the x and y origin,
  // which go unused.
  int idLength = in.u8(), mapType = in.u8();
  h.type = in.u8();
  h.mapFirst = in.le16();
  int mapLength = in.le16(), mapBits = in.u8();
  in.skip(4);
  h.width = in.le16();
  h.height = in.le16();
  h.depth = in.u8();
  int descriptor = in.u8();
  if (!in.ok()) return imgerr::kBadTga;
  int base = h.type & 7;
  h.rle = h.type & 8;
  // Only bits 0, 1 and 3 may be set and the base kind must be 1 to 3, so the accepted types are 1,
  // 2 and 3 and their RLE forms 9, 10 and 11.
  if ((h.type & ~0x0B) != 0 || base < 1 || base > 3) return imgerr::kBadTga;
  h.mapped = base == 1;
  h.grey = base == 3;
  // Descriptor bit 5 puts the first stored row at the top; bit 4 puts the first stored column at
  // the right.
  h.topDown = descriptor & 0x20;
  h.rightToLeft = descriptor & 0x10;
  bool depthOk = h.mapped ? (h.depth == 8 || h.depth == 16)
                          : h.grey ? (h.depth == 8 || h.depth == 16)
                                   : (h.depth == 15 || h.depth == 16 || h.depth == 24 || h.depth == 32);
  if (!depthOk || (h.mapped && mapType != 1)) return imgerr::kBadTga;
  // Rounds the depth up to whole bytes: 15 gives 2 and 24 gives 3.
  h.pixelBytes = (h.depth + 7) / 8;
  in.skip(std::uint64_t(idLength));
  // A map on a picture that is not colour-mapped is still checked and skipped, but it is not kept.
  if (mapType == 1) {
    int entryBytes = (mapBits + 7) / 8;
    if (mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return imgerr::kBadTga;
    auto table = in.take(std::uint64_t(mapLength) * std::uint64_t(entryBytes));
    if (!in.ok()) return imgerr::kBadTga;
    if (h.mapped) {
      h.map.resize(std::size_t(mapLength));
      for (int i = 0; i < mapLength; ++i) toRgb(table.data() + i * entryBytes, entryBytes, false, h.map[std::size_t(i)].data());
    }
  }
  return in.ok() ? imgerr::kNone : imgerr::kBadTga;
}

}  // namespace

int readTga(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out) {
  ByteReader in(bytes);
  TgaHeader h;
  int code = imgerr::kBadTga;
  try {
    code = readHeader(in, h);
  } catch (const std::bad_alloc&) {
    code = imgerr::kOutOfMemory;
  }
  if (code != imgerr::kNone) return code;
  std::uint64_t pixels = std::uint64_t(h.width) * std::uint64_t(h.height);
  // Plain data must all be there; a run packet of 1 + n bytes yields at most 128 pixels.
  std::uint64_t available = in.remaining();
  // This is checked before allocation, so a short file cannot force a large picture. A run packet
  // needs at least two bytes for up to 128 pixels, so each RLE byte covers at most 64 pixels; 100
  // bytes allow at most 6400 pixels.
  if (h.rle ? available * 64 < pixels : available / std::uint64_t(h.pixelBytes) < pixels) return imgerr::kBadTga;
  code = allocateDecoded(out, h.width, h.height, options.limits, imgerr::kBadTga);
  if (code != imgerr::kNone) return code;

  std::uint8_t black[3] = {0, 0, 0};
  // Indices are offset by the first map index, and any index outside the map gives black. With
  // mapFirst 16, a stored 20 picks entry 4 and a stored 10 gives black.
  auto decodePixel = [&](const std::uint8_t* p, std::uint8_t* rgb) {
    if (!h.mapped) return toRgb(p, h.pixelBytes, h.grey, rgb);
    int index = (h.pixelBytes == 2 ? p[0] | (p[1] << 8) : p[0]) - h.mapFirst;
    const std::uint8_t* colour = index >= 0 && std::size_t(index) < h.map.size() ? h.map[std::size_t(index)].data() : black;
    std::memcpy(rgb, colour, 3);
  };
  // Maps the n-th pixel in file order to its place in the top-down output. Rows are flipped unless
  // the picture is top-down, and columns are flipped when it is right-to-left. This is called only
  // while n < pixels, so width is not zero here.
  auto target = [&](std::uint64_t n) {
    std::int64_t row = std::int64_t(n / std::uint64_t(h.width)), column = std::int64_t(n % std::uint64_t(h.width));
    std::int64_t y = h.topDown ? row : h.height - 1 - row;
    std::int64_t x = h.rightToLeft ? h.width - 1 - column : column;
    return out.pixels.data() + (std::size_t(y) * std::size_t(h.width) + std::size_t(x)) * 3;
  };

  std::uint64_t n = 0;
  while (n < pixels) {
    if (!h.rle) {
      auto value = in.take(std::uint64_t(h.pixelBytes));
      if (!in.ok()) return imgerr::kBadTga;
      decodePixel(value.data(), target(n++));
      continue;
    }
    // In the packet header, the high bit marks a run and the low seven bits plus one give 1 to 128
    // pixels.
    int packet = in.u8();
    int count = (packet & 0x7F) + 1;
    if (!in.ok()) return imgerr::kBadTga;
    if (packet & 0x80) {
      auto value = in.take(std::uint64_t(h.pixelBytes));
      if (!in.ok()) return imgerr::kBadTga;
      std::uint8_t rgb[3];
      decodePixel(value.data(), rgb);
      // Runs and raw packets may cross row ends; both stop at the picture's last pixel, and any
      // bytes after it are left unread.
      for (int i = 0; i < count && n < pixels; ++i) std::memcpy(target(n++), rgb, 3);
    } else {
      for (int i = 0; i < count && n < pixels; ++i) {
        auto value = in.take(std::uint64_t(h.pixelBytes));
        if (!in.ok()) return imgerr::kBadTga;
        decodePixel(value.data(), target(n++));
      }
    }
  }
  return in.ok() ? imgerr::kNone : imgerr::kBadTga;
}

int writeTga(const ImageView& image, std::vector<std::uint8_t>& out) {
  // Width and height must fit the header's 16-bit fields.
  if (image.width > 65535 || image.height > 65535) return imgerr::kBadParam;
  std::size_t stride = std::size_t(image.width) * 3;
  try {
    // The zero fill leaves ID length, map fields, origin and descriptor at 0, and descriptor 0
    // means a bottom-left origin.
    out.assign(18 + stride * std::size_t(image.height), 0);
  } catch (const std::bad_alloc&) {
    out.clear();
    return imgerr::kOutOfMemory;
  }
  out[2] = 2;
  out[12] = static_cast<std::uint8_t>(image.width);
  out[13] = static_cast<std::uint8_t>(image.width >> 8);
  out[14] = static_cast<std::uint8_t>(image.height);
  out[15] = static_cast<std::uint8_t>(image.height >> 8);
  out[16] = 24;
  for (int y = 0; y < image.height; ++y) {
    // Rows are written bottom-up, so file row y takes picture row height - 1 - y, each pixel as
    // blue, green, red.
    const std::uint8_t* in = image.pixels + std::size_t(image.height - 1 - y) * stride;
    std::uint8_t* row = out.data() + 18 + std::size_t(y) * stride;
    for (int x = 0; x < image.width; ++x, in += 3, row += 3) {
      row[0] = in[2];
      row[1] = in[1];
      row[2] = in[0];
    }
  }
  return imgerr::kNone;
}

}  // namespace vlm
