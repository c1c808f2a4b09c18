#include "DisplayInfoBoxes.h"

#include <QCheckBox>

#include "options/DisplayInfoBoxes.h"

namespace vlm::print {

// The report dialog shows the same boxes as the Options sheet; the dialog's own group frames them,
// so the shared group box goes without its title and frame.
DisplayInfoBoxes makeDisplayInfoBoxes(QWidget* parent, const std::vector<ColumnDefinition>& columns,
                                      const OptionArray& stored, bool fileName, std::function<void()> changed) {
  auto* boxes = new vlm::DisplayInfoBoxes(parent);
  boxes->setTitle(QString());
  boxes->setFlat(true);
  std::vector<InfoBoxColumn> infoColumns;
  for (const ColumnDefinition& column : columns)
    infoColumns.push_back({column.name, column.id, column.type == kDateTime});
  boxes->build(infoColumns, stored, fileName);
  std::vector<QCheckBox*> all = boxes->columnBoxes();
  all.push_back(boxes->fileNameBox());
  for (QCheckBox* box : all)
    QObject::connect(box, &QCheckBox::toggled, boxes, [changed] {
      if (changed) changed();
    });
  DisplayInfoBoxes result;
  result.widget = boxes;
  result.codes = [boxes] { return boxes->codes(); };
  result.fileName = [boxes] { return boxes->fileName(); };
  return result;
}

}  // namespace vlm::print
