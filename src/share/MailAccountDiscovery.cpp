/*
 * Reads the mailto handler's profile list and prefs file from disk and turns them into a sender
 * address and an outgoing server. DiscoverMailAccount drives the chain: it picks candidate folders
 * from the handler's desktop id, reads profiles.ini through readSmallFile, resolves the default
 * profile with defaultProfile, reads that profile's prefs.js, parses it with readUserPrefs and
 * walks the account keys in accountFromPrefs. The parsers work on string_views over the file text
 * and share the line splitter, trimming and string-literal reader in the anonymous namespace. A
 * failure at any stage before prefs.js is parsed moves on to the next candidate folder.
 */
#include "MailAccountDiscovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

namespace vlm {

namespace {

// Casting to unsigned char keeps isspace defined for bytes above 0x7F, which are negative as plain
// char.
std::string_view trim(std::string_view text) {
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
  while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
  return text;
}

// Used to compare desktop ids without regard to case; the unsigned char cast keeps toupper defined
// for high bytes.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// At most limit bytes of a regular file; nullopt when it cannot be read or is larger.
std::optional<std::string> readSmallFile(const std::string& path, std::size_t limit) {
  // O_NONBLOCK keeps open from waiting when path names a FIFO; fstat then rejects anything but a
  // regular file.
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return std::nullopt;
  }
  std::string text;
  // Reads in 64 KiB chunks and checks the size before each append, so text never grows past limit:
  // with a 1 MiB limit, a file one byte longer fails on its last chunk.
  char chunk[65536];
  for (;;) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    // A read interrupted by a signal is retried rather than ending the file early.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    if (text.size() + static_cast<std::size_t>(n) > limit) {
      close(fd);
      return std::nullopt;
    }
    text.append(chunk, static_cast<std::size_t>(n));
  }
  close(fd);
  return text;
}

// Calls visit once per line with the newline and one trailing carriage return removed: "a\r\nb"
// gives "a" then "b", a text ending in a newline gives no empty last line, and an empty text gives
// no call.
template <class Visit>
void forEachLine(std::string_view text, Visit visit) {
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    visit(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
}

// Encodes a code point below 0x10000 as one to three UTF-8 bytes; callers pass at most four hex
// digits, so the three-byte branch covers every value they can produce. Example: 0xE9 takes the
// two-byte branch and gives C3 A9.
void appendUtf8(std::string& out, unsigned code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

// Every character must be a hex digit, or the result is nullopt. Callers pass exactly two or four
// digits, so the value stays at most 0xFFFF.
std::optional<unsigned> hexValue(std::string_view digits) {
  unsigned value = 0;
  for (char c : digits) {
    int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
            : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
            : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                        : -1;
    if (d < 0) return std::nullopt;
    value = value * 16 + static_cast<unsigned>(d);
  }
  return value;
}

// A JavaScript string literal at the start of text (after its opening quote has been seen at
// text[0]); advances text past the closing quote. nullopt when the literal does not end.
std::optional<std::string> readStringLiteral(std::string_view& text) {
  char quote = text.front();
  std::string value;
  std::size_t i = 1;
  while (i < text.size()) {
    char c = text[i];
    if (c == quote) {
      // text moves past the closing quote only here; every failure returns with text untouched.
      text.remove_prefix(i + 1);
      return value;
    }
    if (c != '\\') {
      value += c;
      ++i;
      continue;
    }
    // A backslash as the last character cannot start an escape, so the literal is unterminated.
    if (i + 1 >= text.size()) return std::nullopt;
    char e = text[i + 1];
    i += 2;
    switch (e) {
      case 'n': value += '\n'; break;
      case 't': value += '\t'; break;
      case 'r': value += '\r'; break;
      case 'x':
      case 'u': {
        std::size_t digits = e == 'x' ? 2 : 4;
        if (i + digits > text.size()) return std::nullopt;
        std::optional<unsigned> code = hexValue(text.substr(i, digits));
        if (!code) return std::nullopt;
        appendUtf8(value, *code);
        i += digits;
        break;
      }
      // Any other escaped character stands for itself, which covers backslash and both quotes:
      // 'it\'s' reads as it's.
      default: value += e; break;
    }
  }
  // The text ended before the closing quote.
  return std::nullopt;
}

// A missing pref reads as an empty string, which every caller treats as not set.
std::string pref(const std::map<std::string, std::string>& prefs, const std::string& name) {
  auto found = prefs.find(name);
  return found == prefs.end() ? std::string() : found->second;
}

// Only a regular file counts; stat follows links, so a link to a regular file passes.
bool fileExists(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

std::optional<ProfileReference> defaultProfile(std::string_view profilesIni) {
  struct Section {
    std::string name;
    std::map<std::string, std::string> values;
  };
  std::vector<Section> sections;
  // Lines before the first section header are dropped, as is a header without ']', whose keys then
  // fall into the section before it. emplace keeps the first of duplicate keys in one section.
  forEachLine(profilesIni, [&sections](std::string_view line) {
    line = trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#') return;
    if (line.front() == '[') {
      std::size_t close = line.find(']');
      if (close != std::string_view::npos) sections.push_back({std::string(line.substr(1, close - 1)), {}});
      return;
    }
    std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || sections.empty()) return;
    sections.back().values.emplace(std::string(trim(line.substr(0, equals))),
                                   std::string(trim(line.substr(equals + 1))));
  });
  auto value = [](const Section& s, const char* key) {
    auto found = s.values.find(key);
    return found == s.values.end() ? std::string() : found->second;
  };
  // Section names match by prefix, so "Profile0" and "Profile12" both count.
  auto isProfile = [](const Section& s) { return s.name.rfind("Profile", 0) == 0; };
  // The install default names a profile's Path; that profile tells whether it is relative.
  for (const Section& install : sections) {
    // The first Install section with a non-empty Default wins. Relative is first guessed from the
    // path (no leading '/'), then taken from any Profile section whose Path matches; when several
    // match, the last one decides.
    if (install.name.rfind("Install", 0) != 0) continue;
    std::string path = value(install, "Default");
    if (path.empty()) continue;
    ProfileReference reference{path, path.front() != '/'};
    for (const Section& profile : sections)
      if (isProfile(profile) && value(profile, "Path") == path) reference.relative = value(profile, "IsRelative") != "0";
    return reference;
  }
  // Fallback: the first Profile section with Default=1 and a non-empty Path. A missing IsRelative
  // reads as empty, which is not "0", so the path counts as relative.
  for (const Section& profile : sections) {
    if (!isProfile(profile) || value(profile, "Default") != "1") continue;
    std::string path = value(profile, "Path");
    if (path.empty()) continue;
    return ProfileReference{path, value(profile, "IsRelative") != "0"};
  }
  // Neither kind of default was found.
  return std::nullopt;
}

// Accepts only lines shaped user_pref(name, value) with a quoted name; anything after the closing
// ')', such as the ';', is ignored. A later line with the same name overwrites an earlier one.
std::map<std::string, std::string> readUserPrefs(std::string_view prefsJs) {
  std::map<std::string, std::string> prefs;
  forEachLine(prefsJs, [&prefs](std::string_view line) {
    line = trim(line);
    constexpr std::string_view kStart = "user_pref(";
    if (line.substr(0, kStart.size()) != kStart) return;
    line.remove_prefix(kStart.size());
    line = trim(line);
    // Both quote characters are accepted, as JavaScript allows.
    if (line.empty() || (line.front() != '"' && line.front() != '\'')) return;
    std::optional<std::string> name = readStringLiteral(line);
    if (!name) return;
    line = trim(line);
    if (line.empty() || line.front() != ',') return;
    line.remove_prefix(1);
    line = trim(line);
    if (line.empty()) return;
    std::string value;
    if (line.front() == '"' || line.front() == '\'') {
      std::optional<std::string> text = readStringLiteral(line);
      if (!text) return;
      value = *text;
    } else {
      // An unquoted value (a number, true or false) runs to ')', a space or a tab:
      // user_pref("x.port", 587); stores "587". With none of these the line is dropped.
      std::size_t end = line.find_first_of(") \t");
      value = std::string(line.substr(0, end));
      if (end == std::string_view::npos) return;
      line.remove_prefix(end);
    }
    line = trim(line);
    // A value not followed by ')' drops the whole line, so a malformed line never adds an entry.
    if (line.empty() || line.front() != ')') return;
    prefs[*name] = value;
  });
  return prefs;
}

// Follows the key chain and returns at the first missing link with what was filled so far: the
// address is set once an identity is found, even when no server follows.
MailAccount accountFromPrefs(const std::map<std::string, std::string>& prefs) {
  MailAccount account;
  std::string key = pref(prefs, "mail.accountmanager.defaultaccount");
  if (key.empty()) return account;
  std::string identities = pref(prefs, "mail.account." + key + ".identities");
  // identities is a comma list and only its first entry, trimmed, is used: "id1, id2" gives "id1".
  // With no comma find returns npos and substr takes the whole string.
  std::string identity(trim(std::string_view(identities).substr(0, identities.find(','))));
  if (identity.empty()) return account;
  account.address = pref(prefs, "mail.identity." + identity + ".useremail");
  std::string smtp = pref(prefs, "mail.identity." + identity + ".smtpServer");
  if (smtp.empty()) smtp = pref(prefs, "mail.smtp.defaultserver");
  if (smtp.empty()) return account;
  std::string host = pref(prefs, "mail.smtpserver." + smtp + ".hostname");
  if (host.empty()) return account;
  std::string port = pref(prefs, "mail.smtpserver." + smtp + ".port");
  // At most five digits keeps stoi within int range; with the 1..65535 check, "587" gives
  // host:587, while "25", "0", "70000" or "abc" give the bare host.
  bool numeric = !port.empty() && port.size() <= 5 &&
                 std::all_of(port.begin(), port.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
  int number = numeric ? std::stoi(port) : 0;
  account.server = host;
  if (number > 0 && number <= 65535 && number != 25) account.server += ":" + std::to_string(number);
  return account;
}

// The same three folders come back in every case; only their order changes. The id is compared
// upper-cased, so its case does not matter.
std::vector<std::string> thunderbirdFolders(const std::string& handlerDesktopId, const std::string& home) {
  std::string plain = home + "/.thunderbird";
  std::string flatpak = home + "/.var/app/org.mozilla.Thunderbird/.thunderbird";
  std::string snap = home + "/snap/thunderbird/common/.thunderbird";
  std::string id = upper(handlerDesktopId);
  if (id.find("ORG.MOZILLA.THUNDERBIRD") != std::string::npos) return {flatpak, plain, snap};
  if (id.find("THUNDERBIRD_THUNDERBIRD") != std::string::npos) return {snap, plain, flatpak};
  return {plain, flatpak, snap};
}

MailAccount DiscoverMailAccount(const std::string& handlerDesktopId, const std::string& home) {
  // Only a handler whose id contains the program's name is searched; with an empty home the
  // folders would be paths from the root.
  if (home.empty() || upper(handlerDesktopId).find("THUNDERBIRD") == std::string::npos) return {};
  for (const std::string& folder : thunderbirdFolders(handlerDesktopId, home)) {
    std::optional<std::string> ini = readSmallFile(folder + "/profiles.ini", kMaxProfilesIniBytes);
    if (!ini) continue;
    std::optional<ProfileReference> profile = defaultProfile(*ini);
    if (!profile) continue;
    // A relative profile path is joined to the folder that held profiles.ini; an absolute one is
    // used as it stands.
    std::string prefsPath = (profile->relative ? folder + "/" + profile->path : profile->path) + "/prefs.js";
    if (!fileExists(prefsPath)) continue;
    std::optional<std::string> prefs = readSmallFile(prefsPath, kMaxPrefsJsBytes);
    if (!prefs) continue;
    // The first folder whose prefs.js can be read decides, even when its prefs give an empty
    // account; later folders are not tried.
    return accountFromPrefs(readUserPrefs(*prefs));
  }
  return {};
}

}  // namespace vlm
