/*
 * Wraps an image's pixel buffer as a Raster view, and snapshots a raster into an owned PixelCopy.
 */
#include "Raster.h"

#include <cstring>

#include "image/CIDImage.h"

namespace vlm::edit {

Raster rasterOf(CIDImage& image) {
  if (!image.hasImage()) return {};
  return {image.pixels(), image.width(), image.height()};
}

// An empty raster gives a 0 x 0 copy with no bytes, so memcpy is skipped.
PixelCopy::PixelCopy(const Raster& raster) : width(raster.empty() ? 0 : raster.width), height(raster.empty() ? 0 : raster.height) {
  bytes.resize(std::size_t(width) * std::size_t(height) * 3);
  if (!bytes.empty()) std::memcpy(bytes.data(), raster.pixels, bytes.size());
}

}  // namespace vlm::edit
