// Temporary picture files of a message and whole-file reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlm {

// Creates a new, empty, owner-only file "VLMMail??????.jpg" in $TMPDIR, else in fallbackFolder,
// else in /tmp. Returns its path, or an empty text when none could be made.
std::string makeMailTempFile(const std::string& fallbackFolder);

enum ReadWholeFileResult : int {
  kReadWholeFileDone = 1,
  kReadWholeFileFailed = 0,  // bytes emptied
  kReadWholeFileCannotOpen = -1,
};

ReadWholeFileResult ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes);

}  // namespace vlm
