// The stored fields of one drawing object, as the layout stream holds them. Plain data: the
// drawing objects (layout/DrawObj.h) are built from and turned back into these records.
#pragma once

#include <cstdint>
#include <string>

namespace vlm::layout {

// Class of a record; the stream names them "CDrawObj", "CDrawRect", "CDrawText", "CDrawImage".
enum class DrawClass { Obj, Rect, Text, Image };

const char* className(DrawClass drawClass);

// Object kinds.
enum Kind : int { kRectangle = 0, kRoundRect = 1, kOval = 2, kLine = 3, kTextBox = 4, kPicture = 5 };

// Page units (1/100 inch); y grows upward.
struct PageRect {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  bool operator==(const PageRect&) const = default;
};

struct LogFont {
  std::int32_t height = 0, width = 0, escapement = 0, orientation = 0, weight = 0;
  std::uint8_t italic = 0, underline = 0, strikeOut = 0, charSet = 0;
  std::uint8_t outPrecision = 0, clipPrecision = 0, quality = 0, pitchAndFamily = 0;
  std::string faceName;  // at most kFaceNameBytes - 1 bytes, no zero byte
  bool operator==(const LogFont&) const = default;
};

inline constexpr int kFaceNameBytes = 32;
inline constexpr const char* kPlaceholderText = "Double click to edit text";

// The font a new text box starts with: the stock system font's record with the box's own
// height, width, weight and face.
LogFont defaultTextFont();

struct DrawRecord {
  DrawClass drawClass = DrawClass::Rect;
  // CDrawObj
  PageRect position, tracking;
  std::int32_t pictureShape = 0;
  std::uint16_t outlineOn = 1;
  std::uint32_t penStyle = 6;  // inside frame
  std::int32_t penWidthX = 1, penWidthY = 1;
  std::uint32_t penColor = 0;
  std::uint16_t fillOn = 1;
  std::uint32_t brushStyle = 0;
  std::uint32_t brushColor = 0xC0C0C0;
  std::int32_t brushHatch = 0;
  // CDrawRect (a CDrawObj record carries no kind; it stays 0)
  std::uint16_t kind = kRectangle;
  std::int32_t cornerWidth = 32, cornerHeight = 32;
  // CDrawText
  std::string text;  // single-byte (ISO-8859-1)
  std::uint32_t textColor = 0;
  LogFont font;
  // CDrawImage; crop y counts from the picture's bottom edge
  std::uint32_t cropMode = 0;
  PageRect crop;
  std::int32_t croppedWidth = 0, croppedHeight = 0;
  PageRect full;
  std::string photoName;

  bool operator==(const DrawRecord&) const = default;
};

}  // namespace vlm::layout
