// GIF through giflib: the first image of the file, placed on its logical screen. The screen's
// background and transparent pixels are white, as transparency is everywhere in this layer.
// A damaged or truncated file gives imgerr::kFileRead (GIF has no error code of its own).
#include <gif_lib.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "Codec.h"
#include "ImageError.h"

namespace vlm {

namespace {

// Read cursor for giflib's input callback. readBytes advances at and never moves it past
// bytes.size().
struct Source {
  ByteSpan bytes;
  std::size_t at = 0;
};

// Copies up to n bytes from the cursor and returns how many it copied. It gives fewer near the end
// and 0 once the span is used up. A negative n counts as 0.
int readBytes(GifFileType* gif, GifByteType* buffer, int n) {
  auto* source = static_cast<Source*>(gif->UserData);
  std::size_t count = std::min<std::size_t>(n < 0 ? 0 : std::size_t(n), source->bytes.size() - source->at);
  if (count == 0) return 0;
  std::memcpy(buffer, source->bytes.data() + source->at, count);
  source->at += count;
  return static_cast<int>(count);
}

// unique_ptr deleter for the decoder handle; the close error code is discarded.
struct GifCloser {
  void operator()(GifFileType* gif) const {
    int ignored = 0;
    DGifCloseFile(gif, &ignored);
  }
};

// Reads one extension and all its sub-blocks, so the next record type is read from the right
// place. A graphics control block with at least 4 data bytes sets transparent, and a later one
// overwrites an earlier one. Returns false on any read error.
bool skipExtension(GifFileType* gif, int& transparent) {
  int code = 0;
  GifByteType* block = nullptr;
  if (DGifGetExtension(gif, &code, &block) == GIF_ERROR) return false;
  if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4) {
    GraphicsControlBlock control{};
    if (DGifExtensionToGCB(block[0], block + 1, &control) == GIF_OK) transparent = control.TransparentColor;
  }
  while (block) {
    if (DGifGetExtensionNext(gif, &block) == GIF_ERROR) return false;
  }
  return true;
}

// Row order of an interlaced image: every 8th row from 0, every 8th from 4, every 4th from 2,
// every 2nd from 1.
std::vector<int> rowOrder(int height, bool interlaced) {
  std::vector<int> order;
  order.reserve(std::size_t(height));
  if (!interlaced) {
    for (int y = 0; y < height; ++y) order.push_back(y);
    return order;
  }
  // Example, height 10: passes give 0,8 then 4 then 2,6 then 1,3,5,7,9.
  constexpr int start[] = {0, 4, 2, 1}, step[] = {8, 8, 4, 2};
  for (int pass = 0; pass < 4; ++pass)
    for (int y = start[pass]; y < height; y += step[pass]) order.push_back(y);
  return order;
}

// Skips records up to the first image descriptor; reaching the end marker first is a read error.
// The canvas takes the logical screen's size when both sides are positive, else the frame's. The
// frame is then drawn at its Left/Top offset, clipped to the canvas.
int decodeFirstImage(GifFileType* gif, const DecodeLimits& limits, DecodedImage& out) {
  int transparent = NO_TRANSPARENT_COLOR;
  GifRecordType record = UNDEFINED_RECORD_TYPE;
  do {
    if (DGifGetRecordType(gif, &record) == GIF_ERROR) return imgerr::kFileRead;
    if (record == EXTENSION_RECORD_TYPE && !skipExtension(gif, transparent)) return imgerr::kFileRead;
    if (record == TERMINATE_RECORD_TYPE) return imgerr::kFileRead;
  } while (record != IMAGE_DESC_RECORD_TYPE);
  if (DGifGetImageDesc(gif) == GIF_ERROR) return imgerr::kFileRead;

  const GifImageDesc& frame = gif->Image;
  if (frame.Width <= 0 || frame.Height <= 0) return imgerr::kFileRead;
  // Checked on the frame before any line is decoded; the canvas size is checked by
  // allocateDecoded.
  if (std::uint64_t(frame.Width) * std::uint64_t(frame.Height) > limits.maxPixels) return imgerr::kOutOfMemory;
  bool useScreen = gif->SWidth > 0 && gif->SHeight > 0;
  int width = useScreen ? gif->SWidth : frame.Width;
  int height = useScreen ? gif->SHeight : frame.Height;
  int code = allocateDecoded(out, width, height, limits, imgerr::kFileRead);
  if (code != imgerr::kNone) return code;
  // Canvas pixels the frame does not cover, or covers with the transparent index, keep this white.
  std::memset(out.pixels.data(), 255, out.pixels.size());

  // Colours of the frame: its own map, else the global one, else a grey ramp.
  std::uint8_t palette[256][3];
  const ColorMapObject* map = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
  for (int i = 0; i < 256; ++i) {
    if (map && map->Colors && i < map->ColorCount) {
      palette[i][0] = map->Colors[i].Red;
      palette[i][1] = map->Colors[i].Green;
      palette[i][2] = map->Colors[i].Blue;
    } else {
      // A map with fewer than 256 entries leaves the higher indexes black. With no map at all,
      // index i becomes grey (i,i,i).
      std::uint8_t grey = map ? 0 : static_cast<std::uint8_t>(i);
      std::memset(palette[i], grey, 3);
    }
  }

  std::vector<GifPixelType> line(std::size_t(frame.Width));
  std::size_t stride = std::size_t(width) * 3;
  // Lines arrive in file order, and rowOrder maps the n-th line to its row. Each line is read even
  // when it is clipped, so the decoder stays in step.
  for (int row : rowOrder(frame.Height, frame.Interlace)) {
    if (DGifGetLine(gif, line.data(), frame.Width) == GIF_ERROR) return imgerr::kFileRead;
    long y = long(frame.Top) + row;
    if (y < 0 || y >= height) continue;
    std::uint8_t* target = out.pixels.data() + stride * std::size_t(y);
    for (int x = 0; x < frame.Width; ++x) {
      long column = long(frame.Left) + x;
      // With no control block, transparent stays NO_TRANSPARENT_COLOR, which no pixel byte equals.
      if (column < 0 || column >= width || line[std::size_t(x)] == transparent) continue;
      std::memcpy(target + 3 * column, palette[line[std::size_t(x)]], 3);
    }
  }
  return imgerr::kNone;
}

}  // namespace

int readGif(ByteSpan bytes, const DecodeOptions& options, DecodedImage& out) {
  Source source{bytes, 0};
  int error = 0;
  // source is declared before gif, so DGifCloseFile runs while the callback's data still exists.
  std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, readBytes, &error));
  // Only an allocation failure while opening counts as out of memory. Any other open error,
  // including a header that is not GIF, is a read error.
  if (!gif) return error == D_GIF_ERR_NOT_ENOUGH_MEM ? imgerr::kOutOfMemory : imgerr::kFileRead;
  int code = imgerr::kFileRead;
  try {
    code = decodeFirstImage(gif.get(), options.limits, out);
  } catch (const std::bad_alloc&) {
    code = imgerr::kOutOfMemory;
  }
  // A failed or partial decode never hands back a half-drawn canvas.
  if (code != imgerr::kNone) out = DecodedImage{};
  return code;
}

}  // namespace vlm
