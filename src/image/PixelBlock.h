// The pixel contract, stated once for the whole image layer:
//
//   A picture is width x height pixels of 3 bytes each, in the order red, green, blue. Rows run
//   from top to bottom and follow each other without a gap: row y starts at byte y * width * 3.
//
// PixelBlock owns such a buffer. Allocation never throws: it reports failure, and sizes are
// computed in 64 bits and checked before any memory is asked for.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace vlm {

constexpr int kBytesPerPixel = 3;

// A 16-bit sample brought to 8 bits, rounded to the nearest step: keeping the high byte alone
// would darken every value by up to a whole step (0xFF00 is 254.5 of 255, not 255).
constexpr std::uint8_t scale16To8(std::uint16_t v) {
  return static_cast<std::uint8_t>((std::uint32_t{v} * 255 + 32767) / 65535);
}

// Limits every decoder applies before it allocates. The defaults hold a 268-megapixel picture;
// fuzzers and tests pass smaller ones.
struct DecodeLimits {
  int maxSide = 65535;
  std::uint64_t maxPixels = std::uint64_t{1} << 28;
  // Drawing work a metafile may spend on its canvas; 0 leaves it to the canvas (see RasterCanvas.h).
  std::int64_t drawingWork = 0;
};

class PixelBlock {
 public:
  PixelBlock() = default;

  // Bytes of a width x height picture; false when a side is not positive or the size overflows.
  static bool byteSize(int width, int height, std::size_t& bytes);

  // Replaces the block by one of the given size; false (and an empty block) when memory runs out.
  bool allocate(std::size_t bytes, bool zeroed);
  void reset() {
    data_.reset();
    size_ = 0;
  }
  // Keeps the first bytes only (decoders that work in a wider format shrink in place).
  void shrinkTo(std::size_t bytes) {
    assert(bytes <= size_ && "a block cannot grow by shrinking");
    if (bytes < size_) size_ = bytes;
  }

  std::uint8_t* data() { return data_.get(); }
  const std::uint8_t* data() const { return data_.get(); }
  std::size_t size() const { return size_; }
  bool empty() const { return !data_; }

 private:
  std::unique_ptr<std::uint8_t[]> data_;
  std::size_t size_ = 0;
};

}  // namespace vlm
