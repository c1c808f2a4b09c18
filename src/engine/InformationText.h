// The photo information text: chosen column values (and the file name) joined by a separator,
// as the picture pane, the slide show and the report show it.
//
// Output codes: 1000 the file name; a column id that column (a Date/Time column's date);
// column id + 256 a Date/Time column's time; 0 (and any code naming no column) nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "ColumnDefinition.h"
#include "DirectoryInfo.h"

namespace vlm {

constexpr int kFileNameCode = 1000;
constexpr int kTimeCodeOffset = 256;
constexpr std::size_t kMaxSelectedCodes = 18;

// The text for codes in the order given; with labels each piece is preceded by its column's
// name (or "File Name", or "Time" for a time without its date) and ": ".
std::string photoInformationText(const std::vector<ColumnDefinition>& columns, const DirectoryInfo& entry,
                                 const std::vector<int>& codes, bool labels, std::string_view separator);

// The codes for a selection of up to 18 column codes and the file-name flag. Without an order the
// selection is kept as given and the file name comes last. With the photo list's column order
// (number of columns + 3 positions: p >= 2 is column p - 2, number of columns + 2 the file name)
// the file name and each column's selected codes follow the positions; a Date/Time column's two
// codes keep their order in the selection.
std::vector<int> informationCodes(const std::vector<ColumnDefinition>& columns, const std::vector<int>& selection,
                                  bool fileName, const std::vector<int>* columnOrder);

// The picture pane's choice when none was made: every column in library order, a Date/Time
// column's date code followed by its time code; the first 18 codes.
std::vector<int> defaultInformationSelection(const std::vector<ColumnDefinition>& columns);

}  // namespace vlm
