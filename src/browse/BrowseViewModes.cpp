// The four view modes (small and large thumbnails, with or without the information list) and the
// split between the picture pane and the list that each mode remembers.
#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include "BrowsePanes.h"
#include "PhotoList.h"
#include "PictureView.h"
#include "ThumbnailViewer.h"
#include "platform/SettingsStore.h"
#include "shell/PaneHost.h"

namespace vlm {

void BrowsePanes::applySplit(int mode) {
  int fallback = host_.settings().readInt(kSettingsSection, "VellumineStartupLastUsedWindowPV-PLSize", 50);
  int general = library_ ? library_->intOption("StartupLastWindowSize", fallback) : fallback;
  int byDefault = mode <= 1 ? 80 : general;
  int percent = library_ ? library_->intOption("StartupLastWindowSize_" + std::to_string(mode), byDefault) : byDefault;
  host_.setPictureShare(percent);
}

void BrowsePanes::setViewMode(int mode, bool /*saveFirst: nothing is written to a read-only library*/) {
  if (mode < 0 || mode > 3) mode = 3;
  QApplication::setOverrideCursor(Qt::WaitCursor);
  viewMode_ = mode;
  if (mode >= 2) {
    int rowHeight = mode == 3 ? 100 : 65;
    list_->setRowHeight(rowHeight);
    // Every visible row, and the next screenful, stays decoded.
    int screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->size().height() : 1200;
    cache_.reserve(2 * (screen / rowHeight + 2));
    if (model_.columnCount() > 0) {
      list_->setColumnWidth(PhotoListModel::kPictureSection, mode == 3 ? 150 : 100);
      int last = model_.filenameSection();
      if (list_->columnWidth(last) < 5) list_->setColumnWidth(last, 5);
    }
    grid_->hide();
    list_->show();
    applySplit(mode);
    host_.showGridPane(false);
    QModelIndexList selected = selection_.selectedRows();
    if (!selected.isEmpty()) list_->scrollTo(selected.front());
    list_->setFocus();
  } else {
    list_->hide();
    grid_->show();
    applySplit(mode);
    host_.showGridPane(true);
    grid_->setLargeCells(mode == 1);
    grid_->refresh();
  }
  host_.action(kViewModeCommands[mode])->setChecked(true);
  // The information strip depends on the mode.
  if (picture_->photo()) picture_->showPhoto(picture_->photo());
  QApplication::restoreOverrideCursor();
}

void BrowsePanes::focusListedPhotos() {
  if (viewMode_ <= 1)
    grid_->setFocus(Qt::OtherFocusReason);
  else
    list_->setFocus(Qt::OtherFocusReason);
}

}  // namespace vlm
