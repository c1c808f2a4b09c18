// The SMTP logon dialog: user name, password and whether to keep them. OK refuses empty fields.
#pragma once

#include <QDialog>
#include <functional>

class QCheckBox;
class QLineEdit;

namespace vlm {

inline constexpr const char* kLogonMissingText = "User ID and Password must be supplied";

class LogonDialog : public QDialog {
 public:
  explicit LogonDialog(QWidget* parent = nullptr);

  void setValues(const std::string& user, const std::string& password);
  std::string user() const;
  std::string password() const;
  bool saveRequested() const;

  // How the refusal of empty fields is shown; a message box unless replaced (tests).
  void setNotice(std::function<void(const QString&)> notice) { notice_ = std::move(notice); }

  QLineEdit* userField() const { return user_; }
  QLineEdit* passwordField() const { return password_; }
  QCheckBox* saveBox() const { return save_; }

  void accept() override;

 private:
  QLineEdit* user_;
  QLineEdit* password_;
  QCheckBox* save_;
  std::function<void(const QString&)> notice_;
};

}  // namespace vlm
