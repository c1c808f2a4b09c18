// The owner-only mail logon file and the stored password forms it holds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "share/MailLogonStore.h"
#include "share/StoredPassword.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  vlm::MailLogon logon = vlm::parseMailLogonFile(text);
  // What is read must survive being written and read again.
  vlm::MailLogon again = vlm::parseMailLogonFile(vlm::formatMailLogonFile(logon));
  if (again.user != logon.user || again.password != logon.password) __builtin_trap();
  if (vlm::readStoredPassword(vlm::storePassword(text)) != text) __builtin_trap();
  (void)vlm::readStoredPassword(text);
  return 0;
}
