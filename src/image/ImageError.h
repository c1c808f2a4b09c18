// Error codes of the image object and its codec layer, and the one function that turns a code
// into its text. Every image operation returns one of these codes; 0 is success.
#pragma once

#include <string>

namespace vlm::imgerr {

constexpr int kNone = 0;
constexpr int kOutOfMemory = 1;
constexpr int kFileOpen = 2;
constexpr int kFileRead = 3;
constexpr int kFileWrite = 4;
constexpr int kBadParam = 5;
constexpr int kBadBmp = 6;
constexpr int kRleVariant = 7;
constexpr int kBadJpeg = 9;
constexpr int kDeviceContext = 10;
constexpr int kGetDibits = 11;
constexpr int kNoResource = 13;
constexpr int kAborted = 14;
constexpr int kBadPng = 15;
constexpr int kPngInternal = 16;
constexpr int kMisc = 17;
constexpr int kFont = 18;
constexpr int kTiffInternal = 19;
constexpr int kBadTiff = 20;
constexpr int kTiffLzw = 21;
constexpr int kBadPcx = 22;
constexpr int kCompatibleBitmap = 23;
constexpr int kEndOfImage = 24;
constexpr int kGetDibitsCall = 25;
constexpr int kDeviceUnsupported = 26;
constexpr int kBadMetafile = 27;
constexpr int kBitDepth = 28;
constexpr int kBitBlt = 29;
constexpr int kOutputTooSmall = 30;
constexpr int kPaletteFull = 31;
constexpr int kBadTga = 32;
constexpr int kCreateDib = 35;
constexpr int kLzwRefused = 36;
// The phone and web formats: what their libraries report, brought to these.
constexpr int kBadHeif = 37;
constexpr int kHeifUnsupported = 38;
constexpr int kBadWebp = 39;

}  // namespace vlm::imgerr

namespace vlm {

// Where texts 16 and 17 send the user.
inline constexpr const char* kImageSupportAddress = "support@vellumine.example";

// The text of a code; a code without a text of its own gives "Error #<code>!".
std::string imageErrorText(unsigned code);

}  // namespace vlm
