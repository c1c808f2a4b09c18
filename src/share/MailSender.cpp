/*
 * Drives one send in two stages. buildMessage assembles the headers, the text and HTML bodies and
 * the picture parts into message_. connectAndSend then looks up and connects to the server,
 * optionally starts TLS, and hands the envelope to an SmtpSession that calls back into this object
 * as its context. result_, step_ and cancelled_ are shared by both stages and are reset by
 * RunMailSend and buildOnly before each run. A user's cancel is latched in cancelled_ and reported
 * as kMailOk, not as an error.
 */
#include "MailSender.h"

#include <cassert>

#include "MailRecipients.h"
#include "PictureParts.h"
#include "SmtpConnection.h"
#include "SmtpSession.h"

namespace vlm {
namespace {

constexpr int kFixedSteps = 8;

}  // namespace

MailSender::MailSender(MailSendRequest request, MailSendSettings settings, MailSendHost& host)
    : request_(std::move(request)), settings_(settings), host_(host) {
  prompts_.askYesNo = [this](const std::string& text) { return host_.askYesNo(text); };
  prompts_.showMessage = [this](const std::string& text) { host_.showMessage(text); };
}

MailSender::~MailSender() = default;

bool MailSender::cancelRequested() {
  // Once the host reports a cancel, the send stays cancelled even if the host's flag is cleared
  // later.
  if (!cancelled_ && host_.cancelRequested()) cancelled_ = true;
  return cancelled_;
}

void MailSender::log(const std::string& line) {
  if (settings_.log) settings_.log->write(line);
}

void MailSender::showStatus(const std::string& text, StatusAdvance advance) {
  if (advance == StatusAdvance::Stay) {
    // Staying shows on the step already reached, so some step must have been shown.
    assert(step_ > 0);
    // Stepping back one makes setStatus reuse the position already shown, then advance past it
    // again.
    --step_;
  }
  setStatus(text);
}

bool MailSender::logon(MailLogon& logon) {
  if (settings_.logonStore) logon = settings_.logonStore->load();
  // Stored values are used only when both are present. Otherwise the logon dialog opens prefilled
  // with whatever was loaded.
  if (!logon.user.empty() && !logon.password.empty()) return true;
  bool save = false;
  if (!host_.askLogon(logon, save)) return false;
  // The result of save is not checked, so a failed save still lets this send log on.
  if (save && settings_.logonStore) settings_.logonStore->save(logon);
  return true;
}

void MailSender::setStatus(const std::string& text) {
  // The text becomes result_.step, which connectAndSend puts in front of each log line.
  host_.showStatus(step_, text);
  ++step_;
  result_.step = text;
}

SendResult MailSender::buildMessage() {
  int inlineCount = static_cast<int>(request_.inlinePictures.size());
  int attachmentCount = static_cast<int>(request_.attachmentEntries.size());
  // Example: two inline pictures and one attachment give 20*2 + 40*1 + 8 = 88 steps.
  host_.setProgressRange(20 * inlineCount + 40 * attachmentCount + kFixedSteps);

  setStatus("Resolving names of addressee...");
  // Cleared so that a second run starts from nothing instead of appending to the first message.
  message_.clear();
  addressList_.clear();
  orderedPictures_.clear();
  boundaries_ = MakeBoundarySet();
  ResolveOutcome resolved = BuildMessageHeaders(message_, addressList_, inlineCount, attachmentCount, request_.fields,
                                     boundaries_, prompts_);
  // A No only marks the send cancelled. The recipient count is still checked first, so with too
  // few recipients the result is kMailNoRecipients.
  if (resolved == kResolveUserCancelled) cancelled_ = true;
  // addressList_ starts with the sender, so fewer than two entries leaves no one to send to.
  if (addressList_.size() < 2) {
    result_.code = kMailNoRecipients;
    return result_;
  }
  if (cancelRequested()) return result_;

  BuildMessageBodies(message_, inlineCount, request_.body, request_.inlinePictures, boundaries_, orderedPictures_);
  // Without pictures the body parts complete the message.
  if (inlineCount == 0 && attachmentCount == 0) return result_;
  setStatus("Preparing images...");
  if (!request_.pictures) {
    prompts_.tell(kPictureRetrievalError);
    return result_;
  }
  if (inlineCount > 0) {
    AppendInlinePictureParts(message_, inlineCount, request_.inlinePictures, *request_.pictures, boundaries_,
                             prompts_);
    if (cancelRequested()) return result_;
  }
  if (attachmentCount > 0) {
    AppendAttachmentParts(message_, attachmentCount, *request_.pictures, boundaries_, request_.attachmentEntries,
                          prompts_);
  }
  // Called for its latching effect, so that RunMailSend sees a cancel made while the attachments
  // were appended.
  cancelRequested();
  return result_;
}

SendResult MailSender::buildOnly() {
  result_ = {};
  cancelled_ = false;
  step_ = 0;
  return buildMessage();
}

SendResult MailSender::connectAndSend() {
  assert(addressList_.size() >= 2);  // buildMessage ends the send without a recipient
  // The range is one step per kSmtpPieceBytes of message, plus the fixed steps.
  host_.setProgressRange(static_cast<int>(message_.size() / kSmtpPieceBytes) + kFixedSteps);
  setStatus("connecting to Network");
  log(result_.step + " - Server Address = " + request_.server + "\n");

  MailServerAddress server = parseMailServer(request_.server);
  if (server.host.empty()) {
    result_.code = kMailInvalidArgument;
    result_.detail = request_.server;
    return result_;
  }
  WaitControl wait;
  wait.pump = [this] { host_.pump(); };
  wait.cancelled = [this] { return cancelRequested(); };
  wait.timeout = settings_.timeout;
  SmtpConnection connection(wait);

  MailErrorCode code = connection.lookup(server.host, server.port);
  if (cancelRequested()) return result_;
  if (code != kMailOk) {
    // Nothing here can bring a network online on demand (the old dial-up step); the name is
    // simply looked up once more, which helps a resolver that was still starting.
    code = connection.lookup(server.host, server.port);
    if (cancelRequested()) return result_;
    if (code != kMailOk) {
      result_.code = code;
      return result_;
    }
  }
  log(result_.step + " - Creating Socket\n");
  log(result_.step + " - Connecting to Socket - " + connection.canonicalName() + "\n");
  code = connection.connect();
  // A cancel during connect returns with the code left as kMailOk.
  if (code == kMailCancelled || cancelRequested()) return result_;
  if (code != kMailOk) {
    result_.code = code;
    return result_;
  }
  log(result_.step + " - Connected to Socket, Awaiting response\n");
  if (cancelRequested()) return result_;

  // On the implicit-TLS port, TLS is set up before the greeting is read. A cancel here leaves the
  // code as it was, yet the TLS failure text is still kept as detail.
  if (server.port == settings_.implicitTlsPort) {
    code = connection.startTls(server.host, settings_.caFile);
    if (code != kMailOk) {
      if (code != kMailCancelled) result_.code = code;
      result_.detail = connection.tlsFailure();
      return result_;
    }
  }
  // The sender's own address opens the envelope; with "EMail BCC Option" it also gets a copy.
  envelope_.from = addressList_.front();
  envelope_.recipients.assign(addressList_.begin() + (settings_.bccToSender ? 0 : 1), addressList_.end());
  SmtpSession session(*this, connection, server, settings_.caFile);
  session.setLogonPolicy({settings_.logOn, settings_.allowClearPassword, settings_.submissionPort});
  // The greeting must be a positive completion before the dialogue starts. A cancel here is
  // reported as kMailOk, the same as after the dialogue.
  if (!session.ReceiveReply(kSmtpPositiveCompletion, result_)) {
    if (result_.code == kMailCancelled) result_.code = kMailOk;
    return result_;
  }
  session.runDialogue(result_);
  if (result_.code == kMailCancelled) result_.code = kMailOk;
  if (cancelRequested()) return result_;
  // QUIT is sent only when isOwnMailCode accepts the result code and the session still reports the
  // connection usable, and never after a cancel.
  if (isOwnMailCode(result_.code) && session.connectionUsable()) session.quit();
  return result_;
}

SendResult MailSender::RunMailSend() {
  result_ = {};
  cancelled_ = false;
  step_ = 0;
  buildMessage();
  // No connection is made when building failed or was cancelled.
  if (result_.code != kMailOk || cancelled_) return result_;
  return connectAndSend();
}

}  // namespace vlm
