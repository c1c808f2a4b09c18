// What the layout stream reader accepts, written again, reads back equal and writes the same
// bytes a second time.
#include <cstddef>
#include <cstdint>
#include <string>

#include "layout/stream/LayoutStream.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto records = vlm::layout::readLayoutStream({data, size}, error);
  if (!records) return 0;
  std::vector<std::uint8_t> written = vlm::layout::writeLayoutStream(*records);
  auto again = vlm::layout::readLayoutStream(written, error);
  if (!again || *again != *records) __builtin_trap();
  if (vlm::layout::writeLayoutStream(*again) != written) __builtin_trap();
  return 0;
}
