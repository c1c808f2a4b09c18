// vellumine-install [--source DIR] [--prefix DIR] [--yes]
// vellumine-install --package-entries SHARE_DIR [--with-editor]
//
// Copies the distribution folder (by default the folder above this program's own) into the
// prefix: the recorded earlier install, else /usr/local for root and ~/.local for a user.
#include <unistd.h>

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "setup/ui/DirectoryDialog.h"
#include "setup/ui/LicenceDialog.h"
#include "setup/ui/ProgressDialog.h"
#include "setup/FileOps.h"
#include "setup/InstallRun.h"
#include "setup/Placement.h"

namespace {

using namespace vlm::setup;

// One usage text serves both the plain install and the package-entries form, and every malformed
// argument prints it to stderr.
constexpr char kUsage[] =
    "usage: vellumine-install [--source DIR] [--prefix DIR] [--yes]\n"
    "       vellumine-install --package-entries SHARE_DIR [--with-editor]\n";

// Resolves /proc/self/exe to this program's own path and returns its parent folder. readlink
// writes no terminating zero, so the buffer is cut to the returned length, and a failed or empty
// read gives ".".
std::string ownFolder() {
  std::string buffer(4096, '\0');
  ssize_t size = ::readlink("/proc/self/exe", buffer.data(), buffer.size() - 1);
  if (size <= 0) return ".";
  buffer.resize(static_cast<std::size_t>(size));
  return parentOf(buffer);
}

// Falls back to "/" when getcwd fails, for instance when the path does not fit the 4096-byte
// buffer. The result is the base that relative --source and --prefix values are resolved against.
std::string currentDirectory() {
  std::string buffer(4096, '\0');
  return ::getcwd(buffer.data(), buffer.size()) ? std::string(buffer.c_str()) : std::string("/");
}

QString shown(const std::string& text) { return QFile::decodeName(QByteArray::fromStdString(text)); }

// Runs every step to the end on the terminal, printing each step's text. It then prints the final
// message to stdout on success or stderr on failure and returns exit status 0 or 1 to match.
int runWithoutDialogs(InstallRun& run) {
  while (!run.finished()) std::printf("%s\n", run.step().c_str());
  bool ok = run.succeeded();
  std::fprintf(ok ? stdout : stderr, "%s\n", run.finalMessage().c_str());
  return ok ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string source;
  std::string prefix;
  std::string packageShare;
  bool yes = false;
  bool withEditor = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    // An option that takes a value consumes the next argument only when one exists, so a trailing
    // "--prefix" with nothing after it falls through to the usage error. A repeated option keeps
    // its last value.
    if ((arg == "--source" || arg == "--prefix" || arg == "--package-entries") && i + 1 < argc) {
      std::string value = argv[++i];
      (arg == "--source" ? source : arg == "--prefix" ? prefix : packageShare) = value;
    } else if (arg == "--yes") {
      yes = true;
    } else if (arg == "--with-editor") {
      withEditor = true;
    } else {
      std::fputs(kUsage, stderr);
      return 1;
    }
  }

  // Package mode writes the entries into SHARE_DIR and exits before any source check, dialog or
  // QApplication, so --source, --prefix and --yes have no effect there.
  if (!packageShare.empty()) {
    std::string error;
    if (writePackageEntries(packageShare, withEditor, error)) return 0;
    std::fprintf(stderr, "%s: %s\n", packageShare.c_str(), error.c_str());
    return 1;
  }

  const std::string cwd = currentDirectory();
  source = normalPath(source.empty() ? parentOf(ownFolder()) : source, cwd);
  DesktopEnvironment env = DesktopEnvironment::fromProcess();

  std::unique_ptr<QApplication> app;
  // No QApplication is created with --yes, so every later widget or message box stays behind a
  // !yes check.
  if (!yes) app = std::make_unique<QApplication>(argc, argv);
  auto refuse = [&](const std::string& text) {
    if (yes) std::fprintf(stderr, "%s\n", text.c_str());
    else QMessageBox::critical(nullptr, "Vellumine", shown(text));
    return 1;
  };

  if (!isRegularFile(source + "/bin/vellumine"))
    return refuse("There is no Vellumine to install in " + source + ".\n" + kAbortedText);

  if (!yes) {
    LicenceDialog licence;
    if (licence.exec() != QDialog::Accepted) return refuse(kAbortedText);
    DirectoryDialog folder(shown(prefix.empty() ? defaultPrefix(env) : prefix));
    if (folder.exec() != QDialog::Accepted) return refuse(kAbortedText);
    // encodeName turns the typed folder back into file-system bytes, the reverse of shown(). A
    // folder left blank comes back empty, because the dialog trims spaces, and is refused.
    prefix = QFile::encodeName(folder.folder()).toStdString();
    if (prefix.empty()) return refuse(kPathNotCreatedText);
  } else if (prefix.empty()) {
    prefix = defaultPrefix(env);
  }
  prefix = normalPath(prefix, cwd);

  // The prefix is absolute by now, and the entries are placed for that exact prefix.
  InstallRun run({source, prefix, placeEntries(prefix, env), runProgram});
  if (yes) return runWithoutDialogs(run);
  ProgressDialog progress(run);
  progress.exec();
  return run.succeeded() ? 0 : 1;
}
