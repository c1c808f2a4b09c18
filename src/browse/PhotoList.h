// The report form of the photo list (view modes 2 and 3): one owner-drawn row per listed photo,
// reorderable column headers, sorting by header click.
#pragma once

#include <QPoint>
#include <QStyledItemDelegate>
#include <QTableView>
#include <vector>

namespace vlm {

class PhotoListModel;
class ThumbnailPainter;

class PhotoCellDelegate : public QStyledItemDelegate {
  Q_OBJECT
 public:
  PhotoCellDelegate(const PhotoListModel& model, ThumbnailPainter& thumbnails, QObject* parent);
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  void setBodyFont(const QFont& font) { bodyFont_ = font; }

 private:
  const PhotoListModel& model_;
  ThumbnailPainter& thumbnails_;
  QFont bodyFont_;
  QPixmap sound_;
};

class PhotoList : public QTableView {
  Q_OBJECT
 public:
  PhotoList(PhotoListModel& model, ThumbnailPainter& thumbnails, QWidget* parent = nullptr);

  void setRowHeight(int pixels);
  void setBodyFont(const QFont& font);
  // Display order as logical column indexes, and back.
  std::vector<int> columnOrder() const;
  void applyColumnOrder(const std::vector<int>& order);

 signals:
  void headerClicked(int column);
  void contextMenuAt(QPoint globalPosition);
  void dragRequested();
  void readOnlyEditRequested();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void contextMenuEvent(QContextMenuEvent* event) override;
  // Home and End go to the first and last photo (not the first and last column).
  QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;

 private:
  PhotoCellDelegate* delegate_;
  QPoint pressedAt_;
  bool dragArmed_ = false;
};

}  // namespace vlm
