/*
 * Reads, writes and deletes named layouts as system entries of the library store. The stored file
 * is the stream prefixed with its 32-bit length, and a save runs inside one store update that is
 * rolled back if the entry or file step fails.
 */
#include "layout/stream/LayoutStorage.h"

#include "engine/BlockFormat.h"
#include "engine/LibraryStore.h"

namespace vlm::layout {

std::vector<std::string> layoutNames(const LibraryStore& store) {
  std::vector<std::string> names;
  for (const auto& entry : store.systems()) names.push_back(entry->name);
  return names;
}

LayoutFetch fetchLayout(LibraryStore& store, const std::string& name, std::vector<std::uint8_t>& stream,
                        std::string& error) {
  stream.clear();
  DirectoryInfo* entry = store.VLM_FindEntry(name, true);
  if (!entry) return LayoutFetch::NoSuchLayout;
  // Cleared first so that a stale engine message is not reported as this fetch's failure.
  store.clearLastError();
  std::vector<std::uint8_t> content;
  std::uint32_t length = store.VLM_GetFile(kLayoutFileType, content, *entry);
  // The length prefix must be non-zero and no larger than the bytes returned after it; content of
  // 10 bytes allows a length of at most 6.
  if (length == 0 || content.size() < 4 + std::size_t{length}) {
    error = store.lastError().empty() ? kUnableToRetrieve : store.lastError();
    return LayoutFetch::Unreadable;
  }
  stream.assign(content.begin() + 4, content.begin() + 4 + length);
  return LayoutFetch::Found;
}

bool storeLayout(LibraryStore& store, const std::string& name, const std::vector<std::uint8_t>& stream,
                 std::string& error) {
  std::vector<std::uint8_t> content(4 + stream.size());
  // The length goes ahead of the bytes, the same prefix fetchLayout checks and strips.
  writeU32(content.data(), static_cast<std::uint32_t>(stream.size()));
  std::copy(stream.begin(), stream.end(), content.begin() + 4);

  store.beginUpdate();
  auto failed = [&]() {
    error = store.lastError();
    store.rollbackUpdate();
    return false;
  };
  DirectoryInfo* entry = store.VLM_FindEntry(name, true);
  // An existing entry of the name is reused, so a save replaces the layout rather than adding a
  // second entry.
  if (!entry) entry = store.VLM_CreateEntry(name, true);
  if (!entry) return failed();
  // The engine frees the old stored file inside the same update, so the old layout goes only
  // when the new one is in.
  if (!store.VLM_PutFile(kLayoutFileType, content, *entry, 0)) return failed();
  if (!store.commitUpdate()) {
    error = store.lastError();
    return false;
  }
  return true;
}

bool deleteLayout(LibraryStore& store, const std::string& name, std::string& error) {
  error.clear();
  DirectoryInfo* entry = store.VLM_FindEntry(name, true);
  if (!entry) return false;
  if (!store.VLM_DeleteEntry(*entry, true)) {
    error = store.lastError();
    return false;
  }
  return true;
}

}  // namespace vlm::layout
