// Texts that reach the message from outside (body, photo names, attachment entries) through the
// encoders and the HTML escaping; checks the encoders' own promises on the way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "share/Base64.h"
#include "share/HeaderText.h"
#include "share/MessageBodies.h"
#include "share/PictureParts.h"
#include "share/QuotedPrintable.h"

namespace {

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reverses the encoding: "=XX" escapes, "=" CRLF soft breaks, everything else as it stands.
// Anything else (a lone "=", lower-case hex) is a fault of the encoder.
std::string decodeQuotedPrintable(const std::string& qp) {
  std::string out;
  for (std::size_t i = 0; i < qp.size(); ++i) {
    if (qp[i] != '=') {
      out += qp[i];
      continue;
    }
    if (qp.compare(i, 3, "=\r\n") == 0) {
      i += 2;
      continue;
    }
    if (i + 2 >= qp.size() || hexValue(qp[i + 1]) < 0 || hexValue(qp[i + 2]) < 0) __builtin_trap();
    out += static_cast<char>(hexValue(qp[i + 1]) * 16 + hexValue(qp[i + 2]));
    i += 2;
  }
  return out;
}

// A header field as strict servers want it: CRLF only as a fold before white space, no line
// longer than 998 octets, no continuation line of white space alone, nothing but printable ASCII.
void checkHeaderField(const std::string& field) {
  if (field.size() < 2 || field.compare(field.size() - 2, 2, "\r\n") != 0) __builtin_trap();
  std::size_t lineStart = 0;
  while (lineStart < field.size()) {
    std::size_t end = field.find("\r\n", lineStart);
    std::string_view line(field.data() + lineStart, end - lineStart);
    if (line.size() > 998) __builtin_trap();
    if (lineStart > 0 && (line.empty() || line[0] != ' ' || line.find_first_not_of(' ') == std::string_view::npos))
      __builtin_trap();
    for (char c : line)
      if (c < 0x20 || c > 0x7e) __builtin_trap();
    lineStart = end + 2;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string qp = vlm::EncodeQuotedPrintable(text);
  if (qp.size() != vlm::QuotedPrintableLength(text)) __builtin_trap();
  if (decodeQuotedPrintable(qp) != std::string(text)) __builtin_trap();
  // No output line is longer than 76 characters, and none starts with "." or "From ".
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i <= qp.size(); ++i) {
    bool lineEnd = i == qp.size() || (qp[i] == '\r' && i + 1 < qp.size() && qp[i + 1] == '\n');
    if (!lineEnd) continue;
    std::string_view line(qp.data() + lineStart, i - lineStart);
    if (line.size() > 76 || line.substr(0, 1) == "." || line.substr(0, 5) == "From ") __builtin_trap();
    lineStart = i + 2;
  }
  std::string lines;
  vlm::AppendBase64Lines(data, size, lines);
  if (vlm::base64Decode(vlm::base64Encode(text)) != std::string(text)) __builtin_trap();
  (void)vlm::EscapeHtmlBody(text);
  (void)vlm::parseAttachmentEntry(text);
  checkHeaderField(vlm::unstructuredHeader("Subject", text));
  checkHeaderField("To: " + vlm::mailboxText(text, "you@away.org") + "\r\n");
  return 0;
}
