/*
 * Reads and writes the file that holds the SMTP user name and password under a "[Vellumine]"
 * section, one "key=value" line each. Values are backslash-escaped on the way out and unescaped on
 * the way in. The password also passes through storePassword and readStoredPassword, so the file
 * holds only its stored form. load opens the path without following a final symlink, narrows loose
 * permissions and parses at most kMaxLogonFileBytes. save writes a fresh owner-only temporary file
 * beside the target and renames it over the path.
 */
#include "MailLogonStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "StoredPassword.h"

namespace vlm {
namespace {

constexpr std::string_view kSectionLine = "[Vellumine]";

// Backslash escapes keep a value on its line.
std::string escapeValue(std::string_view value) {
  std::string out;
  for (char c : value) {
    if (c == '\\') out += "\\\\";
    else if (c == '\n') out += "\\n";
    else if (c == '\r') out += "\\r";
    else out += c;
  }
  return out;
}

// Reverses escapeValue: backslash-n gives a line feed, backslash-r a carriage return, and a
// backslash before any other character keeps just that character. A lone backslash at the very end
// is kept as it is.
std::string unescapeValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    char next = value[++i];
    out += next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return out;
}

bool makeFolders(const std::string& filePath) {
  // Creates each parent folder in turn as owner-only. The search starts at index 1 so the root
  // slash of an absolute path is never tried, and the name after the last slash is never made. A
  // folder that already exists counts as success.
  for (std::size_t slash = filePath.find('/', 1); slash != std::string::npos; slash = filePath.find('/', slash + 1)) {
    std::string folder = filePath.substr(0, slash);
    if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool writeAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    // An interrupted write is retried, and a zero-byte write counts as failure so the loop cannot
    // spin.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

MailLogon parseMailLogonFile(std::string_view text) {
  text = text.substr(0, kMaxLogonFileBytes);
  MailLogon logon;
  bool inSection = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line.front() == '[') {
      // Keys count only under a header that is exactly "[Vellumine]". Any other section switches
      // them off until that header appears again.
      inSection = line == kSectionLine;
      continue;
    }
    std::size_t equals = line.find('=');
    if (!inSection || equals == std::string_view::npos) continue;
    std::string_view key = line.substr(0, equals);
    std::string value = unescapeValue(line.substr(equals + 1));
    // A key that appears twice keeps its last value.
    if (key == kLogonUserKey) logon.user = value;
    if (key == kLogonPasswordKey) logon.password = readStoredPassword(value);
  }
  return logon;
}

std::string formatMailLogonFile(const MailLogon& logon) {
  return std::string(kSectionLine) + "\n" + kLogonUserKey + "=" + escapeValue(logon.user) + "\n" +
         kLogonPasswordKey + "=" + escapeValue(storePassword(logon.password)) + "\n";
}

MailLogonStore::MailLogonStore(std::string path) : path_(std::move(path)) {}

std::string MailLogonStore::defaultPath() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  if (config && *config == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home ? home : "") + "/.config";
  }
  return folder + "/Vellumine/Vellumine-mail.conf";
}

MailLogon MailLogonStore::load() const {
  int fd = open(path_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return {};
  struct stat info {};
  // Only a regular file is read; a folder or device gives empty fields.
  if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    close(fd);
    return {};
  }
  // Group and other bits are cleared on the descriptor itself, so the change applies to the file
  // that was actually opened.
  if ((info.st_mode & 077) != 0) fchmod(fd, info.st_mode & 0700);
  std::string text;
  std::vector<char> chunk(4096);
  // The cap is checked before each chunk, so the text can overshoot by up to 4095 bytes;
  // parseMailLogonFile cuts it back to kMaxLogonFileBytes.
  while (text.size() < kMaxLogonFileBytes) {
    ssize_t n = read(fd, chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    text.append(chunk.data(), static_cast<std::size_t>(n));
  }
  close(fd);
  return parseMailLogonFile(text);
}

bool MailLogonStore::save(const MailLogon& logon) const {
  if (!makeFolders(path_)) return false;
  std::string temporary = path_ + ".XXXXXX";
  int fd = mkstemp(temporary.data());  // created 0600
  if (fd < 0) return false;
  // The owner-only mode is set explicitly, and fsync puts the bytes on disk before the rename
  // makes them visible.
  bool ok = fchmod(fd, 0600) == 0 && writeAll(fd, formatMailLogonFile(logon)) && fsync(fd) == 0;
  ok = close(fd) == 0 && ok;
  // The rename replaces the old file in one step, so a reader sees either the old contents or the
  // new ones. On any failure the temporary file is removed.
  if (ok && rename(temporary.c_str(), path_.c_str()) == 0) return true;
  unlink(temporary.c_str());
  return false;
}

}  // namespace vlm
