// The browsing side of the main window: the photo list and grid over one model and selection,
// the picture view, and the commands that reach them. Its work is spread over files by job:
// BrowsePanes.cpp (wiring, filling, current photo, drag), BrowseViewModes.cpp (the four view modes
// and the split), BrowseFiltering.cpp (sorting, hiding, filters) and BrowseListColumns.cpp (column
// widths, order and body font from the library's options).
#pragma once

#include <QItemSelectionModel>
#include <QObject>
#include <memory>
#include <vector>

#include "LibraryFacade.h"
#include "PhotoListModel.h"
#include "ThumbnailCache.h"
#include "ThumbnailPainter.h"
#include "shell/CommandIds.h"

namespace vlm {

// The view mode commands, by mode: small and large thumbnails, then both with information.
inline constexpr int kViewModeCommands[4] = {cmd::SmallThumbnails, cmd::LargeThumbnails, cmd::SmallThumbnailsInfo,
                                             cmd::LargeThumbnailsInfo};

class PaneHost;
class PhotoList;
class PictureView;
class ThumbnailViewer;

class BrowsePanes : public QObject {
  Q_OBJECT
 public:
  explicit BrowsePanes(PaneHost& host);
  ~BrowsePanes() override;

  void fill();
  void refill(std::vector<DirectoryInfo*> rows);
  void setViewMode(int mode, bool saveFirst);
  int viewMode() const { return viewMode_; }
  void selectAll();
  void hideSelection();
  void swapHidden();
  void undoFilters();
  void sortByColumn(int column);
  void filterByColumn(int position);

  PhotoListModel& model() { return model_; }
  QItemSelectionModel& selection() { return selection_; }
  PhotoList& list() { return *list_; }
  ThumbnailViewer& grid() { return *grid_; }
  PictureView& pictureView() { return *picture_; }
  const LibraryFacade* library() const { return library_.get(); }
  ThumbnailCache& thumbnailCache() { return cache_; }
  int sortColumn() const { return sortColumn_; }
  std::vector<DirectoryInfo*> selectedPhotos() const;
  // Gives the keyboard focus to the list or the grid, whichever the view mode shows.
  void focusListedPhotos();

  // Where message boxes go (tests read them).
  std::function<void(const QString&)> showMessage;

 private:
  void currentChanged(const QModelIndex& current);
  void setCurrentPhoto(DirectoryInfo* photo);
  void offerFilterColumns();
  void applyListColumns();
  void applyStartupSort();
  void applyBodyFont();
  void applySplit(int mode);
  void startDrag();
  void viewOriginalImage();
  std::vector<int> listColumnOrder() const;

  PaneHost& host_;
  std::unique_ptr<LibraryFacade> library_;
  PhotoListModel model_;
  QItemSelectionModel selection_;
  ThumbnailCache cache_;
  ThumbnailPainter painter_;
  PhotoList* list_;
  ThumbnailViewer* grid_;
  PictureView* picture_;
  int viewMode_ = 3;
  int sortColumn_ = 0;
  std::vector<bool> descending_;
};

// Puts the browsing panes into the window; they live as long as it does.
BrowsePanes* attachBrowsing(PaneHost& host);

}  // namespace vlm
