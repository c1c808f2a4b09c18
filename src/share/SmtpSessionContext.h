// What an SMTP session needs from the send that runs it, and nothing more: the log, the status
// line with its progress step, the cancel check, the envelope, the message and the logon values.
// MailSender implements it; tests may stand in for it.
#pragma once

#include <string>
#include <vector>

#include "MailLogonStore.h"

namespace vlm {

// The address of MAIL FROM and those of the RCPT TO commands, in order.
struct SmtpEnvelope {
  std::string from;
  std::vector<std::string> recipients;
};

// A status either moves the progress bar on by one step or shows on the step already reached.
enum class StatusAdvance { Next, Stay };

class SmtpSessionContext {
 public:
  virtual ~SmtpSessionContext() = default;

  // One line for the mail log (it ends in "\n"); dropped when no log is kept.
  virtual void log(const std::string& line) = 0;
  virtual void showStatus(const std::string& text, StatusAdvance advance) = 0;
  // True once the user has asked to stop; stays true.
  virtual bool cancelRequested() = 0;
  virtual const SmtpEnvelope& envelope() const = 0;
  // The whole message as it goes out after DATA.
  virtual const std::string& message() const = 0;
  // The user name and password to log on with: the stored ones, or the user's answer when either
  // is missing. False when the user declined to give them.
  virtual bool logon(MailLogon& logon) = 0;
};

}  // namespace vlm
