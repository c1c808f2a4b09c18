/*
 * Turns an image error code into its user-facing text. Codes 16 and 17 get a text built with
 * kImageSupportAddress, every other code is looked up in a fixed table by linear search, and any
 * code the table lacks falls back to a numbered message.
 */
#include "ImageError.h"

#include <cstdio>

namespace vlm {

namespace {

struct ErrorText {
  unsigned code;
  const char* text;
};

// Codes 8, 12, 16, 17, 33 and 34 have no entry here. 16 and 17 are answered before the search, and
// the others reach the numbered fallback.
constexpr ErrorText kTexts[] = {
    {0, "no err"},
    {1, "out of memory"},
    {2, "error on file open"},
    {3, "error on file read"},
    {4, "error on file write"},
    {5, "bad user param"},
    {6, "bad BMP file"},
    {7, "some RLE variations are not supported"},
    {9, "bad JPG file"},
    {10, "error with device context"},
    {11, "problem with a GetDIBits call"},
    {13, "resource not found"},
    {14, "callback returned FALSE - operation aborted"},
    {15, "bad PNG file"},
    {18, "trouble creating a font object"},
    {19, "misc internal TIFF error"},
    {20, "invalid TIFF file"},
    {21, "this will not read TIFF-LZW images"},
    {22, "invalid PCX image"},
    {23, "a call to the fn CreateCompatibleBitmap failed"},
    {24, "end of an image while using single-line de/compression"},
    {25, "error during a call to GetDIBits"},
    {26, "device does not support an operation required by this function"},
    {27, "invalid windows metafile"},
    {28, "the file was not of the requested bit-depth"},
    {29, "a call to BitBlt failed."},
    {30, "output buffer is too small for this operation"},
    {31, "not enough room in the output palette to store the colors from this image"},
    {32, "bad TGA File"},
    {35, "a call to the fn CreateDIBitmap failed"},
    {36, "LZW de/compression is not permitted"},
    {37, "bad HEIF/AVIF file"},
    {38, "this HEIF/AVIF coding is not supported"},
    {39, "bad WebP file"},
};

}  // namespace

std::string imageErrorText(unsigned code) {
  if (code == imgerr::kPngInternal) return std::string("internal PNG lib behavior - contact ") + kImageSupportAddress;
  if (code == imgerr::kMisc) return std::string("misc unexpected behavior error - contact ") + kImageSupportAddress;
  for (const ErrorText& entry : kTexts)
    if (entry.code == code) return entry.text;
  // 32 bytes fit the text for any 32-bit code: 4294967295 gives "Error #4294967295!", 18
  // characters plus the terminator.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "Error #%u!", code);
  return buffer;
}

}  // namespace vlm
