// Each photo's information text for the report, from the report's column choices.
#pragma once

#include <QString>
#include <vector>

#include "ReportOptions.h"

namespace vlm {
class LibraryStore;
struct DirectoryInfo;
}  // namespace vlm

namespace vlm::print {

// columnOrder: the photo list's column order, or null for the order of the choices.
std::vector<QString> reportTexts(const LibraryStore& store, const std::vector<DirectoryInfo*>& photos,
                                 const ReportOptions& options, const std::vector<int>* columnOrder = nullptr);

}  // namespace vlm::print
