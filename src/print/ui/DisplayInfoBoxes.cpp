#include "DisplayInfoBoxes.h"

#include <QCheckBox>
#include <QGridLayout>
#include <algorithm>

#include "engine/InformationText.h"

namespace vlm::print {

DisplayInfoBoxes makeDisplayInfoBoxes(QWidget* parent, const std::vector<ColumnDefinition>& columns,
                                      const OptionArray& stored, bool fileName, std::function<void()> changed) {
  auto* widget = new QWidget(parent);
  auto* grid = new QGridLayout(widget);
  grid->setContentsMargins(0, 0, 0, 0);
  auto boxes = std::make_shared<std::vector<std::pair<QCheckBox*, int>>>();
  auto chosen = [&stored](int code) {
    return std::find(stored.begin(), stored.begin() + kMaxSelectedCodes, code) != stored.begin() + kMaxSelectedCodes;
  };
  auto add = [&](const QString& label, int code) {
    int index = static_cast<int>(boxes->size());
    auto* box = new QCheckBox(label, widget);
    box->setObjectName(QString::number(178 + index));
    box->setChecked(code == kFileNameCode ? fileName : chosen(code));
    grid->addWidget(box, index % 6, index / 6);
    QObject::connect(box, &QCheckBox::toggled, widget, [changed] {
      if (changed) changed();
    });
    boxes->emplace_back(box, code);
  };
  for (const ColumnDefinition& column : columns) {
    if (boxes->size() >= kMaxSelectedCodes) break;
    QString name = QString::fromLatin1(column.name);
    if (column.type == kDateTime) {
      add(name + " (date)", column.id);
      if (boxes->size() < kMaxSelectedCodes) add(name + " (time)", column.id + kTimeCodeOffset);
    } else {
      add(name, column.id);
    }
  }
  add(QStringLiteral("File Name"), kFileNameCode);
  DisplayInfoBoxes result;
  result.widget = widget;
  result.codes = [boxes] {
    OptionArray codes{};
    std::size_t next = 0;
    for (auto [box, code] : *boxes)
      if (code != kFileNameCode && box->isChecked() && next < kMaxSelectedCodes) codes[next++] = std::int16_t(code);
    return codes;
  };
  result.fileName = [boxes] { return boxes->back().first->isChecked(); };
  return result;
}

}  // namespace vlm::print
