// vellumine-uninstall [--prefix DIR] [--yes] [1]
//
// Removes the install whose record lies beside this program (PREFIX/bin/vellumine-uninstall finds
// PREFIX/share/vellumine/install-manifest) or under --prefix. A last argument "1" is accepted and
// ignored, as older menus pass it.
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <cstdio>
#include <memory>
#include <string>

#include "setup/FileOps.h"
#include "setup/Placement.h"
#include "setup/UninstallRun.h"

namespace {

using namespace vlm::setup;

// Parent folder of this program, taken from /proc/self/exe. Without --prefix, the prefix is the
// parent of this folder, or "." when readlink fails.
std::string ownFolder() {
  std::string buffer(4096, '\0');
  ssize_t size = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (size <= 0) return ".";
  buffer.resize(static_cast<std::size_t>(size));
  return parentOf(buffer);
}

QString shown(const std::string& text) { return QFile::decodeName(QByteArray::fromStdString(text)); }

}  // namespace

int main(int argc, char** argv) {
  std::string prefix;
  bool yes = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--prefix" && i + 1 < argc) {
      prefix = argv[++i];
    } else if (arg == "--yes") {
      yes = true;
    } else if (arg == "1" && i == argc - 1) {
    } else {
      std::fputs("usage: vellumine-uninstall [--prefix DIR] [--yes]\n", stderr);
      return 1;
    }
  }
  // getcwd fills the 4096-byte buffer, which is then replaced by its text up to the first zero, or
  // by "/" when getcwd fails.
  std::string cwd(4096, '\0');
  cwd = ::getcwd(cwd.data(), cwd.size()) ? std::string(cwd.c_str()) : std::string("/");
  prefix = normalPath(prefix.empty() ? parentOf(ownFolder()) : prefix, cwd);

  std::unique_ptr<QApplication> app;
  if (!yes) app = std::make_unique<QApplication>(argc, argv);
  // With --yes, messages go to stdout, or to stderr when failed; otherwise they appear in a
  // warning or information box.
  auto tell = [&](const std::string& text, bool failed) {
    if (yes) std::fprintf(failed ? stderr : stdout, "%s\n", text.c_str());
    else if (failed) QMessageBox::warning(nullptr, "Vellumine", shown(text));
    else QMessageBox::information(nullptr, "Vellumine", shown(text));
  };

  UninstallRun removal(prefix, DesktopEnvironment::fromProcess(), runProgram);
  // Any state but Ready refuses with exit status 1 before asking anything.
  if (removal.state() != UninstallState::Ready) {
    tell(removal.refusalMessage(), true);
    return 1;
  }
  // Cancelling the confirmation exits with status 0 and changes nothing.
  if (!yes && QMessageBox::question(nullptr, "Vellumine", kConfirmText, QMessageBox::Ok | QMessageBox::Cancel) !=
                  QMessageBox::Ok)
    return 0;
  removal.run();
  // The exit status is 1 whenever failures() holds any entry.
  bool failed = !removal.failures().empty();
  tell(removal.finalMessage(), failed);
  return failed ? 1 : 0;
}
