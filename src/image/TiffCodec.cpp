// TIFF through libtiff, from and to memory: the first image read as RGB (any layout libtiff's
// RGBA interface understands, transparency laid over white) with its resolution; written as
// 24-bit RGB strips without compression.
#include <tiffio.h>

#include <algorithm>
#include <cstdarg>
#include <cstring>

#include "Codec.h"
#include "ImageError.h"
#include "Resolution.h"

namespace vlm {

namespace {

// A file in memory as libtiff sees it: reads from the input bytes, or writes into a growing
// vector with seeks anywhere.
struct MemoryFile {
  ByteSpan input;
  std::vector<std::uint8_t>* output = nullptr;
  std::uint64_t at = 0;

  std::uint64_t size() const { return output ? output->size() : input.size(); }
};

tmsize_t readProc(thandle_t handle, void* buffer, tmsize_t n) {
  auto* file = static_cast<MemoryFile*>(handle);
  if (n <= 0 || file->at >= file->size()) return 0;
  std::uint64_t count = std::min<std::uint64_t>(std::uint64_t(n), file->size() - file->at);
  const std::uint8_t* base = file->output ? file->output->data() : file->input.data();
  std::memcpy(buffer, base + file->at, count);
  file->at += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t writeProc(thandle_t handle, void* buffer, tmsize_t n) {
  auto* file = static_cast<MemoryFile*>(handle);
  if (!file->output || n < 0) return -1;
  std::uint64_t end = file->at + std::uint64_t(n);
  try {
    if (end > file->output->size()) file->output->resize(end);
  } catch (const std::bad_alloc&) {
    return -1;
  }
  std::memcpy(file->output->data() + file->at, buffer, std::size_t(n));
  file->at = end;
  return n;
}

toff_t seekProc(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  std::uint64_t base = whence == SEEK_CUR ? file->at : whence == SEEK_END ? file->size() : 0;
  std::uint64_t target = base + offset;
  // Reads stay inside the input; writes may seek past the end (the gap is filled on write).
  if (target < base || (!file->output && target > file->size()) || target > (std::uint64_t{1} << 40))
    return static_cast<toff_t>(-1);
  file->at = target;
  return target;
}

int closeProc(thandle_t) { return 0; }
toff_t sizeProc(thandle_t handle) { return static_cast<MemoryFile*>(handle)->size(); }

int mapProc(thandle_t handle, void** base, toff_t* size) {
  auto* file = static_cast<MemoryFile*>(handle);
  if (file->output) return 0;
  *base = const_cast<std::uint8_t*>(file->input.data());
  *size = file->input.size();
  return 1;
}
void unmapProc(thandle_t, void*, toff_t) {}

int quietHandler(TIFF*, void*, const char*, const char*, va_list) { return 1; }

TIFF* openMemory(MemoryFile& file, const char* mode, const DecodeLimits& limits) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (!options) return nullptr;
  // No single allocation inside libtiff may exceed what a picture at the limits needs.
  TIFFOpenOptionsSetMaxSingleMemAlloc(options,
                                      static_cast<tmsize_t>(std::min<std::uint64_t>(limits.maxPixels * 4, 1ull << 40)));
  TIFFOpenOptionsSetErrorHandlerExtR(options, quietHandler, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, quietHandler, nullptr);
  TIFF* tiff = TIFFClientOpenExt("memory", mode, &file, readProc, writeProc, seekProc, closeProc, sizeProc, mapProc,
                                 unmapProc, options);
  TIFFOpenOptionsFree(options);
  return tiff;
}

int resolutionOf(TIFF* tiff, ttag_t tag, int unit) {
  float value = 0;
  if (!TIFFGetField(tiff, tag, &value)) return kDefaultResolution;
  return tiffDpi(unit, value);
}

// libtiff's own routine for 16-bit grey keeps only the high byte of each sample; this one rounds.
// Same contract as libtiff's routines: w x h pixels from pp (samplesperpixel 16-bit samples each,
// native byte order, the first one grey) to cp; after a row cp moves on by toskew pixels and pp by
// fromskew pixels.
void putGrey16(TIFFRGBAImage* image, std::uint32_t* cp, std::uint32_t, std::uint32_t, std::uint32_t w,
               std::uint32_t h, std::int32_t fromskew, std::int32_t toskew, unsigned char* pp) {
  const bool inverted = image->photometric == PHOTOMETRIC_MINISWHITE;
  const std::ptrdiff_t pixelBytes = 2 * std::ptrdiff_t{image->samplesperpixel};
  for (; h > 0; --h) {
    for (std::uint32_t x = w; x > 0; --x) {
      std::uint16_t v;
      std::memcpy(&v, pp, 2);
      std::uint32_t grey = scale16To8(inverted ? static_cast<std::uint16_t>(65535 - v) : v);
      *cp++ = grey | grey << 8 | grey << 16 | 0xFF000000u;
      pp += pixelBytes;
    }
    cp += toskew;
    pp += std::ptrdiff_t{fromskew} * pixelBytes;
  }
}

int decodeFirstImage(TIFF* tiff, const DecodeLimits& limits, DecodedImage& out) {
  std::uint32_t width = 0, height = 0;
  if (!TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height))
    return imgerr::kBadTiff;
  char message[1024];
  if (!TIFFRGBAImageOK(tiff, message)) return imgerr::kBadTiff;
  int code = allocateDecoded(out, width, height, limits, imgerr::kBadTiff);
  if (code != imgerr::kNone) return code;
  // libtiff delivers 4 bytes per pixel (red, green, blue, alpha in memory order, alpha
  // premultiplied); the block is widened for that, then packed to 3 in place.
  std::size_t count = std::size_t{width} * height;
  if (!out.pixels.allocate(count * 4, false)) return imgerr::kOutOfMemory;
  auto* raster = reinterpret_cast<std::uint32_t*>(out.pixels.data());
  TIFFRGBAImage reader;
  if (!TIFFRGBAImageBegin(&reader, tiff, 1, message)) return imgerr::kBadTiff;
  reader.req_orientation = ORIENTATION_TOPLEFT;
  if (reader.isContig && reader.bitspersample == 16 &&
      (reader.photometric == PHOTOMETRIC_MINISBLACK || reader.photometric == PHOTOMETRIC_MINISWHITE))
    reader.put.contig = putGrey16;
  int got = TIFFRGBAImageGet(&reader, raster, width, height);
  TIFFRGBAImageEnd(&reader);
  if (!got) return imgerr::kBadTiff;
  std::uint8_t* p = out.pixels.data();
  for (std::size_t i = 0; i < count; ++i) {
    std::uint32_t abgr = raster[i];
    int white = 255 - static_cast<int>(TIFFGetA(abgr));
    p[3 * i] = static_cast<std::uint8_t>(std::min<int>(255, static_cast<int>(TIFFGetR(abgr)) + white));
    p[3 * i + 1] = static_cast<std::uint8_t>(std::min<int>(255, static_cast<int>(TIFFGetG(abgr)) + white));
    p[3 * i + 2] = static_cast<std::uint8_t>(std::min<int>(255, static_cast<int>(TIFFGetB(abgr)) + white));
  }
  out.pixels.shrinkTo(count * 3);

  std::uint16_t unit = RESUNIT_INCH;
  TIFFGetFieldDefaulted(tiff, TIFFTAG_RESOLUTIONUNIT, &unit);
  out.resolutionX = resolutionOf(tiff, TIFFTAG_XRESOLUTION, unit);
  out.resolutionY = resolutionOf(tiff, TIFFTAG_YRESOLUTION, unit);
  std::uint32_t profileLength = 0;
  void* profile = nullptr;
  if (TIFFGetField(tiff, TIFFTAG_ICCPROFILE, &profileLength, &profile) && profile) {
    const auto* first = static_cast<const std::uint8_t*>(profile);
    out.iccProfile.assign(first, first + profileLength);
  }
  return imgerr::kNone;
}

}  // namespace

int readTiff(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out) {
  if (bytes.size() < 8) return imgerr::kBadTiff;
  MemoryFile file{bytes, nullptr, 0};
  TIFF* tiff = openMemory(file, "r", options.limits);
  if (!tiff) return imgerr::kBadTiff;
  int code = decodeFirstImage(tiff, options.limits, out);
  TIFFClose(tiff);
  if (code != imgerr::kNone) out = DecodedImage{};
  return code;
}

int writeTiff(const ImageView& image, std::vector<std::uint8_t>& out) {
  out.clear();
  MemoryFile file{{}, &out, 0};
  TIFF* tiff = openMemory(file, "w", DecodeLimits{});
  if (!tiff) return imgerr::kTiffInternal;
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width));
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height));
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));
  if (image.resolutionX > 0 && image.resolutionY > 0) {
    TIFFSetField(tiff, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    TIFFSetField(tiff, TIFFTAG_XRESOLUTION, static_cast<float>(image.resolutionX));
    TIFFSetField(tiff, TIFFTAG_YRESOLUTION, static_cast<float>(image.resolutionY));
  }
  std::size_t stride = std::size_t(image.width) * 3;
  int code = imgerr::kNone;
  for (int y = 0; y < image.height && code == imgerr::kNone; ++y) {
    auto* row = const_cast<std::uint8_t*>(image.pixels + stride * static_cast<std::size_t>(y));
    if (TIFFWriteScanline(tiff, row, static_cast<std::uint32_t>(y), 0) < 0) code = imgerr::kFileWrite;
  }
  if (code == imgerr::kNone && !TIFFWriteDirectory(tiff)) code = imgerr::kFileWrite;
  TIFFClose(tiff);
  if (code != imgerr::kNone) out.clear();
  return code;
}

}  // namespace vlm
