/*
 * Runs one send in a frameless modal dialog. showEvent schedules runSend once; runSend creates a
 * MailSender on its own stack with the request, the settings and a Host that passes the sender's
 * progress, status, event pumping, cancel polling and prompts back to this window. While the send
 * runs, Cancel, Escape and a close all go through pressCancel, which only sets a flag the sender
 * reads through the Host, and the dialog ends itself through done() once RunMailSend returns.
 */
#include "MailSendProgress.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "LogonDialog.h"

namespace vlm {
namespace {

constexpr int kStartDelayMs = 250;

QString text(const std::string& bytes) {
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

}  // namespace

// Adapter from the sender's callbacks to this window; host_ owns it, so it lives exactly as long
// as the window.
class MailSendProgress::Host : public MailSendHost {
 public:
  explicit Host(MailSendProgress& window) : window_(window) {}

  void setProgressRange(int maximum) override { window_.progress_->setRange(0, maximum); }
  void showStatus(int position, const std::string& status) override {
    // A position past the range is clamped, so with a maximum of 10 a position of 12 shows a full
    // bar.
    window_.progress_->setValue(std::min(position, window_.progress_->maximum()));
    window_.status_->setText(text(status));
    window_.status_->repaint();
    // Pending events other than socket notifiers are handled here, so a Cancel click can be seen
    // while the send is still inside RunMailSend.
    QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers);
  }
  // The send runs inside the window's own event; while the network waits, input and painting
  // go on so that Cancel can be pressed.
  void pump() override { QCoreApplication::processEvents(QEventLoop::ExcludeSocketNotifiers); }
  bool cancelRequested() override { return window_.cancelPressed_; }
  bool askYesNo(const std::string& question) override { return window_.prompts_.askYesNo(text(question)); }
  void showMessage(const std::string& notice) override { window_.prompts_.showMessage(text(notice)); }
  bool askLogon(MailLogon& logon, bool& save) override { return window_.prompts_.askLogon(logon, save); }

 private:
  MailSendProgress& window_;
};

MailSendProgress::MailSendProgress(MailSendRequest request, Options options, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint),
      request_(std::move(request)),
      options_(std::move(options)),
      host_(std::make_unique<Host>(*this)) {
  setModal(true);
  auto* caption = new QLabel(QStringLiteral("Sending E-Mail message in process"), this);
  progress_ = new QProgressBar(this);
  progress_->setObjectName(QStringLiteral("1123"));
  progress_->setTextVisible(false);
  status_ = new QLineEdit(this);
  status_->setObjectName(QStringLiteral("1124"));
  status_->setReadOnly(true);
  status_->setAlignment(Qt::AlignCenter);
  cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
  cancel_->setObjectName(QStringLiteral("2"));
  connect(cancel_, &QPushButton::clicked, this, [this] { pressCancel(); });

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(caption);
  layout->addWidget(progress_);
  layout->addWidget(status_);
  layout->addWidget(cancel_, 0, Qt::AlignCenter);

  prompts_.askYesNo = [this](const QString& question) {
    return QMessageBox::question(this, QStringLiteral("Vellumine"), question, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
  };
  prompts_.showMessage = [this](const QString& notice) {
    QMessageBox::information(this, QStringLiteral("Vellumine"), notice);
  };
  prompts_.askLogon = [this](MailLogon& logon, bool& save) {
    LogonDialog dialog(this);
    dialog.setValues(logon.user, logon.password);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The logon and the save flag change only when the dialog is accepted.
    logon = {dialog.user(), dialog.password()};
    save = dialog.saveRequested();
    return true;
  };

  // The log starts empty with every send window.
  if (options_.logEnabled) log_.open(options_.logPath);
  // The sender's log pointer refers to this window's log_ and stays null when logging is off or
  // the file could not be opened.
  options_.settings.log = log_.isOpen() ? &log_ : nullptr;
}

MailSendProgress::~MailSendProgress() = default;

void MailSendProgress::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  if (started_) return;
  started_ = true;
  // started_ keeps a second show from starting a second send; the send runs later from the event
  // loop, not inside showEvent.
  QTimer::singleShot(kStartDelayMs, this, [this] { runSend(); });
}

void MailSendProgress::runSend() {
  MailSender sender(request_, options_.settings, *host_);
  // sender_ points at the stack object only while RunMailSend runs, so pressCancel can reach it
  // only during the send.
  sender_ = &sender;
  result_ = sender.RunMailSend();
  sender_ = nullptr;
  message_ = sender.message();
  cancelPressed_ = cancelPressed_ || sender.wasCancelled();
  finished_ = true;
  // A cancelled send counts as no failure, so it ends Rejected without a message box.
  bool failed = result_.code != kMailOk && !cancelPressed_;
  if (failed) {
    std::string failure = formatMailFailure(result_);
    log_.write(failure + "\n");
    prompts_.showMessage(text(failure));
  }
  log_.close();
  done(failed || cancelPressed_ ? QDialog::Rejected : QDialog::Accepted);
}

void MailSendProgress::pressCancel() {
  // Repeated presses and presses after the send finished do nothing.
  if (finished_ || cancelPressed_) return;
  cancelPressed_ = true;
  if (sender_) {
    sender_->SetStatus("Cancel in progress...");
    return;
  }
  // Pressed before the send began: it ends at its first check.
  status_->setText(QStringLiteral("Cancel in progress..."));
}

void MailSendProgress::reject() {
  // Before the send finishes, Escape only asks it to stop; the dialog closes itself from runSend.
  if (finished_) {
    QDialog::reject();
    return;
  }
  pressCancel();
}

void MailSendProgress::closeEvent(QCloseEvent* event) {
  if (!finished_) {
    event->ignore();
    pressCancel();
    return;
  }
  QDialog::closeEvent(event);
}

}  // namespace vlm
