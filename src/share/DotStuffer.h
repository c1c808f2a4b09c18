// SMTP transparency (RFC 5321, 4.5.2): a line of the message that begins with "." goes out with
// one more "." in front, so that it cannot end the data early. The message is sent in pieces,
// so the stuffer remembers whether the next byte starts a line.
#pragma once

#include <string>
#include <string_view>

namespace vlm {

class DotStuffer {
 public:
  std::string stuff(std::string_view piece);

 private:
  bool atLineStart_ = true;
};

}  // namespace vlm
