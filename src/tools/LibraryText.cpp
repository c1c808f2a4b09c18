/*
 * Converts between the UTF-8 text used on the command line and the one-byte ISO-8859-1 text a
 * library holds. latin1FromUtf8 accepts ASCII bytes and the two-byte sequences led by 0xC2 or
 * 0xC3, and refuses everything else. toLibraryText applies it in place and reports refusals on
 * stderr. utf8FromLatin1 produces exactly those two-byte forms, so any library text converts back
 * and forth unchanged.
 */
#include "LibraryText.h"

#include <cstdio>

namespace vlmtool {

std::optional<std::string> latin1FromUtf8(const std::string& utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size();) {
    auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead < 0x80) {
      out += static_cast<char>(lead);
      ++i;
      continue;
    }
    // Only the two-byte forms of U+0080..U+00FF fit: lead 0xC2 or 0xC3, one continuation byte.
    if ((lead != 0xC2 && lead != 0xC3) || i + 1 >= utf8.size()) return std::nullopt;
    auto next = static_cast<unsigned char>(utf8[i + 1]);
    if ((next & 0xC0) != 0x80) return std::nullopt;
    // The lead's low bits become the top two bits of the byte. For "é", C3 A9 gives (0x03 << 6) |
    // 0x29 = 0xE9.
    out += static_cast<char>(((lead & 0x1F) << 6) | (next & 0x3F));
    i += 2;
  }
  return out;
}

bool toLibraryText(std::string& text, const char* what) {
  std::optional<std::string> converted = latin1FromUtf8(text);
  if (!converted) {
    std::fprintf(stderr, "%s \"%s\" has characters a library cannot hold (only ISO-8859-1 / Latin-1)\n", what,
                 text.c_str());
    return false;
  }
  text = std::move(*converted);
  return true;
}

std::string utf8FromLatin1(const std::string& latin1) {
  std::string out;
  out.reserve(latin1.size());
  for (char c : latin1) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      out += c;
    } else {
      // A byte of 0x80 or above shifted right by 6 is 2 or 3, so the lead is always 0xC2 or 0xC3.
      // For 0xE9, this gives C3 A9.
      out += static_cast<char>(0xC0 | (byte >> 6));
      out += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return out;
}

}  // namespace vlmtool
