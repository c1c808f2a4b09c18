// The editor's PPM reader on arbitrary bytes, with a small pixel limit.
#include <cstdint>
#include <string>

#include "editor/io/Ppm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  auto picture = vlm::edit::readPpm(data, size, error, 1u << 16);
  if (picture && picture->pixels.size() != std::size_t(picture->width) * std::size_t(picture->height) * 3) __builtin_trap();
  return 0;
}
