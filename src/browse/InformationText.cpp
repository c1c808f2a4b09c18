/*
 * Small helpers around the information text: a separator lookup, reading the chosen output codes
 * from a library option, building the text through LibraryFacade, and measuring its height.
 */
#include "InformationText.h"

#include <QApplication>
#include <QFontMetrics>

#include "LibraryFacade.h"

namespace vlm {

std::string separatorText(int index) {
  static const char* const separators[] = {"; ", ", ", "\n", "  ", " | ", " ~ "};
  return separators[index >= 0 && index < 6 ? index : 0];
}

std::vector<int> outputCodes(const LibraryFacade& library, const std::string& optionName) {
  std::array<std::int16_t, 24> chosen = library.arrayOption(optionName, -1);
  std::vector<int> codes;
  // The fallback passed above is -1, which read as unsigned is the 0xFFFF tested here.
  if (static_cast<std::uint16_t>(chosen[0]) == 0xFFFF) return library.defaultSelection();
  // Only the first 18 of the 24 slots count; zeros are gaps, and values are read unsigned.
  for (int i = 0; i < 18; ++i)
    if (chosen[i] != 0) codes.push_back(static_cast<std::uint16_t>(chosen[i]));
  return codes;
}

std::string buildInformationText(const LibraryFacade& library, const DirectoryInfo& photo,
                                 const std::vector<int>& codes, const std::string& separator, bool fileNames,
                                 bool columnNames, const std::vector<int>* columnOrder) {
  return library.informationText(photo, codes, fileNames, columnNames, separator, columnOrder);
}

int measureInformationText(const QString& text, int width, const QFont& font) {
  if (text.isEmpty()) return 0;
  // Measured with the font it is drawn in; the four rule lines above it and a line's descent
  // below it keep the last line whole.
  QFontMetrics metrics(font);
  // The 100000-pixel box height leaves only the width to limit the layout; for example, a 30-pixel
  // text with a descent of 4 measures 38.
  QRect laidOut = metrics.boundingRect(QRect(0, 0, std::max(1, width), 100000),
                                       Qt::AlignHCenter | Qt::TextWordWrap, text);
  return laidOut.height() + 4 + metrics.descent();
}

}  // namespace vlm
