/*
 * Implements two BlockIo back ends: a POSIX file opened in one of three modes and a byte vector in
 * memory. File reads and writes use pread and pwrite at explicit offsets and loop until the whole
 * count moves, retrying on EINTR and stopping early at a zero-byte transfer, so callers compare
 * the returned count with what they asked for. The memory back end grows on write, up to 1 GiB,
 * and refuses writes and truncation when it is not writable.
 */
#include "BlockIo.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vlm {

std::unique_ptr<FileBlockIo> FileBlockIo::open(const std::string& path, OpenMode mode, int* errnoOut) {
  int flags = O_CLOEXEC;
  switch (mode) {
    case OpenMode::ReadOnly: flags |= O_RDONLY; break;
    case OpenMode::ReadWrite: flags |= O_RDWR; break;
    case OpenMode::CreateNew: flags |= O_RDWR | O_CREAT | O_EXCL; break;
  }
  // Mode 0644 matters only when O_CREAT creates the file; with O_EXCL, CreateNew fails if the path
  // exists.
  int fd = ::open(path.c_str(), flags, 0644);
  if (fd < 0) {
    if (errnoOut) *errnoOut = errno;
    return nullptr;
  }
  struct stat st {};
  // A directory can be opened read-only, so it is rejected here with EISDIR.
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    if (errnoOut) *errnoOut = S_ISDIR(st.st_mode) ? EISDIR : errno;
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<FileBlockIo>(new FileBlockIo(fd));
}

FileBlockIo::~FileBlockIo() { ::close(fd_); }

std::int64_t FileBlockIo::readAt(std::uint64_t offset, void* buffer, std::size_t n) {
  std::size_t done = 0;
  auto* out = static_cast<char*>(buffer);
  while (done < n) {
    ssize_t got = ::pread(fd_, out + done, n - done, static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return -1;
    }
    // Zero means end of file, so the short count is returned rather than an error.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return static_cast<std::int64_t>(done);
}

std::int64_t FileBlockIo::writeAt(std::uint64_t offset, const void* buffer, std::size_t n) {
  std::size_t done = 0;
  const auto* in = static_cast<const char*>(buffer);
  while (done < n) {
    ssize_t put = ::pwrite(fd_, in + done, n - done, static_cast<off_t>(offset + done));
    if (put < 0) {
      if (errno == EINTR) continue;
      // After a partial write, the bytes already written are reported instead of -1.
      return done ? static_cast<std::int64_t>(done) : -1;
    }
    if (put == 0) break;
    done += static_cast<std::size_t>(put);
  }
  return static_cast<std::int64_t>(done);
}

std::int64_t FileBlockIo::length() {
  struct stat st {};
  if (::fstat(fd_, &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

bool FileBlockIo::truncate(std::uint64_t length) {
  return ::ftruncate(fd_, static_cast<off_t>(length)) == 0;
}

bool FileBlockIo::sync() { return ::fdatasync(fd_) == 0; }

std::int64_t MemoryBlockIo::readAt(std::uint64_t offset, void* buffer, std::size_t n) {
  // An offset at or past the end reads zero bytes; otherwise the count is clipped to what remains.
  if (offset >= bytes_.size()) return 0;
  std::size_t count = std::min<std::uint64_t>(n, bytes_.size() - offset);
  std::memcpy(buffer, bytes_.data() + offset, count);
  return static_cast<std::int64_t>(count);
}

std::int64_t MemoryBlockIo::writeAt(std::uint64_t offset, const void* buffer, std::size_t n) {
  if (!writable_) return -1;
  // Refuse growth past 1 GiB: an in-memory library is for tests and fuzzing only.
  if (offset + n > (std::uint64_t{1} << 30)) return -1;
  // Any gap between the old end and the offset is zero-filled by resize.
  if (bytes_.size() < offset + n) bytes_.resize(offset + n);
  std::memcpy(bytes_.data() + offset, buffer, n);
  return static_cast<std::int64_t>(n);
}

bool MemoryBlockIo::truncate(std::uint64_t length) {
  if (!writable_) return false;
  // Shortens, or extends with zero bytes.
  bytes_.resize(length);
  return true;
}

}  // namespace vlm
