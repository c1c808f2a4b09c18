/*
 * Works out where an install and its desktop files go. fromProcess reads the home folder, root
 * status and the XDG base folders once, normalising each to an absolute lexical path. placeEntries
 * compares prefix/share with those folders to choose the share folder and whether the choice is
 * per-user and outside the prefix. defaultPrefix looks for an earlier main menu entry in the same
 * folders and reads its prefix back from the TryExec line.
 */
#include "Placement.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>

#include "FileMapping.h"

namespace vlm::setup {

namespace {

constexpr std::size_t kMaxEntryBytes = 64 * 1024;

std::string environmentValue(const char* name) {
  const char* value = std::getenv(name);
  return value ? std::string(value) : std::string();
}

std::string currentDirectory() {
  std::string buffer(4096, '\0');
  // When the working folder cannot be named, relative paths are resolved against "/".
  if (!getcwd(buffer.data(), buffer.size())) return "/";
  return buffer.c_str();
}

}  // namespace

// Relative paths are joined to base, then rebuilt part by part: normalPath("a/../b//c/.", "/x")
// gives "/x/b/c", and ".." at the top is dropped, so "/.." gives "/".
std::string normalPath(const std::string& path, const std::string& base) {
  std::string full = !path.empty() && path[0] == '/' ? path : base + "/" + path;
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (start <= full.size()) {
    std::size_t end = full.find('/', start);
    if (end == std::string::npos) end = full.size();
    std::string part = full.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string& part : parts) out += "/" + part;
  return out.empty() ? "/" : out;
}

DesktopEnvironment DesktopEnvironment::fromProcess() {
  DesktopEnvironment env;
  std::string cwd = currentDirectory();
  env.home = environmentValue("HOME");
  env.root = geteuid() == 0;
  // Relative values are ignored, as the base-directory rules ask.
  std::string dataHome = environmentValue("XDG_DATA_HOME");
  env.dataHome = !dataHome.empty() && dataHome[0] == '/' ? normalPath(dataHome, cwd)
                                                         : normalPath(env.home + "/.local/share", cwd);
  std::string configHome = environmentValue("XDG_CONFIG_HOME");
  env.configHome = !configHome.empty() && configHome[0] == '/' ? normalPath(configHome, cwd)
                                                               : normalPath(env.home + "/.config", cwd);
  std::string dirs = environmentValue("XDG_DATA_DIRS");
  if (dirs.empty()) dirs = "/usr/local/share:/usr/share";
  std::size_t start = 0;
  // Empty and relative entries are skipped; if none is left, the two default folders are used.
  while (start <= dirs.size()) {
    std::size_t end = dirs.find(':', start);
    if (end == std::string::npos) end = dirs.size();
    std::string dir = dirs.substr(start, end - start);
    if (!dir.empty() && dir[0] == '/') env.dataDirs.push_back(normalPath(dir, cwd));
    start = end + 1;
  }
  if (env.dataDirs.empty()) env.dataDirs = {"/usr/local/share", "/usr/share"};
  return env;
}

EntryPlacement placeEntries(const std::string& prefix, const DesktopEnvironment& env) {
  // A prefix of "/" gives "/share" rather than "//share".
  std::string share = normalPath(prefix, "/") == "/" ? "/share" : normalPath(prefix, "/") + "/share";
  // Four outcomes: the user's data folder is per-user and inside the prefix; a listed system
  // folder is inside; otherwise root gets the first system folder and a user the data folder, both
  // outside the prefix.
  if (share == env.dataHome) return {share, true, false};
  for (const std::string& dir : env.dataDirs)
    if (share == dir) return {share, false, false};
  if (env.root) return {env.dataDirs.front(), false, true};
  return {env.dataHome, true, true};
}

std::string previousPrefixFromEntry(const std::string& text) {
  const std::string key = "\nTryExec=";
  const std::string suffix = "/bin/vellumine";
  // The added newline lets a TryExec on the first line match; only the first TryExec line is read,
  // so "TryExec=/opt/v/bin/vellumine" gives "/opt/v".
  std::string lines = "\n" + text;
  std::size_t at = lines.find(key);
  if (at == std::string::npos) return {};
  std::size_t start = at + key.size();
  std::size_t end = lines.find('\n', start);
  std::string program = lines.substr(start, end == std::string::npos ? std::string::npos : end - start);
  // Only a plain path of our own shape counts; anything else falls back to the default.
  if (program.size() < suffix.size() || program[0] != '/' || program.find('\\') != std::string::npos ||
      program.compare(program.size() - suffix.size(), suffix.size(), suffix) != 0)
    return {};
  std::string prefix = program.substr(0, program.size() - suffix.size());
  return normalPath(prefix, "/");
}

std::string defaultPrefix(const DesktopEnvironment& env) {
  std::vector<std::string> folders{env.dataHome};
  folders.insert(folders.end(), env.dataDirs.begin(), env.dataDirs.end());
  // The user's data folder is searched before the system ones, and the first entry with a usable
  // TryExec wins.
  for (const std::string& folder : folders) {
    std::ifstream in(folder + "/applications/" + kMainEntryId, std::ios::binary);
    if (!in) continue;
    // A menu entry is a few hundred bytes; a huge file is not one of ours.
    std::string text(kMaxEntryBytes, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<std::size_t>(in.gcount()));
    std::string prefix = previousPrefixFromEntry(text);
    if (!prefix.empty()) return prefix;
  }
  return env.root ? "/usr/local" : normalPath(env.home + "/.local", "/");
}

}  // namespace vlm::setup
