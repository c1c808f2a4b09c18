// How vlmtool prints a listing of the image properties window.
#pragma once

#include <string>

#include "exif/ExifList.h"

namespace vlmtool {

// One list line a line, bytes as they are.
void appendExifLines(const vlm::exif::ExifList& list, std::string& out);
// [[key, text], ...]; the 8-bit texts become UTF-8 JSON strings.
std::string exifLinesJson(const vlm::exif::ExifList& list);
std::string jsonText(const std::string& latin1);

}  // namespace vlmtool
