// vlmtool exif FILE... [--json]
// Lists a JPEG's or TIFF's camera data exactly as the image properties window lists it: one list
// line a line (the file's own 8-bit bytes), or with --json {"lines": [[key, text], ...]}. With
// several files each listing follows a "======== FILE" line, or the JSON is
// {"files": [{"file": FILE, "lines": [...]}, ...]}. Exit status 1 when a file had nothing listed.
#include <cstdio>
#include <string>

#include "ExifOutput.h"
#include "ToolSupport.h"
#include "exif/ListExifData.h"

namespace vlmtool {

ExitStatus runExif(const Arguments& args) {
  if (args.positional.empty()) return usage();
  const bool json = args.option("--json").has_value();
  const bool several = args.positional.size() > 1;
  std::string out;
  if (json && several) out += "{\"files\": [";
  ExitStatus status = kExitOk;
  for (std::size_t i = 0; i < args.positional.size(); ++i) {
    const std::string& path = args.positional[i];
    if (vlm::exif::exifSourceFor(path) == vlm::exif::ExifSource::None)
      std::fprintf(stderr, "%s: only .jpg, .jpeg, .tif and .tiff files are read\n", path.c_str());
    vlm::exif::ExifList list;
    if (!vlm::exif::ListExifData(path, list)) status = kExitFailure;
    if (json && several) {
      if (i) out += ", ";
      out += "{\"file\": " + jsonText(path) + ", \"lines\": " + exifLinesJson(list) + "}";
    } else if (json) {
      out += "{\"lines\": " + exifLinesJson(list) + "}\n";
    } else {
      if (several) out += "======== " + path + "\n";
      appendExifLines(list, out);
    }
  }
  if (json && several) out += "]}\n";
  std::fwrite(out.data(), 1, out.size(), stdout);
  return status;
}

}  // namespace vlmtool
