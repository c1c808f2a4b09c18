// The stream of a layout stored in an open library, shared by `layout get` and `print layout`.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlm {
class LibraryStore;
}

namespace vlmtool {

// name in the library's text, given as typed; false after printing why (no such layout, or the
// engine's text).
bool fetchStoredLayout(vlm::LibraryStore& store, const std::string& name, const std::string& given,
                       std::vector<std::uint8_t>& stream);

}  // namespace vlmtool
