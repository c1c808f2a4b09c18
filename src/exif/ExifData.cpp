#include "ExifData.h"

namespace vlm::exif {

std::uint32_t ReadNumber(const ExifData& data, std::uint64_t position, int count) {
  if (count < 1 || count > 4 || !data.holds(position, std::uint64_t(count))) return 0;
  const std::uint8_t* p = data.bytes.data() + position;
  std::uint32_t value = 0;
  if (data.order == ByteOrder::BigEndian) {
    for (int i = 0; i < count; ++i) value = (value << 8) | p[i];
  } else {
    for (int i = count - 1; i >= 0; --i) value = (value << 8) | p[i];
  }
  return value;
}

}  // namespace vlm::exif
