/*
 * Opens, writes to and closes the owner-only send log, creating its parent folders on the way.
 */
#include "MailLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace vlm {
namespace {

void makeFolders(const std::string& filePath) {
  // Makes each ancestor folder in turn, starting after a leading '/', with mode 0700; failures,
  // including folders that already exist, are ignored and surface when open fails.
  for (std::size_t slash = filePath.find('/', 1); slash != std::string::npos; slash = filePath.find('/', slash + 1))
    mkdir(filePath.substr(0, slash).c_str(), 0700);
}

}  // namespace

MailLog::~MailLog() { close(); }

std::string MailLog::defaultPath() {
  const char* data = std::getenv("XDG_DATA_HOME");
  std::string folder;
  if (data && *data == '/') {
    folder = data;
  } else {
    const char* home = std::getenv("HOME");
    folder = std::string(home ? home : "") + "/.local/share";
  }
  return folder + "/Vellumine/" + kMailLogFileName;
}

bool MailLog::open(const std::string& path) {
  close();
  makeFolders(path);
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  // The mode given with O_CREAT applies only to a new file, so an existing one is set to 0600 here
  // as well.
  fchmod(fd, 0600);
  file_ = fdopen(fd, "w");
  // fdopen takes no ownership when it fails, so the descriptor is closed here.
  if (!file_) ::close(fd);
  return file_ != nullptr;
}

void MailLog::write(std::string_view text) {
  if (!file_) return;
  std::fwrite(text.data(), 1, text.size(), file_);
  // Flushing after each write keeps the log complete up to its last line if the send stops midway.
  std::fflush(file_);
}

void MailLog::close() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace vlm
