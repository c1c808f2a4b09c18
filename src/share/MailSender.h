// One whole send: builds the message, connects to the mail server and runs the SMTP dialogue.
// The window that shows the progress (or the command-line tool) is the MailSendHost.
#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "MailErrors.h"
#include "MailLog.h"
#include "MailLogonStore.h"
#include "MailPictureSource.h"
#include "MailPrompts.h"
#include "MessageBodies.h"
#include "MessageHeaders.h"
#include "SmtpSessionContext.h"

namespace vlm {

struct MailSendRequest {
  std::string server;  // "host" or "host:port"; port 25 by default, 465 means TLS from the start
  MessageHeaderFields fields;
  std::string body;    // one character per inline picture at its position
  std::vector<InlinePicture> inlinePictures;     // in the composer's order
  std::vector<std::string> attachmentEntries;    // "name (WxH)"
  MailPictureSource* pictures = nullptr;         // needed when there are pictures
};

struct MailSendSettings {
  bool bccToSender = false;  // "EMail BCC Option"
  MailLog* log = nullptr;    // open when "EMail Log" is set
  std::chrono::milliseconds timeout{std::chrono::seconds(60)};
  std::string caFile;        // extra trusted certificates besides the system's
  int implicitTlsPort = 465; // the port on which TLS starts before the greeting
  int submissionPort = 587;  // the port on which logging on needs STARTTLS
  MailLogonStore* logonStore = nullptr;  // SMTP user and password; none: ask every time
  bool logOn = true;               // false: no logon values at all, send without AUTH
  bool allowClearPassword = false; // "EMail Allow Clear Password": log on without TLS to any server
};

class MailSendHost {
 public:
  virtual ~MailSendHost() = default;
  virtual void setProgressRange(int maximum) { (void)maximum; }
  virtual void showStatus(int position, const std::string& text) {
    (void)position;
    (void)text;
  }
  // Keeps the window alive while a network call waits.
  virtual void pump() {}
  virtual bool cancelRequested() { return false; }
  virtual bool askYesNo(const std::string& text) {
    (void)text;
    return false;
  }
  virtual void showMessage(const std::string& text) { (void)text; }
  // The logon dialog: fields prefilled from logon; false when cancelled. save asks to store them.
  virtual bool askLogon(MailLogon& logon, bool& save) {
    (void)logon;
    (void)save;
    return false;
  }
};

// While the dialogue runs it is the SMTP session's context; only the session calls those members.
class MailSender : private SmtpSessionContext {
 public:
  MailSender(MailSendRequest request, MailSendSettings settings, MailSendHost& host);
  ~MailSender() override;
  MailSender(const MailSender&) = delete;
  MailSender& operator=(const MailSender&) = delete;

  // Runs the whole send once. kMailOk with wasCancelled() when the user stopped it.
  SendResult RunMailSend();
  // Shows a status text on the next progress step; it becomes the step of the result.
  void SetStatus(const std::string& text) { setStatus(text); }
  bool wasCancelled() const { return cancelled_; }

  // The message as built (also after a failed send), and the envelope addresses.
  const std::string& message() const override { return message_; }
  const std::vector<std::string>& addressList() const { return addressList_; }

  // Builds the message without sending it (the tool's --print). kMailOk, or the cancel of the
  // unresolved-names question (wasCancelled()), or kMailNoRecipients.
  SendResult buildOnly();

 private:
  // The session's context.
  void log(const std::string& line) override;
  void showStatus(const std::string& text, StatusAdvance advance) override;
  bool cancelRequested() override;
  const SmtpEnvelope& envelope() const override { return envelope_; }
  bool logon(MailLogon& logon) override;

  void setStatus(const std::string& text);
  SendResult buildMessage();
  SendResult connectAndSend();

  MailSendRequest request_;
  MailSendSettings settings_;
  MailSendHost& host_;
  MailPrompts prompts_;
  std::string message_;
  std::vector<std::string> addressList_;
  SmtpEnvelope envelope_;
  MimeBoundarySet boundaries_;
  std::vector<InlinePicture*> orderedPictures_;
  int step_ = 0;
  bool cancelled_ = false;
  SendResult result_;
};

}  // namespace vlm
