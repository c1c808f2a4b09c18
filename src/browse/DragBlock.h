// The "VLMImageCopy" drag block: the library's path and the names of the dragged photos.
//   0    u32   N, length of the name area
//   4    260   library path, NUL-terminated, zero-filled
//   264  N     names, each followed by a NUL, in selection order
//   264+N 1    0
// Names are added while N + the next name's length + 265 stays below 10000.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlm {

inline constexpr const char* kImageCopyFormat = "VLMImageCopy";
inline constexpr const char* kImageCopyMimeType = "application/x-vlmimagecopy";

std::vector<std::uint8_t> buildDragBlock(const std::string& libraryPath, const std::vector<std::string>& names);

}  // namespace vlm
