/*
 * Writes desktop-entry files for the menu entries. execArgument turns one path into a quoted,
 * percent-escaped Exec argument and refuses bytes a desktop file cannot hold. desktopEntryText
 * builds the Exec and TryExec lines from it, then doubles backslashes for the string value.
 * isValidUtf8 is the byte check behind both.
 */
#include "DesktopEntry.h"

namespace vlm::setup {

namespace {

// Any of these characters makes execArgument put the whole argument in double quotes.
constexpr char kReserved[] = " \t\n\"'\\><~|&;$*?#()`";

// Desktop string values escape the backslash itself (and control characters, refused earlier).
std::string escapeValue(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\\') out += "\\\\";
    else out.push_back(c);
  }
  return out;
}

std::string joinPath(const std::string& root, const std::string& relative) {
  std::string base = root;
  while (base.size() > 1 && base.back() == '/') base.pop_back();
  return base + "/" + relative;
}

}  // namespace

bool isValidUtf8(const std::string& bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    unsigned char c = static_cast<unsigned char>(bytes[i]);
    int extra = 0;
    unsigned int code = 0;
    if (c < 0x80) { ++i; continue; }
    // C0 and C1 are refused as leads because they could only start overlong two-byte forms; leads
    // above F4 would exceed U+10FFFF.
    if (c >= 0xc2 && c <= 0xdf) { extra = 1; code = c & 0x1f; }
    else if (c >= 0xe0 && c <= 0xef) { extra = 2; code = c & 0x0f; }
    else if (c >= 0xf0 && c <= 0xf4) { extra = 3; code = c & 0x07; }
    else return false;
    // Fewer than extra + 1 bytes left means a cut-off sequence: a trailing E2 82 fails here.
    if (bytes.size() - i <= static_cast<std::size_t>(extra)) return false;
    for (int k = 1; k <= extra; ++k) {
      unsigned char next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xc0) != 0x80) return false;
      code = (code << 6) | (next & 0x3f);
    }
    // Refuses overlong three- and four-byte forms, UTF-16 surrogates and values past U+10FFFF; E0
    // 80 80 decodes to 0 and is refused.
    if ((extra == 2 && (code < 0x800 || (code >= 0xd800 && code <= 0xdfff))) || (extra == 3 && (code < 0x10000 || code > 0x10ffff)))
      return false;
    i += static_cast<std::size_t>(extra) + 1;
  }
  return true;
}

std::string execArgument(const std::string& argument) {
  if (argument.empty() || !isValidUtf8(argument)) return {};
  for (char c : argument)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return {};
  std::string out;
  bool quote = argument.find_first_of(kReserved, 0, sizeof(kReserved) - 1) != std::string::npos;
  if (quote) out.push_back('"');
  for (char c : argument) {
    // Inside quotes these four get a backslash; '%' is doubled everywhere, so /opt/My Photos/50%
    // becomes "/opt/My Photos/50%%" with the quotes.
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\')) out.push_back('\\');
    if (c == '%') out.push_back('%');
    out.push_back(c);
  }
  if (quote) out.push_back('"');
  return out;
}

std::string mainExecLine(const std::string& programRoot) {
  std::string program = programRoot.empty() ? "vellumine" : joinPath(programRoot, "bin/vellumine");
  std::string argument = execArgument(program);
  // An empty root gives "vellumine %f"; an argument that cannot be written makes the whole line
  // empty.
  return argument.empty() ? std::string() : argument + " %f";
}

std::string desktopEntryText(const MenuEntry& entry, const std::string& programRoot) {
  std::string target = joinPath(programRoot.empty() ? "/usr" : programRoot, entry.program);
  std::string exec;
  if (entry.document) {
    std::string document = execArgument(target);
    if (document.empty()) return {};
    exec = "xdg-open " + document;
  } else {
    std::string relative(entry.program);
    // With no prefix, only the last path part is kept: "bin/velledit" becomes "velledit".
    std::string program = programRoot.empty() ? relative.substr(relative.rfind('/') + 1) : target;
    exec = execArgument(program);
    if (exec.empty()) return {};
    if (entry.takesFile) exec += " %f";
  }
  std::string text = "[Desktop Entry]\nType=Application\nVersion=1.4\n";
  text += "Name=" + std::string(entry.name) + "\n";
  // escapeValue runs after execArgument, so a backslash added inside the quotes appears doubled in
  // the file.
  text += "Exec=" + escapeValue(exec) + "\n";
  // TryExec hides an entry whose program is gone; the installer also reads it back to find an
  // earlier install.
  if (!entry.document && !programRoot.empty()) text += "TryExec=" + escapeValue(target) + "\n";
  text += "Terminal=false\n";
  text += "Categories=Graphics;Photography;\n";
  if (entry.registersType) text += "MimeType=" + std::string(kMimeType) + ";\n";
  return text;
}

}  // namespace vlm::setup
