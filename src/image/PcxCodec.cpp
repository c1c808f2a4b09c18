// PCX: 1-bit (mono and 2-4 planes), 2, 4 and 8-bit palette pictures and 24/32-bit planar ones,
// run-length encoded or not; written as 8-bit, 3 planes, run-length encoded. Damage and
// truncation give imgerr::kBadPcx.
#include <algorithm>
#include <cstring>
#include <vector>

#include "ByteReader.h"
#include "Codec.h"
#include "ImageError.h"

namespace vlm {

namespace {

// Pixel data starts right after this fixed-size header.
constexpr std::size_t kHeaderSize = 128;

// The run-length stream of all planes of all rows, read byte by byte; a run may cross rows.
class RunReader {
 public:
  RunReader(ByteSpan data, bool encoded) : data_(data), encoded_(encoded) {}
  // Returns false when the input ends, including after a run code with no value byte. In an
  // encoded file a byte of 0xC0 or more is a run of its low six bits, so 0xC3 0x07 yields three
  // 7s. A zero-length run loops on to the next code.
  bool next(std::uint8_t& value) {
    while (pending_ == 0) {
      if (at_ >= data_.size()) return false;
      std::uint8_t byte = data_[at_++];
      if (!encoded_ || byte < 0xC0) {
        value = byte;
        return true;
      }
      if (at_ >= data_.size()) return false;
      runValue_ = data_[at_++];
      pending_ = byte & 0x3F;  // a run of 0 repeats nothing
    }
    --pending_;
    value = runValue_;
    return true;
  }

 private:
  ByteSpan data_;
  bool encoded_;
  std::size_t at_ = 0;
  int pending_ = 0;
  std::uint8_t runValue_ = 0;
};

struct PcxHeader {
  int bitsPerPixel = 0, planes = 0, bytesPerLine = 0;
  std::int64_t width = 0, height = 0;
  bool encoded = true;
  std::uint8_t palette[256][3] = {};
};

// Fields are read in file order, and any short read is caught once through ok() after all the
// reads.
int readHeader(ByteSpan bytes, PcxHeader& h) {
  ByteReader in(bytes);
  if (in.u8() != 0x0A) return imgerr::kBadPcx;
  in.u8();
  int encoding = in.u8();
  h.bitsPerPixel = in.u8();
  int xmin = in.le16(), ymin = in.le16(), xmax = in.le16(), ymax = in.le16();
  in.skip(4);
  auto egaPalette = in.take(48);
  in.u8();
  h.planes = in.u8();
  h.bytesPerLine = in.le16();
  if (!in.ok() || bytes.size() < kHeaderSize || encoding > 1) return imgerr::kBadPcx;
  h.encoded = encoding == 1;
  // Bounds are inclusive and taken in 64 bits: xmin 0 with xmax 639 gives a width of 640.
  h.width = std::int64_t{xmax} - xmin + 1;
  h.height = std::int64_t{ymax} - ymin + 1;
  if (h.width <= 0 || h.height <= 0) return imgerr::kBadPcx;
  int bits = h.bitsPerPixel, planes = h.planes;
  bool known = (bits == 1 && planes >= 1 && planes <= 4) || (bits == 2 && planes == 1) || (bits == 4 && planes == 1) ||
               (bits == 8 && (planes == 1 || planes == 3 || planes == 4));
  if (!known) return imgerr::kBadPcx;
  // One plane's line must hold width times bits: 640 pixels at 1 bit need at least 80 bytes per
  // line.
  if (std::int64_t{h.bytesPerLine} * 8 < h.width * bits) return imgerr::kBadPcx;

  for (int i = 0; i < 16; ++i) std::memcpy(h.palette[i], egaPalette.data() + 3 * i, 3);
  if (bits == 1 && planes == 1) {
    // Mono pictures are black and white whatever the header palette holds.
    std::memset(h.palette[0], 0, 3);
    std::memset(h.palette[1], 255, 3);
  }
  if (bits == 8 && planes == 1) {
    // The 256-colour table closes the file behind a 12 byte; without it the picture is grey.
    bool hasTable = bytes.size() >= kHeaderSize + 769 && bytes[bytes.size() - 769] == 0x0C;
    for (int i = 0; i < 256; ++i) {
      if (hasTable) std::memcpy(h.palette[i], bytes.data() + bytes.size() - 768 + 3 * i, 3);
      else std::memset(h.palette[i], i, 3);
    }
  }
  return imgerr::kNone;
}

}  // namespace

int readPcx(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out) {
  PcxHeader h;
  int code = readHeader(bytes, h);
  if (code != imgerr::kNone) return code;
  std::uint64_t lineBytes = std::uint64_t(h.planes) * std::uint64_t(h.bytesPerLine);
  std::uint64_t total = lineBytes * std::uint64_t(h.height);
  // A two-byte run yields at most 63 bytes: a shorter stream cannot hold the picture.
  std::uint64_t available = bytes.size() - kHeaderSize;
  // Example: 1000 encoded bytes after the header can produce at most 32000 bytes of lines.
  if ((h.encoded ? available * 32 : available) < total) return imgerr::kBadPcx;
  code = allocateDecoded(out, h.width, h.height, options.limits, imgerr::kBadPcx);
  if (code != imgerr::kNone) return code;

  std::vector<std::uint8_t> line;
  try {
    line.resize(std::size_t(lineBytes));
  } catch (const std::bad_alloc&) {
    return imgerr::kOutOfMemory;
  }
  RunReader runs(bytes.subspan(kHeaderSize), h.encoded);
  std::size_t bpl = std::size_t(h.bytesPerLine);
  // Each row reads planes times bytesPerLine bytes, padding included, so the next row starts in
  // step; a run may carry on into it.
  for (std::int64_t y = 0; y < h.height; ++y) {
    for (std::uint8_t& b : line)
      if (!runs.next(b)) return imgerr::kBadPcx;
    std::uint8_t* px = out.pixels.data() + std::size_t(y) * std::size_t(h.width) * 3;
    for (std::int64_t x = 0; x < h.width; ++x, px += 3) {
      // Red, green and blue planes follow each other in the line; a fourth plane is read but not
      // used.
      if (h.bitsPerPixel == 8 && h.planes >= 3) {
        for (int c = 0; c < 3; ++c) px[c] = line[std::size_t(c) * bpl + std::size_t(x)];
        continue;
      }
      int index = 0;
      if (h.bitsPerPixel == 1) {
        // Bit x of each plane, most significant bit first, becomes bit p of the index: four planes
        // address entries 0 to 15.
        for (int p = 0; p < h.planes; ++p)
          index |= ((line[std::size_t(p) * bpl + std::size_t(x / 8)] >> (7 - x % 8)) & 1) << p;
      } else {
        std::uint64_t bit = std::uint64_t(x) * std::uint64_t(h.bitsPerPixel);
        // Packed pixels, high bits first: at 4 bits, x = 3 sits at bit 12, which is byte 1 with
        // shift 8-4-4 = 0, the low nibble.
        index = (line[bit / 8] >> (8 - h.bitsPerPixel - int(bit % 8))) & ((1 << h.bitsPerPixel) - 1);
      }
      std::memcpy(px, h.palette[index], 3);
    }
  }
  return imgerr::kNone;
}

namespace {

void putRun(std::vector<std::uint8_t>& out, std::uint8_t value, int count) {
  // A lone value below 0xC0 is written bare; a run, or a lone value that would read as a run code,
  // gets a count byte first.
  if (count > 1 || value >= 0xC0) out.push_back(static_cast<std::uint8_t>(0xC0 | count));
  out.push_back(value);
}

}  // namespace

int writePcx(const ImageView& image, std::vector<std::uint8_t>& out) {
  if (image.width > 65535 || image.height > 65535) return imgerr::kBadParam;
  // Rounded up to even: width 5 gives 6; the padding byte of plane is never written and stays
  // zero.
  std::size_t bpl = (std::size_t(image.width) + 1) & ~std::size_t{1};
  try {
    out.assign(kHeaderSize, 0);
    out[0] = 0x0A;
    out[1] = 5;
    out[2] = 1;
    out[3] = 8;
    auto put16 = [&out](std::size_t at, int v) {
      out[at] = static_cast<std::uint8_t>(v);
      out[at + 1] = static_cast<std::uint8_t>(v >> 8);
    };
    put16(8, image.width - 1);
    put16(10, image.height - 1);
    put16(12, std::clamp(image.resolutionX, 0, 65535));
    put16(14, std::clamp(image.resolutionY, 0, 65535));
    out[65] = 3;
    put16(66, static_cast<int>(bpl));
    put16(68, 1);
    std::vector<std::uint8_t> plane(bpl, 0);
    for (int y = 0; y < image.height; ++y) {
      const std::uint8_t* row = image.pixels + std::size_t(y) * std::size_t(image.width) * 3;
      for (int c = 0; c < 3; ++c) {
        for (int x = 0; x < image.width; ++x) plane[std::size_t(x)] = row[3 * x + c];
        for (std::size_t x = 0; x < bpl;) {
          std::size_t run = 1;
          while (x + run < bpl && run < 63 && plane[x + run] == plane[x]) ++run;
          putRun(out, plane[x], static_cast<int>(run));
          x += run;
        }
      }
    }
  } catch (const std::bad_alloc&) {
    // Nothing partial is left in out after a failure.
    out.clear();
    return imgerr::kOutOfMemory;
  }
  return imgerr::kNone;
}

}  // namespace vlm
