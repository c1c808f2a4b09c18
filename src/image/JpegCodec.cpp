// JPEG through libjpeg-turbo: reading with the APP1 (Exif) block kept, density, scaled decoding
// for load-then-fit paths; writing at a quality with the kept Exif block put back.
#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
// jpeglib.h needs FILE and size_t declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include "Codec.h"
#include "FitGeometry.h"
#include "ImageError.h"
#include "Resolution.h"

namespace vlm {

namespace {

struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
  bool multiScan = false;
};

[[noreturn]] void onError(j_common_ptr cinfo) {
  std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1);
}

// Data that runs out is a damaged file, not a warning: libjpeg would pad it with grey.
// A single-scan file whose data is complete but whose end marker is missing still reads, because
// the entropy decoder only complains (JWRN_HIT_MARKER) when it needed the missing bits.
void onMessage(j_common_ptr cinfo, int level) {
  if (level >= 0) return;
  auto* errors = reinterpret_cast<ErrorManager*>(cinfo->err);
  int code = errors->base.msg_code;
  if (code == JWRN_HIT_MARKER || (code == JWRN_JPEG_EOF && errors->multiScan)) std::longjmp(errors->jump, 1);
}

void silentOutput(j_common_ptr) {}

bool isExifPayload(const jpeg_saved_marker_ptr marker) {
  return marker->data_length >= 6 && std::memcmp(marker->data, "Exif\0\0", 6) == 0;
}

// The smallest of the fast DCT scales (1/8, 1/4, 1/2) whose picture still covers one and a half
// times the size the caller will fit it to; full size when none does. With that margin the
// fitted result stays within 40 dB PSNR of fitting the full decode (the image tests measure it).
int scaleForBox(int width, int height, const DecodeOptions& options) {
  if (options.jpegScaleNumerator >= 1 && options.jpegScaleNumerator < 8) return options.jpegScaleNumerator;
  if (options.fitBoxWidth <= 0 || options.fitBoxHeight <= 0) return 8;
  FitSize need = coveringFitSize(width, height, options.fitBoxWidth, options.fitBoxHeight, options.fillBox);
  for (int numerator : {1, 2, 4}) {
    long scaledW = (long(width) * numerator + 7) / 8, scaledH = (long(height) * numerator + 7) / 8;
    if (scaledW * 2 >= long(need.width) * 3 && scaledH * 2 >= long(need.height) * 3) return numerator;
  }
  return 8;
}

void cmykRowToRgb(const JSAMPLE* cmyk, std::uint8_t* rgb, JDIMENSION width, bool inverted) {
  for (JDIMENSION x = 0; x < width; ++x, cmyk += 4, rgb += 3) {
    int k = inverted ? cmyk[3] : 255 - cmyk[3];
    for (int c = 0; c < 3; ++c) {
      int ink = inverted ? cmyk[c] : 255 - cmyk[c];
      rgb[c] = static_cast<std::uint8_t>((ink * k + 127) / 255);
    }
  }
}

// The decoding itself, with only trivially destructible locals between setjmp and longjmp.
int decode(jpeg_decompress_struct& cinfo, ErrorManager& errors, ByteSpan bytes, const DecodeOptions& options,
           DecodedImage& out, JSAMPLE* volatile& cmykRow) {
  if (setjmp(errors.jump)) return imgerr::kBadJpeg;
  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_save_markers(&cinfo, JPEG_APP0 + 1, 0xFFFF);
  jpeg_save_markers(&cinfo, JPEG_APP0 + 2, 0xFFFF);
  if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK) return imgerr::kBadJpeg;
  errors.multiScan = jpeg_has_multiple_scans(&cinfo);

  bool cmyk = cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK;
  cinfo.out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  // The source size bounds libjpeg's own buffers (a progressive file keeps every coefficient),
  // so it is capped like a decoded picture, and libjpeg may not ask for more than that allows.
  if (cinfo.image_width > unsigned(options.limits.maxSide) || cinfo.image_height > unsigned(options.limits.maxSide) ||
      std::uint64_t{cinfo.image_width} * cinfo.image_height > options.limits.maxPixels)
    return imgerr::kOutOfMemory;
  cinfo.mem->max_memory_to_use = static_cast<long>(std::min<std::uint64_t>(options.limits.maxPixels * 8, 1ull << 40));
  int width = static_cast<int>(cinfo.image_width);
  int height = static_cast<int>(cinfo.image_height);
  cinfo.scale_num = static_cast<unsigned>(scaleForBox(width, height, options));
  cinfo.scale_denom = 8;
  jpeg_calc_output_dimensions(&cinfo);
  int code = allocateDecoded(out, cinfo.output_width, cinfo.output_height, options.limits, imgerr::kBadJpeg);
  if (code != imgerr::kNone) return code;
  // Saved markers live until the decompression ends: the Exif block is taken now.
  // A later APP1 replaces an earlier one, except that a non-Exif APP1 (XMP and the like) never
  // replaces an Exif block: the camera data is what a later save must carry.
  jpeg_saved_marker_ptr kept = nullptr;
  for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next) {
    if (m->marker != JPEG_APP0 + 1) continue;
    if (!kept || isExifPayload(m) || !isExifPayload(kept)) kept = m;
  }
  if (kept) out.exif.assign(kept->data, kept->data + kept->data_length);
  // The colour profile, joined from its APP2 chunks (libjpeg checks their numbering).
  JOCTET* icc = nullptr;
  unsigned int iccLength = 0;
  if (jpeg_read_icc_profile(&cinfo, &icc, &iccLength) && icc) {
    out.iccProfile.assign(icc, icc + iccLength);
    std::free(icc);
  }
  if (cmyk) {
    cmykRow = static_cast<JSAMPLE*>(std::malloc(std::size_t{cinfo.output_width} * 4));
    if (!cmykRow) return imgerr::kOutOfMemory;
  }
  // Progressive files read every scan here, before the first row.
  jpeg_start_decompress(&cinfo);
  std::size_t stride = std::size_t{cinfo.output_width} * 3;
  while (cinfo.output_scanline < cinfo.output_height) {
    JSAMPROW row = out.pixels.data() + stride * cinfo.output_scanline;
    if (cmyk) {
      JSAMPROW rows[1] = {cmykRow};
      if (jpeg_read_scanlines(&cinfo, rows, 1) != 1) return imgerr::kBadJpeg;
      cmykRowToRgb(cmykRow, row, cinfo.output_width, cinfo.saw_Adobe_marker);
    } else if (jpeg_read_scanlines(&cinfo, &row, 1) != 1) {
      return imgerr::kBadJpeg;
    }
  }
  jpeg_finish_decompress(&cinfo);

  out.resolutionX = cinfo.saw_JFIF_marker ? jfifDpi(cinfo.density_unit, cinfo.X_density) : kDefaultResolution;
  out.resolutionY = cinfo.saw_JFIF_marker ? jfifDpi(cinfo.density_unit, cinfo.Y_density) : kDefaultResolution;
  return imgerr::kNone;
}

}  // namespace

int readJpeg(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out) {
  if (bytes.size() < 4) return imgerr::kBadJpeg;
  jpeg_decompress_struct cinfo{};
  ErrorManager errors{};
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  errors.base.emit_message = onMessage;
  errors.base.output_message = silentOutput;
  JSAMPLE* volatile cmykRow = nullptr;
  int code = imgerr::kBadJpeg;
  try {
    code = decode(cinfo, errors, bytes, options, out, cmykRow);
  } catch (const std::bad_alloc&) {
    code = imgerr::kOutOfMemory;
  }
  jpeg_destroy_decompress(&cinfo);
  std::free(cmykRow);
  if (code != imgerr::kNone) out = DecodedImage{};
  return code;
}

namespace {

int encode(jpeg_compress_struct& cinfo, ErrorManager& errors, const ImageView& image, const EncodeOptions& options,
           unsigned char** buffer, unsigned long* size) {
  if (setjmp(errors.jump)) return imgerr::kFileWrite;
  jpeg_create_compress(&cinfo);
  jpeg_mem_dest(&cinfo, buffer, size);
  cinfo.image_width = static_cast<JDIMENSION>(image.width);
  cinfo.image_height = static_cast<JDIMENSION>(image.height);
  cinfo.input_components = 3;
  cinfo.in_color_space = JCS_RGB;
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, std::clamp(options.jpegQuality, 0, 100), TRUE);
  if (image.resolutionX > 0 && image.resolutionX <= 65535 && image.resolutionY > 0 && image.resolutionY <= 65535) {
    cinfo.density_unit = 1;
    cinfo.X_density = static_cast<UINT16>(image.resolutionX);
    cinfo.Y_density = static_cast<UINT16>(image.resolutionY);
  }
  jpeg_start_compress(&cinfo, TRUE);
  if (!options.exif.empty() && options.exif.size() <= 65533)
    jpeg_write_marker(&cinfo, JPEG_APP0 + 1, options.exif.data(), static_cast<unsigned>(options.exif.size()));
  std::size_t stride = std::size_t(image.width) * 3;
  while (cinfo.next_scanline < cinfo.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(image.pixels + stride * cinfo.next_scanline);
    jpeg_write_scanlines(&cinfo, &row, 1);
  }
  jpeg_finish_compress(&cinfo);
  return imgerr::kNone;
}

}  // namespace

int writeJpeg(const ImageView& image, const EncodeOptions& options, std::vector<std::uint8_t>& out) {
  if (image.width > JPEG_MAX_DIMENSION || image.height > JPEG_MAX_DIMENSION) return imgerr::kBadParam;
  jpeg_compress_struct cinfo{};
  ErrorManager errors{};
  cinfo.err = jpeg_std_error(&errors.base);
  errors.base.error_exit = onError;
  errors.base.output_message = silentOutput;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  int code = encode(cinfo, errors, image, options, &buffer, &size);
  jpeg_destroy_compress(&cinfo);
  if (code == imgerr::kNone) {
    try {
      out.assign(buffer, buffer + size);
    } catch (const std::bad_alloc&) {
      code = imgerr::kOutOfMemory;
    }
  }
  std::free(buffer);
  return code;
}

}  // namespace vlm
