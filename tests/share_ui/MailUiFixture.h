// A main window over a library of photos with the e-mail command attached, for the widget tests
// of the hand-off, the composer and the E-Mail options page. Each fixture has its own temporary
// folder, mail folder root ($TMPDIR) and configuration folder.
#pragma once

#include <QImage>
#include <string>
#include <vector>

#include "../browse/BrowseFixture.h"
#include "../share/ShareTestSupport.h"
#include "share/ui/MailCommand.h"

namespace mailtest {

// Sets an environment variable for the life of the object.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const std::string& value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::string old_;
  bool had_ = false;
};

// A desktop of its own: empty XDG data and configuration folders and a generic desktop, so the
// mailto program is whatever the test registers.
struct IsolatedDesktop {
  sharetest::TempDir data, configHome, dataDirs;
  ScopedEnv dataEnv{"XDG_DATA_HOME", data.path};
  ScopedEnv configEnv{"XDG_CONFIG_HOME", configHome.path};
  ScopedEnv dirsEnv{"XDG_DATA_DIRS", dataDirs.path};
  ScopedEnv configDirsEnv{"XDG_CONFIG_DIRS", dataDirs.path};
  ScopedEnv desktopEnv{"XDG_CURRENT_DESKTOP", "X-Generic"};

  // Writes a desktop entry named desktopId that handles mailto and makes it the default, as a
  // user's choice would.
  sharetest::CommandResult registerMailto(const std::string& desktopId, const std::string& name) {
    sharetest::runCommand({"mkdir", "-p", data.path + "/applications"});
    sharetest::writeFile(data.path + "/applications/" + desktopId,
                         "[Desktop Entry]\nType=Application\nName=" + name +
                             "\nExec=true %u\nMimeType=x-scheme-handler/mailto;\n");
    return sharetest::runCommand({"xdg-mime", "default", desktopId, "x-scheme-handler/mailto"});
  }
};

struct MailWindow {
  sharetest::TempDir dir;
  sharetest::TempDir tmp;     // $TMPDIR: where the hand-off folders go
  sharetest::TempDir config;  // $XDG_CONFIG_HOME: the logon file
  ScopedEnv tmpEnv{"TMPDIR", tmp.path};
  ScopedEnv configEnv{"XDG_CONFIG_HOME", config.path};
  vlmtest::BrowseWindow browse;
  std::string library;

  explicit MailWindow(const std::vector<std::string>& photoNames);
  vlm::MainWindow& window() { return *browse.window; }
};

// Builds a "VLMImageCopy" block as the photo list does.
QByteArray dragBlock(const std::vector<std::string>& names);

}  // namespace mailtest
