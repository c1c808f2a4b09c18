/*
 * Makes, names and clears the private temporary folders that hold pictures handed to the mail
 * program. mailTempRoot picks the parent, makePrivateMailFolder creates a fresh owner-only folder
 * in it, safeMailFileName gives each picture a file name not yet in the caller's used set, and
 * removeStaleMailFolders clears this user's old folders through directory descriptors without
 * following links.
 */
#include "MailFolders.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace vlm {

namespace {

constexpr std::size_t kMaxFileNameBytes = 255;
constexpr std::string_view kJpegExtension = ".jpg";

bool isFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Cuts a name to at most size bytes without leaving half of a UTF-8 sequence at its end.
std::string cutTo(std::string name, std::size_t size) {
  if (name.size() <= size) return name;
  name.resize(size);
  // Steps back over continuation bytes (10xxxxxx) to the last lead byte; if its sequence needs
  // more bytes than remain, the lead goes too. Example: cutting "aé" (61 C3 A9) to 2 leaves 61 C3,
  // and C3 needs 2 bytes with 1 left, so "a" remains.
  std::size_t lead = name.size();
  while (lead > 0 && (static_cast<unsigned char>(name[lead - 1]) & 0xC0) == 0x80) --lead;
  if (lead > 0 && static_cast<unsigned char>(name[lead - 1]) >= 0xC0) {
    unsigned char first = static_cast<unsigned char>(name[lead - 1]);
    std::size_t need = first >= 0xF0 ? 4 : first >= 0xE0 ? 3 : 2;
    if (name.size() - (lead - 1) < need) name.resize(lead - 1);
  }
  return name;
}

// Removes the plain files of one of our folders, then the folder; never follows a link.
bool removeMailFolder(int rootFd, const char* name) {
  // O_NOFOLLOW makes a link with the folder's name fail instead of clearing its target.
  int fd = openat(rootFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return false;
  DIR* folder = fdopendir(fd);
  if (!folder) {
    close(fd);
    return false;
  }
  // Names are gathered first and removed after the listing ends, so readdir never walks a folder
  // that changes under it. Subfolders are left, and then the final rmdir fails and false is
  // returned.
  std::vector<std::string> files;
  while (dirent* entry = readdir(folder)) {
    std::string file = entry->d_name;
    if (file == "." || file == "..") continue;
    files.push_back(file);
  }
  for (const std::string& file : files) {
    struct stat info {};
    if (fstatat(fd, file.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISDIR(info.st_mode))
      unlinkat(fd, file.c_str(), 0);
  }
  // closedir also closes fd, which fdopendir took over.
  closedir(folder);
  return unlinkat(rootFd, name, AT_REMOVEDIR) == 0;
}

}  // namespace

std::string mailTempRoot() {
  const char* tmp = std::getenv("TMPDIR");
  if (tmp && *tmp && isFolder(tmp)) return tmp;
  return "/tmp";
}

std::string makePrivateMailFolder(const std::string& root) {
  if (root.empty()) return {};
  std::string pattern = root;
  if (pattern.back() != '/') pattern += '/';
  pattern += kMailFolderPrefix;
  pattern += "XXXXXX";
  // mkdtemp replaces the six X in place, so pattern becomes the new folder's full path.
  if (!mkdtemp(pattern.data())) return {};  // mkdtemp makes it 0700
  return pattern;
}

std::string safeMailFileName(std::string_view photoName, std::set<std::string>& used) {
  std::string base;
  for (char c : photoName) {
    auto byte = static_cast<unsigned char>(c);
    base += (c == '/' || byte < 0x20 || byte == 0x7F) ? '_' : c;
  }
  if (base.empty() || base == "." || base == "..") base = "_";
  // 251 bytes are left for the base so that ".jpg" fits in 255; the extension is added even when
  // the name already ends in .jpg.
  std::string name = cutTo(base, kMaxFileNameBytes - kJpegExtension.size()) + std::string(kJpegExtension);
  // Each retry cuts the base again for the longer suffix: with "a_b.jpg" taken, "a_b_2.jpg" is
  // tried next, then "a_b_3.jpg".
  for (int n = 2; used.count(name) != 0; ++n) {
    std::string suffix = "_" + std::to_string(n) + std::string(kJpegExtension);
    name = cutTo(base, kMaxFileNameBytes - suffix.size()) + suffix;
  }
  used.insert(name);
  return name;
}

int removeStaleMailFolders(const std::string& root, std::time_t now) {
  int rootFd = open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (rootFd < 0) return 0;
  // fdopendir owns the descriptor it gets and closedir closes it, so a duplicate is listed while
  // rootFd stays open for fstatat and unlinkat.
  DIR* listing = fdopendir(dup(rootFd));
  if (!listing) {
    close(rootFd);
    return 0;
  }
  std::vector<std::string> stale;
  const std::string prefix = kMailFolderPrefix;
  while (dirent* entry = readdir(listing)) {
    std::string name = entry->d_name;
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    struct stat info {};
    if (fstatat(rootFd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (!S_ISDIR(info.st_mode) || info.st_uid != geteuid()) continue;
    // Strictly more than a day: a folder last changed exactly 86400 seconds before now stays.
    if (now - info.st_mtime > kStaleMailFolderSeconds) stale.push_back(name);
  }
  closedir(listing);
  int removed = 0;
  for (const std::string& name : stale) removed += removeMailFolder(rootFd, name.c_str()) ? 1 : 0;
  close(rootFd);
  return removed;
}

}  // namespace vlm
