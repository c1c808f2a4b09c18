// WebP through libwebp: a still picture, or the first frame of an animation as the animation
// shows it, transparency laid over white; the ICC profile and Exif block are kept. Written as
// lossy WebP at the JPEG quality.
#include <webp/decode.h>
#include <webp/demux.h>
#include <webp/encode.h>

#include <cstring>

#include "Codec.h"
#include "ExifBlock.h"
#include "ImageError.h"
#include "PixelOps.h"

namespace vlm {

namespace {

// Only out of memory is reported apart; every other failing status counts as a damaged WebP.
int badOrMemory(VP8StatusCode status) {
  return status == VP8_STATUS_OUT_OF_MEMORY ? imgerr::kOutOfMemory : imgerr::kBadWebp;
}

// The chunks beside the picture. A damaged container that the decoder itself would still read
// simply gives none.
void keepMetadata(ByteSpan bytes, DecodedImage& out) {
  // The demuxer parses the whole container. When it cannot, the function returns with the ICC
  // profile and Exif left as they were, and the decoded picture still stands.
  WebPData data{bytes.data(), bytes.size()};
  WebPDemuxer* demux = WebPDemux(&data);
  if (!demux) return;
  std::uint32_t flags = WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS);
  WebPChunkIterator chunk{};
  // A chunk is looked up only when the container's format flags announce it, and index 1 asks for
  // the first chunk of that name. Its bytes are copied out before the iterator is released,
  // because they point into the caller's buffer.
  if ((flags & ICCP_FLAG) && WebPDemuxGetChunk(demux, "ICCP", 1, &chunk)) {
    out.iccProfile.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
    WebPDemuxReleaseChunkIterator(&chunk);
  }
  if ((flags & EXIF_FLAG) && WebPDemuxGetChunk(demux, "EXIF", 1, &chunk)) {
    out.exif = exifBlockFromTiff({chunk.chunk.bytes, chunk.chunk.size});
    WebPDemuxReleaseChunkIterator(&chunk);
  }
  WebPDemuxDelete(demux);
}

// The stride width * 3 shows that out.pixels holds packed RGB rows. Without alpha, libwebp decodes
// straight into it. With alpha, it decodes into a temporary RGBA block that is then laid over
// white. For example, 100 × 50 needs 5000 pixels, so a block of 20000 bytes.
int readStill(ByteSpan bytes, const WebPBitstreamFeatures& features, DecodedImage& out) {
  std::size_t count = std::size_t(out.width) * std::size_t(out.height);
  if (!features.has_alpha) {
    if (!WebPDecodeRGBInto(bytes.data(), bytes.size(), out.pixels.data(), out.pixels.size(), out.width * 3))
      return imgerr::kBadWebp;
    return imgerr::kNone;
  }
  PixelBlock rgba;
  if (!rgba.allocate(count * 4, false)) return imgerr::kOutOfMemory;
  if (!WebPDecodeRGBAInto(bytes.data(), bytes.size(), rgba.data(), rgba.size(), out.width * 4))
    return imgerr::kBadWebp;
  composeRgbaOverWhite(rgba.data(), out.pixels.data(), count);
  return imgerr::kNone;
}

// The animation decoder renders whole canvases, so the first frame comes out with its offset,
// blending and disposal already applied. use_threads = 0 keeps decoding on the calling thread.
int readFirstFrame(ByteSpan bytes, DecodedImage& out) {
  WebPAnimDecoderOptions options;
  if (!WebPAnimDecoderOptionsInit(&options)) return imgerr::kMisc;
  options.color_mode = MODE_RGBA;
  options.use_threads = 0;
  WebPData data{bytes.data(), bytes.size()};
  WebPAnimDecoder* decoder = WebPAnimDecoderNew(&data, &options);
  if (!decoder) return imgerr::kBadWebp;
  // This stays kBadWebp unless every step in the condition below succeeds.
  int code = imgerr::kBadWebp;
  WebPAnimInfo info{};
  std::uint8_t* frame = nullptr;
  int timestamp = 0;
  // The canvas must match the size taken from WebPGetFeatures, so the frame holds exactly width *
  // height RGBA pixels for the compose call. The frame belongs to the decoder and must be used
  // before the decoder is deleted.
  if (WebPAnimDecoderGetInfo(decoder, &info) && info.canvas_width == std::uint32_t(out.width) &&
      info.canvas_height == std::uint32_t(out.height) && WebPAnimDecoderGetNext(decoder, &frame, &timestamp)) {
    composeRgbaOverWhite(frame, out.pixels.data(), std::size_t(out.width) * std::size_t(out.height));
    code = imgerr::kNone;
  }
  WebPAnimDecoderDelete(decoder);
  return code;
}

}  // namespace

int readWebp(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out) {
  WebPBitstreamFeatures features{};
  VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features);
  if (status != VP8_STATUS_OK) return badOrMemory(status);
  // Both sides come from the file's header (at most 16384): checked before any decoding.
  int code = allocateDecoded(out, features.width, features.height, options.limits, imgerr::kBadWebp);
  // The order is: size the output from the header, decode, then pick up the metadata, which is
  // read only when decoding worked.
  if (code == imgerr::kNone) code = features.has_animation ? readFirstFrame(bytes, out) : readStill(bytes, features, out);
  if (code == imgerr::kNone) keepMetadata(bytes, out);
  // On any failure the caller gets an empty image, never a partly filled one.
  if (code != imgerr::kNone) out = DecodedImage{};
  return code;
}

// The quality is clamped into 0..100, so -5 becomes 0 and 120 becomes 100.
int writeWebp(const ImageView& image, const EncodeOptions& options, std::vector<std::uint8_t>& out) {
  if (image.width > WEBP_MAX_DIMENSION || image.height > WEBP_MAX_DIMENSION) return imgerr::kBadParam;
  std::uint8_t* encoded = nullptr;
  float quality = static_cast<float>(options.jpegQuality < 0 ? 0 : options.jpegQuality > 100 ? 100 : options.jpegQuality);
  std::size_t size = WebPEncodeRGB(image.pixels, image.width, image.height, image.width * 3, quality, &encoded);
  // A size of 0 is libwebp's failure. The buffer is freed on every path, including a failed copy
  // below.
  if (size == 0) {
    WebPFree(encoded);
    return imgerr::kFileWrite;
  }
  int code = imgerr::kNone;
  try {
    out.assign(encoded, encoded + size);
  } catch (const std::bad_alloc&) {
    code = imgerr::kOutOfMemory;
  }
  WebPFree(encoded);
  return code;
}

}  // namespace vlm
