// The mail program's files the account discovery reads: the profile list and prefs.js. The
// input is split at its first zero byte into the two files.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "share/MailAccountDiscovery.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::size_t split = text.find('\0');
  std::string_view ini = text.substr(0, split);
  std::string_view prefs = split == std::string_view::npos ? text : text.substr(split + 1);
  std::optional<vlm::ProfileReference> profile = vlm::defaultProfile(ini);
  if (profile && profile->path.empty()) __builtin_trap();
  vlm::MailAccount account = vlm::accountFromPrefs(vlm::readUserPrefs(prefs));
  // A port is only ever added to a host.
  if (!account.server.empty() && account.server.front() == ':') __builtin_trap();
  return 0;
}
