/*
 * Implements the mail-server logon dialog. setValues fills the user and password fields from
 * stored UTF-8 bytes, and the getters read them back as UTF-8. accept keeps the dialog open,
 * showing a notice, until both fields hold text. The notice is a message box unless setNotice
 * replaces it.
 */
#include "LogonDialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>

namespace vlm {
namespace {

// What is typed goes to the server as UTF-8, the encoding SMTP authentication expects.
QString fromBytes(const std::string& bytes) {
  // The explicit size keeps every byte, including any zero bytes, rather than stopping at the
  // first zero.
  return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}
std::string toBytes(const QString& text) { return text.toUtf8().toStdString(); }

}  // namespace

LogonDialog::LogonDialog(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Mail Server Logon"));
  user_ = new QLineEdit(this);
  user_->setObjectName(QStringLiteral("1125"));
  password_ = new QLineEdit(this);
  password_->setObjectName(QStringLiteral("1126"));
  password_->setEchoMode(QLineEdit::Password);
  save_ = new QCheckBox(QStringLiteral("Save user ID and password"), this);
  save_->setObjectName(QStringLiteral("1127"));
  auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
  connect(buttons, &QDialogButtonBox::accepted, this, &LogonDialog::accept);
  connect(buttons, &QDialogButtonBox::rejected, this, &LogonDialog::reject);

  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("User ID:"), user_);
  form->addRow(QStringLiteral("Password:"), password_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(save_);
  layout->addWidget(buttons);

  // Set last, after all widgets exist; setNotice may replace it later, and accept calls whichever
  // is current.
  notice_ = [this](const QString& text) { QMessageBox::information(this, QStringLiteral("Vellumine"), text); };
}

void LogonDialog::setValues(const std::string& user, const std::string& password) {
  user_->setText(fromBytes(user));
  password_->setText(fromBytes(password));
}

std::string LogonDialog::user() const { return toBytes(user_->text()); }
std::string LogonDialog::password() const { return toBytes(password_->text()); }
bool LogonDialog::saveRequested() const { return save_->isChecked(); }

void LogonDialog::accept() {
  // Only emptiness is checked; a field holding just spaces passes.
  if (user_->text().isEmpty() || password_->text().isEmpty()) {
    // The notice is shown and the dialog stays open, so exec does not return Accepted.
    notice_(QString::fromLatin1(kLogonMissingText));
    return;
  }
  QDialog::accept();
}

}  // namespace vlm
