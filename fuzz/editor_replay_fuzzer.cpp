// Random operation records over small pictures. The first byte chooses the route: even bytes
// build records field by field from the input (any type, any values, shapes and strokes
// anywhere); odd bytes read the rest as a JSON history, as `vlmtool edit replay` does. Either
// way the records are applied in order to a picture of up to 24 x 24 pixels (sometimes empty),
// and a live paint or clone segment is drawn from the last stroke.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "editor/io/RecordJson.h"
#include "editor/ops/Apply.h"
#include "editor/ops/History.h"
#include "editor/ops/StrokeOps.h"
#include "image/CIDImage.h"

using namespace vlm::edit;

namespace {

// Record types the field-by-field route picks from; each is handed to makeDefaultRecord, which
// sets up the params alternative that the visitor in anyRecord then overwrites.
const int kTypes[] = {10, 11, 12, 13, 16, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 31, 32, 80, 81, 82, 83, 84};

// One choice picks the band: three of the four stay near zero, and one spans all of int. When the
// input is used up, FuzzedDataProvider returns each range's minimum, so the selector gives 0 and
// the result is -4.
int anyInt(FuzzedDataProvider& in) {
  switch (in.ConsumeIntegralInRange<int>(0, 3)) {
    case 0: return in.ConsumeIntegralInRange<int>(-4, 30);
    case 1: return in.ConsumeIntegralInRange<int>(-110, 110);
    case 2: return in.ConsumeIntegral<int>();
    default: return in.ConsumeIntegralInRange<int>(-3, 3);
  }
}

Point anyPoint(FuzzedDataProvider& in) { return {anyInt(in), anyInt(in)}; }

// The count is drawn before any point, so an exhausted input yields an empty vector rather than a
// short one.
std::vector<Point> anyPoints(FuzzedDataProvider& in, std::size_t most) {
  std::vector<Point> points(in.ConsumeIntegralInRange<std::size_t>(0, most));
  for (Point& p : points) p = anyPoint(in);
  return points;
}

Rect anyRect(FuzzedDataProvider& in) { return {anyInt(in), anyInt(in), anyInt(in), anyInt(in)}; }

// Freehand shapes get up to 12 points, while the other tools get at most 2.
MaskSettings anyMask(FuzzedDataProvider& in) {
  MaskSettings m;
  m.feathered = in.ConsumeBool();
  m.featherWidth = anyInt(in);
  int shapes = in.ConsumeIntegralInRange<int>(0, 4);
  for (int i = 0; i < shapes; ++i) {
    MaskShape s;
    s.tool = in.ConsumeIntegralInRange<int>(0, 2);
    s.mode = in.PickValueInArray({2, 3, 4, -1});
    s.points = anyPoints(in, s.tool == kToolFreehand ? 12 : 2);
    m.shapes.push_back(std::move(s));
  }
  return m;
}

OperationRecord anyRecord(FuzzedDataProvider& in) {
  OperationRecord r;
  makeDefaultRecord(in.PickValueInArray(kTypes), r);
  r.step = in.ConsumeIntegralInRange<int>(0, 2);
  // Only the branch matching the alternative that makeDefaultRecord chose runs; types with no
  // branch keep their defaults. Braced lists evaluate left to right, so the order in which fields
  // consume input is fixed.
  std::visit(
      [&](auto& p) {
        using T = std::decay_t<decltype(p)>;
        if constexpr (std::is_same_v<T, BrightnessContrastParams>) p = {anyInt(in), anyInt(in), anyInt(in), anyInt(in)};
        if constexpr (std::is_same_v<T, ColorBalanceParams>) p = {anyInt(in), anyInt(in), anyInt(in)};
        if constexpr (std::is_same_v<T, CropParams>) p.rect = anyRect(in);
        if constexpr (std::is_same_v<T, BrightenAreaParams>) p = {{anyInt(in), anyInt(in), anyInt(in), anyInt(in)}, anyMask(in)};
        if constexpr (std::is_same_v<T, RedEyeParams>) p = {anyRect(in), anyInt(in), anyInt(in)};
        if constexpr (std::is_same_v<T, CloneParams>)
          p = {anyInt(in), anyInt(in), anyInt(in), anyInt(in), anyPoints(in, 8), anyMask(in)};
        if constexpr (std::is_same_v<T, DefocusParams>)
          p = {anyInt(in), anyRect(in), anyInt(in), anyInt(in), anyInt(in), in.ConsumeBool()};
        if constexpr (std::is_same_v<T, SharpenBlurAreaParams>) p = {anyInt(in), anyMask(in)};
        if constexpr (std::is_same_v<T, FadeParams>)
          p = {anyRect(in), anyInt(in), anyInt(in), anyInt(in), in.ConsumeIntegral<std::uint32_t>()};
        if constexpr (std::is_same_v<T, SharpenBlurParams>) p.amount = anyInt(in);
        if constexpr (std::is_same_v<T, ColorInAreaParams>) p = {{anyInt(in), anyInt(in), anyInt(in)}, anyMask(in)};
        if constexpr (std::is_same_v<T, AutoAdjustParams>) p = {anyInt(in), anyInt(in)};
        if constexpr (std::is_same_v<T, TextParams>) {
          p.rect = anyRect(in);
          p.text = in.ConsumeRandomLengthString(16);
        }
        if constexpr (std::is_same_v<T, PaintParams>)
          p = {anyInt(in), in.ConsumeIntegral<std::uint32_t>(), in.ConsumeFloatingPoint<double>(), anyPoints(in, 8), anyMask(in)};
        if constexpr (std::is_same_v<T, ResizeParams>)
          p = {in.ConsumeIntegralInRange<int>(-2, 40), in.ConsumeIntegralInRange<int>(-2, 40)};
        if constexpr (std::is_same_v<T, HslParams>) p = {anyInt(in), anyInt(in), anyInt(in)};
        if constexpr (std::is_same_v<T, HslInAreaParams>) p = {{anyInt(in), anyInt(in), anyInt(in)}, anyMask(in)};
        if constexpr (std::is_same_v<T, RotateParams>) p.angle = in.ConsumeIntegralInRange<int>(-400, 400);
      },
      r.params);
  return r;
}

// Zero or negative sizes, or a nonzero allocate result, leave the image empty. Bytes follow a
// fixed pattern: with seed 0, byte 33 is (1221 + 11) mod 256 = 208.
void fillPicture(vlm::CIDImage& image, int w, int h, std::uint8_t seed) {
  if (w <= 0 || h <= 0 || image.allocate(w, h) != 0) return;
  std::uint8_t* p = image.pixels();
  for (std::size_t i = 0; i < image.byteCount(); ++i) p[i] = std::uint8_t(seed + i * 37 + (i >> 5) * 11);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The provider starts after the route byte, which is read directly from data[0].
  FuzzedDataProvider in(data + 1, size - 1);
  std::vector<OperationRecord> records;
  int w, h;
  if (data[0] & 1) {
    // This route never gives an empty picture. For data[0] = 0x23, w = 1 + 35 % 17 = 2 and h = 1 +
    // 2 = 3, and the largest sizes are 17 by 16.
    w = 1 + data[0] % 17;
    h = 1 + (data[0] >> 4);
    std::string error;
    // This route parses the bytes as text and leaves the provider unused.
    auto parsed = historyFromText({reinterpret_cast<const char*>(data + 1), size - 1}, error);
    if (!parsed) return 0;
    records = std::move(*parsed);
    // The list is capped at 8 records.
    if (records.size() > 8) records.resize(8);
  } else {
    // A zero width or height gives the empty picture that fillPicture leaves unallocated.
    w = in.ConsumeIntegralInRange<int>(0, 24);
    h = in.ConsumeIntegralInRange<int>(0, 24);
    int count = in.ConsumeIntegralInRange<int>(1, 4);
    for (int i = 0; i < count; ++i) records.push_back(anyRecord(in));
  }

  vlm::CIDImage image;
  fillPicture(image, w, h, data[0]);
  // The reset callback refills from the same seed, so a replay from the start sees exactly the
  // picture the records were first applied to.
  History history({[&] {
                     fillPicture(image, w, h, data[0]);
                     return true;
                   },
                   [&](const OperationRecord& r) { applyRecord(image, r); }, {}, {}});
  // Each record is applied and then pushed, so the history mirrors the picture.
  for (OperationRecord& r : records) {
    applyRecord(image, r);
    history.push(r);
  }
  // Undo and redo replay the history from the start; half the inputs take that path, so that the
  // runs that only apply records stay cheap.
  if (data[0] & 2) {
    // This undoes back to half the records; with 5 records it undoes to 2, and redo then runs to
    // the last redo entry.
    history.undoTo(history.records().size() / 2);
    if (!history.redoEntries().empty()) history.redoTo(history.redoEntries().back().index);
  }

  // A live segment of the last stroke, drawn on the picture as it now stands.
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    StrokeStyle style;
    const std::vector<Point>* points = nullptr;
    // points refers into n, which lives until this iteration's break.
    OperationRecord n = normalisedRecord(*it);
    if (auto* paint = std::get_if<PaintParams>(&n.params)) {
      style = paintStyle(*paint);
      points = &paint->points;
    } else if (auto* clone = std::get_if<CloneParams>(&n.params)) {
      style = cloneStyle(*clone);
      points = &clone->points;
    } else {
      continue;
    }
    // The segment is drawn only when there is a picture and at least two points.
    if (image.hasImage() && points->size() >= 2) {
      // doc wraps the image's own pixel buffer, so the segment is drawn on the replayed picture.
      Raster doc{image.pixels(), image.width(), image.height()};
      PixelCopy start(doc);
      drawLiveSegment(doc, start, *points, style);
    }
    break;
  }
  return 0;
}
