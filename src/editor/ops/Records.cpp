/*
 * Maps record type ids to their menu names and default parameters through one static table, and
 * holds text parameters to their limits without splitting UTF-8 sequences. findType searches the
 * table by id, and recordTypeFromText, makeDefaultRecord and paramsMatchType build on it; the last
 * compares only which variant alternative a record holds. The two cutters walk the text one lead
 * byte at a time through sequenceLength.
 */
#include "Records.h"

#include <algorithm>
#include <charconv>

namespace vlm::edit {

namespace {

struct TypeEntry {
  int type;
  std::string_view name;
  RecordParams defaults;
};

// The table is built once, on the first call. The five rotate and mirror types share RotateParams
// and differ at most in their default angle.
const std::vector<TypeEntry>& typeTable() {
  static const std::vector<TypeEntry> table = {
      {kBrightnessContrast, "Brightness/Contrast", BrightnessContrastParams{}},
      {kColorBalance, "Color Balance", ColorBalanceParams{}},
      {kCrop, "Crop Image", CropParams{}},
      {kBrightenArea, "Brighten area", BrightenAreaParams{}},
      {kRedEye, "Fix red eye", RedEyeParams{}},
      {kClone, "Clone", CloneParams{}},
      {kDefocus, "Defocus background", DefocusParams{}},
      {kSharpenBlurArea, "Sharpen/blur area", SharpenBlurAreaParams{}},
      {kFade, "Fade out background", FadeParams{}},
      {kSharpenBlur, "Sharpen/Blur", SharpenBlurParams{}},
      {kColorInArea, "Adjust color in area", ColorInAreaParams{}},
      {kAutoAdjust, "Auto Adjust Image", AutoAdjustParams{}},
      {kGrayScale, "Convert to gray scale", GrayScaleParams{}},
      {kText, "Add Text to Image", TextParams{}},
      {kPaint, "Paint", PaintParams{}},
      {kResize, "Resize", ResizeParams{}},
      {kHueSaturationLightness, "Hue, Saturation, Lightness", HslParams{}},
      {kHslInArea, "Hue, Saturation, Light in area", HslInAreaParams{}},
      {kRotateLeft, "Rotate Left 90 degrees", RotateParams{-90}},
      {kRotateRight, "Rotate Right 90 degrees", RotateParams{90}},
      {kRotateAngle, "Rotate to specific angle", RotateParams{}},
      {kMirror, "Create Mirror Image", RotateParams{0}},
      {kRotate180, "Rotate 180 degrees", RotateParams{180}},
  };
  return table;
}

const TypeEntry* findType(int type) {
  for (const TypeEntry& entry : typeTable())
    if (entry.type == type) return &entry;
  return nullptr;
}

// Length of the UTF-8 sequence a lead byte starts (1 for stray continuation bytes, so that
// malformed text still advances).
std::size_t sequenceLength(unsigned char lead) {
  // Bytes 0xF8 to 0xFF and continuation bytes 0x80 to 0xBF fall through to 1.
  if (lead >= 0xF0 && lead < 0xF8) return 4;
  if (lead >= 0xE0 && lead < 0xF0) return 3;
  if (lead >= 0xC0 && lead < 0xE0) return 2;
  return 1;
}

}  // namespace

std::string_view recordName(int type) {
  const TypeEntry* entry = findType(type);
  return entry ? entry->name : std::string_view{};
}

int recordTypeFromText(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // A number that parses fully must be a known id: "26" gives 26, and "99" gives 0 without trying
  // the names. Text such as "26x" or "" falls through to the name search.
  if (error == std::errc{} && end == text.data() + text.size()) return findType(value) ? value : 0;
  for (const TypeEntry& entry : typeTable())
    if (entry.name == text) return entry.type;
  return 0;
}

bool makeDefaultRecord(int type, OperationRecord& out) {
  const TypeEntry* entry = findType(type);
  if (!entry) return false;
  out = OperationRecord{type, 0, std::string(entry->name), entry->defaults};
  return true;
}

bool paramsMatchType(const OperationRecord& record) {
  const TypeEntry* entry = findType(record.type);
  // Only the variant alternative is compared, so a rotate record holding RotateParams matches
  // whatever its angle.
  return entry && entry->defaults.index() == record.params.index();
}

std::string cutUtf8Bytes(std::string_view text, std::size_t maxBytes) {
  std::size_t end = 0;
  while (end < text.size()) {
    std::size_t next = end + sequenceLength(static_cast<unsigned char>(text[end]));
    // Stops before a sequence that would run past the text or past maxBytes: "aé" (61 C3 A9) with
    // maxBytes 2 keeps only "a".
    if (next > text.size() || next > maxBytes) break;
    end = next;
  }
  return std::string(text.substr(0, end));
}

std::string cutUtf8Characters(std::string_view text, std::size_t maxCharacters) {
  std::size_t end = 0, count = 0;
  while (end < text.size() && count < maxCharacters) {
    // A sequence cut short by the end of the text still counts as one character; min keeps end
    // inside the text.
    end = std::min(text.size(), end + sequenceLength(static_cast<unsigned char>(text[end])));
    ++count;
  }
  return std::string(text.substr(0, end));
}

void limitTextParams(TextParams& params) {
  if (params.font.size() > kFontNameBytes) params.font = cutUtf8Bytes(params.font, kFontNameBytes);
  params.text = cutUtf8Characters(params.text, kTextCharacters);
}

}  // namespace vlm::edit
