#include "SoundFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cassert>
#include <cerrno>
#include <cstdlib>
#include <vector>

namespace vlm {

namespace {

constexpr const char* kPrefix = "~VLMSND";
constexpr const char* kSuffix = ".wav";

std::string defaultFolder() {
  const char* tmp = std::getenv("TMPDIR");
  struct stat st {};
  if (tmp && *tmp && ::stat(tmp, &st) == 0 && S_ISDIR(st.st_mode)) return tmp;
  return "/tmp";
}

bool writeAll(int fd, const std::uint8_t* bytes, std::size_t length) {
  while (length > 0) {
    ssize_t done = ::write(fd, bytes, length);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) return false;
    bytes += done;
    length -= static_cast<std::size_t>(done);
  }
  return true;
}

}  // namespace

std::unique_ptr<SoundFile> SoundFile::create(const std::string& folder) {
  std::unique_ptr<SoundFile> file(new SoundFile(folder.empty() ? defaultFolder() : folder));
  if (!file->makeUnique()) return nullptr;
  return file;
}

SoundFile::~SoundFile() { remove(); }

bool SoundFile::makeUnique() {
  assert(!folder_.empty());  // create() fills in the default folder
  release();
  std::string pattern = folder_ + "/" + kPrefix + "XXXXXX" + kSuffix;
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemps(name.data(), static_cast<int>(std::char_traits<char>::length(kSuffix)));
  if (fd < 0) return false;
  ::fcntl(fd, F_SETFD, FD_CLOEXEC);
  path_ = name.data();
  fd_ = fd;
  return true;
}

void SoundFile::release() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

// True when the path names the very file this object holds open.
bool SoundFile::pathIsOwn() const {
  struct stat held {}, named {};
  return fd_ >= 0 && ::fstat(fd_, &held) == 0 && ::lstat(path_.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

// Makes sure the path names a file of ours again: the same path when it is free, else a new name.
bool SoundFile::claim() {
  if (pathIsOwn()) return true;
  if (fd_ < 0) {
    int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0) {
      fd_ = fd;
      return true;
    }
  }
  return makeUnique();
}

bool SoundFile::write(const std::uint8_t* bytes, std::size_t length) {
  assert(bytes || length == 0);
  if (!claim()) return false;
  return ::ftruncate(fd_, 0) == 0 && ::lseek(fd_, 0, SEEK_SET) == 0 && writeAll(fd_, bytes, length);
}

void SoundFile::remove() {
  // Only our own file goes; a file someone put in its place stays.
  if (pathIsOwn()) ::unlink(path_.c_str());
  release();
}

bool SoundFile::exists() const { return pathIsOwn(); }

}  // namespace vlm
