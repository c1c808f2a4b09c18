#include "SmtpSession.h"

#include <unistd.h>

#include "DotStuffer.h"
#include "MailSender.h"

namespace vlm {
namespace {

constexpr std::size_t kPieceBytes = 512;
constexpr int kSubmissionPort = 587;

std::string localHostName() {
  char name[81] = {};
  if (gethostname(name, 80) != 0 || name[0] == '\0') return "localhost";
  return name;
}

}  // namespace

SmtpSession::SmtpSession(MailSender& sender, SmtpConnection& connection, int port)
    : sender_(sender), connection_(connection), port_(port) {}

bool SmtpSession::SendLine(std::string_view text, SendResult& result) {
  if (sender_.settings_.log) sender_.settings_.log->write(result.step + " \"Send\" " + std::string(text) + "\n");
  int code = connection_.sendAll(text);
  if (code == 0) return true;
  result.code = code;
  if (code == kMailSecureChannelFailed) result.detail = connection_.tlsFailure();
  return false;
}

bool SmtpSession::ReceiveReply(int expectedClass, SendResult& result) {
  lastReply_.clear();
  SmtpReplyReader::Status status = SmtpReplyReader::Status::NeedMore;
  std::string chunk;
  while (status == SmtpReplyReader::Status::NeedMore) {
    chunk.clear();
    int code = connection_.receiveSome(chunk);
    if (code != 0) {
      result.code = code;
      result.detail = code == kMailSecureChannelFailed ? connection_.tlsFailure() : reader_.pending();
      if (sender_.settings_.log && !reader_.pending().empty())
        sender_.settings_.log->write(result.step + " \"Receive\" " + reader_.pending() + "\n");
      return false;
    }
    status = reader_.add(chunk);
  }
  lastReply_ = reader_.take();
  if (sender_.settings_.log) sender_.settings_.log->write(result.step + " \"Receive\" " + lastReply_ + "\n");
  std::optional<int> replyClass = smtpReplyClass(lastReply_);
  if (status == SmtpReplyReader::Status::TooLong || !replyClass) {
    result.code = kMailWrongResponse;
    result.detail = lastReply_;
    return false;
  }
  if (*replyClass != expectedClass) {
    result.code = kMailServerError;
    result.detail = lastReply_;
    return false;
  }
  return true;
}

bool SmtpSession::ehloOrHelo(SendResult& result, SmtpCapabilities& capabilities) {
  // Extensions (AUTH, STARTTLS) are announced only in the answer to EHLO; a server that does
  // not know EHLO refuses it, and then HELO is the greeting.
  if (!SendLine("EHLO " + localHost_ + "\r\n", result)) return false;
  if (ReceiveReply(2, result)) {
    capabilities = parseEhloReply(lastReply_);
    return true;
  }
  // Only a refusal (5xx) means "no EHLO here"; anything else ends the dialogue as it is.
  if (result.code != kMailServerError || smtpReplyClass(lastReply_) != 5) return false;
  result.code = kMailOk;
  result.detail.clear();
  capabilities = {};
  if (!SendLine("HELO " + localHost_ + "\r\n", result)) return false;
  return ReceiveReply(2, result);
}

bool SmtpSession::upgradeToTls(SendResult& result, SmtpCapabilities& capabilities) {
  if (!SendLine("STARTTLS\r\n", result) || !ReceiveReply(2, result)) return false;
  if (!reader_.pending().empty()) {
    // Bytes that arrived before the handshake were not protected; a server must not send any.
    result.code = kMailSecureChannelFailed;
    result.detail = "unexpected data after STARTTLS";
    return false;
  }
  int code = connection_.startTls(parseMailServer(sender_.request_.server).host, sender_.settings_.caFile);
  if (code != 0) {
    result.code = code;
    result.detail = code == kMailSecureChannelFailed ? connection_.tlsFailure() : std::string();
    return false;
  }
  // Whatever was learnt before TLS is forgotten; the server announces again (RFC 3207).
  return ehloOrHelo(result, capabilities);
}

bool SmtpSession::greet(SendResult& result, SmtpCapabilities& capabilities) {
  sender_.setStatus("connecting to Mail Server");
  if (!ehloOrHelo(result, capabilities)) return false;
  if (capabilities.startTls && !connection_.secure() && !upgradeToTls(result, capabilities)) return false;
  if (capabilities.auth && port_ == kSubmissionPort && !connection_.secure()) {
    result.code = kMailSecureChannelFailed;
    result.detail = "STARTTLS not offered";
    return false;
  }
  return true;
}

bool SmtpSession::sendEnvelope(SendResult& result) {
  sender_.setStatus("sending list of addressee's");
  const std::vector<std::string>& addresses = sender_.addressList_;
  if (!SendLine("MAIL FROM:<" + addresses.front() + ">\r\n", result) || !ReceiveReply(2, result)) return false;
  std::size_t first = sender_.settings_.bccToSender ? 0 : 1;
  for (std::size_t i = first; i < addresses.size(); ++i)
    if (!SendLine("RCPT TO:<" + addresses[i] + ">\r\n", result) || !ReceiveReply(2, result)) return false;
  return true;
}

bool SmtpSession::sendData(SendResult& result) {
  sender_.setStatus("sending message text");
  if (!SendLine("DATA\r\n", result) || !ReceiveReply(3, result)) return false;
  if (sender_.cancelRequested()) return false;
  const std::string& message = sender_.message_;
  DotStuffer stuffer;
  for (std::size_t at = 0; at < message.size(); at += kPieceBytes) {
    sender_.setStatus("sending message...");
    if (sender_.cancelRequested()) return false;
    if (!SendLine(stuffer.stuff(std::string_view(message).substr(at, kPieceBytes)), result)) return false;
  }
  // The "." must stand on a line of its own. The built message already ends with a line end, and
  // another one would add an empty line to what the recipient receives.
  if (!message.ends_with("\r\n") && !SendLine("\r\n", result)) return false;
  if (sender_.cancelRequested()) return false;
  sender_.setStatus("disconnecting...");
  return SendLine(".\r\n", result) && ReceiveReply(2, result);
}

void SmtpSession::runDialogue(SendResult& result) {
  localHost_ = localHostName();
  SmtpCapabilities capabilities;
  if (!greet(result, capabilities)) return;
  if (capabilities.auth && !authenticate(capabilities, result)) return;
  if (!sendEnvelope(result)) return;
  if (sender_.cancelRequested()) return;
  sendData(result);
}

void SmtpSession::quit() {
  SendResult scratch;
  scratch.step = "quitting";
  if (SendLine("QUIT\r\n", scratch)) ReceiveReply(2, scratch);
}

}  // namespace vlm
