// vlmtool edit apply TYPE PARAMS.json IN OUT [--mask-out M.pbm]
// vlmtool edit replay HISTORY.json IN OUT
// The photo editor's operations without its window: one record applied to a picture, or a whole
// history replayed onto it. Pictures are binary PPM (P6) or any type the image layer reads;
// OUT's extension chooses PPM (.ppm, .pnm) or the image layer's type. A text record brings up
// the offscreen platform for its fonts.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "RenderCommands.h"
#include "ToolSupport.h"
#include "editor/io/Ppm.h"
#include "editor/io/RecordJson.h"
#include "editor/ops/Apply.h"
#include "editor/ops/History.h"
#include "editor/ops/MaskOps.h"
#include "editor/ops/MaskRaster.h"
#include "editor/ops/StrokeOps.h"
#include "editor/text/TextDrawing.h"
#include "image/CIDImage.h"
#include "image/ImageFormat.h"

namespace vlmtool {

namespace {

using namespace vlm::edit;

// The comparison lowercases the path's characters only, so suffixes must be given in lowercase.
// ".PPM" matches ".ppm".
bool endsWith(const std::string& s, const char* suffix) {
  std::size_t n = std::strlen(suffix);
  if (s.size() < n) return false;
  for (std::size_t i = 0; i < n; ++i)
    if (std::tolower(static_cast<unsigned char>(s[s.size() - n + i])) != suffix[i]) return false;
  return true;
}

bool isPpmPath(const std::string& path) { return endsWith(path, ".ppm") || endsWith(path, ".pnm"); }

int loadPicture(const std::string& path, vlm::CIDImage& image) {
  std::string error;
  auto bytes = readWholeFile(path, error);
  if (!bytes) return failure(path + ": " + error);
  // Files starting with the P6 magic go to the PPM reader; everything else goes to the image
  // layer's decoder.
  if (bytes->size() >= 2 && (*bytes)[0] == 'P' && (*bytes)[1] == '6') {
    auto ppm = readPpm(bytes->data(), bytes->size(), error);
    if (!ppm) return failure(path + ": " + error);
    // A nonzero result from allocate is treated as a failure. On success, the PPM's pixel bytes
    // are copied into the image.
    if (image.allocate(ppm->width, ppm->height)) return failure(path + ": " + vlm::CIDImage::errorText(1));
    std::memcpy(image.pixels(), ppm->pixels.data(), ppm->pixels.size());
    return 0;
  }
  if (int code = image.loadMemory({bytes->data(), bytes->size()}, 0)) return failure(path + ": " + vlm::CIDImage::errorText(code));
  // A decode that reports no error but leaves no picture is still a failure.
  if (!image.hasImage()) return failure(path + ": no picture in this file");
  return 0;
}

// Writes the head, then the body, straight from where they are.
int writeFile(const std::string& path, const std::string& head, const std::uint8_t* body, std::size_t size) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return failure(path + ": " + std::strerror(errno));
  bool ok = std::fwrite(head.data(), 1, head.size(), f) == head.size();
  // An empty body is skipped, so fwrite is never called on a vector's data pointer when there are
  // no bytes.
  ok = ok && (size == 0 || std::fwrite(body, 1, size, f) == size);
  // fclose is called before ok is tested, so the file is always closed, and a failed close also
  // counts as a failed write.
  ok = std::fclose(f) == 0 && ok;
  return ok ? 0 : failure(path + ": write failed");
}

int writeBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  return writeFile(path, {}, bytes.data(), bytes.size());
}

int savePicture(const std::string& path, vlm::CIDImage& image) {
  if (!image.hasImage()) return failure(path + ": the picture is empty");
  // A PPM output gets its header followed by the raw pixel bytes. Any other output gets the type
  // chosen by its extension, saved with quality 90.
  if (isPpmPath(path)) return writeFile(path, ppmHeader(image.width(), image.height()), image.pixels(), image.byteCount());
  int type = vlm::imageTypeFromPath(path);
  if (type == 0) return failure("Cannot tell the image type from " + path);
  if (int code = image.saveFile(path, type, 90)) return failure(path + ": " + vlm::CIDImage::errorText(code));
  return 0;
}

bool needsText(const std::vector<OperationRecord>& records) {
  for (const OperationRecord& r : records)
    if (r.type == kText) return true;
  return false;
}

TextDrawer drawerFor(const std::vector<OperationRecord>& records) {
  // The text platform is started only when some record is a text record. Otherwise, or if the
  // platform cannot start, an empty drawer is used.
  if (!needsText(records) || !ensureTextPlatform()) return {};
  return textDrawer();
}

// The pixels a record acts on, before it is applied: its mask region, its stroke or its figure.
std::optional<Bitmask> recordRegion(const OperationRecord& record, vlm::CIDImage& image) {
  int w = image.width(), h = image.height();
  const RecordParams& p = record.params;
  // Brighten and colour records with no mask shapes give Bitmask(w, h), while HSL and sharpen/blur
  // records with no shapes give Bitmask(w, h, true). Records with shapes are rasterised from those
  // shapes.
  if (auto* v = std::get_if<BrightenAreaParams>(&p)) return v->mask.shapes.empty() ? Bitmask(w, h) : maskRegion(v->mask.shapes, w, h);
  if (auto* v = std::get_if<ColorInAreaParams>(&p)) return v->mask.shapes.empty() ? Bitmask(w, h) : maskRegion(v->mask.shapes, w, h);
  if (auto* v = std::get_if<HslInAreaParams>(&p)) return v->mask.shapes.empty() ? Bitmask(w, h, true) : maskRegion(v->mask.shapes, w, h);
  if (auto* v = std::get_if<SharpenBlurAreaParams>(&p)) return v->mask.shapes.empty() ? Bitmask(w, h, true) : maskRegion(v->mask.shapes, w, h);
  auto stroke = [&](const StrokeStyle& style, const std::vector<Point>& points) {
    // The stroke is drawn only inside the style's shapes when it has any, and inside the whole
    // picture when it has none. A negative width is clamped to 0.
    Bitmask region = style.shapes && !style.shapes->empty() ? maskRegion(*style.shapes, w, h) : Bitmask(w, h, true);
    Bitmask mask(w, h);
    strokeLine(mask, points, std::max(style.width, 0), 0, 0, &region);
    return mask;
  };
  if (std::holds_alternative<PaintParams>(p)) {
    // A paint record is normalised first, and its style and points are taken from the normalised
    // copy.
    OperationRecord n = normalisedRecord(record);
    const auto& q = std::get<PaintParams>(n.params);
    return stroke(paintStyle(q), q.points);
  }
  if (auto* v = std::get_if<CloneParams>(&p)) return stroke(cloneStyle(*v), v->points);
  auto figure = [&](int shape, const Rect& r, int cw, int ch) {
    Bitmask mask(w, h);
    fillFigure(mask, shape, r.left, r.top, r.right, r.bottom, cw, ch);
    return mask;
  };
  // Red eye always uses an oval with no corner sizes; defocus and fade use their own shape and
  // corner sizes.
  if (auto* v = std::get_if<RedEyeParams>(&p)) return figure(kShapeOval, v->rect, 0, 0);
  if (auto* v = std::get_if<DefocusParams>(&p)) return figure(v->shape, v->rect, v->cornerWidth, v->cornerHeight);
  if (auto* v = std::get_if<FadeParams>(&p)) return figure(v->shape, v->rect, v->cornerWidth, v->cornerHeight);
  // Other record types have no region, and runApply reports that when --mask-out is given.
  return std::nullopt;
}

int runApply(const Arguments& args) {
  // The positionals are apply, TYPE, PARAMS, IN and OUT, so there are five.
  if (args.positional.size() != 5) return usage();
  int type = recordTypeFromText(args.positional[1]);
  if (!type) return failure("Unknown operation: " + args.positional[1]);
  std::string error;
  auto text = readWholeFile(args.positional[2], error);
  if (!text) return failure(args.positional[2] + ": " + error);
  auto record = recordFromParamsText(type, {reinterpret_cast<const char*>(text->data()), text->size()}, error);
  if (!record) return failure(args.positional[2] + ": " + error);
  vlm::CIDImage image;
  if (int status = loadPicture(args.positional[3], image)) return status;
  // The mask is written before the record is applied, so it describes the region on the unchanged
  // picture.
  if (auto maskOut = args.option("--mask-out")) {
    auto region = recordRegion(*record, image);
    if (!region) return failure(std::string(recordName(type)) + " has no region to write");
    if (int status = writeBytes(*maskOut, writePbm(*region))) return status;
  }
  ApplyOutcome outcome = applyRecord(image, *record, drawerFor({*record}));
  // When the record reports a message, nothing is saved.
  if (!outcome.message.empty()) return failure(outcome.message);
  return savePicture(args.positional[4], image);
}

int runReplay(const Arguments& args) {
  // The positionals are replay, HISTORY, IN and OUT, so there are four.
  if (args.positional.size() != 4) return usage();
  std::string error;
  auto text = readWholeFile(args.positional[1], error);
  if (!text) return failure(args.positional[1] + ": " + error);
  auto records = historyFromText({reinterpret_cast<const char*>(text->data()), text->size()}, error);
  if (!records) return failure(args.positional[1] + ": " + error);
  vlm::CIDImage image;
  if (int status = loadPicture(args.positional[2], image)) return status;
  // One drawer serves the whole history; it is started once if any record is a text record.
  TextDrawer drawer = drawerFor(*records);
  bool failed = false;
  // A failing record leaves the picture as it left it; the replay goes on.
  History history({{}, [&](const OperationRecord& r) {
                     ApplyOutcome outcome = applyRecord(image, r, drawer);
                     if (!outcome.message.empty()) {
                       std::fprintf(stderr, "%s: %s\n", r.name.c_str(), outcome.message.c_str());
                       failed = true;
                     }
                   },
                   {}, {}});
  // Every record is pushed into the history, then replayFrom(0) runs each one through the apply
  // callback in order.
  for (OperationRecord& r : *records) history.push(std::move(r));
  history.replayFrom(0);
  if (int status = savePicture(args.positional[3], image)) return status;
  // The picture is saved even when some records failed, but the exit status is then 1.
  return failed ? 1 : 0;
}

}  // namespace

ExitStatus runEdit(const Arguments& args) {
  if (args.positional.empty()) return usage();
  if (args.positional[0] == "apply") return runApply(args) == 0 ? kExitOk : kExitFailure;
  if (args.positional[0] == "replay") return runReplay(args) == 0 ? kExitOk : kExitFailure;
  return usage();
}

}  // namespace vlmtool
