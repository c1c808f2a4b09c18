/*
 * Builds the Undo and Redo split buttons. setEntries copies the history entries and rebuilds the
 * drop-down list from them, one action per entry. The main part emits the first entry's index and
 * each action emits its own entry's index, and the button is disabled while the list is empty.
 */
#include "UndoRedoButton.h"

#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace vlm::editor {

namespace {

// Draws a 16-pixel curved arrow with a corner arrowhead. The back version is the mirror image of
// the forward one.
QIcon arrowIcon(bool back) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(0, 0, 0x80), 2));
  QPainterPath path;
  if (back) {
    path.moveTo(13, 12);
    path.cubicTo(13, 4, 6, 3, 3, 7);
    painter.drawPath(path);
    painter.drawLine(QPointF(3, 7), QPointF(3, 2));
    painter.drawLine(QPointF(3, 7), QPointF(8, 7));
  } else {
    path.moveTo(3, 12);
    path.cubicTo(3, 4, 10, 3, 13, 7);
    painter.drawPath(path);
    painter.drawLine(QPointF(13, 7), QPointF(13, 2));
    painter.drawLine(QPointF(13, 7), QPointF(8, 7));
  }
  return QIcon(pixmap);
}

}  // namespace

UndoRedoButton::UndoRedoButton(const QString& caption, QWidget* parent) : QToolButton(parent), menu_(new QMenu(this)) {
  setText(caption);
  setObjectName(caption);
  // Only the caption "Undo" gets the backward arrow; any other caption gets the forward one.
  setIcon(arrowIcon(caption == "Undo"));
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setPopupMode(QToolButton::MenuButtonPopup);
  setMenu(menu_);
  setEnabled(false);
  connect(this, &QToolButton::clicked, this, [this] {
    // With no entries a click emits nothing; the button is disabled then anyway.
    if (!entries_.empty()) emit chosen(entries_.front().index);
  });
}

void UndoRedoButton::setEntries(const std::vector<edit::HistoryEntry>& entries) {
  entries_ = entries;
  menu_->clear();
  for (const edit::HistoryEntry& entry : entries_) {
    QAction* action = menu_->addAction(QString::fromStdString(entry.name));
    // The index is copied into the lambda, so the action does not depend on entries_, which the
    // next setEntries replaces.
    std::size_t index = entry.index;
    connect(action, &QAction::triggered, this, [this, index] { emit chosen(index); });
  }
  setEnabled(!entries_.empty());
}

}  // namespace vlm::editor
