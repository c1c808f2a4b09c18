// vlmtool convert IN OUT [--type CODE] [--fit WxH] [--fill WxH] [--rotate DEG] [--mirror]
//                 [--crop L,T,R,B] [--quality Q] [--hq]
// Loads a picture, applies the operations in the order given and saves it as OUT's type (by its
// extension) or --type. When the first operation fits or fills, a JPEG is decoded at the reduced
// scale that still covers the result.
#include <string>

#include "ImageArguments.h"
#include "ToolSupport.h"
#include "ValueArguments.h"
#include "image/CIDImage.h"
#include "image/ImageFormat.h"

namespace vlmtool {

namespace {

ExitStatus imageFailure(const std::string& path, int code) { return failure(path + ": " + vlm::CIDImage::errorText(code)); }

bool isOperation(const std::string& option) {
  return option == "--fit" || option == "--fill" || option == "--rotate" || option == "--mirror" || option == "--crop";
}

}  // namespace

ExitStatus runConvert(const Arguments& args) {
  if (args.positional.size() != 2) return usage();
  const std::string& in = args.positional[0];
  const std::string& out = args.positional[1];
  bool highQuality = args.option("--hq").has_value();
  long quality = 75;
  if (auto q = args.option("--quality"); q && !parseInteger(*q, 0, 100, quality))
    return failure("Quality must be 0-100: " + *q);
  int type = vlm::imageTypeFromPath(out);
  if (auto t = args.option("--type")) {
    type = parseImageType(*t);
    if (type == 0) return failure("Unknown image type: " + *t);
  }
  if (type == 0) return failure("Cannot tell the image type from " + out + "; give --type");

  vlm::CIDImage image;
  for (const auto& [option, value] : args.options) {
    if (!isOperation(option)) continue;
    int w = 0, h = 0;
    if ((option == "--fit" || option == "--fill") && parseSize(value, w, h)) image.setLoadBox(w, h, option == "--fill");
    break;
  }
  if (int code = image.loadFile(in)) return imageFailure(in, code);
  if (!image.hasImage()) return failure(in + ": no picture in this file");

  for (const auto& [option, value] : args.options) {
    int code = 0;
    if (option == "--fit" || option == "--fill") {
      int w = 0, h = 0;
      if (!parseSize(value, w, h)) return failure("Size must be WxH: " + value);
      code = option == "--fit" ? image.fit(w, h, highQuality) : image.fillWithTurn(w, h, highQuality);
    } else if (option == "--rotate") {
      char* end = nullptr;
      double degrees = std::strtod(value.c_str(), &end);
      if (value.empty() || *end) return failure("Rotation must be a number of degrees: " + value);
      code = image.rotate(degrees);
    } else if (option == "--mirror") {
      code = image.mirror();
    } else if (option == "--crop") {
      int l = 0, t = 0, r = 0, b = 0;
      if (!parseRectangle(value, l, t, r, b)) return failure("Rectangle must be L,T,R,B: " + value);
      code = image.crop(l, t, r, b);
    }
    if (code) return imageFailure(in, code);
  }

  image.setQuestionHandler(askOnTerminal);
  if (int code = image.saveFile(out, type, int(quality))) return imageFailure(out, code);
  return kExitOk;
}

}  // namespace vlmtool
