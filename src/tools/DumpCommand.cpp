// vlmtool dump LIB
// The whole library as JSON on stdout: entries with their items and stored files, columns, options.
#include <cstdio>
#include <string>

#include "JsonWriter.h"
#include "ToolSupport.h"
#include "engine/LibraryStore.h"

namespace vlmtool {

namespace {

// Each stored file that cannot be read is reported in its place ({"error": text}) and on stderr;
// the dump goes on. Returns the number of such files.
std::size_t writeEntry(vlm::LibraryStore& store, vlm::DirectoryInfo& entry, JsonWriter& json) {
  // Counts the stored files of this entry that could not be read; writeEntries adds these counts
  // up and runDump turns the total into its exit status.
  std::size_t unreadable = 0;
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
  // Stored file types run from 1 to 5; a type whose fileBlock is 0 has no stored file, so it gets
  // no key at all in "files".
  for (int type = 1; type <= 5; ++type) {
    if (entry.fileBlock(type) == 0) continue;
    std::vector<std::uint8_t> content;
    // Cleared before every read so that an error left over from an earlier file or entry does not
    // mark this file as unreadable.
    store.clearLastError();
    std::uint32_t length = store.VLM_GetFile(type, content, entry);
    json.key(std::to_string(type));
    json.beginObject();
    // The content begins with a 4-byte prefix before the file's bytes, so fewer than 4 bytes
    // counts as unreadable even when the engine set no error; a generic reason is used in that
    // case.
    if (content.size() < 4 || !store.lastError().empty()) {
      std::string reason = store.lastError().empty() ? "Cannot read the stored file" : store.lastError();
      std::fprintf(stderr, "%s, stored file %d: %s\n", entry.name.c_str(), type, reason.c_str());
      json.key("error");
      json.latin1(reason);
      json.endObject();
      ++unreadable;
      continue;
    }
    json.key("length");
    json.number(length);
    json.key("sha256");
    // The hash covers the length bytes that follow the 4-byte prefix, with length being the value
    // VLM_GetFile returned.
    json.latin1(sha256Hex(content.data() + 4, length));
    json.key("time");
    json.number(store.VLM_GetFileTime(type, entry));
    json.endObject();
  }
  json.endObject();
  json.endObject();
  return unreadable;
}

// Writes one array of entries and returns the sum of their unreadable stored files, so that photos
// and system entries can be counted together.
std::size_t writeEntries(vlm::LibraryStore& store, const std::vector<std::unique_ptr<vlm::DirectoryInfo>>& entries,
                         JsonWriter& json) {
  std::size_t unreadable = 0;
  json.beginArray();
  for (const auto& entry : entries) unreadable += writeEntry(store, *entry, json);
  json.endArray();
  return unreadable;
}

void writeColumns(const std::vector<vlm::ColumnDefinition>& columns, JsonWriter& json) {
  json.beginArray();
  for (const vlm::ColumnDefinition& column : columns) {
    json.beginObject();
    json.key("id");
    // The column id is a single byte and is written as a one-character string.
    json.latin1(std::string(1, static_cast<char>(column.id)));
    json.key("name");
    json.latin1(column.name);
    json.key("type");
    json.number(column.type);
    json.key("width");
    json.number(column.width);
    json.key("flag");
    json.number(column.flag);
    json.key("display_format");
    json.latin1(column.displayFormat);
    json.key("input_format");
    json.latin1(column.inputFormat);
    json.key("field_name");
    json.latin1(column.fieldName);
    json.key("field_name_2");
    json.latin1(column.fieldName2);
    json.endObject();
  }
  json.endArray();
}

void writeOptions(const std::vector<vlm::LibraryOption>& options, JsonWriter& json) {
  json.beginArray();
  for (const vlm::LibraryOption& option : options) {
    json.beginObject();
    json.key("kind");
    json.latin1(option.kind == vlm::OptionKind::Integer ? "integer"
                : option.kind == vlm::OptionKind::Array ? "array"
                                                        : "string");
    json.key("name");
    json.latin1(option.name);
    json.key("value");
    // The shape of "value" follows the kind: a number, an array of 16-bit numbers, or a string.
    switch (option.kind) {
      case vlm::OptionKind::Integer:
        json.number(option.integer);
        break;
      case vlm::OptionKind::Array:
        json.beginArray();
        for (std::int16_t value : option.array) json.number(value);
        json.endArray();
        break;
      case vlm::OptionKind::String:
        json.latin1(option.text);
        break;
    }
    json.endObject();
  }
  json.endArray();
}

}  // namespace

ExitStatus runDump(const Arguments& args) {
  if (args.positional.size() != 1) return usage();
  vlm::LibraryStore store;
  // The library is opened with the second argument false, unlike the create command.
  if (!store.VLM_OpenLibrary(args.positional[0], false)) return failure(store.lastError());
  JsonWriter json;
  json.beginObject();
  json.key("photos");
  std::size_t unreadable = writeEntries(store, store.photos(), json);
  json.key("system");
  unreadable += writeEntries(store, store.systems(), json);
  json.key("columns");
  writeColumns(store.columns(), json);
  json.key("options");
  writeOptions(store.options(), json);
  json.endObject();
  // The JSON is built completely in memory and written in one go, so a failure part way through
  // the library leaves no half-written object.
  std::fwrite(json.text().data(), 1, json.text().size(), stdout);
  std::fputc('\n', stdout);
  // A failed flush of stdout is reported before the unreadable count, since the dump itself would
  // then be incomplete.
  if (flushedOutput() != kExitOk) return kExitFailure;
  // Unreadable files fail the run only after the whole dump is written; for example, 2 such files
  // give "2 stored file(s) could not be read".
  return unreadable ? failure(std::to_string(unreadable) + " stored file(s) could not be read") : kExitOk;
}

}  // namespace vlmtool
