/*
 * Reads a whole regular file into one vector sized from fstat, and writes a vector out to a
 * created or truncated file. Both loops retry calls interrupted by a signal and stop on any other
 * failure or zero-byte transfer. Neither function leaves a partial result behind: the read clears
 * the vector, and the write unlinks the file.
 */
#include "ImageFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "ImageError.h"

namespace vlm {

int readImageFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return imgerr::kFileOpen;
  struct stat st {};
  // Directories, pipes and devices are refused here, so st_size is the byte count the buffer is
  // sized to.
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return imgerr::kFileOpen;
  }
  try {
    bytes.resize(static_cast<std::size_t>(st.st_size));
  } catch (const std::bad_alloc&) {
    ::close(fd);
    return imgerr::kOutOfMemory;
  }
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t got = ::read(fd, bytes.data() + done, bytes.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;
    done += static_cast<std::size_t>(got);
  }
  ::close(fd);
  // A file that shrank after fstat ends the loop early and lands here. An empty regular file skips
  // the loop and returns kNone with an empty vector.
  if (done != bytes.size()) {
    bytes.clear();
    return imgerr::kFileRead;
  }
  return imgerr::kNone;
}

int writeImageFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return imgerr::kFileOpen;
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t put = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) break;
    done += static_cast<std::size_t>(put);
  }
  // close runs exactly once: inside this expression when every byte was written, otherwise on the
  // next line. A failing close also counts as a failed write and removes the file.
  bool ok = done == bytes.size() && ::close(fd) == 0;
  if (done != bytes.size()) ::close(fd);
  if (!ok) {
    ::unlink(path.c_str());
    return imgerr::kFileWrite;
  }
  return imgerr::kNone;
}

}  // namespace vlm
