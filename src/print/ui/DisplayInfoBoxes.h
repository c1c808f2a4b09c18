// The display-information check boxes: one per information column (a Date/Time column has a date
// and a time box), at most 18, and "File Name" last. A small private version for the report
// dialog, kept behind this one function so the shared widget can take its place.
#pragma once

#include <QWidget>
#include <functional>
#include <vector>

#include "engine/ColumnDefinition.h"
#include "engine/LibraryOption.h"

namespace vlm::print {

struct DisplayInfoBoxes {
  QWidget* widget = nullptr;
  // The codes of the checked boxes from the front (the rest 0), and the file-name box.
  std::function<OptionArray()> codes;
  std::function<bool()> fileName;
};

DisplayInfoBoxes makeDisplayInfoBoxes(QWidget* parent, const std::vector<ColumnDefinition>& columns,
                                      const OptionArray& codes, bool fileName, std::function<void()> changed);

}  // namespace vlm::print
