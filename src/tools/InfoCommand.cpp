// vlmtool info LIB
// Every photo's column values as the program shows them, and its information text with the
// picture pane's default choice (every column in library order, a Date/Time column's date and
// then its time, then the file name), without labels, separated by "; ":
//   {"photos":[{"name": str, "columns": {NAME: {"display": str[, "date": str, "time": str]}},
//               "info_text": str}]}
#include <cstdio>

#include "JsonWriter.h"
#include "ToolSupport.h"
#include "engine/ColumnValues.h"
#include "engine/InformationText.h"
#include "engine/LibraryStore.h"

namespace vlmtool {

ExitStatus runInfo(const Arguments& args) {
  if (args.positional.size() != 1 || !args.options.empty()) return usage();
  vlm::LibraryStore store;
  if (!store.VLM_OpenLibrary(args.positional[0], false)) return failure(store.lastError());
  const std::vector<vlm::ColumnDefinition>& columns = store.columns();
  std::vector<int> codes = vlm::informationCodes(columns, vlm::defaultInformationSelection(columns), true, nullptr);

  JsonWriter json;
  json.beginObject();
  json.key("photos");
  json.beginArray();
  for (const auto& photo : store.photos()) {
    json.beginObject();
    json.key("name");
    json.latin1(photo->name);
    json.key("columns");
    json.beginObject();
    for (const vlm::ColumnDefinition& column : columns) {
      json.key(column.name);
      json.beginObject();
      json.key("display");
      json.latin1(vlm::columnDisplayValue(*photo, column));
      if (column.isDateTime()) {
        json.key("date");
        json.latin1(vlm::columnDateString(*photo, column));
        json.key("time");
        json.latin1(vlm::columnTimeString(*photo, column));
      }
      json.endObject();
    }
    json.endObject();
    json.key("info_text");
    json.latin1(vlm::photoInformationText(columns, *photo, codes, false, "; "));
    json.endObject();
  }
  json.endArray();
  json.endObject();
  std::fwrite(json.text().data(), 1, json.text().size(), stdout);
  std::fputc('\n', stdout);
  return flushedOutput();
}

}  // namespace vlmtool
