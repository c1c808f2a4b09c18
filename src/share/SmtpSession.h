// The SMTP dialogue of one send over an open connection: SendLine and ReceiveReply with their
// log lines and result codes, the greeting, authentication, envelope and data.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "MailErrors.h"
#include "SmtpConnection.h"
#include "SmtpReply.h"
#include "SmtpSessionContext.h"

namespace vlm {

// The message goes out after DATA in pieces of this many bytes; the progress bar moves once per
// piece, so the sender sizes its range with it too.
inline constexpr std::size_t kSmtpPieceBytes = 512;

// Whether and how the session logs on when the server offers AUTH.
struct SmtpLogonPolicy {
  bool logOn = true;                // false: send without AUTH (no logon values were given)
  bool allowClearPassword = false;  // log on without TLS to a server that is not this machine's
  int submissionPort = 587;         // the port on which logging on needs STARTTLS
};

class SmtpSession {
 public:
  // server is the name the certificate is checked against after STARTTLS and the port that
  // decides whether logging on needs TLS; caFile holds extra trusted certificates (may be empty).
  SmtpSession(SmtpSessionContext& context, SmtpConnection& connection, MailServerAddress server,
              std::string caFile);

  // Sends text; on failure result.code is the socket-layer code (or kMailCancelled).
  bool SendLine(std::string_view text, SendResult& result);
  // Reads one whole reply into lastReply(); false on a receive failure, a reply without a code
  // (code 1) or a reply of another class than expected (code 3, the reply as detail).
  bool ReceiveReply(SmtpReplyClass expectedClass, SendResult& result);
  const std::string& lastReply() const { return lastReply_; }

  void setLogonPolicy(SmtpLogonPolicy policy) { policy_ = policy; }
  // False once a TLS failure has left the connection unusable (then no QUIT can go out).
  bool connectionUsable() const { return !tlsBroken_; }

  // Greeting to the end of the data (the caller has read the server's welcome).
  void runDialogue(SendResult& result);
  // QUIT and its reply, whose outcome is not used.
  void quit();

 private:
  void setStatus(const std::string& text, SendResult& result, StatusAdvance advance = StatusAdvance::Next);
  bool greet(SendResult& result, SmtpCapabilities& capabilities);
  bool upgradeToTls(SendResult& result, SmtpCapabilities& capabilities);
  bool authenticate(const SmtpCapabilities& capabilities, SendResult& result);
  bool authenticatePlain(const std::string& user, const std::string& password, SendResult& result);
  bool authenticateLogin(const std::string& user, const std::string& password, SendResult& result);
  bool authenticateCramMd5(const std::string& user, const std::string& password, SendResult& result);
  bool sendEnvelope(SendResult& result);
  bool sendData(SendResult& result);
  bool ehloOrHelo(SendResult& result, SmtpCapabilities& capabilities);

  SmtpSessionContext& context_;
  SmtpConnection& connection_;
  MailServerAddress server_;
  std::string caFile_;
  std::string localHost_;
  SmtpReplyReader reader_;
  std::string lastReply_;
  SmtpLogonPolicy policy_;
  bool tlsBroken_ = false;
};

}  // namespace vlm
