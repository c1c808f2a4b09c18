// The SMTP user name and password ("EMail Logon User", "EMail FormsLayout") kept in a settings
// file of their own that only its owner may read or write:
// $XDG_CONFIG_HOME/Vellumine/Vellumine-mail.conf (~/.config when the variable is unset).
#pragma once

#include <string>
#include <string_view>

namespace vlm {

struct MailLogon {
  std::string user;
  std::string password;  // plain; the file holds the stored form
};

inline constexpr const char* kLogonUserKey = "EMail Logon User";
inline constexpr const char* kLogonPasswordKey = "EMail FormsLayout";

// The file's text and back. Parsing ignores unknown lines and gives empty fields for missing
// keys; it never reads more than kMaxLogonFileBytes.
inline constexpr std::size_t kMaxLogonFileBytes = 64 * 1024;
MailLogon parseMailLogonFile(std::string_view text);
std::string formatMailLogonFile(const MailLogon& logon);

class MailLogonStore {
 public:
  explicit MailLogonStore(std::string path = defaultPath());
  static std::string defaultPath();

  // Empty fields when the file or a value is missing. A file others may read is made
  // owner-only first.
  MailLogon load() const;
  // Replaces the file atomically with an owner-only one; false when it cannot be written.
  bool save(const MailLogon& logon) const;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace vlm
