/*
 * Turns library names into file-name components for the export folder. Latin-1 bytes are
 * re-encoded as UTF-8 within a byte limit, a taken base name yields numbered candidates, and a
 * library path gives its bare file name. Both safe* functions share one converter and differ only
 * in the limit.
 */
#include "ExportNames.h"

namespace vlm {

namespace {

std::string safeLatin1ToUtf8(std::string_view text, std::size_t limit) {
  std::string out;
  for (unsigned char c : text) {
    std::string piece;
    if (c == '/' || c < 0x20 || c == 0x7F) piece = "_";
    else if (c < 0x80) piece = std::string(1, static_cast<char>(c));
    else {
      // A byte at or above 0x80 is its own code point and is written as two UTF-8 bytes, so 0xE9
      // gives 0xC3 0xA9.
      piece += static_cast<char>(0xC0 | (c >> 6));
      piece += static_cast<char>(0x80 | (c & 0x3F));
    }
    // Each piece is added whole or not at all, so the limit never splits a two-byte character.
    if (out.size() + piece.size() > limit) break;
    out += piece;
  }
  if (out.empty() || out == "." || out == "..") return "_";
  return out;
}

}  // namespace

std::string safeNameComponent(std::string_view latin1Name) {
  return safeLatin1ToUtf8(latin1Name, kMaxComponentBytes);
}

std::string safeExtension(std::string_view latin1Extension) {
  return safeLatin1ToUtf8(latin1Extension, kMaxExtensionBytes);
}

UniqueBaseNames::UniqueBaseNames(const std::string& base) : kept_(base) {
  std::size_t n = base.size();
  if (n < 3 || base[n - 1] != ')') return;
  std::size_t open = base.rfind('(');
  // Passes only when n == open + 3, with one digit between the parentheses. "x(3)" has n 4 and
  // open 1, and counts on from 3; "x(12)" returns here.
  if (open == std::string::npos || open + 3 < n || open + 2 >= n) return;
  for (std::size_t i = open + 1; i + 1 < n; ++i)
    if (base[i] < '0' || base[i] > '9') return;
  counter_ = base[open + 1] - '0';
  kept_ = base.substr(0, open);
}

std::string UniqueBaseNames::next() { return kept_ + "(" + std::to_string(++counter_) + ")"; }

std::string libraryBaseName(std::string_view libraryPath) {
  std::size_t cut = libraryPath.find_last_of("\\/:");
  std::string_view name = cut == std::string_view::npos ? libraryPath : libraryPath.substr(cut + 1);
  std::size_t dot = name.rfind('.');
  if (dot != std::string_view::npos) name = name.substr(0, dot);
  std::string out(name);
  if (out.empty() || out == "." || out == "..") return "_";
  return out;
}

}  // namespace vlm
