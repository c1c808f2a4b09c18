/*
 * Gives the installer its POSIX file operations: path checks, directory creation that records what
 * it made, file replacement through a temporary file in the same folder, and running a helper
 * program to its end. Copies and written texts both go through replaceWith, which flushes the new
 * content and then renames it over the old name, so the destination is never half written.
 * Failures return false, usually with an strerror text or a short message in the error argument.
 */
#include "FileOps.h"

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <algorithm>
#include <cstring>

// The process environment, passed unchanged to spawned programs.
extern char** environ;

namespace vlm::setup {

namespace {

std::string reason(int code) { return std::strerror(code); }

bool writeAll(int fd, const char* data, std::size_t size) {
  // write may take only part of the buffer; the loop continues from where it stopped and retries
  // after a signal interruption.
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

std::string temporaryNameFor(const std::string& destination) {
  std::string parent = parentOf(destination);
  std::string name = destination.substr(parent.size() == 1 ? 1 : parent.size() + 1);
  // The temporary sits in the destination's folder so the final rename stays on one file system:
  // "/usr/bin/vellumine" becomes "/usr/bin/.vellumine.vlm-new-<pid>".
  return (parent == "/" ? "" : parent) + "/." + name + ".vlm-new-" + std::to_string(::getpid());
}

// Streams from fd (or from bytes when fd < 0) into a fresh temporary file, then renames it.
bool replaceWith(const std::string& destination, int sourceFd, const std::string& bytes, mode_t mode,
                 std::string& error) {
  std::string temporary = temporaryNameFor(destination);
  // Created 0600 with O_NOFOLLOW, so a symbolic link at the temporary name makes open fail instead
  // of being written through; the real mode comes later from fchmod, unaffected by the umask.
  int out = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (out < 0) {
    error = reason(errno);
    return false;
  }
  bool ok = true;
  if (sourceFd >= 0) {
    char buffer[1 << 16];
    for (;;) {
      ssize_t got = ::read(sourceFd, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        error = reason(errno);
        ok = false;
        break;
      }
      if (got == 0) break;
      if (!writeAll(out, buffer, static_cast<std::size_t>(got))) {
        error = reason(errno);
        ok = false;
        break;
      }
    }
  } else if (!writeAll(out, bytes.data(), bytes.size())) {
    error = reason(errno);
    ok = false;
  }
  if (ok && ::fchmod(out, mode) != 0) {
    error = reason(errno);
    ok = false;
  }
  // Flushing before the rename means the destination name never points at content held only in
  // memory.
  if (ok && ::fsync(out) != 0) {
    error = reason(errno);
    ok = false;
  }
  // A close error is kept only when nothing failed before, so error holds the first failure.
  if (::close(out) != 0 && ok) {
    error = reason(errno);
    ok = false;
  }
  if (ok && ::rename(temporary.c_str(), destination.c_str()) != 0) {
    error = reason(errno);
    ok = false;
  }
  // On failure the temporary is removed and the destination keeps its old content.
  if (!ok) ::unlink(temporary.c_str());
  return ok;
}

}  // namespace

std::string parentOf(const std::string& path) {
  // Examples: "/usr/bin" gives "/usr", "/x" gives "/", and "name" gives ".".
  std::size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  if (slash == 0) return "/";
  return path.substr(0, slash);
}

bool pathExists(const std::string& path) {
  struct stat info {};
  // lstat counts a dangling symbolic link as existing; isRegularFile follows links.
  return ::lstat(path.c_str(), &info) == 0;
}

bool isRegularFile(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::vector<std::string> regularFilesIn(const std::string& folder) {
  std::vector<std::string> names;
  DIR* dir = ::opendir(folder.c_str());
  if (!dir) return names;
  while (dirent* item = ::readdir(dir)) {
    std::string name = item->d_name;
    if (name != "." && name != ".." && isRegularFile(folder + "/" + name)) names.push_back(name);
  }
  ::closedir(dir);
  // Names only, sorted, and empty when the folder cannot be opened.
  std::sort(names.begin(), names.end());
  return names;
}

bool makeDirectories(const std::string& path, std::vector<std::string>& created, std::string& error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return true;
    error = reason(ENOTDIR);
    return false;
  }
  std::string parent = parentOf(path);
  // Parents are made first, stopping at "/" or ".", whose parent is themselves; created lists only
  // new folders, parents before children.
  if (parent != path && !makeDirectories(parent, created, error)) return false;
  if (::mkdir(path.c_str(), 0755) != 0) {
    // A folder made by someone else in the meantime still counts as success and is not added to
    // created.
    if (errno == EEXIST && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) return true;
    error = reason(errno);
    return false;
  }
  created.push_back(path);
  return true;
}

bool copyFileReplacing(const std::string& source, const std::string& destination, bool executable,
                       std::string& error) {
  int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) {
    error = reason(errno);
    return false;
  }
  struct stat info {};
  // Only a regular file is copied; a folder or device is refused before the destination is
  // touched.
  if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode)) {
    error = "not a regular file";
    ::close(in);
    return false;
  }
  bool ok = replaceWith(destination, in, {}, executable ? 0755 : 0644, error);
  ::close(in);
  return ok;
}

bool writeFileReplacing(const std::string& destination, const std::string& bytes, std::string& error) {
  return replaceWith(destination, -1, bytes, 0644, error);
}

bool runProgram(const std::vector<std::string>& argv, std::string& error) {
  if (argv.empty()) return false;
  std::vector<char*> args;
  // The pointers borrow argv's strings, which outlive the spawn.
  for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
  args.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Whatever the tools print goes where our diagnostics go, never into our own output.
  posix_spawn_file_actions_adddup2(&actions, STDERR_FILENO, STDOUT_FILENO);
  pid_t pid = 0;
  // posix_spawnp searches PATH for argv[0] and returns its error code rather than setting errno.
  int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    error = argv[0] + ": " + reason(spawned);
    return false;
  }
  int status = 0;
  // Waits for the child, retrying when a signal interrupts the wait.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      error = argv[0] + ": " + reason(errno);
      return false;
    }
  }
  // Only a normal exit with status 0 counts as success.
  if (WIFEXITED(status) && WEXITSTATUS(status) == 0) return true;
  error = argv[0] + (WIFEXITED(status) ? " ended with status " + std::to_string(WEXITSTATUS(status))
                                       : std::string(" was stopped by a signal"));
  return false;
}

}  // namespace vlm::setup
