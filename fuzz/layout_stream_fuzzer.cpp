// Reads arbitrary bytes as a layout stream, as opening a stored layout does.
#include <cstddef>
#include <cstdint>
#include <string>

#include "layout/stream/LayoutStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto records = vlm::layout::readLayoutStream({data, size}, error);
  if (records) {
    std::size_t text = 0;
    for (const auto& record : *records) text += record.text.size() + record.photoName.size();
    if (text > size) __builtin_trap();  // every byte read came from the input
  }
  return 0;
}
