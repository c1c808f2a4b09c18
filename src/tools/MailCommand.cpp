// vlmtool mail: builds a message from the library's photos and sends it over SMTP, or prints it.
//
//   vlmtool mail LIB --server HOST[:PORT] --from ADDR --to ADDRS [--cc ADDRS] [--subject S]
//                [--body-file F] [--inline PHOTO@POS:WxH ...] [--attach PHOTO:WxH ...]
//                [--user U --password-file F [--allow-clear-password]] [--print]
//                [--timeout SECONDS] [--log FILE]
//
// Without --user the message goes out without logging on, even to a server that offers it. With
// it, the password travels only inside TLS or to this machine's own server (127.0.0.1, ::1),
// unless --allow-clear-password says otherwise.
//
// POS is the character position of the picture in the body (after line ends became CRLF); each
// picture takes one character there. Questions are answered No, notices go to stderr.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>

#include "ToolSupport.h"
#include "engine/LibraryStore.h"
#include "pictures/LibraryOptions.h"
#include "share/LibraryPictureSource.h"
#include "share/MailSender.h"
#include "share/PictureParts.h"

namespace vlmtool {
namespace {

// The character a picture occupies in the body text.
constexpr char kPictureCharacter = ' ';

class ToolHost : public vlm::MailSendHost {
 public:
  std::optional<vlm::MailLogon> logon;

  bool askYesNo(const std::string& text) override {
    std::fprintf(stderr, "%s\nvlmtool: answered No\n", text.c_str());
    return false;
  }
  void showMessage(const std::string& text) override { std::fprintf(stderr, "%s\n", text.c_str()); }
  bool askLogon(vlm::MailLogon& values, bool& save) override {
    if (!logon) return false;
    values = *logon;
    save = false;
    return true;
  }
};

bool parseSize(const std::string& text, int& width, int& height) {
  std::size_t x = text.find('x');
  if (x == std::string::npos || x == 0 || x + 1 == text.size()) return false;
  char* end = nullptr;
  long w = std::strtol(text.c_str(), &end, 10);
  if (end != text.c_str() + x) return false;
  long h = std::strtol(text.c_str() + x + 1, &end, 10);
  if (*end != '\0' || w <= 0 || h <= 0 || w > 65535 || h > 65535) return false;
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  return true;
}

// PHOTO@POS:WxH, read from the right so that photo names may hold "@" and ":".
std::optional<vlm::InlinePicture> parseInline(const std::string& text) {
  std::size_t colon = text.rfind(':');
  if (colon == std::string::npos) return std::nullopt;
  std::size_t at = text.rfind('@', colon);
  if (at == std::string::npos || at == 0) return std::nullopt;
  vlm::InlinePicture picture;
  picture.fileName = text.substr(0, at);
  std::string position = text.substr(at + 1, colon - at - 1);
  if (position.empty() || position.find_first_not_of("0123456789") != std::string::npos || position.size() > 9)
    return std::nullopt;
  picture.position = std::stoul(position);
  if (!parseSize(text.substr(colon + 1), picture.width, picture.height)) return std::nullopt;
  return picture;
}

std::optional<std::string> parseAttachment(const std::string& text) {
  std::size_t colon = text.rfind(':');
  int width = 0, height = 0;
  if (colon == std::string::npos || colon == 0 || !parseSize(text.substr(colon + 1), width, height))
    return std::nullopt;
  return vlm::makeAttachmentEntry(text.substr(0, colon), width, height);
}

// Line ends become CRLF, as the message needs them.
std::string withCrLf(const std::vector<std::uint8_t>& bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 32);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    char c = static_cast<char>(bytes[i]);
    if (c == '\n' && (i == 0 || bytes[i - 1] != '\r')) text += '\r';
    text += c;
  }
  return text;
}

std::string withoutFinalLineEnd(std::string text) {
  if (!text.empty() && text.back() == '\n') text.pop_back();
  if (!text.empty() && text.back() == '\r') text.pop_back();
  return text;
}

}  // namespace

ExitStatus runMail(const Arguments& args) {
  if (args.positional.size() != 1) return usage();
  auto server = args.option("--server");
  auto from = args.option("--from");
  auto to = args.option("--to");
  if (!server || !from || !to) return failure("mail needs --server, --from and --to");

  vlm::MailSendRequest request;
  request.server = *server;
  request.fields = {*from, *to, args.option("--cc").value_or(""), args.option("--subject").value_or(""), *from};

  std::string error;
  if (auto bodyFile = args.option("--body-file")) {
    auto bytes = readWholeFile(*bodyFile, error);
    if (!bytes) return failure(error);
    request.body = withCrLf(*bytes);
  }

  for (const std::string& text : args.all("--inline")) {
    auto picture = parseInline(text);
    if (!picture) return failure("Bad --inline value (PHOTO@POS:WxH): " + text);
    request.inlinePictures.push_back(*picture);
  }
  // Pictures in body order, each taking its one character at its position in the final text.
  std::sort(request.inlinePictures.begin(), request.inlinePictures.end(),
            [](const vlm::InlinePicture& a, const vlm::InlinePicture& b) { return a.position < b.position; });
  for (std::size_t i = 0; i < request.inlinePictures.size(); ++i) {
    const vlm::InlinePicture& picture = request.inlinePictures[i];
    if (i > 0 && request.inlinePictures[i - 1].position == picture.position)
      return failure("Two inline pictures at position " + std::to_string(picture.position));
    if (picture.position > request.body.size())
      return failure("Inline position " + std::to_string(picture.position) + " lies beyond the body");
    request.body.insert(picture.position, 1, kPictureCharacter);
  }
  for (const std::string& text : args.all("--attach")) {
    auto entry = parseAttachment(text);
    if (!entry) return failure("Bad --attach value (PHOTO:WxH): " + text);
    request.attachmentEntries.push_back(*entry);
  }

  ToolHost host;
  auto user = args.option("--user");
  auto passwordFile = args.option("--password-file");
  if (user.has_value() != passwordFile.has_value()) return failure("--user and --password-file go together");
  if (user) {
    auto bytes = readWholeFile(*passwordFile, error);
    if (!bytes) return failure(error);
    host.logon = vlm::MailLogon{*user, withoutFinalLineEnd(std::string(bytes->begin(), bytes->end()))};
  }

  vlm::MailSendSettings settings;
  settings.logOn = user.has_value();
  settings.allowClearPassword = args.option("--allow-clear-password").has_value();
  if (settings.allowClearPassword && !user) return failure("--allow-clear-password needs --user");
  if (auto timeout = args.option("--timeout")) {
    long seconds = std::strtol(timeout->c_str(), nullptr, 10);
    if (seconds <= 0) return failure("Bad --timeout value: " + *timeout);
    settings.timeout = std::chrono::seconds(seconds);
  }
  vlm::MailLog log;
  if (auto logPath = args.option("--log")) {
    if (!log.open(*logPath)) return failure("Cannot create " + *logPath);
    settings.log = &log;
  }

  vlm::LibraryStore store;
  if (!store.VLM_OpenLibrary(args.positional[0], false)) return failure(store.lastError());
  vlm::LibraryStoreOptions options(store);
  vlm::LibraryPictureSource pictures(store, options, [](const std::string& text) {
    std::fprintf(stderr, "%s\n", text.c_str());
  });
  request.pictures = &pictures;

  vlm::MailSender sender(std::move(request), settings, host);
  bool printOnly = args.option("--print").has_value();
  vlm::SendResult result = printOnly ? sender.buildOnly() : sender.RunMailSend();
  if (sender.wasCancelled()) return failure("Send cancelled");
  if (result.code != vlm::kMailOk) {
    std::string text = vlm::formatMailFailure(result);
    log.write(text + "\n");
    return failure(text);
  }
  if (printOnly) std::fwrite(sender.message().data(), 1, sender.message().size(), stdout);
  return kExitOk;
}

}  // namespace vlmtool
