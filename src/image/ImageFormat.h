// The format table: type codes, file-name extensions, content detection.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace vlm::imgtype {

constexpr int kNone = 0;
constexpr int kJpeg = 1;
constexpr int kPng = 3;
constexpr int kBmp = 6;
constexpr int kPcx = 9;
constexpr int kTiff = 12;
constexpr int kGif = 15;
constexpr int kTga = 16;
constexpr int kWmf = 19;
constexpr int kPsd = 20;
constexpr int kEmf = 23;
constexpr int kWbmp = 24;
// Read formats of phones and the web (WebP is written too).
constexpr int kWebp = 25;
constexpr int kHeif = 26;
constexpr int kAvif = 27;

}  // namespace vlm::imgtype

namespace vlm {

using ByteSpan = std::span<const std::uint8_t>;

struct ImageFormat {
  int type;
  int detectionCode;            // the code content detection reports for this format
  std::string_view extensions[2];
  bool canLoad;                 // false: recognised, but yields no image
  bool canSave;
};

// Every format the image object knows, in type-code order.
std::span<const ImageFormat> imageFormats();
const ImageFormat* findImageFormat(int type);

// Type from the path's extension (last "." onward, any case); 0 when it is not in the table.
int imageTypeFromPath(std::string_view path);
// Type from a short extension name such as "jpg" or "TIF"; any other name returns current.
int imageTypeFromShortName(std::string_view name, int current);
// The extension written for a type ("jpg", "png", ...), empty for unknown types.
std::string_view imageExtensionForType(int type);

// Content detection: the detection code of the table (0 when nothing matches) and the type it
// stands for (0 when nothing matches). Signatures are tried from the most reliable to the least.
int detectImageCode(ByteSpan bytes);
int detectImageType(ByteSpan bytes);

}  // namespace vlm
