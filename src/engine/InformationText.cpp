/*
 * Turns output codes into the photo information text and chooses those codes. informationCodes
 * builds the code list from a selection, the file-name flag and an optional column order.
 * defaultInformationSelection supplies a selection when none was made. photoInformationText
 * renders the codes against an entry, and a Date/Time column's date and time are joined when their
 * two codes are adjacent.
 */
#include "InformationText.h"

#include <algorithm>

#include "ColumnValues.h"

namespace vlm {

namespace {

bool belongsTo(int code, const ColumnDefinition& column) {
  // A code matches a column by the column's id or by its id plus 256 (the time code).
  return code == column.id || code == column.id + kTimeCodeOffset;
}

void appendLabel(std::string& text, bool labels, std::string_view label) {
  if (!labels) return;
  text += label;
  text += ": ";
}

}  // namespace

std::string photoInformationText(const std::vector<ColumnDefinition>& columns, const DirectoryInfo& entry,
                                 const std::vector<int>& codes, bool labels, std::string_view separator) {
  std::string text;
  // The Date/Time column whose date the previous code wrote, so that its time joins it.
  const ColumnDefinition* dateJustWritten = nullptr;
  for (std::size_t i = 0; i < codes.size(); ++i) {
    int code = codes[i];
    const ColumnDefinition* wroteDate = nullptr;
    if (code == kFileNameCode) {
      appendLabel(text, labels, "File Name");
      text += entry.name;
      text += separator;
    } else if (code != 0) {
      // Every column is scanned, so two columns that share an id both produce output for one code.
      for (const ColumnDefinition& column : columns) {
        if (!belongsTo(code, column)) continue;
        if (!column.isDateTime()) {
          std::string value = columnDisplayValue(entry, column);
          std::replace(value.begin(), value.end(), '\n', ' ');
          // An empty value is skipped entirely, label and separator included.
          if (value.empty()) continue;
          appendLabel(text, labels, column.name);
          text += value + std::string(separator);
        } else if (code < kTimeCodeOffset) {
          std::string date = columnDateString(entry, column);
          if (date.empty()) continue;
          appendLabel(text, labels, column.name);
          text += date;
          bool timeFollows = i + 1 < codes.size() && codes[i + 1] == column.id + kTimeCodeOffset;
          // When the very next code is this column's time, no separator is written, so the time
          // can join the date with a space.
          if (!timeFollows) text += separator;
          wroteDate = &column;
        } else {
          std::string time = columnTimeString(entry, column);
          bool afterDate = dateJustWritten == &column;
          if (!time.empty()) {
            if (afterDate)
              text += ' ';
            else
              appendLabel(text, labels, "Time");
            text += time;
          }
          // If a date was just written, the separator closes that piece even when the time is
          // empty. A column "Shot" with date D and time T gives "Shot: D T"; with no time it gives
          // "Shot: D".
          if (!time.empty() || afterDate) text += separator;
        }
      }
    }
    // Only the code immediately before counts as the date written just before.
    dateJustWritten = wroteDate;
  }
  // Exactly one trailing separator is trimmed.
  if (!separator.empty() && text.size() >= separator.size() &&
      text.compare(text.size() - separator.size(), separator.size(), separator) == 0)
    text.resize(text.size() - separator.size());
  return text;
}

std::vector<int> informationCodes(const std::vector<ColumnDefinition>& columns, const std::vector<int>& selection,
                                  bool fileName, const std::vector<int>* columnOrder) {
  std::vector<int> chosen(selection.begin(),
                          selection.begin() + static_cast<std::ptrdiff_t>(std::min(selection.size(), kMaxSelectedCodes)));
  std::vector<int> codes;
  if (!columnOrder) {
    codes = chosen;
    if (fileName) codes.push_back(kFileNameCode);
    return codes;
  }
  // With 3 columns, positions 2 to 4 stand for columns 0 to 2 and position 5 for the file name;
  // positions 0, 1 and any above 5 are skipped.
  const int fileNamePosition = static_cast<int>(columns.size()) + 2;
  for (int position : *columnOrder) {
    if (position == fileNamePosition) {
      if (fileName) codes.push_back(kFileNameCode);
      continue;
    }
    if (position < 2 || position > fileNamePosition) continue;
    const ColumnDefinition& column = columns[static_cast<std::size_t>(position - 2)];
    // Codes are taken in selection order, so a date and its time keep their order; codes that
    // match no listed column are dropped on this path.
    for (int code : chosen)
      if (code != 0 && belongsTo(code, column)) codes.push_back(code);
  }
  return codes;
}

std::vector<int> defaultInformationSelection(const std::vector<ColumnDefinition>& columns) {
  std::vector<int> codes;
  for (const ColumnDefinition& column : columns) {
    codes.push_back(column.id);
    if (column.isDateTime()) codes.push_back(column.id + kTimeCodeOffset);
  }
  // The cut at 18 can keep a Date/Time column's date code without its time code.
  if (codes.size() > kMaxSelectedCodes) codes.resize(kMaxSelectedCodes);
  return codes;
}

}  // namespace vlm
