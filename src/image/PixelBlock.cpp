/*
 * Sizes pictures in 64 bits with a range check, and allocates through nothrow new, so both report
 * failure by returning false rather than throwing.
 */
#include "PixelBlock.h"

#include <cstring>
#include <limits>
#include <new>

namespace vlm {

bool PixelBlock::byteSize(int width, int height, std::size_t& bytes) {
  if (width <= 0 || height <= 0) return false;
  std::uint64_t total = std::uint64_t(width) * std::uint64_t(height) * kBytesPerPixel;
  // Capped at half of size_t's range: on a 32-bit build that is 2 GiB.
  if (total > std::numeric_limits<std::size_t>::max() / 2) return false;
  bytes = static_cast<std::size_t>(total);
  return true;
}

bool PixelBlock::allocate(std::size_t bytes, bool zeroed) {
  reset();
  if (bytes == 0) return false;
  std::uint8_t* raw = new (std::nothrow) std::uint8_t[bytes];
  if (!raw) return false;
  if (zeroed) std::memset(raw, 0, bytes);
  data_.reset(raw);
  size_ = bytes;
  return true;
}

}  // namespace vlm
