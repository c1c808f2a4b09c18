// The report's options as a library holds them: three font blocks, the page block and the small
// integers, each 16-bit word from the input; decoded and laid out on pages of any size.
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "print/ReportLayout.h"
#include "print/ReportOptions.h"

namespace {
vlm::OptionArray take(const std::uint8_t*& data, std::size_t& size) {
  vlm::OptionArray block{};
  std::size_t bytes = std::min(size, sizeof(block));
  std::memcpy(block.data(), data, bytes);
  data += bytes;
  size -= bytes;
  return block;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vlm::print;
  ReportOptions o;
  o.head1Font = decodeFontBlock(take(data, size), ReportFont{120});
  o.head2Font = decodeFontBlock(take(data, size), ReportFont{100});
  o.bodyFont = decodeFontBlock(take(data, size), ReportFont{80});
  o.page = decodePageDefaults(take(data, size));
  vlm::OptionArray rest = take(data, size);
  o.twoColumns = rest[0] == 1;
  o.sizeIndex = rest[1] >= 0 && rest[1] < kReportSizes ? rest[1] : 0;
  PageGeometry g;
  g.physicalWidth = static_cast<std::uint16_t>(rest[2]);
  g.physicalHeight = static_cast<std::uint16_t>(rest[3]);
  g.printableWidth = static_cast<std::uint16_t>(rest[4]);
  g.printableHeight = static_cast<std::uint16_t>(rest[5]);
  g.ppiX = static_cast<std::uint16_t>(rest[6]);
  g.ppiY = static_cast<std::uint16_t>(rest[7]);
  ReportLayout layout = layoutReport(g, o, {});
  if (layout.pageCount < 1) __builtin_trap();
  (void)encodeFontBlock(o.bodyFont);
  (void)encodePageDefaults(o.page);
  return 0;
}
