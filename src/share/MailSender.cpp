#include "MailSender.h"

#include "MailRecipients.h"
#include "PictureParts.h"
#include "SmtpConnection.h"
#include "SmtpSession.h"

namespace vlm {
namespace {

constexpr std::size_t kPieceBytes = 512;
constexpr int kFixedSteps = 8;

}  // namespace

MailSender::MailSender(MailSendRequest request, MailSendSettings settings, MailSendHost& host)
    : request_(std::move(request)), settings_(settings), host_(host) {
  prompts_.askYesNo = [this](const std::string& text) { return host_.askYesNo(text); };
  prompts_.showMessage = [this](const std::string& text) { host_.showMessage(text); };
}

MailSender::~MailSender() = default;

bool MailSender::cancelRequested() {
  if (!cancelled_ && host_.cancelRequested()) cancelled_ = true;
  return cancelled_;
}

void MailSender::setStatus(const std::string& text) {
  host_.showStatus(step_, text);
  ++step_;
  result_.step = text;
}

SendResult MailSender::buildMessage() {
  int inlineCount = static_cast<int>(request_.inlinePictures.size());
  int attachmentCount = static_cast<int>(request_.attachmentEntries.size());
  host_.setProgressRange(20 * inlineCount + 40 * attachmentCount + kFixedSteps);

  setStatus("Resolving names of addressee...");
  message_.clear();
  addressList_.clear();
  orderedPictures_.clear();
  boundaries_ = MakeBoundarySet();
  int resolved = BuildMessageHeaders(message_, addressList_, inlineCount, attachmentCount, request_.fields,
                                     boundaries_, prompts_);
  if (resolved == kResolveUserCancelled) cancelled_ = true;
  if (addressList_.size() < 2) {
    result_.code = kMailNoRecipients;
    return result_;
  }
  if (cancelRequested()) return result_;

  BuildMessageBodies(message_, inlineCount, request_.body, request_.inlinePictures, boundaries_, orderedPictures_);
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
  host_.setProgressRange(static_cast<int>(message_.size() / kPieceBytes) + kFixedSteps);
  setStatus("connecting to Network");
  if (settings_.log) settings_.log->write(result_.step + " - Server Address = " + request_.server + "\n");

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

  int code = connection.lookup(server.host, server.port);
  if (cancelRequested()) return result_;
  if (code != 0) {
    // Nothing here can bring a network online on demand (the old dial-up step); the name is
    // simply looked up once more, which helps a resolver that was still starting.
    code = connection.lookup(server.host, server.port);
    if (cancelRequested()) return result_;
    if (code != 0) {
      result_.code = code;
      return result_;
    }
  }
  if (settings_.log) {
    settings_.log->write(result_.step + " - Creating Socket\n");
    settings_.log->write(result_.step + " - Connecting to Socket - " + connection.canonicalName() + "\n");
  }
  code = connection.connect();
  if (code == kMailCancelled || cancelRequested()) return result_;
  if (code != 0) {
    result_.code = code;
    return result_;
  }
  if (settings_.log) settings_.log->write(result_.step + " - Connected to Socket, Awaiting response\n");
  if (cancelRequested()) return result_;

  if (server.port == settings_.implicitTlsPort) {
    code = connection.startTls(server.host, settings_.caFile);
    if (code != 0) {
      if (code != kMailCancelled) result_.code = code;
      result_.detail = connection.tlsFailure();
      return result_;
    }
  }
  SmtpSession session(*this, connection, server.port);
  if (!session.ReceiveReply(2, result_)) {
    if (result_.code == kMailCancelled) result_.code = kMailOk;
    return result_;
  }
  session.runDialogue(result_);
  if (result_.code == kMailCancelled) result_.code = kMailOk;
  if (cancelRequested()) return result_;
  if (result_.code < kMailOwnCodeLimit && result_.code != kMailSecureChannelFailed) session.quit();
  return result_;
}

SendResult MailSender::RunMailSend() {
  result_ = {};
  cancelled_ = false;
  step_ = 0;
  buildMessage();
  if (result_.code != kMailOk || cancelled_) return result_;
  return connectAndSend();
}

}  // namespace vlm
