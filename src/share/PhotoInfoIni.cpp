/*
 * Builds and rewrites the ini file of an export. WritePhotoInfoIni reads the old file, removes the
 * photo's section with withoutSection and appends a new section from photoInfoSection, whose
 * values iniValue takes from each column of the store. iniLineText flattens line breaks in names
 * and values so that each stays on its own line.
 */
#include "PhotoInfoIni.h"

#include "ExportFolder.h"
#include "ExportNames.h"
#include "engine/ColumnValues.h"
#include "engine/LibraryStore.h"

namespace vlm {

namespace {

// The 64 MiB cap passed to readFile for the old file.
constexpr std::size_t kMaxIniBytes = 64u << 20;

std::string iniValue(const DirectoryInfo& photo, const ColumnDefinition& column) {
  const InfoItem* item = photo.findItem(column.itemName());
  // A column for which the photo has no item gives an empty value, and photoInfoSection then
  // leaves out that line.
  if (!item) return {};
  std::string value;
  switch (column.type) {
    case kSingleLineText:
    case kMultiLineText:
      value = valueText(item->value);
      break;
    case kDateTime: {
      value = columnDateString(photo, column);
      std::string time = columnTimeString(photo, column);
      if (!time.empty()) value += " " + time;
      break;
    }
    case kSingleSelection:
      // Every entry is followed by "|": the entries "a" and "b" become "a|b|".
      for (const std::string& text : parseTextList(item->value)) value += text + "|";
      break;
    default:
      if (column.isTwoFieldSelection())
        for (const auto& [first, second] : parsePairList(item->value)) value += first + "|" + second + "|";
      break;
  }
  return iniLineText(value);
}

std::string_view withoutLineEnd(std::string_view line) {
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

}  // namespace

std::string iniLineText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      out += '|';
      // A CRLF pair counts as one break: "a\r\nb" gives "a|b", while "a\n\rb" gives "a||b".
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      out += '|';
    } else {
      out += text[i];
    }
  }
  return out;
}

std::string photoInfoSection(const LibraryStore& store, const DirectoryInfo& photo) {
  std::string out = "[" + iniLineText(photo.name) + "]\n";
  for (const ColumnDefinition& column : store.columns()) {
    std::string value = iniValue(photo, column);
    if (!value.empty()) out += iniLineText(column.name) + " = " + value + "\n";
  }
  return out + "\n";
}

std::string withoutSection(std::string_view oldText, std::string_view sectionName) {
  std::string header = "[" + std::string(sectionName) + "]";
  std::string out;
  out.reserve(oldText.size());
  bool skipping = false;
  std::size_t start = 0;
  while (start < oldText.size()) {
    std::size_t end = oldText.find('\n', start);
    std::string_view line = oldText.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
    start = end == std::string_view::npos ? oldText.size() : end + 1;
    // Each line starting with "[" turns skipping on or off: on only when the header equals the
    // target, ignoring a trailing CR so that a file with CRLF lines still matches. Lines before
    // the first header are kept.
    if (!line.empty() && line.front() == '[') skipping = withoutLineEnd(line) == header;
    if (skipping) continue;
    // Every kept line gets "\n", including a last line that had none; a trailing CR stays on the
    // line.
    out.append(line);
    out += '\n';
  }
  return out;
}

bool WritePhotoInfoIni(const DirectoryInfo& photo, const LibraryStore& store, ExportFolder& folder, std::string& error) {
  std::string name = libraryBaseName(store.path()) + ".ini";
  std::string old;
  // Only a Failed read stops the write; any other result goes on with whatever old holds.
  if (folder.readFile(name, old, kMaxIniBytes) == ExportFolder::ReadResult::Failed) {
    error = folder.lastError();
    return false;
  }
  // The name is flattened the same way photoInfoSection writes it, so the old section is found;
  // the new section goes at the end of the file.
  std::string text = withoutSection(old, iniLineText(photo.name)) + photoInfoSection(store, photo);
  if (!folder.writeFile(name, text, true)) {
    error = folder.lastError();
    return false;
  }
  return true;
}

}  // namespace vlm
