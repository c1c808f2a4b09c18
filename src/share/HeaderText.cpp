#include "HeaderText.h"

#include <cstring>
#include <vector>

#include "Base64.h"

namespace vlm {
namespace {

constexpr std::size_t kFoldAt = 78;         // the line length RFC 5322 asks for
constexpr std::size_t kMaxLine = 998;       // the hard limit, without the line end
constexpr std::size_t kEncodedChunk = 39;   // bytes per encoded word: 52 base64 characters
constexpr std::size_t kLongPhrase = 900;    // a longer phrase is encoded, which folds

bool isAscii(std::string_view text) {
  for (unsigned char c : text)
    if (c >= 0x80) return false;
  return true;
}

bool isAtext(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         (c != 0 && std::strchr("!#$%&'*+-/=?^_`{|}~", c) != nullptr);
}

bool isPrintable(std::string_view text) {
  for (unsigned char c : text)
    if (c < 0x20 || c > 0x7e) return false;
  return true;
}

// Words of atext separated by single spaces: a phrase that needs no quoting.
bool isPlainPhrase(std::string_view text) {
  if (text.empty() || text.front() == ' ' || text.back() == ' ') return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == ' ' ? text[i - 1] == ' ' : !isAtext(c)) return false;
  }
  return true;
}

std::size_t utf8SequenceLength(std::string_view text, std::size_t at) {
  unsigned char c = static_cast<unsigned char>(text[at]);
  std::size_t length;
  std::uint32_t value;
  if (c < 0x80) return 1;
  if (c >= 0xc2 && c <= 0xdf) length = 2, value = c & 0x1f;
  else if (c >= 0xe0 && c <= 0xef) length = 3, value = c & 0x0f;
  else if (c >= 0xf0 && c <= 0xf4) length = 4, value = c & 0x07;
  else return 0;
  if (text.size() - at < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    unsigned char next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xc0) != 0x80) return 0;
    value = (value << 6) | (next & 0x3f);
  }
  static constexpr std::uint32_t kSmallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (value < kSmallest[length] || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff)) return 0;
  return length;
}

bool isUtf8(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t length = utf8SequenceLength(text, at);
    if (length == 0) return false;
    at += length;
  }
  return true;
}

// Encoded words of at most kEncodedChunk bytes each, never splitting a UTF-8 character, joined
// by folding white space (which a reader drops between encoded words).
std::string encodedWords(std::string_view text) {
  std::string charset = textCharset(text);
  if (charset.empty()) charset = "us-ascii";
  bool utf8 = charset == "utf-8";
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t end = std::min(text.size(), at + kEncodedChunk);
    if (utf8)
      while (end < text.size() && end > at + 1 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
    if (!out.empty()) out += "\r\n ";
    out += "=?" + charset + "?B?" + base64Encode(text.substr(at, end - at)) + "?=";
    at = end;
  }
  return out;
}

std::string oneLine(std::string_view text) {
  std::string out(text);
  for (char& c : out)
    if (c == '\r' || c == '\n') c = ' ';
  return out;
}

}  // namespace

std::string textCharset(std::string_view text) {
  if (isAscii(text)) return {};
  return isUtf8(text) ? "utf-8" : "iso-8859-1";
}

std::string mailboxText(std::string_view name, std::string_view address) {
  std::string bracketed = "<" + oneLine(address) + ">";
  std::string display = oneLine(name);
  if (display.empty() || display == address) return bracketed;
  std::string phrase;
  if (isPlainPhrase(display)) {
    phrase = display;
  } else if (isPrintable(display)) {
    phrase = "\"";
    for (char c : display) {
      if (c == '"' || c == '\\') phrase += '\\';
      phrase += c;
    }
    phrase += "\"";
  }
  // Encoded words fold; a phrase or quoted string too long for one line is encoded too.
  // Text that looks like an encoded word is encoded itself, so that a reader shows it as typed.
  if (phrase.empty() || phrase.size() > kLongPhrase || display.find("=?") != std::string::npos)
    phrase = encodedWords(display);
  return phrase + " " + bracketed;
}

std::string unstructuredHeader(std::string_view name, std::string_view value) {
  std::string text = oneLine(value);
  std::string line = std::string(name) + ":";
  bool encode = !isPrintable(text) || text.find("=?") != std::string::npos;
  // Splitting into segments of leading spaces and one word: folding happens before a segment.
  std::vector<std::string_view> segments;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t word = text.find_first_not_of(' ', at);
    std::size_t end = word == std::string::npos ? text.size() : text.find(' ', word);
    if (end == std::string::npos) end = text.size();
    segments.push_back(std::string_view(text).substr(at, end - at));
    at = end;
  }
  for (std::string_view segment : segments)
    if (line.size() + 1 + segment.size() > kMaxLine) encode = true;
  if (encode) return line + " " + encodedWords(text) + "\r\n";

  std::string out;
  line += " ";
  bool hasWord = false;
  for (std::string_view segment : segments) {
    bool blankOnly = segment.find_first_not_of(' ') == std::string_view::npos;
    if (hasWord && !blankOnly && segment.front() == ' ' && line.size() + segment.size() > kFoldAt) {
      out += line + "\r\n";
      line.clear();
    }
    line += segment;
    hasWord = hasWord || !blankOnly;
  }
  return out + line + "\r\n";
}

}  // namespace vlm
