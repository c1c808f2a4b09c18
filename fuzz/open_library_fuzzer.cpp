// Opens arbitrary bytes as a library held in memory and walks everything an open exposes: every
// entry's items and every stored file. Writes go to the in-memory copy only.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/BlockIo.h"
#include "engine/LibraryStore.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Inputs are made of whole blocks; the last byte picks between a reading and a writing open.
  std::vector<std::uint8_t> bytes(data, data + size);
  bool writable = size % vlm::kBlockSize == 1 && (data[size - 1] & 1);
  vlm::LibraryStore store;
  store.setMessageSink([](const std::string&) {});
  store.setValueListsInThread(true);  // no reader threads to start and stop on every input
  if (!store.openOnIo(std::make_unique<vlm::MemoryBlockIo>(std::move(bytes), writable), "fuzz", !writable))
    return 0;
  for (const auto* list : {&store.photos(), &store.systems()}) {
    for (const auto& entry : *list) {
      std::vector<std::uint8_t> value;
      store.VLM_GetItem(*entry, "File Name", value);
      for (int type = 1; type <= 5; ++type) {
        std::vector<std::uint8_t> content;
        store.VLM_GetFile(type, content, *entry);
        store.VLM_GetFileTime(type, *entry);
      }
    }
  }
  if (writable && !store.photos().empty()) {
    // Writing over a hostile file must stay bounded too.
    vlm::DirectoryInfo& first = *store.photos().front();
    store.VLM_SetTextItem(first, "$A", "fuzz", true, false);
    store.VLM_PutFile(4, std::vector<std::uint8_t>{3, 0, 0, 0, 1, 2, 3}, first, 1);
    store.VLM_CreateEntry("new entry", false);
    store.VLM_DeleteEntry(first, false);
  }
  return 0;
}
