// The thumbnail grid (view modes 0 and 1): framed cells over the same model and selection as the
// report list, with the grid's own click and key rules.
#pragma once

#include <QAbstractScrollArea>
#include <vector>

#include "GridLayout.h"

class QItemSelectionModel;

namespace vlm {

class PhotoListModel;
class ThumbnailPainter;
class ThumbnailCache;

class ThumbnailViewer : public QAbstractScrollArea {
  Q_OBJECT
 public:
  ThumbnailViewer(PhotoListModel& model, QItemSelectionModel& selection, ThumbnailPainter& thumbnails,
                  ThumbnailCache& cache, QWidget* parent = nullptr);

  void setLargeCells(bool large);
  const GridLayout& layout() const { return layout_; }
  // Recomputes the layout, takes the list's selection, takes the focus, repaints.
  void refresh();
  // A click at a content position (scroll offset included) with the modifier rules.
  void clickAt(QPoint content, Qt::KeyboardModifiers modifiers, bool fromKey);
  const std::vector<int>& gridSelection() const { return selection_; }

 signals:
  void contextMenuAt(QPoint globalPosition);
  void dragRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;

 private:
  void relayout();
  void select(int row, bool on);
  void focus(int row);
  void scrollIntoView(int row);
  int focusedSelected() const;

  PhotoListModel& model_;
  QItemSelectionModel& selectionModel_;
  ThumbnailPainter& thumbnails_;
  ThumbnailCache& cache_;
  GridLayout layout_;
  bool large_ = false;
  std::vector<int> selection_;
  QPoint pressedAt_;
  bool dragArmed_ = false;
};

}  // namespace vlm
