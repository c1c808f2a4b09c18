// A target with undefined behaviour planted in it, for the fuzz stage's own check: the stage must
// fail on the input that reaches it. The first four bytes are a little-endian side length whose
// magnitude is taken the careless way, so INT_MIN overflows. This target is built so that the
// report does not stop the process: the stage has to notice a report that is not a crash.
#include <cstddef>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 4) return 0;
  std::int32_t side = 0;
  std::memcpy(&side, data, 4);
  volatile std::int32_t magnitude = side < 0 ? -side : side;
  (void)magnitude;
  return 0;
}
