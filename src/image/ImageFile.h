// Whole-file reads and writes for the image object, with its error codes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlm {

// 0, or imgerr::kFileOpen when the file cannot be opened, imgerr::kFileRead when reading fails,
// imgerr::kOutOfMemory when its bytes cannot be held.
int readImageFile(const std::string& path, std::vector<std::uint8_t>& bytes);
// 0, or imgerr::kFileOpen when the file cannot be created, imgerr::kFileWrite when writing fails
// (the partly written file is removed).
int writeImageFile(const std::string& path, const std::vector<std::uint8_t>& bytes);

}  // namespace vlm
