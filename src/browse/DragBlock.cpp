/*
 * Packs the library path and photo names into the zero-filled drag block described in its header.
 */
#include "DragBlock.h"

#include <algorithm>

namespace vlm {

std::vector<std::uint8_t> buildDragBlock(const std::string& libraryPath, const std::vector<std::string>& names) {
  std::string area;
  for (const std::string& name : names) {
    // Stops at the first name that would reach the limit, so later, shorter names are dropped too.
    if (area.size() + name.size() + 265 >= 10000) break;
    area += name;
    area += '\0';
  }
  std::vector<std::uint8_t> block(265 + area.size(), 0);
  auto n = static_cast<std::uint32_t>(area.size());
  // The length is stored little-endian. For example, names "a.jpg" and "b.jpg" give N = 12, bytes
  // 12, 0, 0, 0, and a 277-byte block.
  for (int i = 0; i < 4; ++i) block[i] = static_cast<std::uint8_t>(n >> (8 * i));
  // Copying at most 259 bytes leaves byte 263 zero, which keeps the path NUL-terminated.
  std::copy_n(libraryPath.begin(), std::min<std::size_t>(libraryPath.size(), 259), block.begin() + 4);
  std::copy(area.begin(), area.end(), block.begin() + 264);
  return block;
}

}  // namespace vlm
