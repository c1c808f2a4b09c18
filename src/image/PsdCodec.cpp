// PSD (and the large-document variant): the composite picture stored after the layers, in
// bitmap, grey, indexed, RGB, CMYK, duotone, multichannel or Lab mode at 1, 8, 16 or 32 bits,
// raw or PackBits; written as 8-bit RGB, raw. PSD has no error code of its own: damage and
// truncation give imgerr::kFileRead, an unknown mode or depth imgerr::kBitDepth.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "ByteReader.h"
#include "Codec.h"
#include "ImageError.h"

namespace vlm {

namespace {

// PSD's colour mode numbers as stored in the header. readHeader rejects any value not listed here.
enum Mode { kBitmap = 0, kGrey = 1, kIndexed = 2, kRgb = 3, kCmyk = 4, kMultichannel = 7, kDuotone = 8, kLab = 9 };

// palette is filled only in indexed mode.
struct PsdHeader {
  bool large = false;
  int channels = 0, depth = 0, mode = 0;
  std::int64_t width = 0, height = 0;
  std::uint8_t palette[256][3] = {};
};

// The number of planes decoded and folded into RGB. Bitmap, grey, indexed, duotone and
// multichannel use only the first plane.
int channelsFor(int mode) {
  switch (mode) {
    case kRgb: case kLab: return 3;
    case kCmyk: return 4;
    default: return 1;
  }
}

// Reads the fixed header (signature, version, 6 reserved bytes, channels, height, width, depth,
// mode), then the mode data, and skips the image resources and layers. The reader is left at the
// composite image data.
int readHeader(ByteReader& in, PsdHeader& h) {
  if (in.be32() != 0x38425053) return imgerr::kFileRead;  // "8BPS"
  int version = in.be16();
  in.skip(6);
  h.channels = in.be16();
  h.height = in.be32();
  h.width = in.be32();
  h.depth = in.be16();
  h.mode = in.be16();
  if (!in.ok() || (version != 1 && version != 2) || h.channels < 1 || h.channels > 56) return imgerr::kFileRead;
  h.large = version == 2;
  bool modeOk = h.mode == kBitmap || h.mode == kGrey || h.mode == kIndexed || h.mode == kRgb || h.mode == kCmyk ||
                h.mode == kMultichannel || h.mode == kDuotone || h.mode == kLab;
  // Bitmap must be 1 bit, indexed must be 8, and the other modes take 8, 16 or 32. A CMYK file
  // with only 3 channels is also refused with kBitDepth.
  bool depthOk = h.mode == kBitmap ? h.depth == 1 : (h.depth == 8 || h.depth == 16 || h.depth == 32);
  if (h.mode == kIndexed && h.depth != 8) depthOk = false;
  if (!modeOk || !depthOk || h.channels < channelsFor(h.mode)) return imgerr::kBitDepth;

  std::uint32_t modeData = in.be32();
  auto data = in.take(modeData);
  if (!in.ok()) return imgerr::kFileRead;
  if (h.mode == kIndexed) {
    // The palette is stored as 256 reds, then 256 greens, then 256 blues, 768 bytes in all. Entry
    // i's green is at 256 + i.
    if (modeData < 768) return imgerr::kFileRead;
    for (int i = 0; i < 256; ++i)
      for (int c = 0; c < 3; ++c) h.palette[i][c] = data[std::size_t(c * 256 + i)];
  }
  in.skip(in.be32());  // image resources
  // Version 2 files use an 8-byte layer section length, version 1 files a 4-byte one.
  std::uint64_t layers = h.large ? (std::uint64_t{in.be32()} << 32) | in.be32() : in.be32();
  in.skip(layers);
  return in.ok() ? imgerr::kNone : imgerr::kFileRead;
}

// PackBits: n < 128 copies n + 1 bytes, n > 128 repeats the next byte 257 - n times.
bool unpackBits(ByteSpan packed, std::uint8_t* row, std::size_t rowBytes) {
  // Fills exactly rowBytes. A header of 128 is skipped with no output. The bytes FE 41 give three
  // 0x41 bytes. Running out of input, or a run that would overfill the row, returns false.
  std::size_t at = 0, filled = 0;
  while (filled < rowBytes) {
    if (at >= packed.size()) return false;
    int n = packed[at++];
    if (n < 128) {
      std::size_t count = std::size_t(n) + 1;
      if (count > packed.size() - at || count > rowBytes - filled) return false;
      std::memcpy(row + filled, packed.data() + at, count);
      at += count;
      filled += count;
    } else if (n > 128) {
      std::size_t count = std::size_t(257 - n);
      if (at >= packed.size() || count > rowBytes - filled) return false;
      std::memset(row + filled, packed[at++], count);
      filled += count;
    }
  }
  return true;
}

// Returns pixel x of one plane as 8 bits. At 1 bit a set bit is black (0). At 32 bits the
// big-endian float is clamped to [0, 1], with NaN and non-positive values giving 0, so 0.5 gives
// 128.
std::uint8_t sample(const std::uint8_t* row, std::int64_t x, int depth) {
  switch (depth) {
    case 1: return (row[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255;
    case 8: return row[x];
    case 16: return scale16To8(static_cast<std::uint16_t>(row[2 * x] << 8 | row[2 * x + 1]));
    default: {
      std::uint32_t bits = std::uint32_t(row[4 * x]) << 24 | std::uint32_t(row[4 * x + 1]) << 16 |
                           std::uint32_t(row[4 * x + 2]) << 8 | row[4 * x + 3];
      float value;
      std::memcpy(&value, &bits, 4);
      if (!(value > 0.0f)) return 0;
      return static_cast<std::uint8_t>(std::lround(std::min(value, 1.0f) * 255.0f));
    }
  }
}

// The inverse of the CIELAB f function, with its linear part below 6/29.
double labToLinear(double t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); }
// The sRGB transfer curve, applied after clamping: 0 gives 0 and 1 gives 255.
std::uint8_t linearToSrgb(double v) {
  v = std::clamp(v, 0.0, 1.0);
  double s = v <= 0.0031308 ? 12.92 * v : 1.055 * std::pow(v, 1 / 2.4) - 0.055;
  return static_cast<std::uint8_t>(std::lround(s * 255));
}

// The first channels sit in out as planes were decoded; fold them into RGB.
void finishPixels(const PsdHeader& h, DecodedImage& out, const std::vector<std::uint8_t>& black) {
  std::size_t count = std::size_t(h.width) * std::size_t(h.height);
  std::uint8_t* p = out.pixels.data();
  for (std::size_t i = 0; i < count; ++i, p += 3) {
    switch (h.mode) {
      case kIndexed: std::memcpy(p, h.palette[p[0]], 3); break;
      case kRgb: break;
      case kCmyk:
        // Scales each of the first three values by the fourth plane. A value of 200 with 128 in
        // that plane gives (25600 + 127) / 255 = 100.
        for (int c = 0; c < 3; ++c) p[c] = static_cast<std::uint8_t>((p[c] * black[i] + 127) / 255);
        break;
      case kLab: {
        // Stored L 0..255 maps to 0..100, and a and b are offset by 128.
        double l = p[0] * 100.0 / 255, a = p[1] - 128.0, b = p[2] - 128.0;
        double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
        double x = 0.95047 * labToLinear(fx), y = labToLinear(fy), z = 1.08883 * labToLinear(fz);
        p[0] = linearToSrgb(3.2406 * x - 1.5372 * y - 0.4986 * z);
        p[1] = linearToSrgb(-0.9689 * x + 1.8758 * y + 0.0415 * z);
        p[2] = linearToSrgb(0.0557 * x - 0.2040 * y + 1.0570 * z);
        break;
      }
      default: p[1] = p[2] = p[0]; break;
    }
  }
}

int decodeComposite(ByteReader& in, const PsdHeader& h, const DecodeOptions& options, DecodedImage& out) {
  // 0 is raw and 1 is PackBits. Other compressions are treated like an unknown depth.
  int compression = in.be16();
  if (!in.ok()) return imgerr::kFileRead;
  if (compression != 0 && compression != 1) return imgerr::kBitDepth;
  int needed = channelsFor(h.mode);
  // Width 10 gives 2 bytes per row at 1 bit and 20 bytes at 16 bits.
  std::uint64_t rowBytes = (std::uint64_t(h.width) * std::uint64_t(h.depth) + 7) / 8;
  std::uint64_t rows = std::uint64_t(needed) * std::uint64_t(h.height);

  // Before allocating: the input must be able to hold the rows asked for.
  std::vector<std::uint32_t> counts;
  if (compression == 1) {
    // The count table covers every channel in the file. Only the needed planes' counts are read,
    // and the rest are skipped.
    std::uint64_t countBytes = std::uint64_t(h.channels) * std::uint64_t(h.height) * (h.large ? 4 : 2);
    if (countBytes > in.remaining()) return imgerr::kFileRead;
    counts.resize(std::size_t(rows));
    std::uint64_t packedTotal = 0;
    for (std::uint32_t& count : counts) {
      count = h.large ? in.be32() : in.be16();
      packedTotal += count;
    }
    in.skip(countBytes - rows * (h.large ? 4 : 2));
    // PackBits expands by at most 64 to 1, so 100 packed bytes can yield at most 6400. A larger
    // claim is refused before any allocation.
    if (!in.ok() || packedTotal > in.remaining() || packedTotal * 64 < rows * rowBytes) return imgerr::kFileRead;
  } else if (rows * rowBytes > in.remaining()) {
    return imgerr::kFileRead;
  }
  int code = allocateDecoded(out, h.width, h.height, options.limits, imgerr::kFileRead);
  if (code != imgerr::kNone) return code;
  // One row buffer is reused for every plane and row.
  std::vector<std::uint8_t> row(static_cast<std::size_t>(rowBytes)), black;
  if (h.mode == kCmyk) black.resize(std::size_t(h.width) * std::size_t(h.height));

  for (int channel = 0; channel < needed; ++channel) {
    for (std::int64_t y = 0; y < h.height; ++y) {
      if (compression == 1) {
        // Counts are stored plane by plane: all rows of channel 0, then all rows of channel 1, and
        // so on.
        auto packed = in.take(counts[std::size_t(channel) * std::size_t(h.height) + std::size_t(y)]);
        if (!in.ok() || !unpackBits(packed, row.data(), row.size())) return imgerr::kFileRead;
      } else {
        // Enough input for every raw row was checked before allocating.
        std::memcpy(row.data(), in.take(rowBytes).data(), row.size());
      }
      std::size_t rowStart = std::size_t(y) * std::size_t(h.width);
      // The fourth plane exists only in CMYK mode. It goes to black, not into the RGB bytes.
      if (channel == 3) {
        for (std::int64_t x = 0; x < h.width; ++x) black[rowStart + std::size_t(x)] = sample(row.data(), x, h.depth);
        continue;
      }
      // Plane c fills byte c of each 3-byte pixel.
      std::uint8_t* p = out.pixels.data() + rowStart * 3 + std::size_t(channel);
      for (std::int64_t x = 0; x < h.width; ++x, p += 3) *p = sample(row.data(), x, h.depth);
    }
  }
  finishPixels(h, out, black);
  return imgerr::kNone;
}

}  // namespace

// bad_alloc from the decode's vectors becomes kOutOfMemory.
int readPsd(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out) {
  ByteReader in(bytes);
  PsdHeader h;
  int code = readHeader(in, h);
  if (code != imgerr::kNone) return code;
  try {
    return decodeComposite(in, h, options, out);
  } catch (const std::bad_alloc&) {
    return imgerr::kOutOfMemory;
  }
}

// Output layout: a 26-byte header, three empty 4-byte section lengths, a 2-byte compression of 0,
// then the R, G and B planes. A 2x1 picture takes 40 + 6 = 46 bytes. The zero fill supplies the
// reserved bytes and the empty lengths.
int writePsd(const ImageView& image, std::vector<std::uint8_t>& out) {
  if (image.width > 30000 || image.height > 30000) return imgerr::kBadParam;
  std::size_t plane = std::size_t(image.width) * std::size_t(image.height);
  try {
    out.assign(26 + 4 + 4 + 4 + 2 + 3 * plane, 0);
  } catch (const std::bad_alloc&) {
    out.clear();
    return imgerr::kOutOfMemory;
  }
  // Writes v big-endian in the given number of bytes at offset at.
  auto put = [&out](std::size_t at, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[at + std::size_t(i)] = static_cast<std::uint8_t>(v >> (8 * (bytes - 1 - i)));
  };
  std::memcpy(out.data(), "8BPS", 4);
  put(4, 1, 2);
  // Offsets 12 to 24 hold channels, height, width, depth and mode, after 6 reserved zero bytes at
  // offset 6.
  put(12, 3, 2);
  put(14, static_cast<std::uint32_t>(image.height), 4);
  put(18, static_cast<std::uint32_t>(image.width), 4);
  put(22, 8, 2);
  put(24, kRgb, 2);
  // Colour mode data, image resources and layers are empty; compression 0 (raw) follows.
  std::uint8_t* planes = out.data() + 40;
  for (std::size_t i = 0; i < plane; ++i)
    for (int c = 0; c < 3; ++c) planes[std::size_t(c) * plane + i] = image.pixels[3 * i + std::size_t(c)];
  return imgerr::kNone;
}

}  // namespace vlm
