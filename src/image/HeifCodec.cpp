// HEIF and AVIF through libheif: the primary picture as it is meant to be shown (rotation,
// mirroring and cropping of the file applied, 10- and 12-bit samples brought to 8 bits,
// transparency laid over white), with its Exif block and its colours (an ICC profile, or the
// primaries and transfer curve of an nclx box, made into one).
#include <cstring>
#include <memory>

#include "Codec.h"
#include "ColourProfile.h"
#include "ExifBlock.h"
#include "HeifLibrary.h"
#include "ImageError.h"
#include "PixelOps.h"

namespace vlm {

namespace {

// Decoding starts only once the library is known to be there.
const HeifLibrary& heif() { return *heifLibrary(); }

int codeFor(const heif_error& error) {
  switch (error.code) {
    case heif_error_Ok: return imgerr::kNone;
    case heif_error_Memory_allocation_error: return imgerr::kOutOfMemory;
    case heif_error_Unsupported_feature: return imgerr::kHeifUnsupported;
    case heif_error_Decoder_plugin_error:
      return error.subcode == heif_suberror_Unsupported_codec ? imgerr::kHeifUnsupported : imgerr::kBadHeif;
    default: return error.subcode == heif_suberror_Security_limit_exceeded ? imgerr::kOutOfMemory : imgerr::kBadHeif;
  }
}

struct ContextDeleter {
  void operator()(heif_context* p) const { heif().heif_context_free(p); }
};
struct HandleDeleter {
  void operator()(heif_image_handle* p) const { heif().heif_image_handle_release(p); }
};
struct ImageDeleter {
  void operator()(heif_image* p) const { heif().heif_image_release(p); }
};
struct NclxDeleter {
  void operator()(heif_color_profile_nclx* p) const { heif().heif_nclx_color_profile_free(p); }
};
struct OptionsDeleter {
  void operator()(heif_decoding_options* p) const { heif().heif_decoding_options_free(p); }
};

// The first Exif item of the picture. Its data starts with the offset of the TIFF header
// (4 bytes, big-endian) counted from just after those 4 bytes.
void keepExif(const heif_image_handle* handle, std::size_t fileSize, DecodedImage& out) {
  heif_item_id id = 0;
  if (heif().heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) != 1) return;
  std::size_t size = heif().heif_image_handle_get_metadata_size(handle, id);
  if (size < 4 || size > fileSize) return;
  std::vector<std::uint8_t> data(size);
  if (heif().heif_image_handle_get_metadata(handle, id, data.data()).code != heif_error_Ok) return;
  std::uint64_t offset = std::uint64_t(data[0]) << 24 | data[1] << 16 | data[2] << 8 | data[3];
  if (offset > size - 4) return;
  out.exif = exifBlockFromTiff(ByteSpan(data).subspan(4 + std::size_t(offset)));
  // The file's own transformations have made the pixels upright already; the Exif orientation
  // (which phones write to match them) must not turn them a second time.
  setExifOrientation(out.exif, 1);
}

void keepColours(const heif_image_handle* handle, std::size_t fileSize, DecodedImage& out) {
  heif_color_profile_type type = heif().heif_image_handle_get_color_profile_type(handle);
  if (type == heif_color_profile_type_prof || type == heif_color_profile_type_rICC) {
    std::size_t size = heif().heif_image_handle_get_raw_color_profile_size(handle);
    if (size == 0 || size > fileSize) return;
    out.iccProfile.resize(size);
    if (heif().heif_image_handle_get_raw_color_profile(handle, out.iccProfile.data()).code != heif_error_Ok)
      out.iccProfile.clear();
    return;
  }
  heif_color_profile_nclx* nclx = nullptr;
  heif_error error = heif().heif_image_handle_get_nclx_color_profile(handle, &nclx);
  // libheif hands out the box even when it then finds a value it does not know.
  std::unique_ptr<heif_color_profile_nclx, NclxDeleter> owned(nclx);
  if (error.code != heif_error_Ok || !nclx) return;
  // BT.709 primaries (or none stated) with the sRGB or BT.709 curve are sRGB as far as a
  // screen is concerned: only other primaries or curves need a profile.
  bool srgbPrimaries = nclx->color_primaries == heif_color_primaries_ITU_R_BT_709_5 ||
                       nclx->color_primaries == heif_color_primaries_unspecified;
  TransferCurve curve = transferCurveForCode(nclx->transfer_characteristics);
  if (!srgbPrimaries || curve != TransferCurve::kSrgb) {
    RgbPrimaries primaries{nclx->color_primary_red_x,   nclx->color_primary_red_y,   nclx->color_primary_green_x,
                           nclx->color_primary_green_y, nclx->color_primary_blue_x,  nclx->color_primary_blue_y,
                           nclx->color_primary_white_x, nclx->color_primary_white_y};
    if (srgbPrimaries) primaries = kSrgbPrimaries;
    out.iccProfile = rgbProfileFromPrimaries(primaries, curve);
  }
}

int decode(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out) {
  std::unique_ptr<heif_context, ContextDeleter> context(heif().heif_context_alloc());
  if (!context) return imgerr::kOutOfMemory;
  // A second guard inside libheif; it also sees the coded size, which pads the picture to whole
  // coding blocks (at most 64 pixels).
  heif().heif_context_set_maximum_image_size_limit(context.get(), options.limits.maxSide + 64);
  if (int code = codeFor(heif().heif_context_read_from_memory_without_copy(context.get(), bytes.data(), bytes.size(), nullptr)))
    return code;
  heif_image_handle* rawHandle = nullptr;
  if (int code = codeFor(heif().heif_context_get_primary_image_handle(context.get(), &rawHandle))) return code;
  std::unique_ptr<heif_image_handle, HandleDeleter> handle(rawHandle);

  // The coded size bounds what the decoder allocates; turning and cropping only keep it or
  // make it smaller. Checked against the limits before anything is decoded.
  std::int64_t codedWidth = heif().heif_image_handle_get_ispe_width(handle.get());
  std::int64_t codedHeight = heif().heif_image_handle_get_ispe_height(handle.get());
  if (codedWidth <= 0 || codedHeight <= 0) {
    codedWidth = heif().heif_image_handle_get_width(handle.get());
    codedHeight = heif().heif_image_handle_get_height(handle.get());
  }
  if (codedWidth <= 0 || codedHeight <= 0) return imgerr::kBadHeif;
  if (codedWidth > options.limits.maxSide || codedHeight > options.limits.maxSide ||
      std::uint64_t(codedWidth) * std::uint64_t(codedHeight) > options.limits.maxPixels)
    return imgerr::kOutOfMemory;

  bool alpha = heif().heif_image_handle_has_alpha_channel(handle.get());
  std::unique_ptr<heif_decoding_options, OptionsDeleter> decoding(heif().heif_decoding_options_alloc());
  if (!decoding) return imgerr::kOutOfMemory;
  decoding->convert_hdr_to_8bit = 1;
  heif_image* rawImage = nullptr;
  if (int code = codeFor(heif().heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB,
                                           alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                           decoding.get())))
    return code;
  std::unique_ptr<heif_image, ImageDeleter> image(rawImage);

  int width = heif().heif_image_get_width(image.get(), heif_channel_interleaved);
  int height = heif().heif_image_get_height(image.get(), heif_channel_interleaved);
  int stride = 0;
  const std::uint8_t* plane = heif().heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  int pixelBytes = alpha ? 4 : 3;
  if (!plane || width <= 0 || height <= 0 || stride < width * pixelBytes ||
      heif().heif_image_get_bits_per_pixel_range(image.get(), heif_channel_interleaved) != 8)
    return imgerr::kBadHeif;
  if (int code = allocateDecoded(out, width, height, options.limits, imgerr::kBadHeif)) return code;
  std::size_t rowBytes = std::size_t(width) * 3;
  for (int y = 0; y < height; ++y) {
    const std::uint8_t* row = plane + std::size_t(y) * std::size_t(stride);
    std::uint8_t* target = out.pixels.data() + std::size_t(y) * rowBytes;
    if (alpha) composeRgbaOverWhite(row, target, std::size_t(width));
    else std::memcpy(target, row, rowBytes);
  }
  keepExif(handle.get(), bytes.size(), out);
  keepColours(handle.get(), bytes.size(), out);
  return imgerr::kNone;
}

}  // namespace

int readHeif(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out) {
  out = DecodedImage{};
  if (!heifLibrary()) return imgerr::kHeifUnsupported;
  int code = imgerr::kBadHeif;
  try {
    code = decode(bytes, options, out);
  } catch (const std::bad_alloc&) {
    code = imgerr::kOutOfMemory;
  }
  if (code != imgerr::kNone) out = DecodedImage{};
  return code;
}

}  // namespace vlm
