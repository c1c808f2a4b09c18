/*
 * Checks decoder sizes against limits before allocating, and routes each type code to its reader
 * or writer. decodeImage resets its output, dispatches, and on success reads the Exif orientation
 * and brings profiled pixels to sRGB; any failure leaves the output empty. encodeImage rejects an
 * empty view before dispatching.
 */
#include "Codec.h"

#include <cassert>

#include "ColourProfile.h"
#include "ExifBlock.h"
#include "ImageError.h"

namespace vlm {

int allocateDecoded(DecodedImage& out, std::int64_t width, std::int64_t height, const DecodeLimits& limits,
                    int badFileCode, bool zeroed) {
  // The output is emptied first, so every early return leaves no pixels.
  out.pixels.reset();
  out.width = out.height = 0;
  if (width <= 0 || height <= 0) return badFileCode;
  // Sides arrive as 64-bit values, so a reader can pass header fields unchecked: oversized sides
  // or areas fail here, before the conversion to int.
  if (width > limits.maxSide || height > limits.maxSide) return imgerr::kOutOfMemory;
  if (std::uint64_t(width) * std::uint64_t(height) > limits.maxPixels) return imgerr::kOutOfMemory;
  std::size_t bytes = 0;
  if (!PixelBlock::byteSize(static_cast<int>(width), static_cast<int>(height), bytes)) return imgerr::kOutOfMemory;
  if (!out.pixels.allocate(bytes, zeroed)) return imgerr::kOutOfMemory;
  out.width = static_cast<int>(width);
  out.height = static_cast<int>(height);
  return imgerr::kNone;
}

int decodeImage(int type, ByteSpan bytes, const DecodeOptions& options, DecodedImage& out) {
  // Starts fresh, so nothing from an earlier decode survives into this one.
  out = DecodedImage{};
  int code = imgerr::kFileOpen;
  switch (type) {
    case imgtype::kJpeg: code = readJpeg(bytes, options, out); break;
    case imgtype::kPng: code = readPng(bytes, options, out); break;
    case imgtype::kBmp: code = readBmp(bytes, options, out); break;
    case imgtype::kPcx: code = readPcx(bytes, options, out); break;
    case imgtype::kTiff: code = readTiff(bytes, options, out); break;
    case imgtype::kGif: code = readGif(bytes, options, out); break;
    case imgtype::kTga: code = readTga(bytes, options, out); break;
    case imgtype::kWmf: code = readWmf(bytes, options, out); break;
    case imgtype::kPsd: code = readPsd(bytes, options, out); break;
    case imgtype::kEmf: code = readEmf(bytes, options, out); break;
    case imgtype::kWebp: code = readWebp(bytes, options, out); break;
    case imgtype::kHeif:
    case imgtype::kAvif: code = readHeif(bytes, options, out); break;
    // WBMP succeeds with no pixels, and the orientation and sRGB steps below are skipped.
    case imgtype::kWbmp: code = imgerr::kNone; break;
    // An unknown type keeps the initial kFileOpen.
    default: break;
  }
  if (code == imgerr::kNone && out.hasImage()) {
    // The orientation is read from the Exif block before colour conversion; convertToSrgb leaves
    // pictures without a profile untouched.
    out.orientation = exifOrientation(out.exif);
    if (options.convertToSrgb) code = convertToSrgb(out);
  }
  // A failure from the reader or from colour conversion discards any partial picture.
  if (code != imgerr::kNone) out = DecodedImage{};
  assert((!out.hasImage() ||
          out.pixels.size() == std::size_t(out.width) * std::size_t(out.height) * kBytesPerPixel) &&
         "a reader's picture must fill its pixel block exactly");
  return code;
}

int encodeImage(int type, const ImageView& image, const EncodeOptions& options, std::vector<std::uint8_t>& out) {
  out.clear();
  if (!image.pixels || image.width <= 0 || image.height <= 0) return imgerr::kBadParam;
  // Only the JPEG and WebP writers receive the options; GIF, WBMP and unknown types fall through
  // to kBadParam.
  switch (type) {
    case imgtype::kJpeg: return writeJpeg(image, options, out);
    case imgtype::kPng: return writePng(image, out);
    case imgtype::kBmp: return writeBmp(image, out);
    case imgtype::kPcx: return writePcx(image, out);
    case imgtype::kTiff: return writeTiff(image, out);
    case imgtype::kTga: return writeTga(image, out);
    case imgtype::kWmf: return writeWmf(image, out);
    case imgtype::kPsd: return writePsd(image, out);
    case imgtype::kEmf: return writeEmf(image, out);
    case imgtype::kWebp: return writeWebp(image, options, out);
    default: return imgerr::kBadParam;
  }
}

}  // namespace vlm
