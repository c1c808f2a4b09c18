// vlmtool set LIB PHOTO COLUMN VALUE...
// Sets a photo's value of one column (named, or by its id) from text: text columns take one text
// ("\n" for a line break), a Date/Time column one "YYYY-MM-DD[ HH:MM[:SS]]", selection columns
// one value per argument (two-field values as "first|second").
#include <string>
#include <utility>
#include <vector>

#include "LibraryText.h"
#include "ToolSupport.h"
#include "ValueArguments.h"
#include "engine/ColumnValues.h"
#include "engine/LibraryStore.h"

namespace vlmtool {

namespace {

// Names are searched first. Only a one-character key that matches no name is then tried as a
// column id: for key "A", a column named "A" wins over a column whose id byte is 'A' (65).
const vlm::ColumnDefinition* findColumn(const vlm::LibraryStore& store, const std::string& key) {
  for (const vlm::ColumnDefinition& column : store.columns())
    if (column.name == key) return &column;
  if (key.size() != 1) return nullptr;
  for (const vlm::ColumnDefinition& column : store.columns())
    if (column.id == static_cast<std::uint8_t>(key[0])) return &column;
  return nullptr;
}

// The item value for the arguments, or an error text.
bool valueFor(const vlm::ColumnDefinition& column, const std::vector<std::string>& values,
              std::vector<std::uint8_t>& item, std::string& error) {
  // Text and Date/Time columns take exactly one argument. Selection columns take one value per
  // argument.
  if (column.type == vlm::kSingleLineText || column.type == vlm::kMultiLineText || column.isDateTime()) {
    if (values.size() != 1) {
      error = "Column " + column.name + " takes exactly one value";
      return false;
    }
  }
  if (column.type == vlm::kSingleLineText || column.type == vlm::kMultiLineText) {
    // The "\n" escape is expanded before encoding, so a multi-line value can be typed on one line.
    std::string text = unescapeLineBreaks(values[0]);
    item.assign(text.begin(), text.end());
    // The stored text item is the text's bytes followed by five zero bytes, so an empty text still
    // gives a five-byte item.
    item.resize(item.size() + 5, 0);
    return true;
  }
  if (column.isDateTime()) {
    vlm::StoredDateTime date;
    if (!parseDateTimeArgument(values[0], date)) {
      error = "Date/Time value must be YYYY-MM-DD[ HH:MM[:SS]]: " + values[0];
      return false;
    }
    item = vlm::encodeDateTime(date);
    return true;
  }
  if (column.type == vlm::kSingleSelection) {
    for (const std::string& value : values) {
      // Each selection value must be non-empty.
      if (!value.empty()) continue;
      error = "Selection values must not be empty";
      return false;
    }
    item = vlm::encodeTextList(values);
    return true;
  }
  if (column.isTwoFieldSelection()) {
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const std::string& value : values) {
      // Only the first bar splits the value. "a|b|c" gives ("a", "b|c"), "a" gives ("a", ""), "|b"
      // gives ("", "b"), and "|" gives two empty fields, which is rejected.
      std::size_t bar = value.find('|');
      pairs.emplace_back(value.substr(0, bar), bar == std::string::npos ? std::string() : value.substr(bar + 1));
      if (!pairs.back().first.empty() || !pairs.back().second.empty()) continue;
      error = "Selection values must not be empty";
      return false;
    }
    item = vlm::encodePairList(pairs);
    return true;
  }
  error = "Column " + column.name + " of type " + std::to_string(column.type) + " takes no values";
  return false;
}

}  // namespace

ExitStatus runSet(const Arguments& args) {
  // set takes no options at all, so any "--" word before a "--" marker is a usage error.
  if (args.positional.size() < 3 || !args.options.empty()) return usage();
  std::string photoName = args.positional[1];
  std::string columnKey = args.positional[2];
  std::vector<std::string> values(args.positional.begin() + 3, args.positional.end());
  // Names and values are converted in place to the library's text before lookup. The error
  // messages turn them back through utf8FromLatin1.
  if (!toLibraryText(photoName, "Photo name") || !toLibraryText(columnKey, "Column")) return kExitFailure;
  for (std::string& value : values)
    if (!toLibraryText(value, "Value")) return kExitFailure;

  vlm::LibraryStore store;
  if (!store.VLM_OpenLibraryForWriting(args.positional[0])) return failure(store.lastError());
  vlm::DirectoryInfo* photo = store.VLM_FindEntry(photoName, false);
  if (!photo) return failure("No photo named " + utf8FromLatin1(photoName));
  const vlm::ColumnDefinition* column = findColumn(store, columnKey);
  if (!column) return failure("No column named " + utf8FromLatin1(columnKey));
  std::vector<std::uint8_t> item;
  std::string error;
  if (!valueFor(*column, values, item, error)) return failure(error);
  // VLM_SetItem takes a 16-bit length, so longer items are refused here instead of being truncated
  // by the cast: 70000 bytes would become 4464.
  if (item.size() > 0xFFFF) return failure("Value is longer than 65535 bytes");
  if (!store.VLM_SetItem(*photo, column->itemName(), item.data(), static_cast<std::uint16_t>(item.size()), true,
                         false))
    return failure(store.lastError());
  return kExitOk;
}

}  // namespace vlmtool
