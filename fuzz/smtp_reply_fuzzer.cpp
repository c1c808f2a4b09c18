// SMTP replies as a server may send them: the bytes arrive in pieces of any size (the first
// input byte picks it), and every completed reply goes through each reader of reply text.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "share/Base64.h"
#include "share/SmtpReply.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::size_t piece = data[0] % 32 + 1;
  std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  vlm::SmtpReplyReader reader;
  auto examine = [](const std::string& reply) {
    (void)vlm::smtpReplyClass(reply);
    vlm::SmtpCapabilities caps = vlm::parseEhloReply(reply);
    (void)vlm::chooseAuthMechanism(caps);
    (void)vlm::cramMd5Challenge(reply);
  };
  for (std::size_t at = 0; at < bytes.size(); at += piece) {
    auto status = reader.add(bytes.substr(at, piece));
    while (status == vlm::SmtpReplyReader::Status::Complete) {
      examine(reader.take());
      status = reader.add({});
    }
    if (status == vlm::SmtpReplyReader::Status::TooLong) break;
  }
  examine(reader.pending());
  (void)vlm::base64Decode(bytes);
  return 0;
}
