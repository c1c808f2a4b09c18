// vlmtool picture LIB PHOTO thumbnail|display|best|best-original OUT [--quality Q]
// Decodes the photo's chosen stored picture and saves it as OUT's type; prints the picture's
// size and, for best, the chosen kind (0 original, 1 high resolution, 2 full screen) as JSON.
#include <cstdio>
#include <string>

#include "ImageArguments.h"
#include "PhotoLookup.h"
#include "ToolSupport.h"
#include "ValueArguments.h"
#include "engine/LibraryStore.h"
#include "image/ImageFormat.h"
#include "pictures/StoredPictures.h"

namespace vlmtool {

ExitStatus runPicture(const Arguments& args) {
  if (args.positional.size() != 4) return usage();
  const std::string& which = args.positional[2];
  const std::string& out = args.positional[3];
  long quality = 75;
  // Quality stays 75 when --quality is absent. A given value must be 0 to 100.
  if (auto q = args.option("--quality"); q && !parseInteger(*q, 0, 100, quality))
    return failure("Quality must be 0-100: " + *q);
  int type = vlm::imageTypeFromPath(out);
  // A type of 0 means OUT's name gives no known image type. All argument checks finish before the
  // library is opened.
  if (type == 0) return failure("Cannot tell the image type from " + out);
  if (which != "thumbnail" && which != "display" && which != "best" && which != "best-original") return usage();

  vlm::LibraryStore store;
  vlm::DirectoryInfo* photo = openLibraryPhoto(store, args.positional[0], args.positional[1]);
  if (!photo) return kExitFailure;

  vlm::LibraryStoreOptions options(store);
  vlm::StoredPictures pictures(store, options, [](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
  vlm::CIDImage image;
  // best and best-original share one loader; the flag is true only for best-original.
  bool loaded = which == "thumbnail" ? pictures.loadThumbnail(*photo, image)
                : which == "display" ? pictures.loadDisplayPicture(*photo, image)
                                     : pictures.loadBestPicture(*photo, image, which == "best-original");
  if (!loaded) {
    // The store's own error is preferred. When it is empty, the loader gave no reason, and a
    // generic one is used.
    std::string reason = store.lastError().empty() ? "no such picture, or it cannot be read" : store.lastError();
    return failure(args.positional[1] + ": " + reason);
  }
  image.setQuestionHandler(askOnTerminal);
  // saveFile returns 0 on success. A nonzero code is turned into its text.
  if (int code = image.saveFile(out, type, int(quality))) return failure(out + ": " + vlm::CIDImage::errorText(code));
  // rfind("best", 0) == 0 is a prefix test, true for best and best-original. Only those two report
  // chosenKind; the others print null.
  std::string kind = which.rfind("best", 0) == 0 ? std::to_string(image.chosenKind()) : "null";
  std::printf("{\"width\": %d, \"height\": %d, \"chosen_kind\": %s}\n", image.width(), image.height(), kind.c_str());
  return kExitOk;
}

}  // namespace vlmtool
