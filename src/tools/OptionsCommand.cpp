// vlmtool options set LIB (--int NAME V | --string NAME TEXT | --array NAME v1,...,v24)
// Sets one library option and rewrites the header record (validated first). Values are 16-bit:
// -32768 to 65535, the upper half read as negative numbers as the file keeps them.
#include "LibraryText.h"
#include "ToolSupport.h"
#include "ValueArguments.h"
#include "engine/LibraryStore.h"

namespace vlmtool {

namespace {

bool parseShort(const std::string& text, std::int16_t& value) {
  long number = 0;
  if (!parseInteger(text, -32768, 65535, number)) return false;
  value = static_cast<std::int16_t>(static_cast<std::uint16_t>(number));
  return true;
}

bool parseArray(const std::string& text, vlm::OptionArray& values) {
  std::size_t at = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    std::size_t comma = text.find(',', at);
    bool last = i + 1 == values.size();
    if (last != (comma == std::string::npos)) return false;
    if (!parseShort(text.substr(at, last ? std::string::npos : comma - at), values[i])) return false;
    at = comma + 1;
  }
  return true;
}

}  // namespace

ExitStatus runOptions(const Arguments& args) {
  // "--int NAME V": the option takes NAME, and V stays among the positional words.
  if (args.positional.size() != 3 || args.positional[0] != "set" || args.options.size() != 1) return usage();
  const auto& [kind, name] = args.options.front();
  std::string value = args.positional[2];
  if (name.empty()) return usage();
  if (kind == "--string" && !toLibraryText(value, "Option text")) return kExitFailure;

  vlm::LibraryStore store;
  if (!store.VLM_OpenLibraryForWriting(args.positional[1])) return failure(store.lastError());
  bool written = false;
  if (kind == "--int") {
    std::int16_t number = 0;
    if (!parseShort(value, number)) return failure("Option value must be a number from -32768 to 65535: " + value);
    written = store.VLM_SetIntegerOption(name, number, true);
  } else if (kind == "--string") {
    written = store.VLM_SetStringOption(name, value, true);
  } else if (kind == "--array") {
    vlm::OptionArray values{};
    if (!parseArray(value, values))
      return failure("Array option needs 24 comma-separated numbers from -32768 to 65535: " + value);
    written = store.VLM_SetArrayOption(name, values, true);
  } else {
    return usage();
  }
  return written ? kExitOk : failure(store.lastError());
}

}  // namespace vlmtool
