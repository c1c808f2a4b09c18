// vlmtool properties LIB PHOTO [--json]
// Prints the whole list of the image properties window for the photo: its stored pictures'
// sizes and ages, then the camera data of its original.
#include <cstdio>
#include <string>

#include "ExifOutput.h"
#include "ToolSupport.h"
#include "engine/LibraryStore.h"
#include "share/ImagePropertiesList.h"

namespace vlmtool {

int runProperties(const Arguments& args) {
  if (args.positional.size() != 2) return usage();
  vlm::LibraryStore store;
  store.setMessageSink([](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
  if (!store.VLM_OpenLibrary(args.positional[0], false)) return failure(store.lastError());
  vlm::DirectoryInfo* photo = store.VLM_FindEntry(args.positional[1], false);
  if (!photo) return failure("No photo named " + args.positional[1]);

  vlm::LibraryStoreOptions options(store);
  vlm::exif::ExifList list;
  vlm::listImageProperties(store, options, *photo, list,
                           [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
  std::string out;
  if (args.option("--json"))
    out = "{\"lines\": " + exifLinesJson(list) + "}\n";
  else
    appendExifLines(list, out);
  std::fwrite(out.data(), 1, out.size(), stdout);
  return 0;
}

}  // namespace vlmtool
