// Fixtures of the sharing tests: temporary folders, child processes, JPEG pictures made by
// ImageMagick, mail servers on 127.0.0.1 and the report of Python's email parser.
#pragma once

#include <sys/types.h>

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "share/MailPictureSource.h"

namespace sharetest {

struct TempDir {
  std::string path;
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  std::string file(const std::string& name) const { return path + "/" + name; }
};

struct CommandResult {
  int status = -1;  // exit status, or -1 when the command did not end normally
  std::string out;
};
CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input = {});

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
std::string testSourceDir();

// A w x h JPEG of a colour gradient.
void makeJpeg(const std::string& path, int width, int height);
// The box fit of a w x h picture into W x H: proportions kept, sizes truncated.
std::pair<int, int> fitSize(int width, int height, int boxWidth, int boxHeight);

// Photos backed by JPEG files; each has a display and a best picture of its own proportions,
// so that the size of a fitted result tells which of the two was used.
class MagickPictureSource : public vlm::MailPictureSource {
 public:
  explicit MagickPictureSource(const std::string& folder) : folder_(folder) {}
  void addPhoto(const std::string& name, std::pair<int, int> displaySize, std::pair<int, int> bestSize);
  std::pair<int, int> expectedSize(const std::string& name, vlm::MailPictureKind kind, int boxW, int boxH) const;

  bool hasPhoto(const std::string& fileName) override;
  bool writeFittedJpeg(const std::string& fileName, vlm::MailPictureKind kind, int width, int height,
                       const std::string& path) override;
  std::string libraryFolder() override { return folder_; }

  std::vector<std::string> writtenPaths;

 private:
  struct Picture {
    std::string path;
    std::pair<int, int> size;
  };
  struct Photo {
    Picture display, best;
  };
  const Picture& picture(const std::string& name, vlm::MailPictureKind kind) const;
  std::string folder_;
  std::map<std::string, Photo> photos_;
};

// A mail server of tests/share/smtp_peer.py, stopped by its process id.
class SmtpPeer {
 public:
  SmtpPeer(const std::string& outDir, const std::vector<std::string>& args);
  ~SmtpPeer();
  SmtpPeer(const SmtpPeer&) = delete;
  SmtpPeer& operator=(const SmtpPeer&) = delete;
  int port() const { return port_; }
  std::string address() const { return "127.0.0.1:" + std::to_string(port_); }
  std::string message(int n) const;
  std::string envelope(int n) const;
  // A fault server's command verbs of its n-th connection, as JSON.
  std::string commands(int n) const;
  int messageCount() const;

 private:
  std::string outDir_;
  pid_t pid_ = -1;
  int port_ = 0;
};

// A self-signed certificate for "localhost" and 127.0.0.1, made once per test run.
struct TestCertificate {
  std::string cert, key;
};
const TestCertificate& testCertificate();

// What Python's email package finds in a message (tests/share/check_message.py).
struct MessageReport {
  std::multimap<std::string, std::string> values;
  std::string first(const std::string& key) const;
  std::vector<std::string> all(const std::string& key) const;
};
MessageReport checkMessage(const std::string& message);

}  // namespace sharetest

#include <functional>

#include "share/MailSender.h"

namespace sharetest {

// Records what a send shows and answers its questions as told.
class RecordingHost : public vlm::MailSendHost {
 public:
  std::vector<std::string> statuses;
  std::vector<int> positions;
  std::vector<int> ranges;
  std::vector<std::string> questions;
  std::vector<std::string> messages;
  bool answerYes = true;
  // Logon dialog: nullopt = cancelled.
  std::optional<vlm::MailLogon> logonAnswer;
  bool saveLogon = false;
  int logonAsked = 0;
  // Cancel once this status text has been shown (empty: never), or after this many pumps.
  std::string cancelAtStatus;
  int cancelAfterPumps = -1;
  int pumps = 0;

  void setProgressRange(int maximum) override { ranges.push_back(maximum); }
  void showStatus(int position, const std::string& text) override {
    positions.push_back(position);
    statuses.push_back(text);
    if (!cancelAtStatus.empty() && text == cancelAtStatus) cancel_ = true;
  }
  void pump() override {
    ++pumps;
    if (cancelAfterPumps >= 0 && pumps >= cancelAfterPumps) cancel_ = true;
  }
  bool cancelRequested() override { return cancel_; }
  bool askYesNo(const std::string& text) override {
    questions.push_back(text);
    return answerYes;
  }
  void showMessage(const std::string& text) override { messages.push_back(text); }
  bool askLogon(vlm::MailLogon& logon, bool& save) override {
    ++logonAsked;
    if (!logonAnswer) return false;
    logon = *logonAnswer;
    save = saveLogon;
    return true;
  }

 private:
  bool cancel_ = false;
};

}  // namespace sharetest
