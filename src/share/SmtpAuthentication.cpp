// Authentication of an SMTP session: the logon values, the mechanism choice and the PLAIN,
// LOGIN and CRAM-MD5 exchanges.
#include "Base64.h"
#include "HmacMd5.h"
#include "SmtpSession.h"

namespace vlm {

bool SmtpSession::authenticate(const SmtpCapabilities& capabilities, SendResult& result) {
  // "Authorizing..." shows without moving the progress bar.
  setStatus("Authorizing...", result, StatusAdvance::Stay);

  std::optional<std::string> mechanism = chooseAuthMechanism(capabilities);
  if (!mechanism) {
    result.code = kMailNoCommonMechanism;
    for (const std::string& offered : capabilities.mechanisms)
      result.detail += (result.detail.empty() ? "" : " ") + offered;
    return false;
  }
  // Without TLS anyone on the path reads what goes out (and can strip STARTTLS from the
  // server's answer). Only this machine's own server, or the user's explicit choice, gets a
  // logon in clear; the refusal comes before the user is even asked for the password.
  if (!connection_.secure() && !connection_.peerIsLoopback() && !policy_.allowClearPassword) {
    result.code = kMailClearPasswordRefused;
    result.detail = "STARTTLS not offered";
    return false;
  }
  MailLogon logon;
  if (!context_.logon(logon) || logon.user.empty() || logon.password.empty()) {
    result.code = kMailNoLogon;
    return false;
  }
  if (*mechanism == "PLAIN") return authenticatePlain(logon.user, logon.password, result);
  if (*mechanism == "LOGIN") return authenticateLogin(logon.user, logon.password, result);
  return authenticateCramMd5(logon.user, logon.password, result);
}

bool SmtpSession::authenticatePlain(const std::string& user, const std::string& password, SendResult& result) {
  result.step = "plain authorization";
  std::string credentials = std::string(1, '\0') + user + std::string(1, '\0') + password;
  return SendLine("AUTH PLAIN " + base64Encode(credentials) + "\r\n", result) && ReceiveReply(kSmtpPositiveCompletion, result);
}

bool SmtpSession::authenticateLogin(const std::string& user, const std::string& password, SendResult& result) {
  result.step = "login authorization";
  return SendLine("AUTH LOGIN\r\n", result) && ReceiveReply(kSmtpPositiveIntermediate, result) &&
         SendLine(base64Encode(user) + "\r\n", result) && ReceiveReply(kSmtpPositiveIntermediate, result) &&
         SendLine(base64Encode(password) + "\r\n", result) && ReceiveReply(kSmtpPositiveCompletion, result);
}

bool SmtpSession::authenticateCramMd5(const std::string& user, const std::string& password,
                                      SendResult& result) {
  result.step = "Cram MD5 authorization";
  if (!SendLine("AUTH CRAM-MD5\r\n", result) || !ReceiveReply(kSmtpPositiveIntermediate, result)) return false;
  std::optional<std::string> challenge = cramMd5Challenge(lastReply());
  if (!challenge) {
    result.code = kMailServerError;
    result.detail = lastReply();
    return false;
  }
  return SendLine(base64Encode(cramMd5Answer(user, password, *challenge)) + "\r\n", result) &&
         ReceiveReply(kSmtpPositiveCompletion, result);
}

}  // namespace vlm
