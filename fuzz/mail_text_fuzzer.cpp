// Texts that reach the message from outside (body, photo names, attachment entries) through the
// encoders and the HTML escaping; checks the encoders' own promises on the way.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "share/Base64.h"
#include "share/MessageBodies.h"
#include "share/PictureParts.h"
#include "share/QuotedPrintable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string qp = vlm::EncodeQuotedPrintable(text);
  if (qp.size() != vlm::QuotedPrintableLength(text)) __builtin_trap();
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i + 1 < qp.size(); ++i) {
    if (qp[i] != '\r' || qp[i + 1] != '\n') continue;
    if (i - lineStart > 76) __builtin_trap();
    lineStart = i + 2;
  }
  std::string lines;
  vlm::AppendBase64Lines(data, size, lines);
  if (vlm::base64Decode(vlm::base64Encode(text)) != std::string(text)) __builtin_trap();
  (void)vlm::EscapeHtmlBody(text);
  (void)vlm::parseAttachmentEntry(text);
  return 0;
}
