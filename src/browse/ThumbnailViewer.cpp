/*
 * Paints a scrolling grid of framed thumbnails over a list model and a shared item selection
 * model, and turns mouse presses and navigation keys into clicks. relayout() derives the cell
 * geometry, the scroll range and the cache size from the width, and paintEvent() draws only the
 * rows in view. The selection is kept twice: once in the shared model and once in selection_,
 * which keeps click order so that its first entry is the anchor for shift ranges. Keys become
 * clickAt() calls on the target cell, so the keyboard and the mouse share the same modifier rules.
 */
#include "ThumbnailViewer.h"

#include <QContextMenuEvent>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <algorithm>

#include "PhotoListModel.h"
#include "ThumbnailCache.h"
#include "ThumbnailPainter.h"

namespace vlm {

namespace {

const QColor kWhite(255, 255, 255), kDarkBlue(0, 0, 64), kGrey(128, 128, 134), kSlate(64, 64, 70);

}  // namespace

ThumbnailViewer::ThumbnailViewer(PhotoListModel& model, QItemSelectionModel& selection, ThumbnailPainter& thumbnails,
                                 ThumbnailCache& cache, QWidget* parent)
    : QAbstractScrollArea(parent), model_(model), selectionModel_(selection), thumbnails_(thumbnails), cache_(cache) {
  setObjectName("ThumbnailViewer");
  // The vertical bar is always on, which is why relayout() subtracts its width before computing
  // the layout.
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  verticalScrollBar()->setTracking(true);
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAutoFillBackground(false);
  connect(&model_, &QAbstractItemModel::modelReset, this, [this] { relayout(); });
  connect(&model_, &QAbstractItemModel::rowsRemoved, this, [this] { relayout(); });
  connect(&selectionModel_, &QItemSelectionModel::selectionChanged, viewport(), qOverload<>(&QWidget::update));
  connect(&selectionModel_, &QItemSelectionModel::currentChanged, viewport(), qOverload<>(&QWidget::update));
}

void ThumbnailViewer::setLargeCells(bool large) {
  large_ = large;
  relayout();
}

void ThumbnailViewer::relayout() {
  int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
  layout_ = GridLayout::forWidth(width() - scrollBar, large_);
  int items = model_.rowCount();
  int extent = layout_.cellHeight * layout_.rowsFor(items);
  int page = layout_.cellHeight * std::max(1, viewport()->height() / layout_.cellHeight);
  // The range stops where the last cell row meets the bottom of the viewport. Content shorter than
  // the viewport gives a range of 0.
  verticalScrollBar()->setRange(0, std::max(0, extent - viewport()->height()));
  verticalScrollBar()->setPageStep(page);
  verticalScrollBar()->setSingleStep(layout_.cellHeight);
  // Every visible cell, plus the next page, stays decoded.
  int visibleRows = viewport()->height() / std::max(1, layout_.cellHeight) + 2;
  // Each visible row count gets two spare rows and is then doubled: 500/120 + 2 = 6 rows, times 5
  // columns, gives a reserve of 60. reserve() raises anything smaller to ten.
  cache_.reserve(2 * visibleRows * layout_.columns);
  viewport()->update();
}

void ThumbnailViewer::refresh() {
  relayout();
  selection_.clear();
  QModelIndex current = selectionModel_.currentIndex();
  // Rebuilds selection_ in ascending row order from the shared model, adding the current row even
  // when it is not selected, so the anchor becomes the lowest such row.
  for (int row = 0; row < model_.rowCount(); ++row)
    if (selectionModel_.isRowSelected(row, {}) || (current.isValid() && current.row() == row)) selection_.push_back(row);
  // The view returns to the top only when there is neither a current row nor any selection.
  if (model_.rowCount() > 0 && !current.isValid() && selection_.empty()) verticalScrollBar()->setValue(0);
  // The current photo stays in view across a change of mode or cell size.
  if (current.isValid()) scrollIntoView(current.row());
  setFocus();
  viewport()->update();
}

void ThumbnailViewer::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  relayout();
}

void ThumbnailViewer::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  painter.fillRect(viewport()->rect(), kDarkBlue);
  int items = model_.rowCount();
  if (items == 0) return;
  int offset = verticalScrollBar()->value();
  int firstRow = offset / layout_.cellHeight;
  int lastRow = (offset + viewport()->height()) / layout_.cellHeight;
  QModelIndex current = selectionModel_.currentIndex();
  for (int row = firstRow; row <= lastRow; ++row) {
    for (int column = 0; column < layout_.columns; ++column) {
      int item = row * layout_.columns + column;
      if (item >= items) break;
      QRect cell(column * layout_.cellWidth, row * layout_.cellHeight - offset, layout_.cellWidth, layout_.cellHeight);
      bool focused = current.isValid() && current.row() == item;
      // The selection frame shows only while the grid has focus, but the focus frame shows either
      // way.
      bool selected = selectionModel_.isRowSelected(item, {}) && hasFocus();
      // These are four nested one-pixel rectangles, outermost first. Focused and selected cells
      // differ only in the third ring, which is white for focused and grey for selected.
      QColor frames[4] = {kDarkBlue, kSlate, kGrey, kSlate};
      if (focused) {
        frames[0] = kGrey, frames[1] = kWhite, frames[2] = kWhite, frames[3] = kGrey;
      } else if (selected) {
        frames[0] = kGrey, frames[1] = kWhite, frames[2] = kGrey, frames[3] = kGrey;
      }
      for (int i = 0; i < 4; ++i) {
        painter.setPen(frames[i]);
        painter.drawRect(cell.adjusted(i, i, -1 - i, -1 - i));
      }
      thumbnails_.draw(painter, cell.adjusted(4, 4, -4, -4), item);
    }
  }
}

void ThumbnailViewer::select(int row, bool on) {
  QModelIndex index = model_.index(row, 0);
  selectionModel_.select(index, (on ? QItemSelectionModel::Select : QItemSelectionModel::Deselect) |
                                    QItemSelectionModel::Rows);
  auto at = std::find(selection_.begin(), selection_.end(), row);
  if (on && at == selection_.end()) selection_.push_back(row);
  if (!on && at != selection_.end()) selection_.erase(at);
}

void ThumbnailViewer::focus(int row) {
  selectionModel_.setCurrentIndex(model_.index(row, 0), QItemSelectionModel::NoUpdate);
  scrollIntoView(row);
}

// Scrolls the cell fully into view.
void ThumbnailViewer::scrollIntoView(int row) {
  int top = (row / std::max(1, layout_.columns)) * layout_.cellHeight;
  int offset = verticalScrollBar()->value();
  if (top < offset)
    verticalScrollBar()->setValue(top);
  else if (top + layout_.cellHeight > offset + viewport()->height())
    verticalScrollBar()->setValue(top + layout_.cellHeight - viewport()->height());
}

void ThumbnailViewer::clickAt(QPoint content, Qt::KeyboardModifiers modifiers, bool fromKey) {
  int items = model_.rowCount();
  int clicked = layout_.hit(content.x(), content.y(), items);
  if (clicked < 0) return;
  bool shift = modifiers & Qt::ShiftModifier, control = modifiers & Qt::ControlModifier;
  if (shift && !control) {
    int anchor = selection_.empty() ? clicked : selection_.front();
    selectionModel_.clearSelection();
    selection_.clear();
    for (int row = std::min(anchor, clicked); row <= std::max(anchor, clicked); ++row) select(row, true);
    // The anchor stays first.
    std::stable_partition(selection_.begin(), selection_.end(), [anchor](int r) { return r == anchor; });
    focus(clicked);
  } else if (control && !shift) {
    // Control toggles the clicked row, and the current index moves only when the row becomes
    // selected.
    bool wasSelected = std::find(selection_.begin(), selection_.end(), clicked) != selection_.end();
    select(clicked, !wasSelected);
    if (!wasSelected) focus(clicked);
  } else {
    // A plain click, and also a click with both Shift and Control held, replaces the selection
    // with the clicked row.
    selectionModel_.clearSelection();
    selection_.clear();
    select(clicked, true);
    focus(clicked);
  }
  viewport()->update();
  (void)fromKey;
}

void ThumbnailViewer::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  // Event positions are in viewport pixels. Adding the scroll offset gives the content coordinates
  // that clickAt expects.
  QPoint content = event->position().toPoint() + QPoint(0, verticalScrollBar()->value());
  clickAt(content, event->modifiers(), false);
  pressedAt_ = event->position().toPoint();
  dragArmed_ = layout_.hit(content.x(), content.y(), model_.rowCount()) >= 0;
}

void ThumbnailViewer::mouseMoveEvent(QMouseEvent* event) {
  if (!dragArmed_ || !(event->buttons() & Qt::LeftButton)) return;
  QPoint moved = event->position().toPoint() - pressedAt_;
  // Moving more than 5 pixels on either axis starts the drag. dragArmed_ is then cleared, so the
  // drag is requested once per press.
  if (std::abs(moved.x()) > 5 || std::abs(moved.y()) > 5) {
    dragArmed_ = false;
    emit dragRequested();
  }
}

void ThumbnailViewer::mouseReleaseEvent(QMouseEvent*) { dragArmed_ = false; }

int ThumbnailViewer::focusedSelected() const {
  QModelIndex current = selectionModel_.currentIndex();
  if (current.isValid()) return current.row();
  // With no current index the first entry of selection_ is used, or row 0 when nothing is
  // selected.
  return selection_.empty() ? 0 : selection_.front();
}

void ThumbnailViewer::keyPressEvent(QKeyEvent* event) {
  int items = model_.rowCount();
  // An empty model or an unset layout falls back to the base handling, which also avoids dividing
  // by a zero cell height.
  if (items == 0 || layout_.cellHeight == 0) return QAbstractScrollArea::keyPressEvent(event);
  int rowsPerPage = viewport()->height() / layout_.cellHeight;
  // Up and Down step by the number of cells that fit the viewport width, while the page keys step
  // by whole rows of layout_.columns.
  int perLine = viewport()->width() / layout_.cellWidth;
  int from = focusedSelected();
  int target = 0;
  switch (event->key()) {
    case Qt::Key_PageUp: target = from - rowsPerPage * layout_.columns; break;
    case Qt::Key_PageDown: target = from + rowsPerPage * layout_.columns; break;
    case Qt::Key_Home: target = 0; break;
    case Qt::Key_End: target = items - 1; break;
    case Qt::Key_Left: target = from - 1; break;
    case Qt::Key_Right: target = from + 1; break;
    case Qt::Key_Up: target = from - perLine; break;
    case Qt::Key_Down: target = from + perLine; break;
    default: return QAbstractScrollArea::keyPressEvent(event);
  }
  // For example, Page Up from item 2 with 4 rows of 5 columns gives -18, which is clamped to 0.
  target = std::clamp(target, 0, items - 1);
  // This point lies two pixels inside the target cell in content coordinates, so the key acts as a
  // click there and Shift or Control extend the selection just as with the mouse.
  QPoint cell((target % layout_.columns) * layout_.cellWidth + 2, (target / layout_.columns) * layout_.cellHeight + 2);
  clickAt(cell, event->modifiers(), true);
}

void ThumbnailViewer::contextMenuEvent(QContextMenuEvent* event) { emit contextMenuAt(event->globalPos()); }

}  // namespace vlm
