// What the browsing panes need of the main window beyond commands: their places in the window,
// the shell's column controls (filter menu, filter box, edit menu), the photo context menu, and
// the window's own showing and closing around a slide show.
#pragma once

#include <QPoint>
#include <string>
#include <vector>

#include "CommandHost.h"

class QScreen;

namespace vlm {

// An information column as the filter commands offer it.
struct FilterColumn {
  int position = 0;   // the column's position among the library's columns
  std::string name;   // the library's own single-byte text
  int type = 0;       // column type 0-7
};

class PaneHost : public CommandHost {
 public:
  // The panes take the placeholders' places; the window owns them from then on.
  virtual void setPanes(QWidget* picture, QWidget* list, QWidget* grid) = 0;
  // Who counts the listed photos for the image count pane (all photos of the library until set).
  virtual void setListedCounter(std::function<int()> counter) = 0;
  // The picture pane's share of the window's width, in percent.
  virtual void setPictureShare(int percent) = 0;
  // Shows the thumbnail grid in the list's place, or the list in the grid's.
  virtual void showGridPane(bool grid) = 0;
  // Runs once, when the window is first shown with its real width.
  virtual void whenFirstShown(std::function<void()> callback) = 0;

  // The "Filter by" entries of the Filter menu and the filter box, and the "Edit" entries of the
  // selection columns; choosing one calls filter with the column's position.
  virtual void setFilterColumns(const std::vector<FilterColumn>& columns, std::function<void(int position)> filter) = 0;
  // Menu 141 at a global position.
  virtual void showPhotoContextMenu(QPoint globalPosition) = 0;
  // Set while a drag that started in the photo list runs, so that the window ignores its drop.
  virtual void setOwnDrag(bool on) = 0;

  // The slide show asked for on the command line, and what happens around it.
  virtual bool slideShowStart() const = 0;
  virtual bool endAfterShow() const = 0;
  virtual void setSlideShowStart(bool start, bool endAfterShow) = 0;
  virtual QScreen* windowScreen() const = 0;
  // Shows the window as start-up does (maximised unless the last size is to be restored).
  virtual void showAsAtStartup() = 0;
  virtual void activate() = 0;
  // Ends the program as Exit does.
  virtual void closeProgram() = 0;
};

}  // namespace vlm
