/*
 * Maps a command-line word, either a digit from 1 to 5 or its name, to a stored-file type number.
 */
#include "StoredFileTypes.h"

namespace vlmtool {

int storedFileType(const std::string& word) {
  static const char* const names[] = {"original", "high-res", "full-screen", "thumbnail", "sound"};
  for (int type = 1; type <= 5; ++type)
    if (word == std::to_string(type) || word == names[type - 1]) return type;
  return 0;
}

}  // namespace vlmtool
