/*
 * Runs helper programs for the sharing tests and turns their output into values the tests can
 * check. Every child process is started by spawnWithPipes, so runCommand, makeJpeg, the picture
 * source, the mail server peer, the certificate and the message check all share one way of
 * starting a program. MagickPictureSource maps each photo name to two generated JPEGs and resizes
 * them with convert to exactly the size fitSize predicts, so a test can compare a result with
 * expectedSize. SmtpPeer starts a Python server that prints its port on its first line and writes
 * each received message into outDir, where the files are read back by number.
 */
#include "ShareTestSupport.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

// Passed to posix_spawnp so the child inherits the test process's environment.
extern char** environ;

namespace sharetest {
namespace {

// The pointers point into the strings of args, so the result is valid only while args lives; the
// trailing nullptr ends the list as exec requires, and the const_cast only fits the char* array
// type the spawn call takes.
std::vector<char*> argvOf(const std::vector<std::string>& args) {
  std::vector<char*> out;
  for (const std::string& a : args) out.push_back(const_cast<char*>(a.c_str()));
  out.push_back(nullptr);
  return out;
}

// The child's error output goes to errorFile (the peer's diagnostics) or nowhere.
pid_t spawnWithPipes(const std::vector<std::string>& args, int& stdinWrite, int& stdoutRead,
                     const std::string& errorFile = "/dev/null") {
  int in[2], out[2];
  // O_CLOEXEC keeps the pipe ends out of the child; dup2 gives the copies on 0 and 1 no
  // close-on-exec flag, so only those reach it.
  if (pipe2(in, O_CLOEXEC) != 0 || pipe2(out, O_CLOEXEC) != 0) throw std::runtime_error("pipe");
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  // The child's stderr is opened in the child itself, in append mode, so several children can add
  // to the same diagnostics file.
  posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
  pid_t pid = -1;
  std::vector<char*> argv = argvOf(args);
  int r = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // The parent drops the child's ends, so it sees end-of-file on stdout once the child exits, and
  // the child sees end-of-file on stdin once the parent closes its write end.
  close(in[0]);
  close(out[1]);
  if (r != 0) throw std::runtime_error("cannot start " + args[0]);
  stdinWrite = in[1];
  stdoutRead = out[0];
  return pid;
}

// A backslash before n, r or t gives that control character, and before any other character gives
// that character, so a doubled backslash gives one; a lone backslash at the very end is kept as it
// is.
std::string unescape(const std::string& value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    char c = value[++i];
    out += c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
  }
  return out;
}

}  // namespace

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "vlm-share-XXXXXX").string();
  // mkdtemp replaces the XXXXXX inside the string's own buffer, so pattern then holds the name of
  // the directory it created.
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp");
  path = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing, even when the folder is already
  // gone.
  std::filesystem::remove_all(path, ignored);
}

CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input) {
  int toChild = -1, fromChild = -1;
  pid_t pid = spawnWithPipes(argv, toChild, fromChild);
  // Small inputs only: the child reads all of its input before it writes much.
  std::size_t done = 0;
  while (done < input.size()) {
    ssize_t n = write(toChild, input.data() + done, input.size() - done);
    // A failed or zero-length write stops sending, and the child then gets only part of the input.
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // Closing the write end gives the child end-of-file on its input, which it needs before it
  // finishes.
  close(toChild);
  CommandResult result;
  char buffer[65536];
  // Reads until end-of-file; stderr is not captured, only stdout.
  for (ssize_t n; (n = read(fromChild, buffer, sizeof buffer)) > 0;) result.out.append(buffer, n);
  close(fromChild);
  int status = 0;
  waitpid(pid, &status, 0);
  // A child killed by a signal gives -1, matching the default of CommandResult.
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string readFile(const std::string& path) {
  // A file that cannot be opened gives an empty string, because nothing is copied from the stream.
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// The macro is supplied when this file is compiled.
std::string testSourceDir() { return VLM_SHARE_TEST_DIR; }

void makeJpeg(const std::string& path, int width, int height) {
  std::string size = std::to_string(width) + "x" + std::to_string(height);
  CommandResult r = runCommand({"/usr/bin/convert", "-size", size, "gradient:red-blue", "-quality", "90", path});
  if (r.status != 0) throw std::runtime_error("convert failed for " + path);
}

// Example: 400x300 into 100x100 gives 100*300 = 30000 < 400*100 = 40000, so the width limits the
// fit and the result is {100, 300*100/400} = {100, 75}. The products use long long so large sizes
// cannot overflow int.
std::pair<int, int> fitSize(int w, int h, int boxW, int boxH) {
  // boxW/boxH >= w/h, compared without division.
  if (static_cast<long long>(boxW) * h >= static_cast<long long>(w) * boxH)
    return {static_cast<int>(static_cast<long long>(w) * boxH / h), boxH};
  return {boxW, static_cast<int>(static_cast<long long>(h) * boxW / w)};
}

void MagickPictureSource::addPhoto(const std::string& name, std::pair<int, int> displaySize,
                                   std::pair<int, int> bestSize) {
  // The number is the count of photos before this one, so each new name gets its own pair of
  // files; adding a name again replaces its map entry with new files.
  std::string base = folder_ + "/photo" + std::to_string(photos_.size());
  Photo photo{{base + "-display.jpg", displaySize}, {base + "-best.jpg", bestSize}};
  makeJpeg(photo.display.path, displaySize.first, displaySize.second);
  makeJpeg(photo.best.path, bestSize.first, bestSize.second);
  photos_[name] = photo;
}

const MagickPictureSource::Picture& MagickPictureSource::picture(const std::string& name,
                                                                 vlm::MailPictureKind kind) const {
  // at throws std::out_of_range for a name that was never added.
  const Photo& photo = photos_.at(name);
  return kind == vlm::MailPictureKind::Display ? photo.display : photo.best;
}

std::pair<int, int> MagickPictureSource::expectedSize(const std::string& name, vlm::MailPictureKind kind, int boxW,
                                                      int boxH) const {
  auto size = picture(name, kind).size;
  return fitSize(size.first, size.second, boxW, boxH);
}

bool MagickPictureSource::hasPhoto(const std::string& fileName) { return photos_.count(fileName) != 0; }

bool MagickPictureSource::writeFittedJpeg(const std::string& fileName, vlm::MailPictureKind kind, int width,
                                          int height, const std::string& path) {
  // An unknown photo gives false without recording the path.
  if (!hasPhoto(fileName)) return false;
  // The path is recorded before converting, so writtenPaths also lists attempts whose conversion
  // failed.
  writtenPaths.push_back(path);
  auto size = expectedSize(fileName, kind, width, height);
  // The trailing "!" makes convert use exactly this size, ignoring proportions, so the output
  // matches expectedSize; the "jpeg:" prefix forces JPEG whatever the path's extension.
  std::string geometry = std::to_string(size.first) + "x" + std::to_string(size.second) + "!";
  return runCommand({"/usr/bin/convert", picture(fileName, kind).path, "-resize", geometry, "-quality", "75",
                     "jpeg:" + path})
             .status == 0;
}

SmtpPeer::SmtpPeer(const std::string& outDir, const std::vector<std::string>& args) : outDir_(outDir) {
  std::vector<std::string> argv = {"/usr/bin/python3", testSourceDir() + "/smtp_peer.py", outDir};
  argv.insert(argv.end(), args.begin(), args.end());
  int toChild = -1, fromChild = -1;
  pid_ = spawnWithPipes(argv, toChild, fromChild, outDir + "/peer-errors.txt");
  // The server takes no input, so its stdin is closed at once.
  close(toChild);
  std::string line;
  pollfd p{fromChild, POLLIN, 0};
  // Reads until a newline has arrived, the pipe closes, or no data comes for 15 seconds in one
  // wait.
  while (line.find('\n') == std::string::npos && poll(&p, 1, 15000) > 0) {
    char buffer[64];
    ssize_t n = read(fromChild, buffer, sizeof buffer);
    if (n <= 0) break;
    line.append(buffer, n);
  }
  close(fromChild);
  // atoi takes the leading digits of what was read; no output or a non-number gives 0, which ends
  // in the exception that carries that text.
  port_ = std::atoi(line.c_str());
  if (port_ <= 0) throw std::runtime_error("mail server did not start: " + line);
}

SmtpPeer::~SmtpPeer() {
  if (pid_ <= 0) return;
  // SIGTERM stops the server and waitpid reaps it, so no zombie outlives the test.
  kill(pid_, SIGTERM);
  int status = 0;
  waitpid(pid_, &status, 0);
}

std::string SmtpPeer::message(int n) const { return readFile(outDir_ + "/message-" + std::to_string(n) + ".eml"); }
std::string SmtpPeer::envelope(int n) const {
  return readFile(outDir_ + "/envelope-" + std::to_string(n) + ".json");
}
std::string SmtpPeer::commands(int n) const {
  return readFile(outDir_ + "/commands-" + std::to_string(n) + ".json");
}
int SmtpPeer::messageCount() const {
  int count = 0;
  for (const auto& entry : std::filesystem::directory_iterator(outDir_))
    count += entry.path().filename().string().rfind("message-", 0) == 0;
  return count;
}

const TestCertificate& testCertificate() {
  // Both are function-local statics, made on the first call only; dir is made first, so it is
  // destroyed last. If openssl fails, the exception leaves certificate uninitialised and the next
  // call tries again.
  static TempDir dir;
  static TestCertificate certificate = [] {
    TestCertificate c{dir.file("cert.pem"), dir.file("key.pem")};
    CommandResult r = runCommand({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", c.key,
                                  "-out", c.cert, "-days", "2", "-subj", "/CN=localhost", "-addext",
                                  "subjectAltName=DNS:localhost,IP:127.0.0.1"});
    if (r.status != 0) throw std::runtime_error("openssl req failed");
    return c;
  }();
  return certificate;
}

std::string MessageReport::first(const std::string& key) const {
  auto found = values.find(key);
  // A key the checker never printed gives an empty string.
  return found == values.end() ? std::string() : found->second;
}

std::vector<std::string> MessageReport::all(const std::string& key) const {
  std::vector<std::string> out;
  // A multimap keeps equal keys in insertion order, so the values come in the order the checker
  // printed them.
  for (auto [it, end] = values.equal_range(key); it != end; ++it) out.push_back(it->second);
  return out;
}

MessageReport checkMessage(const std::string& message) {
  TempDir dir;
  writeFile(dir.file("message.eml"), message);
  CommandResult r = runCommand({"/usr/bin/python3", testSourceDir() + "/check_message.py", dir.file("message.eml")});
  if (r.status != 0) throw std::runtime_error("check_message.py failed");
  MessageReport report;
  std::istringstream lines(r.out);
  for (std::string line; std::getline(lines, line);) {
    std::size_t tab = line.find('\t');
    // Lines without a tab are skipped; the key ends at the first tab, so values may contain
    // further tabs.
    if (tab == std::string::npos) continue;
    // Unescaping restores the line breaks the checker escaped so that each value fits on one line.
    report.values.emplace(line.substr(0, tab), unescape(line.substr(tab + 1)));
  }
  return report;
}

}  // namespace sharetest
