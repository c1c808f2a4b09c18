/*
 * Bridges the layout library and a page. Opening fetches the stored bytes, hands them to the
 * page's reader, and only after both succeed records the name as current. Saving writes the page's
 * stream into the store under the name. Failures are reported through the message sink when one is
 * given, and leave currentName unchanged.
 */
#include "layout/LayoutDocument.h"

#include "layout/LayoutPage.h"
#include "layout/stream/LayoutStorage.h"

namespace vlm::layout {

bool openStoredLayout(LibraryStore& store, const std::string& name, LayoutPage& page, PhotoSource& photos,
                      const MessageSink& message, std::string& currentName) {
  std::vector<std::uint8_t> stream;
  std::string error;
  // A missing layout returns false without a message; an unreadable one reports the retrieval
  // message.
  switch (fetchLayout(store, name, stream, error)) {
    case LayoutFetch::NoSuchLayout: return false;
    case LayoutFetch::Unreadable:
      if (message) message(kUnableToRetrieve);
      return false;
    case LayoutFetch::Found: break;
  }
  // The page reader builds its objects aside, so a failed read keeps the old objects on the page.
  if (!page.readStream(stream, photos, message)) {
    if (message) message(kUnableToRetrieve);
    return false;
  }
  currentName = name;
  return true;
}

bool saveStoredLayout(LibraryStore& store, const std::string& name, const LayoutPage& page,
                      const MessageSink& message, std::string& currentName) {
  std::string error;
  if (!storeLayout(store, name, page.writeStream(), error)) {
    // The store's own error text is shown as it is.
    if (message) message(error);
    return false;
  }
  currentName = name;
  return true;
}

}  // namespace vlm::layout
