// The options pages' rules that need no widgets: reading typed numbers, clamping them, the
// separator names and the photo list's font block.
#pragma once

#include <QString>
#include <string>

#include "engine/LibraryOption.h"

namespace vlm {

// A number as the C library reads one: leading blanks, a sign, digits up to the first other
// character; text that is not a number counts as 0. Held within the range of int.
long long leadingNumber(const QString& text);

// The quality text stored on OK: 50 to 100 as decimal text.
std::string clampedQuality(const QString& typed);
// The slide-show delay stored on OK: 0 to 60 as decimal text.
std::string clampedDelay(const QString& typed);

// "Semicolon", "Comma", "New Line", "Spaces", "Vertical Bar", "Tilde" and their strings.
inline constexpr int kSeparatorCount = 6;
const char* separatorName(int index);
const char* separatorString(int index);
// The name's index for a stored separator string; 0 ("Semicolon") for any other string.
int separatorIndexOf(const std::string& separator);

// "PhotoListBodyFont": height, weight, italic, underline and a face of at most this many bytes
// followed by a zero, as 24 16-bit words.
inline constexpr int kFontFaceBytes = 33;
struct ListFont {
  int height = 0;  // negative: character height in pixels; 0: no font stored
  int weight = 400;
  bool italic = false;
  bool underline = false;
  std::string face;  // the library's single-byte text
};
OptionArray encodeListFont(const ListFont& font);
ListFont decodeListFont(const OptionArray& block);
// A family the block can hold whole, so that the list finds it again under the same name.
bool faceFits(const QString& family);

// Point size <-> font height at a resolution in pixels per inch, rounded. Heights are negative
// (character heights) and fit the block's 16-bit word; a size below 1 gives 0, no font.
int heightForSize(long long size, int dpi);
int sizeForHeight(int height, int dpi);

}  // namespace vlm
