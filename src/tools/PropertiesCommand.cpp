// vlmtool properties LIB PHOTO [--json]
// Prints the whole list of the image properties window for the photo: its stored pictures'
// sizes and ages, then the camera data of its original.
#include <cstdio>
#include <string>

#include "ExifOutput.h"
#include "PhotoLookup.h"
#include "ToolSupport.h"
#include "engine/LibraryStore.h"
#include "exif/ListExifData.h"
#include "share/PhotoProperties.h"

namespace vlmtool {

ExitStatus runProperties(const Arguments& args) {
  if (args.positional.size() != 2) return usage();
  vlm::LibraryStore store;
  vlm::DirectoryInfo* photo = openLibraryPhoto(store, args.positional[0], args.positional[1]);
  if (!photo) return kExitFailure;

  vlm::LibraryStoreOptions options(store);
  vlm::PhotoProperties properties = vlm::readPhotoProperties(
      store, options, *photo, [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
  // The window's list: picture lines first, then the camera data.
  vlm::exif::ExifList list;
  for (const auto& line : properties.lines) list.insert(line, 0);
  if (!properties.cameraName.empty()) vlm::exif::ListExifData(properties.camera, properties.cameraName, list);
  std::string out;
  if (args.option("--json"))
    out = "{\"lines\": " + exifLinesJson(list) + "}\n";
  else
    appendExifLines(list, out);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return kExitOk;
}

}  // namespace vlmtool
