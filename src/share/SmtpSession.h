// The SMTP dialogue of one send over an open connection: SendLine and ReceiveReply with their
// log lines and result codes, the greeting, authentication, envelope and data.
#pragma once

#include <string>
#include <string_view>

#include "MailErrors.h"
#include "SmtpConnection.h"
#include "SmtpReply.h"

namespace vlm {

class MailSender;

class SmtpSession {
 public:
  SmtpSession(MailSender& sender, SmtpConnection& connection, int port);

  // Sends text; on failure result.code is the socket-layer code (or kMailCancelled).
  bool SendLine(std::string_view text, SendResult& result);
  // Reads one whole reply into lastReply(); false on a receive failure, a reply without a code
  // (code 1) or a reply of another class than expected (code 3, the reply as detail).
  bool ReceiveReply(int expectedClass, SendResult& result);
  const std::string& lastReply() const { return lastReply_; }

  // Greeting to the end of the data (the caller has read the server's welcome).
  void runDialogue(SendResult& result);
  // QUIT and its reply, whose outcome is not used.
  void quit();

 private:
  bool greet(SendResult& result, SmtpCapabilities& capabilities);
  bool upgradeToTls(SendResult& result, SmtpCapabilities& capabilities);
  bool authenticate(const SmtpCapabilities& capabilities, SendResult& result);
  bool authenticatePlain(const std::string& user, const std::string& password, SendResult& result);
  bool authenticateLogin(const std::string& user, const std::string& password, SendResult& result);
  bool authenticateCramMd5(const std::string& user, const std::string& password, SendResult& result);
  bool sendEnvelope(SendResult& result);
  bool sendData(SendResult& result);
  bool ehloOrHelo(SendResult& result, SmtpCapabilities& capabilities);

  MailSender& sender_;
  SmtpConnection& connection_;
  int port_;
  std::string localHost_;
  SmtpReplyReader reader_;
  std::string lastReply_;
};

}  // namespace vlm
