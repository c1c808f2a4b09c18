/*
 * Builds each photo's information text for the report. It keeps the nonzero column codes, up to
 * kMaxSelectedCodes, turns them into information codes once, then formats each photo with them.
 */
#include "ReportTexts.h"

#include <algorithm>

#include "engine/InformationText.h"
#include "engine/LibraryStore.h"

namespace vlm::print {

std::vector<QString> reportTexts(const LibraryStore& store, const std::vector<DirectoryInfo*>& photos,
                                 const ReportOptions& options, const std::vector<int>* columnOrder) {
  std::vector<int> selection;
  for (std::int16_t code : options.columns)
    if (code != 0 && selection.size() < kMaxSelectedCodes) selection.push_back(code);
  std::vector<int> codes = informationCodes(store.columns(), selection, options.fileNames, columnOrder);
  std::vector<QString> texts;
  // At most kReportMaxPhotos texts, the same cap that layoutReport uses.
  std::size_t count = std::min<std::size_t>(photos.size(), kReportMaxPhotos);
  for (std::size_t i = 0; i < count; ++i)
    texts.push_back(QString::fromLatin1(
        photoInformationText(store.columns(), *photos[i], codes, options.columnNames, options.separatorText)));
  return texts;
}

}  // namespace vlm::print
