#include <cstdio>

#include "JsonWriter.h"
#include "ToolSupport.h"
#include "engine/LibraryStore.h"

namespace vlmtool {

namespace {

bool writeEntry(vlm::LibraryStore& store, vlm::DirectoryInfo& entry, JsonWriter& json) {
  json.beginObject();
  json.key("name");
  json.latin1(entry.name);
  json.key("sequence");
  json.number(entry.sequence);
  json.key("block");
  json.number(entry.block);
  json.key("slot");
  json.number(entry.slot);
  json.key("items");
  json.beginArray();
  for (const vlm::InfoItem& item : entry.items) {
    json.beginObject();
    json.key("name");
    json.latin1(item.name);
    json.key("value_hex");
    json.latin1(hexBytes(item.value.data(), item.value.size()));
    json.endObject();
  }
  json.endArray();
  json.key("files");
  json.beginObject();
  for (int type = 1; type <= 5; ++type) {
    if (entry.fileBlock(type) == 0) continue;
    std::vector<std::uint8_t> content;
    store.clearLastError();
    std::uint32_t length = store.VLM_GetFile(type, content, entry);
    if (content.size() < 4 || !store.lastError().empty()) return false;
    json.key(std::to_string(type));
    json.beginObject();
    json.key("length");
    json.number(length);
    json.key("sha256");
    json.latin1(sha256Hex(content.data() + 4, length));
    json.key("time");
    json.number(store.VLM_GetFileTime(type, entry));
    json.endObject();
  }
  json.endObject();
  json.endObject();
  return true;
}

bool writeEntries(vlm::LibraryStore& store, const std::vector<std::unique_ptr<vlm::DirectoryInfo>>& entries,
                  JsonWriter& json) {
  json.beginArray();
  for (const auto& entry : entries)
    if (!writeEntry(store, *entry, json)) return false;
  json.endArray();
  return true;
}

}  // namespace

int runDump(const Arguments& args) {
  if (args.positional.size() != 1) return usage();
  vlm::LibraryStore store;
  if (!store.VLM_OpenLibrary(args.positional[0], false)) return failure(store.lastError());
  JsonWriter json;
  json.beginObject();
  json.key("photos");
  if (!writeEntries(store, store.photos(), json)) return failure(store.lastError());
  json.key("system");
  if (!writeEntries(store, store.systems(), json)) return failure(store.lastError());
  json.key("columns");
  json.beginArray();
  json.endArray();
  json.key("options");
  json.beginArray();
  json.endArray();
  json.endObject();
  std::fwrite(json.text().data(), 1, json.text().size(), stdout);
  std::fputc('\n', stdout);
  return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace vlmtool
