// The listed photos: their order is the rows' order. One model and one selection model serve the
// report list and the thumbnail grid, so both show the same items, order, selection and focus.
//
// Columns: 0 "Picture", 1 "Snd", 2 ... n+1 the library's information columns, n+2 "Filename".
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "LibraryFacade.h"

namespace vlm {

class PhotoListModel : public QAbstractTableModel {
  Q_OBJECT
 public:
  enum class Kind { Picture, Sound, Information, Filename };
  // The fixed sections around the library's information columns.
  static constexpr int kPictureSection = 0;
  static constexpr int kSoundSection = 1;
  static constexpr int kFirstInformationSection = 2;
  static constexpr int kFixedSections = 3;  // picture, sound and file name

  // The section of the information column at a position, and the file name's (the last) section.
  static int informationSection(int position) { return kFirstInformationSection + position; }
  int filenameSection() const { return informationSection(static_cast<int>(columns_.size())); }

  explicit PhotoListModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

  // A new library (or none): new columns and rows.
  void reset(const LibraryFacade* library, std::vector<ListColumn> columns, std::vector<DirectoryInfo*> rows);
  // Same columns, other rows.
  void setRows(std::vector<DirectoryInfo*> rows);
  void removeRowsAt(const std::vector<int>& ascendingRows);

  const std::vector<DirectoryInfo*>& rows() const { return rows_; }
  const std::vector<ListColumn>& columns() const { return columns_; }
  const LibraryFacade* library() const { return library_; }
  DirectoryInfo* photoAt(int row) const;
  Kind kindOf(int column) const;
  const ListColumn* informationColumn(int column) const;
  // The text a cell shows: the display text of an information column, the file name.
  QString cellText(int row, int column) const;

  int rowCount(const QModelIndex& parent = {}) const override;
  int columnCount(const QModelIndex& parent = {}) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  const LibraryFacade* library_ = nullptr;
  std::vector<ListColumn> columns_;
  std::vector<DirectoryInfo*> rows_;
};

}  // namespace vlm
