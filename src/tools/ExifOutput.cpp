/*
 * Turns an ExifList of key and text pairs into the tool's two output forms. Plain text keeps only
 * each text, one per line, while JSON keeps every pair as a two-element array; jsonText quotes a
 * single 8-bit text the same way.
 */
#include "ExifOutput.h"

#include "JsonWriter.h"

namespace vlmtool {

void appendExifLines(const vlm::exif::ExifList& list, std::string& out) {
  for (const auto& [key, text] : list) {
    out += text;
    out += '\n';
  }
}

std::string exifLinesJson(const vlm::exif::ExifList& list) {
  JsonWriter json;
  json.beginArray();
  for (const auto& [key, text] : list) {
    json.beginArray();
    json.number(key);
    json.latin1(text);
    json.endArray();
  }
  json.endArray();
  return json.text();
}

std::string jsonText(const std::string& latin1) {
  JsonWriter json;
  json.latin1(latin1);
  return json.text();
}

}  // namespace vlmtool
