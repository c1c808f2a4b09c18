// The questions and notices the mail code puts to the user. The window that runs a send supplies
// them as message boxes; the command-line tool answers from its arguments.
#pragma once

#include <functional>
#include <string>

namespace vlm {

struct MailPrompts {
  // Yes/No question; true for Yes. Unset means No.
  std::function<bool(const std::string& text)> askYesNo;
  // OK notice.
  std::function<void(const std::string& text)> showMessage;

  bool ask(const std::string& text) const { return askYesNo ? askYesNo(text) : false; }
  void tell(const std::string& text) const {
    if (showMessage) showMessage(text);
  }
};

}  // namespace vlm
