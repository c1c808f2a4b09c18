#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <string>

#include "ToolSupport.h"

namespace vlmtool {

bool isRenderCommand(const char* name) { return std::strcmp(name, "edit") == 0 || std::strcmp(name, "print") == 0; }

ExitStatus runInRenderTool(char** argv) {
  // Beside the running program, wherever it was started from (a relative path, PATH, a link).
  char self[PATH_MAX];
  ssize_t length = readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return failure(std::string("Cannot find vlmtool-render: ") + std::strerror(errno));
  std::string path(self, static_cast<std::size_t>(length));
  path = path.substr(0, path.rfind('/') + 1) + "vlmtool-render";
  argv[0] = path.data();
  execv(path.c_str(), argv);
  return failure("Cannot start " + path + ": " + std::strerror(errno));
}

}  // namespace vlmtool
