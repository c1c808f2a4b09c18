/*
 * Turns the layout layer's three-way fetch result into a yes or no, and prints the reason on
 * stderr itself, so callers only test the bool and stop on false.
 */
#include "StoredLayout.h"

#include "ToolSupport.h"
#include "layout/stream/LayoutStorage.h"

namespace vlmtool {

bool fetchStoredLayout(vlm::LibraryStore& store, const std::string& name, const std::string& given,
                       std::vector<std::uint8_t>& stream) {
  std::string error;
  switch (vlm::layout::fetchLayout(store, name, stream, error)) {
    // The message names the layout as the user typed it, not its converted library text.
    case vlm::layout::LayoutFetch::NoSuchLayout: failure("No layout named " + given); return false;
    case vlm::layout::LayoutFetch::Unreadable: failure(error); return false;
    case vlm::layout::LayoutFetch::Found: break;
  }
  return true;
}

}  // namespace vlmtool
