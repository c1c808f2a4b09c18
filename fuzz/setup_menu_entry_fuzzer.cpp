// A menu entry read back to find an earlier install: any bytes. A prefix found is absolute.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "setup/Placement.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  std::string prefix = vlm::setup::previousPrefixFromEntry(text);
  if (!prefix.empty() && prefix[0] != '/') std::abort();
  return 0;
}
