// The "VLMImageCopy" block a drop brings from any program.
#include <cstddef>
#include <cstdint>

#include "share/DropNames.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::size_t total = 0;
  for (const std::string& name : vlm::readDropNames(data, size)) {
    if (name.empty() || name.find('\0') != std::string::npos) __builtin_trap();
    total += name.size() + 1;
  }
  if (total > size) __builtin_trap();
  return 0;
}
