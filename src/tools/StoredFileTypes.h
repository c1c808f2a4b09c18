// Names of the stored-file types on the command line.
#pragma once

#include <string>

namespace vlmtool {

// "1".."5" or original, high-res, full-screen, thumbnail, sound; 0 when unknown.
int storedFileType(const std::string& word);

}  // namespace vlmtool
