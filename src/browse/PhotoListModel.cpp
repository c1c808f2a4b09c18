/*
 * Table model over a list of DirectoryInfo pointers. It shows fixed picture, sound and file-name
 * sections, and from kFirstInformationSection onward one section per ListColumn, whose text comes
 * from LibraryFacade::displayText.
 */
#include "PhotoListModel.h"

#include "engine/DirectoryInfo.h"

namespace vlm {

void PhotoListModel::reset(const LibraryFacade* library, std::vector<ListColumn> columns,
                           std::vector<DirectoryInfo*> rows) {
  // Library, columns and rows change inside one reset, so attached views rebuild everything at
  // once.
  beginResetModel();
  library_ = library;
  columns_ = std::move(columns);
  rows_ = std::move(rows);
  endResetModel();
}

void PhotoListModel::setRows(std::vector<DirectoryInfo*> rows) {
  beginResetModel();
  rows_ = std::move(rows);
  endResetModel();
}

void PhotoListModel::removeRowsAt(const std::vector<int>& ascendingRows) {
  // Rows go from last to first so earlier indexes stay valid: {1, 3} removes row 3, then row 1.
  // Each index must be in range and the list ascending.
  for (auto it = ascendingRows.rbegin(); it != ascendingRows.rend(); ++it) {
    beginRemoveRows({}, *it, *it);
    rows_.erase(rows_.begin() + *it);
    endRemoveRows();
  }
}

DirectoryInfo* PhotoListModel::photoAt(int row) const {
  return row >= 0 && row < static_cast<int>(rows_.size()) ? rows_[row] : nullptr;
}

PhotoListModel::Kind PhotoListModel::kindOf(int column) const {
  if (column == kPictureSection) return Kind::Picture;
  if (column == kSoundSection) return Kind::Sound;
  // The file-name section's number comes from filenameSection(); every other section is an
  // information column.
  if (column == filenameSection()) return Kind::Filename;
  return Kind::Information;
}

const ListColumn* PhotoListModel::informationColumn(int column) const {
  int at = column - kFirstInformationSection;
  return at >= 0 && at < static_cast<int>(columns_.size()) ? &columns_[at] : nullptr;
}

QString PhotoListModel::cellText(int row, int column) const {
  const DirectoryInfo* photo = photoAt(row);
  if (!photo) return {};
  switch (kindOf(column)) {
    case Kind::Filename: return QString::fromLatin1(photo->name.c_str());
    case Kind::Information:
      // Information text exists only once a library is set, and each text is converted as Latin-1.
      if (library_) return QString::fromLatin1(library_->displayText(*photo, *informationColumn(column)).c_str());
      return {};
    default: return {};
  }
}

int PhotoListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int PhotoListModel::columnCount(const QModelIndex& parent) const {
  // Without a library there are no columns, even when rows are set.
  return parent.isValid() || !library_ ? 0 : static_cast<int>(columns_.size()) + kFixedSections;
}

QVariant PhotoListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || role != Qt::DisplayRole) return {};
  return cellText(index.row(), index.column());
}

QVariant PhotoListModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (orientation != Qt::Horizontal) return {};
  if (role == Qt::TextAlignmentRole)
    return QVariant::fromValue(Qt::Alignment(section == 1 ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter));
  if (role != Qt::DisplayRole) return {};
  switch (kindOf(section)) {
    case Kind::Picture: return QString("Picture");
    case Kind::Sound: return QString("Snd");
    case Kind::Filename: return QString("Filename");
    case Kind::Information: return QString::fromLatin1(informationColumn(section)->name.c_str());
  }
  return {};
}

}  // namespace vlm
