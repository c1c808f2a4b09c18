/*
 * Builds the grid of information check boxes and turns their states back into an option block.
 * build() deletes any earlier boxes and creates new ones, filling the grid down each column of six
 * rows before starting the next column. It keeps each box's output code in codes_, a vector
 * parallel to boxes_, and keeps the whole given block in tail_. codes() starts from tail_ and
 * rewrites its first 18 entries from the check states, so it reflects the block given to the last
 * build().
 */
#include "DisplayInfoBoxes.h"

#include <QCheckBox>
#include <QGridLayout>

#include "engine/LibraryStore.h"

namespace vlm {

namespace {
constexpr int kRowsPerColumn = 6;
constexpr int kBoxWidth = 122;
constexpr int kTimeCodeOffset = 256;
// 18 code slots fill three grid columns of six boxes.
constexpr std::size_t kCodeSlots = 18;
}  // namespace

std::vector<InfoBoxColumn> infoBoxColumns(const LibraryStore& store) {
  std::vector<InfoBoxColumn> columns;
  for (const ColumnDefinition& column : store.columns())
    columns.push_back({column.name, column.id, column.isDateTime()});
  return columns;
}

DisplayInfoBoxes::DisplayInfoBoxes(QWidget* parent) : QGroupBox("Optional Display Information", parent) {
  grid_ = new QGridLayout(this);
  grid_->setHorizontalSpacing(15);
  grid_->setVerticalSpacing(2);
}

void DisplayInfoBoxes::build(const std::vector<InfoBoxColumn>& columns, const OptionArray& codes, bool fileName) {
  for (QCheckBox* box : boxes_) delete box;
  delete fileName_;
  boxes_.clear();
  codes_.clear();
  tail_ = codes;

  auto chosen = [&codes](int code) {
    // Only the block's first 18 entries are searched, each read as unsigned 16 bits before the
    // comparison.
    for (std::size_t i = 0; i < kCodeSlots; ++i)
      if (static_cast<std::uint16_t>(codes[i]) == code) return true;
    return false;
  };
  auto add = [&](const QString& label, int code) {
    // Boxes past the 18th are dropped, so a Date/Time column that reaches the 18th place gets only
    // its date box.
    if (boxes_.size() >= static_cast<std::size_t>(kMostBoxes)) return;
    int index = static_cast<int>(boxes_.size());
    auto* box = new QCheckBox(label, this);
    box->setObjectName(QString::number(kFirstId + index));
    box->setMinimumWidth(kBoxWidth);
    box->setChecked(chosen(code));
    // The index runs down a column before moving right: the eighth box (index 7) goes to row 1,
    // column 1.
    grid_->addWidget(box, index % kRowsPerColumn, index / kRowsPerColumn);
    boxes_.push_back(box);
    codes_.push_back(code);
  };
  for (const InfoBoxColumn& column : columns) {
    QString name = QString::fromLatin1(column.name.data(), static_cast<qsizetype>(column.name.size()));
    if (column.dateTime) {
      add(name + "(date)", column.id);
      add(name + "(time)", column.id + kTimeCodeOffset);
    } else {
      add(name, column.id);
    }
  }

  // "File Name" takes the next place; after a full grid of 18 it starts a row of its own below,
  // where it is still seen.
  int index = static_cast<int>(boxes_.size());
  fileName_ = new QCheckBox("File Name", this);
  fileName_->setObjectName(QString::number(kFirstId + index));
  fileName_->setMinimumWidth(kBoxWidth);
  fileName_->setChecked(fileName);
  if (index < kMostBoxes)
    grid_->addWidget(fileName_, index % kRowsPerColumn, index / kRowsPerColumn);
  else
    grid_->addWidget(fileName_, kRowsPerColumn, 0);
}

OptionArray DisplayInfoBoxes::codes() const {
  OptionArray block = tail_;
  std::size_t next = 0;
  for (std::size_t i = 0; i < boxes_.size(); ++i)
    if (boxes_[i]->isChecked()) block[next++] = static_cast<std::int16_t>(codes_[i]);
  for (; next < kCodeSlots; ++next) block[next] = 0;
  return block;
}

bool DisplayInfoBoxes::fileName() const { return fileName_ && fileName_->isChecked(); }

}  // namespace vlm
