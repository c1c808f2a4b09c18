/*
 * Holds one folder descriptor and does every create, check, read, rename and delete relative to it
 * with the *at calls. open() must succeed before the other calls, which all use fd_. Each failure
 * goes through fail(), which stores a readable reason for lastError() and returns false. Writes go
 * to a randomly named work file in the same folder and are then renamed or linked onto the target
 * name.
 */
#include "ExportFolder.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace vlm {

namespace {

// A work-file name of our own that no user file shares ("Vellumine" + random + ".tmp").
std::string workFileName() {
  static std::mt19937_64 random{std::random_device{}()};
  static const char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
  std::string name = ".Vellumine-";
  // Each of the twelve characters is picked from the 36 digits by taking the 64-bit random value
  // modulo 36.
  for (int i = 0; i < 12; ++i) name += kDigits[random() % 36];
  return name + ".tmp";
}

}  // namespace

ExportFolder::~ExportFolder() {
  if (fd_ >= 0) ::close(fd_);
}

bool ExportFolder::fail(const std::string& what, const std::string& name, int error) {
  error_ = what + " " + name + ": " + std::strerror(error);
  return false;
}

bool ExportFolder::open(const std::string& path) {
  // Reopening closes the previous descriptor first. On failure fd_ is left negative, so later
  // calls fail rather than act on the old folder.
  if (fd_ >= 0) ::close(fd_);
  path_ = path;
  fd_ = ::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd_ < 0) return fail("Cannot open folder", path, errno);
  return true;
}

bool ExportFolder::hasEntry(const std::string& stem, const std::string& extension) {
  if (extension != "*") return exists(stem + "." + extension);
  // The directory stream gets a duplicate, so closedir() leaves fd_ open. The duplicate shares
  // fd_'s read position, so rewinddir() is needed to scan from the first entry.
  int copy = ::dup(fd_);
  if (copy < 0) return false;
  DIR* dir = ::fdopendir(copy);
  if (!dir) {
    ::close(copy);
    return false;
  }
  ::rewinddir(dir);
  std::string prefix = stem + ".";
  bool found = false;
  while (dirent* entry = ::readdir(dir)) {
    // Only the start of the name is compared: stem "a" with extension "*" matches "a.jpg" and "a."
    // but not "ab.jpg".
    if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0) {
      found = true;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

bool ExportFolder::exists(const std::string& name) {
  struct stat info;
  // AT_SYMLINK_NOFOLLOW examines the link itself, so a dangling link counts as an existing name.
  return ::fstatat(fd_, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

bool ExportFolder::writeFile(const std::string& name, const std::uint8_t* bytes, std::size_t count, bool replace) {
  std::string work;
  int out = -1;
  // O_EXCL with O_NOFOLLOW only ever creates a new file, never opening an existing name or link. A
  // name clash retries with a fresh random name up to 100 times, and any other error stops at
  // once.
  for (int attempt = 0; attempt < 100 && out < 0; ++attempt) {
    work = workFileName();
    out = ::openat(fd_, work.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (out < 0 && errno != EEXIST) return fail("Cannot create a file in", path_, errno);
  }
  if (out < 0) return fail("Cannot create a file in", path_, EEXIST);
  std::size_t done = 0;
  while (done < count) {
    ssize_t n = ::write(out, bytes + done, count - done);
    // Interrupted writes are retried, and a zero-byte write is treated as EIO so the loop cannot
    // repeat forever.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      int error = n < 0 ? errno : EIO;
      ::close(out);
      ::unlinkat(fd_, work.c_str(), 0);
      return fail("Cannot write", name, error);
    }
    done += static_cast<std::size_t>(n);
  }
  // close can report a delayed write error, so it is checked before the file is moved into place.
  if (::close(out) != 0) {
    int error = errno;
    ::unlinkat(fd_, work.c_str(), 0);
    return fail("Cannot write", name, error);
  }
  int moved = replace ? ::renameat(fd_, work.c_str(), fd_, name.c_str())
                      : ::renameat2(fd_, work.c_str(), fd_, name.c_str(), RENAME_NOREPLACE);
  // EINVAL or ENOSYS means RENAME_NOREPLACE is not available here. Other errors, such as EEXIST
  // for a taken name, fall through to the failure below.
  if (moved != 0 && !replace && (errno == EINVAL || errno == ENOSYS)) {
    // File systems without RENAME_NOREPLACE: a hard link also refuses a taken name.
    moved = ::linkat(fd_, work.c_str(), fd_, name.c_str(), 0);
    // Once linked, the file exists under both names, so the work name is removed.
    if (moved == 0) ::unlinkat(fd_, work.c_str(), 0);
  }
  if (moved != 0) {
    int error = errno;
    ::unlinkat(fd_, work.c_str(), 0);
    return fail("Cannot write", name, error);
  }
  return true;
}

bool ExportFolder::removeFile(const std::string& name) {
  // A name that is already gone counts as removed.
  if (::unlinkat(fd_, name.c_str(), 0) == 0 || errno == ENOENT) return true;
  return fail("Cannot delete", name, errno);
}

ExportFolder::ReadResult ExportFolder::readFile(const std::string& name, std::string& content, std::size_t maxBytes) {
  content.clear();
  // O_NONBLOCK keeps the open from waiting on a FIFO, which the regular-file check then refuses.
  // O_NOFOLLOW makes a link fail the open with an error other than ENOENT, so it is reported as
  // Failed rather than Missing.
  int in = ::openat(fd_, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
  if (in < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    fail("Cannot read", name, errno);
    return ReadResult::Failed;
  }
  struct stat info;
  // The size is checked before reading and again while reading, since the file can grow in
  // between.
  if (::fstat(in, &info) != 0 || !S_ISREG(info.st_mode) || static_cast<std::uint64_t>(info.st_size) > maxBytes) {
    ::close(in);
    fail("Cannot read", name, EINVAL);
    return ReadResult::Failed;
  }
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 || content.size() + static_cast<std::size_t>(n) > maxBytes) {
      int error = n < 0 ? errno : EFBIG;
      ::close(in);
      content.clear();
      fail("Cannot read", name, error);
      return ReadResult::Failed;
    }
    if (n == 0) break;
    content.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(in);
  return ReadResult::Read;
}

}  // namespace vlm
