// The export's reader of outside bytes, the old ini file it rewrites, and its writers of library
// texts into the ini and XML files; checks each one's promise on the way. The first byte gives
// the length of the section name taken from the front of the rest.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "share/ExportNames.h"
#include "share/ExportXml.h"
#include "share/PhotoInfoIni.h"

namespace {

void check(bool ok) {
  if (!ok) std::abort();
}

bool forbiddenInXml(unsigned char c) { return c < 0x20 && c != '\t' && c != '\n' && c != '\r'; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::size_t nameLength = std::min<std::size_t>(data[0], rest.size());
  std::string name = vlm::iniLineText(rest.substr(0, nameLength));
  std::string_view old = rest.substr(nameLength);

  check(name.find_first_of("\r\n") == std::string::npos);
  std::string kept = vlm::withoutSection(old, name);
  check(kept.size() <= old.size() + 1);
  std::string header = "[" + name + "]";
  for (std::size_t start = 0; start < kept.size();) {
    std::size_t end = kept.find('\n', start);
    check(end != std::string::npos);
    std::string_view line(kept.data() + start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    check(line != header);
    start = end + 1;
  }

  std::string cdata = vlm::CdataText(rest);
  check(cdata.rfind("<![CDATA[", 0) == 0 && cdata.size() >= 12);
  std::string_view inner(cdata.data() + 9, cdata.size() - 12);
  for (std::size_t at = inner.find("]]>"); at != std::string_view::npos; at = inner.find("]]>", at + 1))
    check(inner.compare(at + 3, 9, "<![CDATA[") == 0);
  for (unsigned char c : cdata) check(!forbiddenInXml(c));

  std::string escaped = vlm::xmlEscaped(rest);
  check(escaped.find_first_of("<>\"") == std::string::npos);
  for (unsigned char c : escaped) check(!forbiddenInXml(c));

  std::string component = vlm::safeNameComponent(rest);
  check(!component.empty() && component.size() <= vlm::kMaxComponentBytes);
  check(component != "." && component != ".." && component.find('/') == std::string::npos);
  for (unsigned char c : component) check(c >= 0x20 && c != 0x7F);
  vlm::UniqueBaseNames names(component);
  check(!names.next().empty());
  return 0;
}
