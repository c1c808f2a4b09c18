// What the print layout window needs of the main window beyond commands: the picture pane's place
// in the splitter, the splitter's geometry, a toolbar docked at the left edge, and layout mode.
#pragma once

#include <QByteArray>

class QToolBar;
class QWidget;

namespace vlm {

class LayoutHost {
 public:
  virtual ~LayoutHost() = default;
  // Puts the widget where the picture pane is; the pane stays hidden in the window meanwhile.
  virtual void coverPicturePane(QWidget* widget) = 0;
  // Puts the picture pane back and returns the widget that covered it, no longer in the window
  // (the caller deletes it); null when nothing covered the pane.
  virtual QWidget* uncoverPicturePane() = 0;
  virtual QByteArray splitterState() const = 0;
  virtual void restoreSplitterState(const QByteArray& state) = 0;
  // Docks the toolbar at the window's left edge the first time, shows or hides it afterwards.
  virtual void showLeftToolBar(QToolBar* toolBar, bool show) = 0;
  virtual void setLayoutMode(bool on) = 0;
};

}  // namespace vlm
