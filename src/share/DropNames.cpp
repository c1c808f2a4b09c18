/*
 * Reads a 32-bit little-endian length from the block's first four bytes, then splits the bytes
 * from offset 264 into zero-terminated names.
 */
#include "DropNames.h"

#include <algorithm>
#include <cstring>

namespace vlm {

namespace {
constexpr std::size_t kNamesOffset = 264;
}

std::vector<std::string> readDropNames(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> names;
  // A block of 264 bytes or fewer has no name area and gives an empty list.
  if (!data || size <= kNamesOffset) return names;
  std::uint32_t announced = 0;
  for (int i = 0; i < 4; ++i) announced |= static_cast<std::uint32_t>(data[i]) << (8 * i);
  // The announced area, plus the closing zero byte, cut to what arrived.
  std::size_t end = kNamesOffset + std::min<std::size_t>(static_cast<std::size_t>(announced) + 1, size - kNamesOffset);
  std::size_t at = kNamesOffset;
  while (at < end) {
    const void* zero = std::memchr(data + at, 0, end - at);
    if (!zero) break;
    std::size_t length = static_cast<const std::uint8_t*>(zero) - (data + at);
    if (length == 0) break;
    names.emplace_back(reinterpret_cast<const char*>(data + at), length);
    at += length + 1;
  }
  return names;
}

}  // namespace vlm
