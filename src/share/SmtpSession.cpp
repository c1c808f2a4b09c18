#include "SmtpSession.h"

#include <unistd.h>

#include <cassert>
#include <utility>

#include "DotStuffer.h"
#include "HeloName.h"

namespace vlm {
namespace {

std::string localHostName() {
  char name[81] = {};
  if (gethostname(name, 80) != 0 || name[0] == '\0') return "localhost";
  return name;
}

}  // namespace

SmtpSession::SmtpSession(SmtpSessionContext& context, SmtpConnection& connection, MailServerAddress server,
                         std::string caFile)
    : context_(context), connection_(connection), server_(std::move(server)), caFile_(std::move(caFile)) {}

void SmtpSession::setStatus(const std::string& text, SendResult& result, StatusAdvance advance) {
  context_.showStatus(text, advance);
  result.step = text;
}

bool SmtpSession::SendLine(std::string_view text, SendResult& result) {
  context_.log(result.step + " \"Send\" " + std::string(text) + "\n");
  MailErrorCode code = connection_.sendAll(text);
  if (code == kMailOk) return true;
  result.code = code;
  if (code == kMailSecureChannelFailed) {
    result.detail = connection_.tlsFailure();
    tlsBroken_ = true;
  }
  return false;
}

bool SmtpSession::ReceiveReply(SmtpReplyClass expectedClass, SendResult& result) {
  lastReply_.clear();
  SmtpReplyReader::Status status = SmtpReplyReader::Status::NeedMore;
  std::string chunk;
  while (status == SmtpReplyReader::Status::NeedMore) {
    chunk.clear();
    MailErrorCode code = connection_.receiveSome(chunk);
    if (code != kMailOk) {
      result.code = code;
      result.detail = code == kMailSecureChannelFailed ? connection_.tlsFailure() : reader_.pending();
      if (code == kMailSecureChannelFailed) tlsBroken_ = true;
      if (!reader_.pending().empty()) context_.log(result.step + " \"Receive\" " + reader_.pending() + "\n");
      return false;
    }
    status = reader_.add(chunk);
  }
  lastReply_ = reader_.take();
  context_.log(result.step + " \"Receive\" " + lastReply_ + "\n");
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
  if (ReceiveReply(kSmtpPositiveCompletion, result)) {
    capabilities = parseEhloReply(lastReply_);
    return true;
  }
  // Only a refusal (5xx) means "no EHLO here"; anything else ends the dialogue as it is.
  if (result.code != kMailServerError || smtpReplyClass(lastReply_) != kSmtpPermanentNegative) return false;
  result.code = kMailOk;
  result.detail.clear();
  capabilities = {};
  if (!SendLine("HELO " + localHost_ + "\r\n", result)) return false;
  return ReceiveReply(kSmtpPositiveCompletion, result);
}

bool SmtpSession::upgradeToTls(SendResult& result, SmtpCapabilities& capabilities) {
  if (!SendLine("STARTTLS\r\n", result) || !ReceiveReply(kSmtpPositiveCompletion, result)) return false;
  if (!reader_.pending().empty()) {
    // Bytes that arrived before the handshake were not protected; a server must not send any.
    result.code = kMailSecureChannelFailed;
    result.detail = "unexpected data after STARTTLS";
    tlsBroken_ = true;
    return false;
  }
  MailErrorCode code = connection_.startTls(server_.host, caFile_);
  if (code != kMailOk) {
    result.code = code;
    result.detail = code == kMailSecureChannelFailed ? connection_.tlsFailure() : std::string();
    tlsBroken_ = true;
    return false;
  }
  // Whatever was learnt before TLS is forgotten; the server announces again (RFC 3207).
  return ehloOrHelo(result, capabilities);
}

bool SmtpSession::greet(SendResult& result, SmtpCapabilities& capabilities) {
  setStatus("connecting to Mail Server", result);
  if (!ehloOrHelo(result, capabilities)) return false;
  if (capabilities.startTls && !connection_.secure() && !upgradeToTls(result, capabilities)) return false;
  // On the submission port a server that takes logons must offer TLS; without a logon to
  // protect there is nothing to refuse.
  if (capabilities.auth && policy_.logOn && server_.port == policy_.submissionPort && !connection_.secure()) {
    result.code = kMailSecureChannelFailed;
    result.detail = "STARTTLS not offered";
    return false;
  }
  return true;
}

bool SmtpSession::sendEnvelope(SendResult& result) {
  setStatus("sending list of addressee's", result);
  const SmtpEnvelope& envelope = context_.envelope();
  assert(!envelope.recipients.empty());
  if (!SendLine("MAIL FROM:<" + envelope.from + ">\r\n", result) || !ReceiveReply(kSmtpPositiveCompletion, result)) return false;
  for (const std::string& recipient : envelope.recipients)
    if (!SendLine("RCPT TO:<" + recipient + ">\r\n", result) || !ReceiveReply(kSmtpPositiveCompletion, result)) return false;
  return true;
}

bool SmtpSession::sendData(SendResult& result) {
  setStatus("sending message text", result);
  if (!SendLine("DATA\r\n", result) || !ReceiveReply(kSmtpPositiveIntermediate, result)) return false;
  if (context_.cancelRequested()) return false;
  const std::string& message = context_.message();
  DotStuffer stuffer;
  for (std::size_t at = 0; at < message.size(); at += kSmtpPieceBytes) {
    setStatus("sending message...", result);
    if (context_.cancelRequested()) return false;
    if (!SendLine(stuffer.stuff(std::string_view(message).substr(at, kSmtpPieceBytes)), result)) return false;
  }
  // The "." must stand on a line of its own. The built message already ends with a line end, and
  // another one would add an empty line to what the recipient receives.
  if (!message.ends_with("\r\n") && !SendLine("\r\n", result)) return false;
  if (context_.cancelRequested()) return false;
  setStatus("disconnecting...", result);
  return SendLine(".\r\n", result) && ReceiveReply(kSmtpPositiveCompletion, result);
}

void SmtpSession::runDialogue(SendResult& result) {
  // Servers refuse a greeting name that is not a domain ("my_laptop"); the address literal of
  // this end is always acceptable.
  localHost_ = heloName(localHostName(), connection_.localAddressLiteral());
  SmtpCapabilities capabilities;
  if (!greet(result, capabilities)) return;
  if (capabilities.auth && policy_.logOn && !authenticate(capabilities, result)) return;
  if (!sendEnvelope(result)) return;
  if (context_.cancelRequested()) return;
  sendData(result);
}

void SmtpSession::quit() {
  SendResult scratch;
  scratch.step = "quitting";
  if (SendLine("QUIT\r\n", scratch)) ReceiveReply(kSmtpPositiveCompletion, scratch);
}

}  // namespace vlm
