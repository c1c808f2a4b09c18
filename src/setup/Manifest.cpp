/*
 * Reads, checks and appends to the install record: a header line, then one tagged line per
 * directory or file with its path escaped. parseManifest rejects the whole record on any line with
 * an unknown tag, a bad escape or a path that is not plain absolute. ManifestWriter::open loads
 * the existing record into known_ so that record can skip entries already listed, then opens the
 * file for appending; record flushes each line, so it is on disk before record returns.
 */
#include "Manifest.h"

#include <cerrno>

namespace vlm::setup {

namespace {

constexpr char kHeader[] = "# Vellumine install manifest";
constexpr char kDirectoryTag[] = "dir\t";
constexpr char kFileTag[] = "file\t";
// A record holds a few hundred lines; anything far larger is not ours.
constexpr std::size_t kMaxManifestBytes = 4u << 20;
// Longest path accepted; its escaped form may be up to three times as long, since each byte can
// become %XX.
constexpr std::size_t kMaxPathBytes = 4096;

int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Reverses escapeManifestPath: "%25" becomes "%"; a raw control byte, a stray '%' or a non-hex
// digit after one rejects the text.
bool unescape(const std::string& text, std::string& out) {
  out.clear();
  for (std::size_t i = 0; i < text.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7f) return false;
    if (c != '%') {
      out.push_back(static_cast<char>(c));
      continue;
    }
    // Two characters must follow the '%': for "ab%4", i is 2 and only 2 characters remain, so the
    // text is rejected.
    if (text.size() - i < 3) return false;
    int high = hexValue(text[i + 1]);
    int low = hexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out.push_back(static_cast<char>(high * 16 + low));
    i += 2;
  }
  return true;
}

// Absolute, no empty, "." or ".." parts, no zero byte: a path that means what it says.
bool isPlainAbsolute(const std::string& path) {
  if (path.size() < 2 || path.size() > kMaxPathBytes || path[0] != '/') return false;
  if (path.find('\0') != std::string::npos) return false;
  std::size_t start = 1;
  // Running to start == size turns a trailing slash into an empty last part, so "/a/" is rejected
  // like "/a//b".
  while (start <= path.size()) {
    std::size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    std::string part = path.substr(start, end - start);
    if (part.empty() || part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

std::string manifestPath(const std::string& prefix) {
  std::string base = prefix;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/share/vellumine/install-manifest";
}

// Only bytes that would break a line or the escaping change: "a%b" becomes "a%25b", while bytes
// from 0x80 up are kept as they are.
std::string escapeManifestPath(const std::string& path) {
  static const char digits[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : path) {
    unsigned char c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7f || c == '%') {
      out.push_back('%');
      out.push_back(digits[c >> 4]);
      out.push_back(digits[c & 15]);
    } else {
      out.push_back(ch);
    }
  }
  return out;
}

// Blank and header lines are skipped wherever they appear; on Damaged, entries keeps the lines
// parsed before the bad one.
ManifestReadResult parseManifest(const std::string& bytes, std::vector<ManifestEntry>& entries) {
  entries.clear();
  if (bytes.size() > kMaxManifestBytes) return ManifestReadResult::Damaged;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    // The last line of a record cut short by a crash has no newline: it names nothing reliable.
    if (end == std::string::npos) return ManifestReadResult::Damaged;
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (line.empty() || line == kHeader) continue;
    ManifestEntry entry{};
    std::string rest;
    if (line.rfind(kDirectoryTag, 0) == 0) {
      entry.kind = ManifestKind::Directory;
      rest = line.substr(sizeof(kDirectoryTag) - 1);
    } else if (line.rfind(kFileTag, 0) == 0) {
      entry.kind = ManifestKind::File;
      rest = line.substr(sizeof(kFileTag) - 1);
    } else {
      return ManifestReadResult::Damaged;
    }
    if (rest.size() > 3 * kMaxPathBytes || !unescape(rest, entry.path) || !isPlainAbsolute(entry.path))
      return ManifestReadResult::Damaged;
    entries.push_back(std::move(entry));
  }
  return ManifestReadResult::Ok;
}

ManifestReadResult readManifest(const std::string& path, std::vector<ManifestEntry>& entries) {
  entries.clear();
  std::FILE* f = std::fopen(path.c_str(), "rb");
  // A missing file, or a missing folder on its path, means no install; any other open error is
  // Unreadable.
  if (!f) return errno == ENOENT || errno == ENOTDIR ? ManifestReadResult::Missing : ManifestReadResult::Unreadable;
  std::string bytes;
  char buffer[65536];
  std::size_t got = 0;
  while ((got = std::fread(buffer, 1, sizeof buffer, f)) > 0) {
    bytes.append(buffer, got);
    // Stops reading once past the limit, so a huge file is not read whole.
    if (bytes.size() > kMaxManifestBytes) {
      std::fclose(f);
      return ManifestReadResult::Damaged;
    }
  }
  bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return ManifestReadResult::Unreadable;
  return parseManifest(bytes, entries);
}

ManifestWriter::~ManifestWriter() {
  if (file_) std::fclose(file_);
}

bool ManifestWriter::open(const std::string& path) {
  // An earlier install's entries stay: its files are still there to be removed.
  ManifestReadResult earlier = readManifest(path, known_);
  // With no usable earlier record, known_ is emptied and a header line is written before any
  // entry.
  if (earlier != ManifestReadResult::Ok) known_.clear();
  file_ = std::fopen(path.c_str(), "ab");
  if (!file_) return false;
  if (earlier != ManifestReadResult::Ok) {
    if (std::fprintf(file_, "%s\n", kHeader) < 0 || std::fflush(file_) != 0) return false;
  }
  return true;
}

bool ManifestWriter::record(ManifestKind kind, const std::string& path) {
  if (!file_) return false;
  ManifestEntry entry{kind, path};
  // A path already recorded with the same kind counts as written; the scan is linear over known_.
  for (const ManifestEntry& known : known_)
    if (known == entry) return true;
  std::string line = (kind == ManifestKind::Directory ? kDirectoryTag : kFileTag) + escapeManifestPath(path) + "\n";
  // The entry joins known_ only after its line is written and flushed, so a failed write is not
  // treated as recorded.
  if (std::fwrite(line.data(), 1, line.size(), file_) != line.size() || std::fflush(file_) != 0) return false;
  known_.push_back(std::move(entry));
  return true;
}

}  // namespace vlm::setup
