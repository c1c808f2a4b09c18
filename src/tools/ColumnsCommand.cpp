// vlmtool columns add LIB --name N --type T --id C [--display-format F] [--input-format F]
//                        [--field-name F] [--field-name-2 F] [--width W]
// Appends a column definition and rewrites the header record (validated first). Formats left
// out take those of the column templates for the type; the field name defaults to the column's
// name ("Date" and "Time" for a Date/Time column).
#include <cstdio>

#include "LibraryText.h"
#include "ToolSupport.h"
#include "ValueArguments.h"
#include "engine/LibraryStore.h"

namespace vlmtool {

namespace {

constexpr const char* kDateTimeDisplay = "%m%cm/%d%cd/%Y%s\"%n\"%h%ct:%M%ct:%S %p";
constexpr const char* kPairDisplay = "%1%c12\" \"%2%s\", \"";
constexpr const char* kPairInput = "%2%c12\",\"%c1\" \"%1";

void applyTypeDefaults(vlm::ColumnDefinition& column) {
  if (column.type == vlm::kDateTime) {
    column.displayFormat = kDateTimeDisplay;
    column.fieldName = "Date";
    column.fieldName2 = "Time";
    return;
  }
  column.fieldName = column.name.substr(0, 15);
  if (column.isTwoFieldSelection()) {
    column.displayFormat = kPairDisplay;
    column.inputFormat = kPairInput;
    return;
  }
  column.displayFormat = "%1";
  column.inputFormat = "%1";
}

}  // namespace

ExitStatus runColumns(const Arguments& args) {
  if (args.positional.size() != 2 || args.positional[0] != "add") return usage();
  auto name = args.option("--name");
  auto type = args.option("--type");
  auto id = args.option("--id");
  if (!name || !type || !id) return usage();
  long typeNumber = 0, width = 100;
  if (!parseInteger(*type, 0, 255, typeNumber)) return failure("Column type must be a number from 0 to 255: " + *type);
  if (id->size() != 1) return failure("Column id must be one character: " + *id);
  if (auto w = args.option("--width"); w && !parseInteger(*w, -32768, 32767, width))
    return failure("Column width must be a number from -32768 to 32767: " + *w);

  vlm::ColumnDefinition column;
  column.name = *name;
  column.type = static_cast<std::uint8_t>(typeNumber);
  column.id = static_cast<std::uint8_t>((*id)[0]);
  column.width = static_cast<std::int16_t>(width);
  applyTypeDefaults(column);
  if (auto f = args.option("--display-format")) column.displayFormat = *f;
  if (auto f = args.option("--input-format")) column.inputFormat = *f;
  if (auto f = args.option("--field-name")) column.fieldName = *f;
  if (auto f = args.option("--field-name-2")) column.fieldName2 = *f;
  for (std::string* text : {&column.name, &column.displayFormat, &column.inputFormat, &column.fieldName,
                            &column.fieldName2})
    if (!toLibraryText(*text, "Column text")) return kExitFailure;

  vlm::LibraryStore store;
  if (!store.VLM_OpenLibraryForWriting(args.positional[1])) return failure(store.lastError());
  for (const vlm::ColumnDefinition& existing : store.columns())
    if (existing.id == column.id) return failure("Column id " + *id + " is already used by column " + existing.name);
  if (!store.VLM_AddColumn(column, true)) return failure(store.lastError());
  return kExitOk;
}

}  // namespace vlmtool
