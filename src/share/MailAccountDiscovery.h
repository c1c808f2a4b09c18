// Finds the user's default mail account in the mail program that handles mailto links: the
// sender's address and the outgoing server. Only formats seen in real files are read (the
// Thunderbird profile list and a profile's prefs.js); anything else finds nothing. Every file is
// outside input: read up to a size limit, parsed within its bytes, never trusted.
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vlm {

struct MailAccount {
  std::string server;   // "host", or "host:port" when the port is not 25
  std::string address;
};

inline constexpr std::size_t kMaxProfilesIniBytes = 1 << 20;
inline constexpr std::size_t kMaxPrefsJsBytes = 16 << 20;

// The default profile's folder from profiles.ini text: the first install section's "Default",
// else the profile with "Default=1". A relative path is returned as it stands with relative set.
struct ProfileReference {
  std::string path;
  bool relative = true;
};
std::optional<ProfileReference> defaultProfile(std::string_view profilesIni);

// The string, integer and boolean values of prefs.js "user_pref" lines, by name. String escapes
// \" \\ \n \t \r \xHH \uXXXX are decoded (to UTF-8).
std::map<std::string, std::string> readUserPrefs(std::string_view prefsJs);

// Default account -> its first identity -> that identity's address and SMTP server (the
// identity's own, else the default one); the port is added when it is set and not 25.
MailAccount accountFromPrefs(const std::map<std::string, std::string>& prefs);

// The folders that may hold profiles.ini for a handler: the plain, Flatpak and Snap places under
// home, the one that matches the handler's desktop id first.
std::vector<std::string> thunderbirdFolders(const std::string& handlerDesktopId, const std::string& home);

// The account of the mailto handler (its desktop id, as the desktop's MIME defaults name it),
// reading the files under home. Empty fields when nothing is found.
MailAccount DiscoverMailAccount(const std::string& handlerDesktopId, const std::string& home);

}  // namespace vlm
