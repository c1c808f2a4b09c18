/*
 * Reads bytes and unsigned numbers from the TIFF data; positions past the real bytes but inside
 * the zero tail read as zeros.
 */
#include "ExifData.h"

#include <algorithm>

namespace vlm::exif {

std::span<const std::uint8_t> ExifData::slice(std::uint64_t position, std::size_t count,
                                              std::vector<std::uint8_t>& scratch) const {
  if (position + count <= bytes.size()) return bytes.subspan(std::size_t(position), count);
  // With 10 bytes, position 8 and count 4, scratch becomes bytes 8 and 9 followed by two zeros.
  scratch.assign(count, 0);
  if (position < bytes.size()) std::copy(bytes.begin() + std::ptrdiff_t(position), bytes.end(), scratch.begin());
  return scratch;
}

std::uint32_t ReadNumber(const ExifData& data, std::uint64_t position, int count) {
  if (count < 1 || count > 4 || !data.holds(position, std::uint64_t(count))) return 0;
  std::uint8_t p[4] = {};
  for (int i = 0; i < count; ++i)
    if (position + std::uint64_t(i) < data.bytes.size()) p[i] = data.bytes[std::size_t(position) + std::size_t(i)];
  std::uint32_t value = 0;
  if (data.order == ByteOrder::BigEndian) {
    for (int i = 0; i < count; ++i) value = (value << 8) | p[i];
  } else {
    // Bytes 01 02 give 0x0201 here, and 0x0102 through the big-endian loop above.
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | p[i];
  }
  return value;
}

}  // namespace vlm::exif
