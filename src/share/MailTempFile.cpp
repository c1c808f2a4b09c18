/*
 * Creates empty, uniquely named picture files for a message and reads files whole into memory.
 */
#include "MailTempFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vlm {
namespace {

std::string tryFolder(const std::string& folder) {
  if (folder.empty()) return {};
  std::string pattern = folder;
  if (pattern.back() != '/') pattern += '/';
  pattern += "VLMMailXXXXXX.jpg";
  // The last 4 characters, ".jpg", are kept as a suffix while the six X's are replaced. The file
  // is closed but left on disk for the caller to fill.
  int fd = mkstemps(pattern.data(), 4);
  if (fd < 0) return {};
  close(fd);
  return pattern;
}

}  // namespace

std::string makeMailTempFile(const std::string& fallbackFolder) {
  const char* tmp = std::getenv("TMPDIR");
  // An unset or empty TMPDIR becomes an empty folder, which tryFolder skips.
  for (const std::string& folder : {std::string(tmp ? tmp : ""), fallbackFolder, std::string("/tmp")}) {
    std::string path = tryFolder(folder);
    if (!path.empty()) return path;
  }
  return {};
}

ReadWholeFileResult ReadWholeFile(const std::string& path, std::vector<std::uint8_t>& bytes) {
  bytes.clear();
  int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kReadWholeFileCannotOpen;
  struct stat info {};
  // A failed fstat or a file that is not regular skips the read loop and gives
  // kReadWholeFileFailed.
  bool ok = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  // The size is only a hint: read until the end so that a file that changes size while it is
  // read gives what is really there.
  if (ok && info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
  std::uint8_t chunk[65536];
  while (ok) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    // Interrupted reads are retried, and the end of the file ends the loop with success.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) ok = false;
    if (n <= 0) break;
    bytes.insert(bytes.end(), chunk, chunk + n);
  }
  close(fd);
  if (!ok) {
    bytes.clear();
    return kReadWholeFileFailed;
  }
  return kReadWholeFileDone;
}

}  // namespace vlm
