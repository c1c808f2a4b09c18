// What the main window accepts being dragged over it: file lists and photos dragged from another
// window. It performs no drop.
#include <QDragEnterEvent>
#include <QMimeData>

#include "MainWindow.h"

namespace vlm {

const char* const kImageCopyMime = "application/x-vlmimagecopy";

void MainWindow::dragEnterEvent(QDragEnterEvent* event) {
  const QMimeData* offered = event->mimeData();
  bool files = offered->hasUrls() || offered->hasFormat("x-special/gnome-copied-files");
  bool photos = offered->hasFormat(kImageCopyMime) && !ownDrag_;
  if (files || photos) event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent* event) { event->ignore(); }

}  // namespace vlm
