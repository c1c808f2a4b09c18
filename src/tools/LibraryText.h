// Texts given on the command line (and file names) are UTF-8; the library's own texts are single
// bytes, ISO-8859-1. Every text that goes into a library, or names something in one, passes here.
#pragma once

#include <optional>
#include <string>

namespace vlmtool {

// The ISO-8859-1 bytes of a UTF-8 text; empty when the text is not UTF-8 or holds a character
// outside ISO-8859-1 (U+0100 and above).
std::optional<std::string> latin1FromUtf8(const std::string& utf8);

// The same, converting in place; false after printing "<what> "<text>" has characters a library
// cannot hold (only ISO-8859-1 / Latin-1)" on stderr.
bool toLibraryText(std::string& text, const char* what);

// ISO-8859-1 bytes as UTF-8, for messages naming a library's text.
std::string utf8FromLatin1(const std::string& latin1);

}  // namespace vlmtool
