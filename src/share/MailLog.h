// The optional log of an SMTP send: one line per command sent and per reply received, each
// prefixed by the step text. It lives in the user's data folder and only its owner may read
// it, since it holds the authentication exchange.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace vlm {

inline constexpr const char* kMailLogFileName = "VLM e-mail log.txt";

class MailLog {
 public:
  MailLog() = default;
  ~MailLog();
  MailLog(const MailLog&) = delete;
  MailLog& operator=(const MailLog&) = delete;

  // $XDG_DATA_HOME/Vellumine/VLM e-mail log.txt (~/.local/share when the variable is unset).
  static std::string defaultPath();

  // Creates the file anew (emptied if it exists). False, and no log, when it cannot be made.
  bool open(const std::string& path);
  bool isOpen() const { return file_ != nullptr; }
  void write(std::string_view text);
  void close();

 private:
  std::FILE* file_ = nullptr;
};

}  // namespace vlm
