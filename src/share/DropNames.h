// The photo names of a dropped "VLMImageCopy" block. The block may come from any program, so the
// reader trusts neither the received size nor the block's own length field.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vlm {

// Names start at byte 264, each ended by a zero byte; the list ends at an empty name, at the end
// of the name area the block announces or at the end of the received bytes, whichever comes
// first. A last name without its zero byte is incomplete and left out.
std::vector<std::string> readDropNames(const std::uint8_t* data, std::size_t size);

}  // namespace vlm
