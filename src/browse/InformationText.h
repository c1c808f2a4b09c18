// The information text shown under a picture (picture pane, slide show, report): the separator
// table, the output codes chosen in the options, and the measured height of the text.
#pragma once

#include <QFont>

#include <QString>
#include <string>
#include <vector>

namespace vlm {

class LibraryFacade;
struct DirectoryInfo;

// "; ", ", ", a line feed, two spaces, " | ", " ~ " for indexes 0-5 (index 0 for any other).
std::string separatorText(int index);

// The first 18 chosen output codes of an "..._OutputColumns" array; a never-chosen array (first
// word 0xFFFF) gives every column in library order, a Date/Time column's time code after its date.
std::vector<int> outputCodes(const LibraryFacade& library, const std::string& optionName);

// The text with the given choices, its pieces in the list's column order.
std::string buildInformationText(const LibraryFacade& library, const DirectoryInfo& photo,
                                 const std::vector<int>& codes, const std::string& separator, bool fileNames,
                                 bool columnNames, const std::vector<int>* columnOrder);

// Laid out centred with word breaks in a box of that width in the font it is drawn in: its height,
// the 4 rule lines above it and one descent below; 0 for an empty text.
int measureInformationText(const QString& text, int width, const QFont& font);

}  // namespace vlm
