#include "OptionsRules.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace vlm {

long long leadingNumber(const QString& text) {
  qsizetype i = 0;
  while (i < text.size() && text[i].isSpace()) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  long long value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    value = std::min<long long>(value * 10 + (text[i].unicode() - '0'), INT_MAX);
  return negative ? -value : value;
}

std::string clampedQuality(const QString& typed) {
  return std::to_string(std::clamp<long long>(leadingNumber(typed), 50, 100));
}

std::string clampedDelay(const QString& typed) {
  return std::to_string(std::clamp<long long>(leadingNumber(typed), 0, 60));
}

namespace {
struct Separator {
  const char* name;
  const char* text;
};
constexpr Separator kSeparators[kSeparatorCount] = {
    {"Semicolon", "; "}, {"Comma", ", "}, {"New Line", "\n"}, {"Spaces", "  "}, {"Vertical Bar", " | "}, {"Tilde", " ~ "},
};
}  // namespace

const char* separatorName(int index) { return kSeparators[index >= 0 && index < kSeparatorCount ? index : 0].name; }

const char* separatorString(int index) { return kSeparators[index >= 0 && index < kSeparatorCount ? index : 0].text; }

int separatorIndexOf(const std::string& separator) {
  for (int i = 0; i < kSeparatorCount; ++i)
    if (separator == kSeparators[i].text) return i;
  return 0;
}

OptionArray encodeListFont(const ListFont& font) {
  OptionArray block{};
  block[0] = static_cast<std::int16_t>(std::clamp(font.height, -32767, 32767));
  block[4] = static_cast<std::int16_t>(font.weight);
  block[5] = font.italic ? 1 : 0;
  block[6] = font.underline ? 1 : 0;
  // Two bytes a word from word 7, low byte first; the face never fills the last byte, which
  // stays the terminating zero.
  std::size_t length = std::min<std::size_t>(font.face.size(), kFontFaceBytes);
  for (std::size_t i = 0; i < length; ++i) {
    auto byte = static_cast<std::uint8_t>(font.face[i]);
    auto& word = block[7 + i / 2];
    word = static_cast<std::int16_t>(i % 2 ? (static_cast<std::uint16_t>(word) | byte << 8) : byte);
  }
  return block;
}

ListFont decodeListFont(const OptionArray& block) {
  ListFont font;
  font.height = block[0];
  font.weight = block[4];
  font.italic = block[5] != 0;
  font.underline = block[6] != 0;
  for (int i = 7; i < 24; ++i) {
    auto word = static_cast<std::uint16_t>(block[static_cast<std::size_t>(i)]);
    char low = static_cast<char>(word & 0xFF), high = static_cast<char>(word >> 8);
    if (!low) break;
    font.face += low;
    if (!high || font.face.size() >= kFontFaceBytes) break;
    font.face += high;
  }
  return font;
}

bool faceFits(const QString& family) {
  if (family.isEmpty()) return false;
  // The list reads the face as single bytes: a family outside that range would come back as
  // another name, and so would one cut at the field's end.
  for (QChar c : family)
    if (c.unicode() > 0xFF || c.unicode() == 0) return false;
  return family.size() <= kFontFaceBytes;
}

int heightForSize(long long size, int dpi) {
  // No size (0, negative or not a number) stores no font: the list keeps its own.
  if (size <= 0) return 0;
  long long height = (size * std::max(dpi, 1) + 36) / 72;
  return static_cast<int>(-std::min<long long>(height, 32767));
}

int sizeForHeight(int height, int dpi) {
  long long magnitude = std::llabs(static_cast<long long>(height));
  return static_cast<int>((magnitude * 72 + std::max(dpi, 1) / 2) / std::max(dpi, 1));
}

}  // namespace vlm
