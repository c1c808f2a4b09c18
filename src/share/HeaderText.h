// Header field texts that strict mail servers and readers accept: mailboxes whose display names
// are atoms, quoted strings or encoded words, long lines folded at white space, non-ASCII text
// as RFC 2047 encoded words, and the charset label of a text's bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vlm {

// The charset label of a text: empty for pure ASCII, "utf-8" for valid UTF-8, else "iso-8859-1"
// (any other byte sequence is read as the library's own single-byte text).
std::string textCharset(std::string_view text);

// "<address>" when the name is empty or the address itself, otherwise the display name (as it
// stands when it is a phrase of atoms, else quoted, or encoded when it holds non-ASCII bytes)
// followed by " <address>".
std::string mailboxText(std::string_view name, std::string_view address);

// The whole unstructured header field "Name: value\r\n", value encoded when it holds non-ASCII
// bytes, "=?" or a word too long for a line, and folded at white space so that no line passes 78
// characters where a space allows it (and never 998).
std::string unstructuredHeader(std::string_view name, std::string_view value);

}  // namespace vlm
