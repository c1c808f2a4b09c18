// Opening and saving a page as a named layout of the library: the outcomes of the layouts
// dialog.
#pragma once

#include <functional>
#include <string>

namespace vlm {
class LibraryStore;
}

namespace vlm::layout {

class LayoutPage;
class PhotoSource;

using MessageSink = std::function<void(const std::string&)>;

// Replaces the page by the stored layout. Nothing happens without a layout of that name; an
// unreadable one shows "Unable to retreive layout!" and keeps the page. On success the name
// becomes currentName.
bool openStoredLayout(LibraryStore& store, const std::string& name, LayoutPage& page, PhotoSource& photos,
                      const MessageSink& message, std::string& currentName);

// Stores the page under the name, replacing a layout of that name. A failure shows the engine's
// text and leaves the library, and an earlier layout of that name, as they were.
bool saveStoredLayout(LibraryStore& store, const std::string& name, const LayoutPage& page,
                      const MessageSink& message, std::string& currentName);

}  // namespace vlm::layout
