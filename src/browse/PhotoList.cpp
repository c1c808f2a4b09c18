/*
 * A QTableView whose delegate asks PhotoListModel what kind each column is, then draws a thumbnail
 * through ThumbnailPainter, a sound icon, or wrapped text. The view turns header clicks, context
 * menus, drags and double clicks into signals for its owner. It also reports and restores the
 * header's column order as logical indexes.
 */
#include "PhotoList.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMouseEvent>
#include <QPainter>

#include "CellText.h"
#include "PhotoListModel.h"
#include "ThumbnailPainter.h"
#include "engine/DirectoryInfo.h"

namespace vlm {

PhotoCellDelegate::PhotoCellDelegate(const PhotoListModel& model, ThumbnailPainter& thumbnails, QObject* parent)
    : QStyledItemDelegate(parent), model_(model), thumbnails_(thumbnails), sound_(soundIcon()) {}

void PhotoCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QRect cell = option.rect;
  bool selected = option.state & QStyle::State_Selected;
  painter->fillRect(cell, selected ? option.palette.highlight() : option.palette.base());
  painter->setPen(selected ? option.palette.highlightedText().color() : option.palette.text().color());
  // The cell kind decides what is drawn; picture cells are inset 1 pixel, and text cells 6 pixels
  // left and right and 5 at the bottom.
  switch (model_.kindOf(index.column())) {
    case PhotoListModel::Kind::Picture:
      thumbnails_.draw(*painter, cell.adjusted(1, 1, -1, -1), index.row());
      break;
    case PhotoListModel::Kind::Sound:
      if (model_.photoAt(index.row()) && model_.photoAt(index.row())->sound != 0)
        painter->drawPixmap(QRect(cell.topLeft(), QSize(16, 16)), sound_);
      break;
    default:
      // An empty font family means setBodyFont was never called, so the view's own font is used.
      drawWrappedText(*painter, cell.adjusted(6, 0, -6, -5), model_.cellText(index.row(), index.column()),
                      bodyFont_.family().isEmpty() ? option.font : bodyFont_);
  }
  painter->setPen(QColor(224, 224, 224));
  painter->drawRect(cell.adjusted(0, 0, -1, -1));
  // The dotted focus box is drawn only when the focused cell is in column 0.
  if ((option.state & QStyle::State_HasFocus) && index.column() == 0) {
    painter->setPen(QPen(option.palette.text().color(), 1, Qt::DotLine));
    painter->drawRect(cell.adjusted(1, 1, -2, -2));
  }
}

PhotoList::PhotoList(PhotoListModel& model, ThumbnailPainter& thumbnails, QWidget* parent) : QTableView(parent) {
  setObjectName("PhotoList");
  setModel(&model);
  delegate_ = new PhotoCellDelegate(model, thumbnails, this);
  setItemDelegate(delegate_);
  setSelectionBehavior(SelectRows);
  setSelectionMode(ExtendedSelection);
  setEditTriggers(NoEditTriggers);
  setShowGrid(false);
  setWordWrap(true);
  setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  setVerticalScrollMode(ScrollPerItem);
  verticalHeader()->hide();
  verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  horizontalHeader()->setSectionsMovable(true);
  horizontalHeader()->setSectionsClickable(true);
  horizontalHeader()->setHighlightSections(false);
  horizontalHeader()->setStretchLastSection(false);
  connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &PhotoList::headerClicked);
}

void PhotoList::setRowHeight(int pixels) {
  // The minimum is lowered first so that a small default height is not raised to the style's
  // minimum.
  verticalHeader()->setMinimumSectionSize(1);
  verticalHeader()->setDefaultSectionSize(pixels);
}

void PhotoList::setBodyFont(const QFont& font) {
  delegate_->setBodyFont(font);
  viewport()->update();
}

std::vector<int> PhotoList::columnOrder() const {
  std::vector<int> order;
  for (int visual = 0; visual < horizontalHeader()->count(); ++visual)
    order.push_back(horizontalHeader()->logicalIndex(visual));
  return order;
}

void PhotoList::applyColumnOrder(const std::vector<int>& order) {
  QHeaderView* header = horizontalHeader();
  // Each pass moves the wanted logical column into the current visual slot, and slots before it
  // are already final. For order {2, 0, 1}, column 2 moves to slot 0, then column 0, now in slot
  // 1, stays. Entries past the header's count are ignored.
  for (int visual = 0; visual < static_cast<int>(order.size()) && visual < header->count(); ++visual)
    header->moveSection(header->visualIndex(order[visual]), visual);
}

void PhotoList::mousePressEvent(QMouseEvent* event) {
  // The base handler runs first so the press still selects; the drag is armed only on a cell.
  QTableView::mousePressEvent(event);
  if (event->button() == Qt::LeftButton && indexAt(event->position().toPoint()).isValid()) {
    pressedAt_ = event->position().toPoint();
    dragArmed_ = true;
  }
}

void PhotoList::mouseMoveEvent(QMouseEvent* event) {
  // The drag starts once the mouse leaves a 10 x 10 square around the click.
  if (dragArmed_ && (event->buttons() & Qt::LeftButton)) {
    QPoint moved = event->position().toPoint() - pressedAt_;
    if (std::abs(moved.x()) > 5 || std::abs(moved.y()) > 5) {
      dragArmed_ = false;
      emit dragRequested();
      return;
    }
    return;
  }
  QTableView::mouseMoveEvent(event);
}

void PhotoList::mouseReleaseEvent(QMouseEvent* event) {
  dragArmed_ = false;
  QTableView::mouseReleaseEvent(event);
}

// The base handler is not called, so a double click anywhere in the view only emits the signal.
void PhotoList::mouseDoubleClickEvent(QMouseEvent*) { emit readOnlyEditRequested(); }

void PhotoList::contextMenuEvent(QContextMenuEvent* event) { emit contextMenuAt(event->globalPos()); }

QModelIndex PhotoList::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) {
  int rows = model()->rowCount();
  // With no rows, Home and End fall back to the base behaviour; otherwise the current column is
  // kept.
  if (rows > 0 && (action == MoveHome || action == MoveEnd)) {
    int column = currentIndex().isValid() ? currentIndex().column() : 0;
    return model()->index(action == MoveHome ? 0 : rows - 1, column);
  }
  return QTableView::moveCursor(action, modifiers);
}

}  // namespace vlm
