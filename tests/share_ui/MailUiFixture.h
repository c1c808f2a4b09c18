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
