// Reading SMTP replies off the wire. A reply may span several lines ("250-..." continuation
// lines, then "250 ...") and arrive in any number of packets; the reader collects it whole,
// bounded in size, and judges it by its last line.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlm {

class SmtpReplyReader {
 public:
  // Far above any real reply (an EHLO answer is a few hundred bytes).
  static constexpr std::size_t kMaxReplyBytes = 64 * 1024;

  enum class Status { NeedMore, Complete, TooLong };

  // Adds received bytes and reports whether a whole reply is now available.
  Status add(std::string_view bytes);
  // The completed reply (all its lines with their line ends); the reader keeps any bytes that
  // followed it for the next reply.
  std::string take();
  // Bytes received so far that do not make a whole reply yet.
  const std::string& pending() const { return buffer_; }

 private:
  Status scan();

  std::string buffer_;
  std::size_t scanned_ = 0;   // bytes of buffer_ already known to be continuation lines
  std::size_t complete_ = 0;  // length of the completed reply at the front, 0 while incomplete
};

// Reply classes (RFC 5321): the first digit of a reply code.
enum SmtpReplyClass : int {
  kSmtpPositiveCompletion = 2,
  kSmtpPositiveIntermediate = 3,
  kSmtpTransientNegative = 4,
  kSmtpPermanentNegative = 5,
};

// The reply code's class: the hundreds digit of the three-digit code on the reply's last line;
// empty when that line does not start with three digits.
std::optional<int> smtpReplyClass(std::string_view reply);

// Keywords and parameters an EHLO answer announces.
struct SmtpCapabilities {
  bool startTls = false;
  bool auth = false;
  std::vector<std::string> mechanisms;  // upper case
  bool offers(std::string_view mechanism) const;
};
SmtpCapabilities parseEhloReply(std::string_view reply);

// The authentication mechanism to use among those offered: PLAIN, then LOGIN, then CRAM-MD5.
std::optional<std::string> chooseAuthMechanism(const SmtpCapabilities& capabilities);

// The decoded challenge of a "334" reply to AUTH CRAM-MD5; empty when the text after the code
// (and an optional "+ ") is not base64 of seven-bit bytes.
std::optional<std::string> cramMd5Challenge(std::string_view reply);

}  // namespace vlm
