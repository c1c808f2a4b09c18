// PNG through libpng: any colour type and depth read as 8-bit RGB (transparency laid over white),
// physical pixel size read; written as 8-bit RGB (colour type 2) with the resolution in pHYs.
#include <png.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "Codec.h"
#include "ImageError.h"
#include "PixelOps.h"
#include "Resolution.h"

namespace vlm {

namespace {

// The read cursor over the input, handed to libpng as its io pointer. at counts the bytes consumed
// so far.
struct ReadSource {
  ByteSpan bytes;
  std::size_t at = 0;
};

// Jumps back to the setjmp in readHeader, readRows or writeRows, whichever is running, and
// discards the message. Warnings are ignored entirely.
[[noreturn]] void onError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void onWarning(png_structp, png_const_charp) {}

void readBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* source = static_cast<ReadSource*>(png_get_io_ptr(png));
  // Compared against the bytes left rather than at + length, so the sum cannot wrap. Running out
  // of input becomes a libpng error, which turns into kBadPng.
  if (length > source->bytes.size() - source->at) png_error(png, "truncated");
  std::memcpy(data, source->bytes.data() + source->at, length);
  source->at += length;
}

// libpng sizes the buffer of some chunks (text among them) by the length the chunk states,
// before reading it: a few bytes claiming a gigabyte of text would cost that allocation. Every
// chunk before the image data must therefore fit in the file; a file that ends before its
// image data is left for libpng to refuse.
bool chunksBeforeDataFit(ByteSpan bytes) {
  // Starts past the 8-byte signature. Each step reads a 4-byte big-endian length and a 4-byte
  // type.
  std::size_t at = 8;
  while (bytes.size() - at >= 8) {
    const std::uint8_t* chunk = bytes.data() + at;
    std::uint64_t length = std::uint64_t{chunk[0]} << 24 | std::uint64_t{chunk[1]} << 16 | chunk[2] << 8 | chunk[3];
    if (std::memcmp(chunk + 4, "IDAT", 4) == 0) return true;
    // A chunk takes length + 12 bytes: length, type, data and CRC. An IHDR of length 13 takes 25
    // bytes. The 64-bit sum cannot wrap.
    if (length + 12 > bytes.size() - at) return false;
    at += std::size_t(length) + 12;
  }
  return true;
}

// Filled by readHeader before any pixel buffer exists. The resolutions keep the default when there
// is no pHYs chunk.
struct Header {
  png_uint_32 width = 0, height = 0;
  std::uint64_t pixelDataBytes = 0;  // the picture's samples as stored, before compression
  bool alpha = false;
  std::vector<std::uint8_t> iccProfile;
  int resolutionX = kDefaultResolution, resolutionY = kDefaultResolution;
};

int readHeader(png_structp png, png_infop info, const DecodeLimits& limits, std::size_t inputSize, Header& header) {
  // Any libpng error while reading the header returns here as kBadPng.
  if (setjmp(png_jmpbuf(png))) return imgerr::kBadPng;
  // Caps what libpng may allocate for any single ancillary chunk at 8 MiB.
  png_set_chunk_malloc_max(png, 8u << 20);
  png_read_info(png, info);
  header.width = png_get_image_width(png, info);
  header.height = png_get_image_height(png, info);
  int colorType = png_get_color_type(png, info);
  int depth = png_get_bit_depth(png, info);
  // Alpha means 4 bytes per pixel after the transforms below, and a later flattening over white.
  header.alpha = (colorType & PNG_COLOR_MASK_ALPHA) || png_get_valid(png, info, PNG_INFO_tRNS);
  // A 100x100 RGBA picture at 16 bits gives (100 * 100 * 4 * 16 + 7) / 8 = 80000 bytes.
  header.pixelDataBytes =
      (std::uint64_t{header.width} * header.height * png_get_channels(png, info) * std::uint64_t(depth) + 7) / 8;
  // Checked before libpng sizes its row buffers. Deflate packs at most 1032 bytes into one: a
  // shorter file cannot hold the picture.
  if (header.width > std::uint64_t(limits.maxSide) || header.height > std::uint64_t(limits.maxSide) ||
      std::uint64_t{header.width} * header.height > limits.maxPixels)
    return imgerr::kOutOfMemory;
  // A 1000-byte input allows at most 1000 * 1032 + 1024 = 1,033,024 bytes of samples.
  if (header.pixelDataBytes > std::uint64_t{inputSize} * 1032 + 1024) return imgerr::kBadPng;

  png_charp profileName = nullptr;
  int compression = 0;
  png_bytep profile = nullptr;
  png_uint_32 profileLength = 0;
  // The profile is copied because libpng's buffer goes away when readPng destroys the read struct.
  if (png_get_iCCP(png, info, &profileName, &compression, &profile, &profileLength) && profile)
    header.iccProfile.assign(profile, profile + profileLength);

  png_uint_32 x = 0, y = 0;
  int unit = 0;
  if (png_get_pHYs(png, info, &x, &y, &unit)) {
    header.resolutionX = pngDpi(unit, x);
    header.resolutionY = pngDpi(unit, y);
  }

  // These transforms bring every colour type and depth to 8-bit RGB, or RGBA when alpha is set.
  // Interlace handling lets png_read_image return finished rows.
  if (depth == 16) png_set_scale_16(png);
  if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
  if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
  if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
  if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
  png_set_interlace_handling(png);
  png_read_update_info(png, info);
  // The row buffers are laid out as width times 3 or 4 bytes. Any other row size after the
  // transforms is refused rather than written past.
  if (png_get_rowbytes(png, info) != std::size_t{header.width} * (header.alpha ? 4 : 3)) return imgerr::kBadPng;
  return imgerr::kNone;
}

// Has its own setjmp so that damage found mid-image returns kBadPng here.
int readRows(png_structp png, png_bytepp rows) {
  if (setjmp(png_jmpbuf(png))) return imgerr::kBadPng;
  png_read_image(png, rows);
  return imgerr::kNone;
}

}  // namespace

// Runs in this order: signature and chunk-length checks, header and limits, buffer allocation, row
// decoding, then alpha flattening. On any failure, out is reset to an empty DecodedImage.
int readPng(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out) {
  if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0 || !chunksBeforeDataFit(bytes))
    return imgerr::kBadPng;
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
  if (!png) return imgerr::kOutOfMemory;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_read_struct(&png, nullptr, nullptr);
    return imgerr::kOutOfMemory;
  }
  ReadSource source{bytes, 0};
  png_set_read_fn(png, &source, readBytes);

  Header header;
  int code = readHeader(png, info, options.limits, bytes.size(), header);
  if (code == imgerr::kNone) {
    // Check the size with 3 bytes per pixel, then take the 4th for transparency when needed.
    code = allocateDecoded(out, header.width, header.height, options.limits, imgerr::kBadPng);
    std::size_t pixelCount = std::size_t{header.width} * header.height;
    // With alpha, the block is sized for 4 bytes per pixel so libpng can write RGBA rows straight
    // into it.
    if (code == imgerr::kNone && header.alpha && !out.pixels.allocate(pixelCount * 4, false))
      code = imgerr::kOutOfMemory;
    std::vector<png_bytep> rows;
    if (code == imgerr::kNone) {
      try {
        // A failed row-table allocation becomes kOutOfMemory instead of an exception.
        rows.resize(header.height);
      } catch (const std::bad_alloc&) {
        code = imgerr::kOutOfMemory;
      }
    }
    if (code == imgerr::kNone) {
      std::size_t stride = std::size_t{header.width} * (header.alpha ? 4 : 3);
      // Row pointers go straight into out.pixels, so libpng decodes with no extra copy.
      for (png_uint_32 y = 0; y < header.height; ++y) rows[y] = out.pixels.data() + stride * y;
      code = readRows(png, rows.data());
    }
    if (code == imgerr::kNone && header.alpha) {
      // Done in place: pixel i is read at byte 4i and written at byte 3i. The block is then shrunk
      // to the RGB size.
      composeRgbaOverWhite(out.pixels.data(), out.pixels.data(), pixelCount);
      out.pixels.shrinkTo(pixelCount * 3);
    }
  }
  // The structs are destroyed on every path after creation, before the result is examined.
  png_destroy_read_struct(&png, &info, nullptr);
  if (code != imgerr::kNone) {
    out = DecodedImage{};
    return code;
  }
  out.resolutionX = header.resolutionX;
  out.resolutionY = header.resolutionY;
  out.iccProfile = std::move(header.iccProfile);
  return imgerr::kNone;
}

namespace {

// Appends libpng's output to the vector. bad_alloc becomes png_error, so control leaves through
// onError's longjmp instead of a C++ exception inside libpng.
void writeBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* sink = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  try {
    sink->insert(sink->end(), data, data + length);
  } catch (const std::bad_alloc&) {
    png_error(png, "out of memory");
  }
}
void flushBytes(png_structp) {}

// Converts dots per inch to pixels per metre, rounded: 300 dpi gives (3000000 + 127) / 254 =
// 11811.
png_uint_32 pixelsPerMetre(int dpi) { return static_cast<png_uint_32>((std::int64_t{dpi} * 10000 + 127) / 254); }

// Any libpng error returns kFileWrite. pHYs is written only when both resolutions are positive.
int writeRows(png_structp png, png_infop info, const ImageView& image) {
  if (setjmp(png_jmpbuf(png))) return imgerr::kFileWrite;
  png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
               PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (image.resolutionX > 0 && image.resolutionY > 0)
    png_set_pHYs(png, info, pixelsPerMetre(image.resolutionX), pixelsPerMetre(image.resolutionY),
                 PNG_RESOLUTION_METER);
  png_write_info(png, info);
  std::size_t stride = std::size_t(image.width) * 3;
  for (int y = 0; y < image.height; ++y)
    png_write_row(png, const_cast<png_bytep>(image.pixels + stride * static_cast<std::size_t>(y)));
  png_write_end(png, info);
  return imgerr::kNone;
}

}  // namespace

// out is cleared before writing and again on failure, so the caller never gets a partial file.
int writePng(const ImageView& image, std::vector<std::uint8_t>& out) {
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
  if (!png) return imgerr::kOutOfMemory;
  png_infop info = png_create_info_struct(png);
  if (!info) {
    png_destroy_write_struct(&png, nullptr);
    return imgerr::kOutOfMemory;
  }
  out.clear();
  png_set_write_fn(png, &out, writeBytes, flushBytes);
  int code = writeRows(png, info, image);
  png_destroy_write_struct(&png, &info);
  if (code != imgerr::kNone) out.clear();
  return code;
}

}  // namespace vlm
