// Which photos are listed and in what order: sorting by a column, selecting all, hiding the
// selection, swapping listed and hidden photos, the column filters, and undoing the filters.
#include <QApplication>

#include "BrowsePanes.h"
#include "FilterDialogs.h"
#include "PhotoList.h"
#include "PhotoSorter.h"
#include "ThumbnailViewer.h"
#include "engine/LibraryStore.h"
#include "shell/PaneHost.h"

namespace vlm {

// Replaces the listed photos, under a wait cursor, with the current photo and the cache cleared
// first; the grid is refreshed only in view modes 0 and 1.
void BrowsePanes::refill(std::vector<DirectoryInfo*> rows) {
  QApplication::setOverrideCursor(Qt::WaitCursor);
  cache_.clear();
  setCurrentPhoto(nullptr);
  model_.setRows(std::move(rows));
  // Column 0 means unsorted; any other remembered column is applied again in its current
  // direction, so a filter keeps the order the user chose.
  if (sortColumn_ != 0) model_.setRows(sortedRows(model_, sortColumn_, descending_[sortColumn_]));
  if (viewMode_ <= 1) grid_->refresh();
  host_.setStatusMessage("");
  host_.refreshImageCount();
  QApplication::restoreOverrideCursor();
}

// Picture columns and columns past the end of descending_ are ignored; any other column is
// re-sorted and becomes the remembered sort column.
void BrowsePanes::sortByColumn(int column) {
  if (model_.kindOf(column) == PhotoListModel::Kind::Picture || column >= static_cast<int>(descending_.size())) return;
  // Each call flips the column's direction: a column whose flag is false sorts descending on this
  // click and ascending on the next.
  descending_[column] = !descending_[column];
  sortColumn_ = column;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  DirectoryInfo* current = host_.currentPhoto();
  std::vector<DirectoryInfo*> selected = selectedPhotos();
  model_.setRows(sortedRows(model_, column, descending_[column]));
  cache_.clear();
  // The photos keep their selection and focus where they went.
  QItemSelection keep;
  // Selection is rebuilt by photo identity because the rows moved; each kept row is selected from
  // column 0 to the last column.
  for (int row = 0; row < model_.rowCount(); ++row)
    if (std::find(selected.begin(), selected.end(), model_.photoAt(row)) != selected.end())
      keep.select(model_.index(row, 0), model_.index(row, model_.columnCount() - 1));
  selection_.select(keep, QItemSelectionModel::ClearAndSelect);
  // NoUpdate moves focus to the current photo's new row without disturbing the selection just
  // built.
  for (int row = 0; row < model_.rowCount(); ++row)
    if (model_.photoAt(row) == current) selection_.setCurrentIndex(model_.index(row, 0), QItemSelectionModel::NoUpdate);
  QApplication::restoreOverrideCursor();
}

void BrowsePanes::selectAll() {
  if (model_.rowCount() == 0) return;
  // std::max keeps the range at column 0 when the model has no columns, instead of ending at
  // column -1.
  QItemSelection all(model_.index(0, 0), model_.index(model_.rowCount() - 1, std::max(0, model_.columnCount() - 1)));
  selection_.select(all, QItemSelectionModel::ClearAndSelect);
  selection_.setCurrentIndex(model_.index(0, 0), QItemSelectionModel::NoUpdate);
  if (viewMode_ <= 1) grid_->refresh();
}

void BrowsePanes::hideSelection() {
  QModelIndexList selected = selection_.selectedRows();
  if (selected.isEmpty()) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  host_.setStatusMessage("Hiding Photos, please wait");
  std::vector<int> rows;
  for (const QModelIndex& index : selected) rows.push_back(index.row());
  // The selection is cleared and the current photo reset before the rows are removed, and the rows
  // are passed in ascending order.
  std::sort(rows.begin(), rows.end());
  selection_.clear();
  setCurrentPhoto(nullptr);
  model_.removeRowsAt(rows);
  cache_.clear();
  if (viewMode_ <= 1) grid_->refresh(); else list_->viewport()->update();
  host_.setStatusMessage("");
  host_.refreshImageCount();
  QApplication::restoreOverrideCursor();
}

// Lists every library photo that is not listed now, in library order; the listed pointers are
// sorted so each membership test is a binary search.
void BrowsePanes::swapHidden() {
  if (!library_) return;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  host_.setStatusMessage("Reversing filtered/unfiltered selection");
  std::vector<DirectoryInfo*> listed = model_.rows();
  std::sort(listed.begin(), listed.end());
  std::vector<DirectoryInfo*> unlisted;
  for (const auto& photo : library_->store().photos())
    if (!std::binary_search(listed.begin(), listed.end(), photo.get())) unlisted.push_back(photo.get());
  // The cursor is restored before refill, which sets its own.
  QApplication::restoreOverrideCursor();
  refill(std::move(unlisted));
}

void BrowsePanes::undoFilters() {
  if (!library_) return;
  std::vector<DirectoryInfo*> all;
  for (const auto& photo : library_->store().photos()) all.push_back(photo.get());
  refill(std::move(all));
}

void BrowsePanes::filterByColumn(int position) {
  if (!library_) return;
  std::vector<ListColumn> columns = model_.columns();
  if (position < 0 || position >= static_cast<int>(columns.size())) return;
  const ListColumn& column = columns[position];
  QWidget* parent = host_.dialogParent();
  std::unique_ptr<QDialog> dialog;
  std::function<std::vector<DirectoryInfo*>()> kept;
  // The column type picks the dialog: 2 a date range, 3 to 7 an item filter, and 1 or below
  // (negatives included) a words filter; other types offer no filter.
  if (column.type == 2) {
    auto* d = new DateRangeFilterDialog(*library_, column, model_.rows(), currentLocalYear(), parent);
    kept = [d] { return d->kept(); };
    dialog.reset(d);
  } else if (column.type >= 3 && column.type <= 7) {
    auto* d = new ItemFilterDialog(*library_, column, model_.rows(), parent);
    kept = [d] { return d->kept(); };
    dialog.reset(d);
  } else if (column.type <= 1) {
    auto* d = new WordsFilterDialog(*library_, column, model_.rows(), parent);
    kept = [d] { return d->kept(); };
    dialog.reset(d);
  } else {
    return;
  }
  // Only an accepted dialog replaces the listed photos; kept is called while the dialog it points
  // into is still owned here.
  if (dialog->exec() == QDialog::Accepted) refill(kept());
}

// The shell builds the "Filter by" commands and the filter box from the library's columns.
void BrowsePanes::offerFilterColumns() {
  std::vector<FilterColumn> offered;
  if (library_)
    for (const ListColumn& column : model_.columns()) offered.push_back({column.position, column.name, column.type});
  // The callback checks library_ again when invoked, and with no library the shell is offered an
  // empty column list.
  host_.setFilterColumns(offered, [this](int position) {
    if (library_) filterByColumn(position);
  });
}

}  // namespace vlm
