/*
 * Collects reply bytes until a line that is not a continuation line ends with "\n", then hands out
 * that reply and keeps any bytes after it for the next one. The free functions split a reply into
 * lines without line ends and read it: the class from the last line, the EHLO keywords and
 * mechanisms, the preferred mechanism and the CRAM-MD5 challenge.
 */
#include "SmtpReply.h"

#include <algorithm>
#include <cctype>

#include "Base64.h"

namespace vlm {
namespace {

bool startsWithCode(std::string_view line) {
  return line.size() >= 3 && std::isdigit(static_cast<unsigned char>(line[0])) &&
         std::isdigit(static_cast<unsigned char>(line[1])) && std::isdigit(static_cast<unsigned char>(line[2]));
}

// "250-SIZE" continues a reply; "250 OK", or a line without a code, ends it.
bool isContinuation(std::string_view line) { return startsWithCode(line) && line.size() > 3 && line[3] == '-'; }

std::string_view withoutLineEnd(std::string_view line) {
  while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
  return line;
}

// A last piece without "\n" is still a line: "a\r\nb" gives "a" and "b".
std::vector<std::string_view> replyLines(std::string_view reply) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (start < reply.size()) {
    std::size_t end = reply.find('\n', start);
    std::size_t stop = end == std::string_view::npos ? reply.size() : end + 1;
    lines.push_back(withoutLineEnd(reply.substr(start, stop - start)));
    start = stop;
  }
  return lines;
}

std::string upper(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

std::vector<std::string> words(std::string_view text) {
  std::vector<std::string> out;
  std::size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    std::size_t start = i;
    while (i < text.size() && text[i] != ' ' && text[i] != '\t') ++i;
    if (i > start) out.emplace_back(text.substr(start, i - start));
  }
  return out;
}

}  // namespace

SmtpReplyReader::Status SmtpReplyReader::add(std::string_view bytes) {
  if (complete_ != 0) return Status::Complete;
  // Bytes past kMaxReplyBytes + 1 are dropped: one byte over the limit is enough for scan to
  // report TooLong, and the buffer cannot grow without bound.
  std::size_t room = kMaxReplyBytes + 1 - std::min(buffer_.size(), kMaxReplyBytes + 1);
  buffer_.append(bytes.substr(0, room));
  return scan();
}

SmtpReplyReader::Status SmtpReplyReader::scan() {
  // Only lines already ended by "\n" are judged; scanned_ lets the next add resume after them
  // instead of rescanning.
  while (scanned_ < buffer_.size()) {
    std::size_t end = buffer_.find('\n', scanned_);
    if (end == std::string::npos) break;
    std::string_view line(buffer_.data() + scanned_, end - scanned_);
    scanned_ = end + 1;
    if (!isContinuation(line)) {
      complete_ = scanned_;
      return Status::Complete;
    }
  }
  // TooLong only while no reply has ended and the buffer is over the limit.
  return buffer_.size() > kMaxReplyBytes ? Status::TooLong : Status::NeedMore;
}

std::string SmtpReplyReader::take() {
  // After TooLong nothing is complete, so everything buffered is handed out.
  std::size_t length = complete_ != 0 ? complete_ : buffer_.size();
  std::string reply = buffer_.substr(0, length);
  buffer_.erase(0, length);
  scanned_ = 0;
  complete_ = 0;
  // Leftover bytes are scanned again, so a second reply already buffered shows as complete at
  // once.
  if (!buffer_.empty()) scan();
  return reply;
}

std::optional<int> smtpReplyClass(std::string_view reply) {
  std::vector<std::string_view> lines = replyLines(reply);
  if (lines.empty() || !startsWithCode(lines.back())) return std::nullopt;
  // "250 OK" gives 2.
  return lines.back()[0] - '0';
}

bool SmtpCapabilities::offers(std::string_view mechanism) const {
  return std::find(mechanisms.begin(), mechanisms.end(), mechanism) != mechanisms.end();
}

SmtpCapabilities parseEhloReply(std::string_view reply) {
  SmtpCapabilities caps;
  std::vector<std::string_view> lines = replyLines(reply);
  // The first line names the server; the keywords follow, one per line.
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::string_view line = lines[i];
    // A keyword line needs a 2xx code, a separator and at least one character: "250-X" is the
    // shortest.
    if (!startsWithCode(line) || line[0] != '2' || line.size() < 5) continue;
    std::string text = upper(line.substr(4));
    std::vector<std::string> parts = words(text);
    if (parts.empty()) continue;
    if (parts[0] == "STARTTLS") caps.startTls = true;
    // Both "AUTH PLAIN LOGIN" and "AUTH=PLAIN LOGIN" are read; in the second form the first word
    // becomes "PLAIN". A mechanism named twice is kept once.
    bool oldForm = parts[0].rfind("AUTH=", 0) == 0;
    if (parts[0] != "AUTH" && !oldForm) continue;
    caps.auth = true;
    if (oldForm) parts[0] = parts[0].substr(5);
    else parts.erase(parts.begin());
    for (std::string& m : parts)
      if (!m.empty() && !caps.offers(m)) caps.mechanisms.push_back(m);
  }
  return caps;
}

std::optional<std::string> chooseAuthMechanism(const SmtpCapabilities& capabilities) {
  // The first of these offered wins, whatever order the server listed them in.
  for (const char* preferred : {"PLAIN", "LOGIN", "CRAM-MD5"})
    if (capabilities.offers(preferred)) return std::string(preferred);
  return std::nullopt;
}

std::optional<std::string> cramMd5Challenge(std::string_view reply) {
  std::vector<std::string_view> lines = replyLines(reply);
  if (lines.empty()) return std::nullopt;
  std::string_view text = lines.back();
  // The first four characters (code and separator) are dropped, then an optional "+ ", and the
  // rest must decode to bytes no higher than 127.
  text.remove_prefix(std::min<std::size_t>(4, text.size()));
  if (text.substr(0, 2) == "+ ") text.remove_prefix(2);
  std::optional<std::string> decoded = base64Decode(text);
  if (!decoded) return std::nullopt;
  for (char c : *decoded)
    if (static_cast<unsigned char>(c) > 127) return std::nullopt;
  return decoded;
}

}  // namespace vlm
