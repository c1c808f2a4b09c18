// Named layouts inside a library: each is a system entry named like the layout, holding the
// layout stream as its stored file of type 4 (time stamp 0).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vlm {
class LibraryStore;
}

namespace vlm::layout {

inline constexpr int kLayoutFileType = 4;

inline constexpr const char* kUnableToRetrieve = "Unable to retreive layout!";

// Names of all system entries, in library order.
std::vector<std::string> layoutNames(const LibraryStore& store);

enum class LayoutFetch { Found, NoSuchLayout, Unreadable };

// The stream bytes of the layout named name. Unreadable (with kUnableToRetrieve in error, or
// the engine's text when the store failed) covers an empty stored file too: a page without
// objects saves as nothing that can be opened again.
LayoutFetch fetchLayout(LibraryStore& store, const std::string& name, std::vector<std::uint8_t>& stream,
                        std::string& error);

// Creates or replaces the layout as one update of the library: on any failure the library is put
// back as it was, so an earlier layout of that name survives a failed save. error holds the
// engine's text at the moment of the failure.
bool storeLayout(LibraryStore& store, const std::string& name, const std::vector<std::uint8_t>& stream,
                 std::string& error);

// Deletes the layout's entry; false with the engine's text (also when there is no such layout,
// then error is empty).
bool deleteLayout(LibraryStore& store, const std::string& name, std::string& error);

}  // namespace vlm::layout
