// The codec layer: one reader per format family, from bytes in memory to the pixel contract of
// PixelBlock.h, and one writer per writable format, from pixels to file bytes in memory.
//
// Readers bound their input: every offset and length read from the bytes is checked against
// what remains, sides and pixel counts are capped by DecodeLimits before any allocation, and a
// truncated or damaged file fails with its format's error code. No reader throws.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "ImageFormat.h"
#include "PixelBlock.h"

namespace vlm {

struct DecodeOptions {
  DecodeLimits limits;
  // JPEG: decode at scale jpegScaleNumerator / 8 (1..8). Full size unless asked.
  int jpegScaleNumerator = 8;
  // Load-then-fit paths: the picture will be fitted into this box (either orientation) right
  // after loading, so a JPEG may be decoded at a reduced scale as long as the decoded picture
  // still covers 1.5 times its fitted size. 0 x 0 = no box.
  int fitBoxWidth = 0;
  int fitBoxHeight = 0;
  bool fillBox = false;  // the picture will cover the box (fill with turn) instead of fitting inside
  // Pictures carrying a colour profile are brought to sRGB (the colours every screen path and
  // stored picture assume). Off only to look at the stored samples themselves.
  bool convertToSrgb = true;
};

struct DecodedImage {
  PixelBlock pixels;
  int width = 0;
  int height = 0;
  int resolutionX = 96;  // dots per inch
  int resolutionY = 96;
  // The Exif block as a JPEG's APP1 payload ("Exif\0\0" and the TIFF structure): kept from a
  // JPEG, HEIF/AVIF or WebP; empty otherwise.
  std::vector<std::uint8_t> exif;
  // The embedded ICC profile the samples are in; empty when none (or once they are in sRGB).
  std::vector<std::uint8_t> iccProfile;
  // The Exif orientation (1-8) still to be applied to the pixels to make them upright.
  int orientation = 1;
  bool hasImage() const { return !pixels.empty(); }
};

// A picture to write: pixels in the contract of PixelBlock.h.
struct ImageView {
  const std::uint8_t* pixels = nullptr;
  int width = 0;
  int height = 0;
  int resolutionX = 96;
  int resolutionY = 96;
};

struct EncodeOptions {
  int jpegQuality = 75;                     // 0-100
  std::span<const std::uint8_t> exif;        // written back as an APP1 marker by the JPEG writer
};

// Allocates the output of a decoder after checking the size against the limits: 0, or
// imgerr::kOutOfMemory when the picture is over the limits or memory runs out, or badFileCode
// when a side is not positive.
int allocateDecoded(DecodedImage& out, std::int64_t width, std::int64_t height, const DecodeLimits& limits,
                    int badFileCode, bool zeroed = false);

// Readers. Each returns 0 and fills out, or an error code and leaves out without pixels.
int readJpeg(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out);
int readPng(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out);
int readTiff(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out);
int readGif(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out);
int readBmp(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out);
// A packed device-independent bitmap: an info header, its colour table, then the rows.
int readPackedDib(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out);
int readPcx(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out);
int readTga(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out);
int readPsd(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out);
int readWmf(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out);
int readEmf(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out);
// WebP: a still picture or the first frame of an animation.
int readWebp(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out);
// HEIF and AVIF: the primary picture with its rotation, mirroring and cropping applied.
int readHeif(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out);

// Writers. Each returns 0 and replaces out with the file's bytes, or an error code.
int writeJpeg(const ImageView& image, const EncodeOptions& options, std::vector<std::uint8_t>& out);
int writePng(const ImageView& image, std::vector<std::uint8_t>& out);
int writeTiff(const ImageView& image, std::vector<std::uint8_t>& out);
int writeBmp(const ImageView& image, std::vector<std::uint8_t>& out);
// The packed form without the 14-byte file header (clipboard and printing).
int writePackedDib(const ImageView& image, std::vector<std::uint8_t>& out);
int writePcx(const ImageView& image, std::vector<std::uint8_t>& out);
int writeTga(const ImageView& image, std::vector<std::uint8_t>& out);
int writePsd(const ImageView& image, std::vector<std::uint8_t>& out);
int writeWmf(const ImageView& image, std::vector<std::uint8_t>& out);
int writeEmf(const ImageView& image, std::vector<std::uint8_t>& out);
// Lossy WebP at the JPEG quality.
int writeWebp(const ImageView& image, const EncodeOptions& options, std::vector<std::uint8_t>& out);

// Dispatch by type code. decodeImage on WBMP returns 0 with no pixels (recognised, no image);
// on a type outside the table it returns imgerr::kFileOpen. encodeImage refuses GIF, WBMP and
// types outside the table with imgerr::kBadParam.
int decodeImage(int type, ByteSpan bytes, const DecodeOptions& options, DecodedImage& out);
int encodeImage(int type, const ImageView& image, const EncodeOptions& options, std::vector<std::uint8_t>& out);

}  // namespace vlm
