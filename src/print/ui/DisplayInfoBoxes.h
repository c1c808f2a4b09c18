// The report dialog's display-information check boxes: the Options sheet's shared widget (one box per
// information column, two for a Date/Time column, at most 18, then "File Name"), with a change
// callback for the preview.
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
