/*
 * Opens a library read-only with engine messages sent to stderr, converts a UTF-8 photo name to
 * library text and looks the entry up. Every failure prints its reason and yields null.
 */
#include "PhotoLookup.h"

#include <cstdio>

#include "LibraryText.h"
#include "ToolSupport.h"

namespace vlmtool {

vlm::DirectoryInfo* openLibraryPhoto(vlm::LibraryStore& store, const std::string& libraryPath, const std::string& name) {
  // The message sink is set before the open, so messages from the open itself also reach stderr.
  store.setMessageSink([](const std::string& text) { std::fprintf(stderr, "%s\n", text.c_str()); });
  if (!store.VLM_OpenLibrary(libraryPath, false)) {
    failure(store.lastError());
    return nullptr;
  }
  std::string libraryName = name;
  if (!toLibraryText(libraryName, "Photo name")) return nullptr;
  vlm::DirectoryInfo* photo = store.VLM_FindEntry(libraryName, false);
  // The message names the photo as it was typed, in UTF-8, rather than the converted Latin-1 form.
  if (!photo) failure("No photo named " + name);
  return photo;
}

}  // namespace vlmtool
