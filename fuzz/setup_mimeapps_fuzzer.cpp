// The user's list of default programs, from which the uninstaller takes our handler: any bytes.
// A second pass finds nothing more to take.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "setup/MimeAppsList.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  bool changed = false;
  std::string rest = vlm::setup::withoutOurHandler(text, changed);
  bool again = false;
  vlm::setup::withoutOurHandler(rest, again);
  if (again) std::abort();
  return 0;
}
