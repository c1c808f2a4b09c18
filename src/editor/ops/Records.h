// Operation records: one value type per kind of edit, held in the editor's history and applied
// again on every replay. A record owns everything it needs (its mask shapes, its stroke points,
// its text), so that a replay never depends on the editor's state at replay time.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vlm::edit {

// Record type ids: the item ids of the editor's menu.
enum RecordType : int {
  kBrightnessContrast = 10,
  kColorBalance = 11,
  kCrop = 12,
  kBrightenArea = 13,
  kRedEye = 16,
  kClone = 18,
  kDefocus = 19,
  kSharpenBlurArea = 20,
  kFade = 21,
  kSharpenBlur = 22,
  kColorInArea = 23,
  kAutoAdjust = 24,
  kGrayScale = 25,
  kText = 26,
  kPaint = 27,
  kResize = 28,
  kHueSaturationLightness = 31,
  kHslInArea = 32,
  kRotateLeft = 80,
  kRotateRight = 81,
  kRotateAngle = 82,
  kMirror = 83,
  kRotate180 = 84,
};

struct Point {
  int x = 0;
  int y = 0;
  bool operator==(const Point&) const = default;
};

// One shape of an edit mask. Modes combine it with the shapes before it.
enum ShapeTool : int { kToolRectangle = 0, kToolEllipse = 1, kToolFreehand = 2 };
enum ShapeMode : int { kModeAdd = 2, kModeXor = 3, kModeSubtract = 4, kModeInvert = -1 };

struct MaskShape {
  int tool = kToolRectangle;
  int mode = kModeAdd;
  std::vector<Point> points;  // image pixels: two corners, the freehand polygon, none for invert
  bool operator==(const MaskShape&) const = default;
};

// The edit mask a masked record carries, with its feathering.
struct MaskSettings {
  bool feathered = false;
  int featherWidth = 0;
  std::vector<MaskShape> shapes;
  bool operator==(const MaskSettings&) const = default;
};

struct Rect {
  int left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const Rect&) const = default;
};

struct BrightnessContrastParams {
  int light = 0, mid = 0, dark = 0, contrast = 0;
  bool operator==(const BrightnessContrastParams&) const = default;
};
struct ColorBalanceParams {
  int red = 0, green = 0, blue = 0;
  bool operator==(const ColorBalanceParams&) const = default;
};
struct CropParams {
  Rect rect;
  bool operator==(const CropParams&) const = default;
};
struct BrightenAreaParams {
  BrightnessContrastParams values;
  MaskSettings mask;
  bool operator==(const BrightenAreaParams&) const = default;
};
struct RedEyeParams {
  Rect rect;
  int threshold = 50;
  int range = 75;
  bool operator==(const RedEyeParams&) const = default;
};
struct CloneParams {
  int transparency = 0;
  int width = 1;
  int offsetX = 0, offsetY = 0;
  std::vector<Point> points;
  MaskSettings mask;
  bool operator==(const CloneParams&) const = default;
};
// Shapes of defocus and fade selections.
enum SelectionShape : int { kShapeOval = 0, kShapeRoundRect = 1, kShapeRect = 2 };
struct DefocusParams {
  int shape = kShapeOval;
  Rect rect;
  int cornerWidth = 32, cornerHeight = 32;
  int amount = 0;
  bool softEdges = false;
  bool operator==(const DefocusParams&) const = default;
};
struct SharpenBlurAreaParams {
  int amount = 0;
  MaskSettings mask;
  bool operator==(const SharpenBlurAreaParams&) const = default;
};
struct FadeParams {
  Rect rect;
  int cornerWidth = 32, cornerHeight = 32;
  int shape = kShapeRoundRect;
  std::uint32_t color = 0xFFFFFF;  // 0x00BBGGRR; only the three low bytes count
  bool operator==(const FadeParams&) const = default;
};
struct SharpenBlurParams {
  int amount = 0;
  bool operator==(const SharpenBlurParams&) const = default;
};
struct ColorInAreaParams {
  ColorBalanceParams values;
  MaskSettings mask;
  bool operator==(const ColorInAreaParams&) const = default;
};
struct AutoAdjustParams {
  int saturation = 0, brightness = 0;
  bool operator==(const AutoAdjustParams&) const = default;
};
struct GrayScaleParams {
  bool operator==(const GrayScaleParams&) const = default;
};
struct TextParams {
  Rect rect;
  std::string font = "Arial";  // UTF-8, at most kFontNameBytes bytes
  int weight = 400;
  bool italic = false;
  int size = 24;  // points
  std::uint32_t color = 0xFFFFFF;
  std::string text;  // UTF-8, lines separated by CR LF
  bool operator==(const TextParams&) const = default;
};
struct PaintParams {
  int transparency = 0;
  std::uint32_t color = 0xFFFFFF;
  double width = 1;  // image pixels, truncated when applied
  std::vector<Point> points;
  MaskSettings mask;
  bool operator==(const PaintParams&) const = default;
};
struct ResizeParams {
  int boxWidth = 0, boxHeight = 0;
  bool operator==(const ResizeParams&) const = default;
};
struct HslParams {
  int hue = 0, saturation = 0, lightness = 0;
  bool operator==(const HslParams&) const = default;
};
struct HslInAreaParams {
  HslParams values;
  MaskSettings mask;
  bool operator==(const HslInAreaParams&) const = default;
};
// Types 80 to 84: the angle in degrees (0 for the mirror).
struct RotateParams {
  int angle = 0;
  bool operator==(const RotateParams&) const = default;
};

using RecordParams =
    std::variant<BrightnessContrastParams, ColorBalanceParams, CropParams, BrightenAreaParams, RedEyeParams,
                 CloneParams, DefocusParams, SharpenBlurAreaParams, FadeParams, SharpenBlurParams, ColorInAreaParams,
                 AutoAdjustParams, GrayScaleParams, TextParams, PaintParams, ResizeParams, HslParams,
                 HslInAreaParams, RotateParams>;

struct OperationRecord {
  int type = 0;
  int step = 0;  // 0 for the first record of a panel run, 1, 2, ... for the rest of that run
  std::string name;
  RecordParams params;
  bool operator==(const OperationRecord&) const = default;
};

// Limits that keep records within what the editor's panels can produce.
constexpr std::size_t kMaxStrokePoints = 1000;
constexpr std::size_t kMaxFreehandPoints = 1000;
constexpr std::size_t kFontNameBytes = 40;
constexpr std::size_t kTextCharacters = 2000;

// The item text of a record type ("" when the type has none).
std::string_view recordName(int type);
// The type of an item text or of a decimal id; 0 when unknown.
int recordTypeFromText(std::string_view text);
// A record of the type with its default parameters and its name; the type must be known.
bool makeDefaultRecord(int type, OperationRecord& out);
// True when the parameters held fit the record's type.
bool paramsMatchType(const OperationRecord& record);

// Cuts UTF-8 text to at most maxBytes bytes without splitting a character.
std::string cutUtf8Bytes(std::string_view text, std::size_t maxBytes);
// Cuts UTF-8 text to at most maxCharacters characters.
std::string cutUtf8Characters(std::string_view text, std::size_t maxCharacters);
// A text record's font name and text held to their limits.
void limitTextParams(TextParams& params);

}  // namespace vlm::edit
