// Quoted-printable body encoding (RFC 2045) with this program's line rules: "." and "From " at
// a line start are encoded so that no relay mangles them, and lines break softly after the
// 73rd character so that no output line exceeds 76.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vlm {

std::string EncodeQuotedPrintable(std::string_view text);
// The same encoding appended to message, without an intermediate text.
void AppendQuotedPrintable(std::string_view text, std::string& message);
std::size_t QuotedPrintableLength(std::string_view text);

}  // namespace vlm
