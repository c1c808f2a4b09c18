// BMP files and packed device-independent bitmaps: 1/2/4/8-bit with a colour table, 16 and 32-bit
// with or without bit fields, 24-bit, RLE4 and RLE8, bottom-up or top-down; written as 24-bit
// bottom-up rows. Damage and truncation give imgerr::kBadBmp; compressions other than RLE4/RLE8
// give imgerr::kRleVariant.
#include <algorithm>
#include <array>
#include <cstring>

#include "ByteReader.h"
#include "Codec.h"
#include "ImageError.h"

namespace vlm {

namespace {

// Compression codes from the info header. Any other code, 4 and 5 included, falls to kRleVariant.
constexpr std::uint32_t kRgb = 0, kRle8 = 1, kRle4 = 2, kBitFields = 3, kAlphaBitFields = 6;

struct Channel {
  std::uint32_t mask = 0;
  int shift = 0;
  std::uint64_t max = 0;

  // shift is the mask's lowest set bit and max is the mask moved down by it: 0x03E0 gives shift 5
  // and max 31. An empty mask leaves max 0.
  void set(std::uint32_t m) {
    mask = m;
    shift = 0;
    max = 0;
    if (!m) return;
    while (!((m >> shift) & 1)) ++shift;
    max = m >> shift;
  }
  // Scales the channel to 0..255 with rounding, so 16 of 31 gives (4080 + 15) / 31 = 132. A
  // channel with no mask reads 0.
  std::uint8_t of(std::uint32_t pixel) const {
    if (!max) return 0;
    std::uint64_t value = (pixel & mask) >> shift;
    return static_cast<std::uint8_t>((value * 255 + max / 2) / max);
  }
};

struct DibHeader {
  std::uint32_t headerSize = 0;
  std::int64_t width = 0, height = 0;
  bool topDown = false;
  int bitCount = 0;
  std::uint32_t compression = kRgb;
  std::uint32_t colorsUsed = 0;
  bool core = false;  // 12-byte header: 3-byte colour table entries
  Channel red, green, blue;
  std::array<std::array<std::uint8_t, 3>, 256> palette{};
  std::size_t pixelsAt = 0;  // where the rows start, when the header says nothing better
};

// Reads the info header at reader's position and the masks and colour table after it.
int readDibHeader(ByteReader& in, DibHeader& h) {
  std::size_t start = in.position();
  h.headerSize = in.le32();
  if (!in.ok()) return imgerr::kBadBmp;
  // A 12-byte core header has unsigned 16-bit sizes and no compression field. Sizes 16 to 1024
  // hold signed 32-bit sizes; only 20 bytes or more carry a compression, and only 36 or more a
  // colour count.
  if (h.headerSize == 12) {
    h.core = true;
    h.width = in.le16();
    h.height = in.le16();
    in.le16();
    h.bitCount = in.le16();
  } else if (h.headerSize >= 16 && h.headerSize <= 1024) {
    h.width = in.sle32();
    std::int32_t height = in.sle32();
    in.le16();
    h.bitCount = in.le16();
    if (h.headerSize >= 20) h.compression = in.le32();
    if (h.headerSize >= 36) {
      in.skip(12);  // image size and resolution: nothing here relies on them
      h.colorsUsed = in.le32();
    }
    if (height == INT32_MIN) return imgerr::kBadBmp;
    // A negative height marks top-down rows; the height kept is its magnitude.
    h.topDown = height < 0;
    h.height = height < 0 ? -std::int64_t{height} : height;
  } else {
    return imgerr::kBadBmp;
  }
  if (!in.ok()) return imgerr::kBadBmp;

  // Header sizes 16 and 64 with compression 3 or 4 are refused as kRleVariant before 3 could be
  // read as bit fields.
  bool os2 = h.headerSize == 16 || h.headerSize == 64;
  if (os2 && (h.compression == 3 || h.compression == 4)) return imgerr::kRleVariant;
  switch (h.compression) {
    case kRgb: break;
    // RLE data must be bottom-up and match its bit count.
    case kRle8: if (h.bitCount != 8 || h.topDown) return imgerr::kBadBmp; break;
    case kRle4: if (h.bitCount != 4 || h.topDown) return imgerr::kBadBmp; break;
    case kBitFields:
    case kAlphaBitFields: if (h.bitCount != 16 && h.bitCount != 32) return imgerr::kBadBmp; break;
    default: return imgerr::kRleVariant;
  }
  if (h.bitCount != 1 && h.bitCount != 2 && h.bitCount != 4 && h.bitCount != 8 && h.bitCount != 16 &&
      h.bitCount != 24 && h.bitCount != 32)
    return imgerr::kBadBmp;

  // Bit fields: inside a V2+ header, or three (four) masks right after a 40-byte one.
  if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
    // Masks are always read at start + 40. After a 40-byte header they follow it; in a larger
    // header they are its own fields.
    std::size_t masksAt = start + 40;
    if (!in.seek(masksAt)) return imgerr::kBadBmp;
    h.red.set(in.le32());
    h.green.set(in.le32());
    h.blue.set(in.le32());
    if (!in.ok()) return imgerr::kBadBmp;
    std::size_t masksEnd = masksAt + (h.compression == kAlphaBitFields ? 16 : 12);
    // Reading resumes at the later of the header's end and the masks' end. A 40-byte header with
    // kBitFields resumes at start + 52, a 108-byte one at start + 108.
    if (!in.seek(std::max<std::size_t>(start + h.headerSize, masksEnd))) return imgerr::kBadBmp;
  } else {
    // Without bit fields, 16-bit pixels are 5-5-5 and 32-bit ones 8-8-8, with the top bits
    // ignored.
    if (h.bitCount == 16) {
      h.red.set(0x7C00);
      h.green.set(0x03E0);
      h.blue.set(0x001F);
    } else if (h.bitCount == 32) {
      h.red.set(0x00FF0000);
      h.green.set(0x0000FF00);
      h.blue.set(0x000000FF);
    }
    if (!in.seek(start + h.headerSize)) return imgerr::kBadBmp;
  }

  if (h.bitCount <= 8) {
    // A core header always has 2^bitCount entries; otherwise colorsUsed is used when nonzero. So
    // 8-bit data with a count of 0 takes 256 entries of 4 bytes, 1024 bytes in all.
    std::uint32_t entries = h.colorsUsed && !h.core ? h.colorsUsed : (1u << h.bitCount);
    if (entries > (1u << 16)) return imgerr::kBadBmp;
    std::size_t entrySize = h.core ? 3 : 4;
    auto table = in.take(std::uint64_t{entries} * entrySize);
    if (!in.ok()) return imgerr::kBadBmp;
    // Only the first 256 entries are kept, stored B, G, R and turned to R, G, B. Entries the table
    // lacks stay black.
    for (std::uint32_t i = 0; i < std::min<std::uint32_t>(entries, 256); ++i) {
      const std::uint8_t* e = table.data() + i * entrySize;
      h.palette[i] = {e[2], e[1], e[0]};
    }
  } else if (!h.core && h.colorsUsed) {
    in.skip(std::uint64_t{std::min<std::uint32_t>(h.colorsUsed, 1u << 16)} * 4);  // an unused table may follow
  }
  h.pixelsAt = in.position();
  return imgerr::kNone;
}

std::uint8_t* rowAt(DecodedImage& out, const DibHeader& h, std::int64_t fileRow) {
  // File row 0 is the bottom image row unless the rows are top-down.
  std::int64_t y = h.topDown ? fileRow : h.height - 1 - fileRow;
  return out.pixels.data() + std::size_t(y) * std::size_t(out.width) * 3;
}

// Rows are padded to 32 bits: width 3 at 24 bits is 72 bits, and (72 + 31) / 32 * 4 = 12 bytes.
std::uint64_t rowStride(const DibHeader& h) { return (std::uint64_t(h.width) * std::uint64_t(h.bitCount) + 31) / 32 * 4; }

// Plain rows must all be in the file (the last one may lack its padding).
bool rowsPresent(ByteSpan bytes, std::size_t at, const DibHeader& h) {
  // The last row needs only its pixel bytes: width 3 at 4 bits takes 2. A zero width or height is
  // refused.
  std::uint64_t lastRow = (std::uint64_t(h.width) * std::uint64_t(h.bitCount) + 7) / 8;
  return h.width > 0 && h.height > 0 && at <= bytes.size() &&
         rowStride(h) * std::uint64_t(h.height - 1) + lastRow <= bytes.size() - at;
}

int decodeUncompressed(ByteSpan bytes, std::size_t at, const DibHeader& h, DecodedImage& out) {
  std::uint64_t stride = rowStride(h);
  for (std::int64_t row = 0; row < h.height; ++row) {
    // rowsPresent has checked that each row's pixel bytes lie inside bytes.
    const std::uint8_t* in = bytes.data() + at + std::size_t(stride) * std::size_t(row);
    std::uint8_t* px = rowAt(out, h, row);
    for (std::int64_t x = 0; x < h.width; ++x, px += 3) {
      switch (h.bitCount) {
        case 24: px[0] = in[3 * x + 2]; px[1] = in[3 * x + 1]; px[2] = in[3 * x]; break;
        case 16:
        case 32: {
          std::uint32_t v = h.bitCount == 16 ? std::uint32_t(in[2 * x] | (in[2 * x + 1] << 8))
                                             : std::uint32_t(in[4 * x]) | (std::uint32_t(in[4 * x + 1]) << 8) |
                                                   (std::uint32_t(in[4 * x + 2]) << 16) |
                                                   (std::uint32_t(in[4 * x + 3]) << 24);
          px[0] = h.red.of(v);
          px[1] = h.green.of(v);
          px[2] = h.blue.of(v);
          break;
        }
        default: {
          std::uint64_t bit = std::uint64_t(x) * std::uint64_t(h.bitCount);
          // Sub-byte pixels are packed from the high bits. A 4-bit pixel at x = 1 starts at bit 4,
          // giving shift 0 and the low nibble; a 2-bit pixel at x = 2 gives shift 2.
          int shift = 8 - h.bitCount - int(bit % 8);
          int index = (in[bit / 8] >> shift) & ((1 << h.bitCount) - 1);
          std::memcpy(px, h.palette[std::size_t(index)].data(), 3);
        }
      }
    }
  }
  return imgerr::kNone;
}

// RLE8 / RLE4. Rows not reached, skipped by a delta, or cut by an early end stay black.
int decodeRle(ByteSpan bytes, std::size_t at, const DibHeader& h, DecodedImage& out) {
  // Cleared first so that pixels no code reaches are black.
  std::memset(out.pixels.data(), 0, out.pixels.size());
  ByteReader in(bytes, std::min(at, bytes.size()));
  bool four = h.compression == kRle4;
  std::int64_t x = 0, row = 0;
  auto put = [&](int index) {
    // Indices outside the image are dropped but still advance x.
    if (x < h.width && row < h.height) std::memcpy(rowAt(out, h, row) + 3 * x, h.palette[std::size_t(index)].data(), 3);
    ++x;
  };
  while (row < h.height) {
    if (in.remaining() < 2) {
      // A file that stops without its end code is whole only when the last row is complete.
      return row == h.height - 1 && x >= h.width ? imgerr::kNone : imgerr::kBadBmp;
    }
    int count = in.u8(), value = in.u8();
    if (count > 0) {
      // An encoded run repeats value count times and stops at the row's end. RLE4 alternates high
      // and low nibbles, so a count of 5 with 0x12 gives 1, 2, 1, 2, 1.
      for (int i = 0; i < count && x < h.width; ++i) put(four ? (i % 2 ? value & 15 : value >> 4) : value);
      continue;
    }
    // Escape codes: 0 ends the row, 1 ends the bitmap, and 2 moves by the next two bytes.
    if (value == 0) {
      x = 0;
      ++row;
    } else if (value == 1) {
      return imgerr::kNone;
    } else if (value == 2) {
      int dx = in.u8(), dy = in.u8();
      if (!in.ok()) return imgerr::kBadBmp;
      x += dx;
      row += dy;
    } else {
      // An absolute run of value pixels takes value bytes in RLE8, or half that rounded up in
      // RLE4, padded to an even count. So 5 RLE4 pixels read 3 bytes plus 1.
      std::size_t length = four ? (std::size_t(value) + 1) / 2 : std::size_t(value);
      auto run = in.take(length + (length & 1));
      if (!in.ok()) return imgerr::kBadBmp;
      for (int i = 0; i < value; ++i) {
        if (x >= h.width) break;
        put(four ? (i % 2 ? run[std::size_t(i / 2)] & 15 : run[std::size_t(i / 2)] >> 4) : run[std::size_t(i)]);
      }
    }
  }
  return imgerr::kNone;
}

int decodeDib(ByteSpan bytes, std::size_t infoAt, std::size_t pixelsAt, const DecodeOptions& options,
              DecodedImage& out) {
  ByteReader in(bytes, infoAt);
  DibHeader h;
  int code = readDibHeader(in, h);
  if (code != imgerr::kNone) return code;
  // The file header's offset is trusted when it points past the info header and into the file.
  if (pixelsAt < infoAt + h.headerSize || pixelsAt >= bytes.size()) pixelsAt = h.pixelsAt;
  bool rle = h.compression == kRle8 || h.compression == kRle4;
  if (!rle && !rowsPresent(bytes, pixelsAt, h)) return imgerr::kBadBmp;
  code = allocateDecoded(out, h.width, h.height, options.limits, imgerr::kBadBmp);
  if (code != imgerr::kNone) return code;
  if (rle) return decodeRle(bytes, pixelsAt, h, out);
  return decodeUncompressed(bytes, pixelsAt, h, out);
}

std::uint32_t pixelsPerMetre(int dpi) {
  // Rounded to nearest: 96 dpi gives (960000 + 127) / 254 = 3780 per metre, and zero or a negative
  // value gives 0.
  return dpi > 0 ? static_cast<std::uint32_t>((std::int64_t{dpi} * 10000 + 127) / 254) : 0;
}

void put16(std::vector<std::uint8_t>& v, std::uint32_t x) {
  v.push_back(static_cast<std::uint8_t>(x));
  v.push_back(static_cast<std::uint8_t>(x >> 8));
}
void put32(std::vector<std::uint8_t>& v, std::uint32_t x) {
  put16(v, x & 0xFFFF);
  put16(v, x >> 16);
}

// BITMAPINFOHEADER and bottom-up BGR rows padded to 4 bytes.
int appendDib(const ImageView& image, std::vector<std::uint8_t>& out) {
  // BGR rows are padded to 4 bytes: width 5 needs 15 bytes, giving a stride of 16.
  std::uint64_t stride = (std::uint64_t(image.width) * 3 + 3) / 4 * 4;
  std::uint64_t imageBytes = stride * std::uint64_t(image.height);
  // The 32-bit file size field must hold the 14-byte file header, the 40-byte info header and the
  // rows.
  if (imageBytes + 54 > 0xFFFFFFFFu) return imgerr::kBadParam;
  try {
    out.reserve(out.size() + 40 + std::size_t(imageBytes));
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(image.width));
    put32(out, static_cast<std::uint32_t>(image.height));
    put16(out, 1);
    put16(out, 24);
    put32(out, kRgb);
    put32(out, static_cast<std::uint32_t>(imageBytes));
    put32(out, pixelsPerMetre(image.resolutionX));
    put32(out, pixelsPerMetre(image.resolutionY));
    put32(out, 0);
    put32(out, 0);
    std::size_t rowStart = out.size();
    out.resize(rowStart + std::size_t(imageBytes), 0);
    for (int y = 0; y < image.height; ++y) {
      // The first row written is the image's last one, with each pixel's R, G, B turned to B, G,
      // R.
      const std::uint8_t* in = image.pixels + std::size_t(image.height - 1 - y) * std::size_t(image.width) * 3;
      std::uint8_t* row = out.data() + rowStart + std::size_t(stride) * std::size_t(y);
      for (int x = 0; x < image.width; ++x, in += 3, row += 3) {
        row[0] = in[2];
        row[1] = in[1];
        row[2] = in[0];
      }
    }
  } catch (const std::bad_alloc&) {
    // A failed allocation leaves out empty; for writeBmp that includes the file header.
    out.clear();
    return imgerr::kOutOfMemory;
  }
  return imgerr::kNone;
}

}  // namespace

int readBmp(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out) {
  ByteReader in(bytes);
  if (in.u8() != 'B' || in.u8() != 'M') return imgerr::kBadBmp;
  // Skips the file size and reserved fields to reach the pixel offset at byte 10; the info header
  // starts at 14.
  in.skip(8);
  std::uint32_t offBits = in.le32();
  if (!in.ok()) return imgerr::kBadBmp;
  return decodeDib(bytes, 14, offBits, options, out);
}

int readPackedDib(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out) {
  // A pixel offset of 0 is always below the header's end, so the position after the colour table
  // is used.
  return decodeDib(bytes, 0, 0, options, out);
}

int writeBmp(const ImageView& image, std::vector<std::uint8_t>& out) {
  out.clear();
  try {
    out.reserve(14);
  } catch (const std::bad_alloc&) {
    return imgerr::kOutOfMemory;
  }
  out.push_back('B');
  out.push_back('M');
  // File size placeholder, patched below. Then come the reserved fields as 0 and the pixel offset
  // 54, since no colour table is written.
  put32(out, 0);
  put32(out, 0);
  put32(out, 54);
  int code = appendDib(image, out);
  if (code != imgerr::kNone) return code;
  std::uint32_t size = static_cast<std::uint32_t>(out.size());
  // Writes the total size little-endian into bytes 2 to 5.
  for (int i = 0; i < 4; ++i) out[2 + std::size_t(i)] = static_cast<std::uint8_t>(size >> (8 * i));
  return imgerr::kNone;
}

int writePackedDib(const ImageView& image, std::vector<std::uint8_t>& out) {
  out.clear();
  return appendDib(image, out);
}

}  // namespace vlm
