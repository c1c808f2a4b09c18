// The small modal window that performs one send: a fixed line of text, a progress bar, a
// status line and Cancel. It starts the send 250 ms after it opens, keeps itself responsive
// while the network waits, and closes with Accepted when the message went out and Rejected
// when the send failed or was cancelled (the failure is shown in a message box first).
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "share/MailLog.h"
#include "share/MailSender.h"

class QLineEdit;
class QProgressBar;
class QPushButton;

namespace vlm {

class MailSendProgress : public QDialog {
 public:
  struct Options {
    MailSendSettings settings;  // its log is set by the window
    bool logEnabled = false;    // "EMail Log"
    std::string logPath = MailLog::defaultPath();
  };
  // Message boxes and the logon dialog, replaceable so that tests can answer them.
  struct Prompts {
    std::function<bool(const QString&)> askYesNo;
    std::function<void(const QString&)> showMessage;
    std::function<bool(MailLogon&, bool&)> askLogon;
  };

  MailSendProgress(MailSendRequest request, Options options, QWidget* parent = nullptr);
  ~MailSendProgress() override;

  void setPrompts(Prompts prompts) { prompts_ = std::move(prompts); }
  const SendResult& result() const { return result_; }
  bool cancelPressed() const { return cancelPressed_; }
  // The message as built by the last send.
  const std::string& message() const { return message_; }

  QPushButton* cancelButton() const { return cancel_; }
  QProgressBar* progressBar() const { return progress_; }
  QLineEdit* statusField() const { return status_; }

  // Escape (and Cancel) ask the send to stop; the window closes when it has.
  void reject() override;

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  class Host;
  void runSend();
  void pressCancel();

  MailSendRequest request_;
  Options options_;
  Prompts prompts_;
  MailLog log_;
  std::unique_ptr<Host> host_;
  MailSender* sender_ = nullptr;  // while a send runs
  SendResult result_;
  std::string message_;
  bool started_ = false;
  bool finished_ = false;
  bool cancelPressed_ = false;

  QPushButton* cancel_;
  QProgressBar* progress_;
  QLineEdit* status_;
};

}  // namespace vlm
