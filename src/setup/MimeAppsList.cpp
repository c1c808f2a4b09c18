/*
 * Removes this program's entries from the user's mimeapps.list. withoutOurHandler rewrites the
 * text line by line, changing only lines for the library type, and reports whether anything
 * changed. removeOurHandler reads the file up to a size limit, then deletes it, rewrites it or
 * leaves it alone, depending on what remains.
 */
#include "MimeAppsList.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include "FileMapping.h"
#include "FileOps.h"

namespace vlm::setup {

namespace {
constexpr std::size_t kMaxListBytes = 1u << 20;
}  // namespace

std::string withoutOurHandler(const std::string& text, bool& changed) {
  changed = false;
  const std::string key = std::string(kMimeType) + "=";
  std::string out;
  bool anyKey = false;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A last line without a newline gets one in the output.
    start = end == std::string::npos ? text.size() : end + 1;
    if (line.rfind(key, 0) == 0) {
      // Our entries leave the list; another program's choice for the type stays.
      std::string kept;
      bool ours = false;
      std::size_t from = key.size();
      while (from < line.size()) {
        std::size_t semicolon = line.find(';', from);
        std::string id = line.substr(from, semicolon == std::string::npos ? std::string::npos : semicolon - from);
        from = semicolon == std::string::npos ? line.size() : semicolon + 1;
        // An id is ours when it starts with "vellumine" and ends in ".desktop"; empty ids are
        // dropped and each kept id gets a ';', so "K=vellumine.desktop;other.desktop" becomes
        // "K=other.desktop;".
        if (id.rfind("vellumine", 0) == 0 && id.size() > 8 && id.compare(id.size() - 8, 8, ".desktop") == 0) {
          ours = true;
        } else if (!id.empty()) {
          kept += id + ";";
        }
      }
      if (ours) {
        changed = true;
        // With nothing kept, the whole line goes.
        if (kept.empty()) continue;
        line = key + kept;
      }
    }
    // Any remaining line that is not blank, a section header or a comment keeps the file.
    if (!line.empty() && line[0] != '[' && line[0] != '#') anyKey = true;
    out += line + "\n";
  }
  return anyKey ? out : std::string();
}

bool removeOurHandler(const std::string& configHome, std::string& error) {
  const std::string path = configHome + "/mimeapps.list";
  std::ifstream in(path, std::ios::binary);
  if (!in) return true;
  // A handler list is small; one beyond this is left as it is rather than read whole.
  std::string text(kMaxListBytes + 1, '\0');
  in.read(text.data(), static_cast<std::streamsize>(text.size()));
  text.resize(static_cast<std::size_t>(in.gcount()));
  // Reading one byte beyond the limit is what lets a file of exactly the limit pass while a larger
  // one is refused.
  if (text.size() > kMaxListBytes) {
    error = path + ": too large to be a list of default programs; left as it is";
    return false;
  }
  bool changed = false;
  std::string rest = withoutOurHandler(text, changed);
  if (!changed) return true;
  if (rest.empty()) {
    // The file held only our choice, as xdg-mime made it: leave no empty file behind.
    if (::unlink(path.c_str()) == 0) return true;
    error = path + ": " + std::strerror(errno);
    return false;
  }
  if (writeFileReplacing(path, rest, error)) return true;
  error = path + ": " + error;
  return false;
}

}  // namespace vlm::setup
