// The editor's function menu: a cascading menu of large rows in the left strip. Rows with
// children open a sub-menu to the right when the pointer rests on them; long lists scroll with
// scroll rows; a click on a leaf row hands its item id to the editor's command dispatch.
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <vector>

#include "MenuTable.h"

namespace vlm::editor {

class MenuWindow : public QWidget {
  Q_OBJECT
 public:
  using Dispatch = std::function<void(int itemId)>;

  static constexpr int kWidth = 230;
  static constexpr int kRowHeight = 40;
  static constexpr int kScrollRowHeight = 20;
  static constexpr int kHoverMs = 400;

  // area: the rectangle the window may use, in the parent's coordinates. anchor: for a sub-menu,
  // the vertical middle of the row that opened it.
  MenuWindow(QWidget* parent, QRect area, std::vector<MenuNode> rows, int level, int anchor, MenuWindow* parentMenu,
             Dispatch dispatch);
  ~MenuWindow() override;

  // Rows shown for an area height: (H - 10) / 40 - 1, at least one.
  static int shownCount(int areaHeight);

  const std::vector<MenuNode>& rows() const { return rows_; }
  int level() const { return level_; }
  int firstShown() const { return first_; }
  int lastShown() const { return last_; }
  bool hasTopScroll() const { return first_ > 0; }
  bool hasBottomScroll() const { return last_ < static_cast<int>(rows_.size()) - 1; }
  MenuWindow* subMenu() const { return sub_; }
  // The row's rectangle in the window (only for shown rows).
  QRect rowRect(int row) const;

  void closeSubMenus();
  // What resting the pointer and clicking at a point of the window do.
  void restAt(QPoint point);
  void clickAt(QPoint point);

  static constexpr int kTopScroll = -2;
  static constexpr int kBottomScroll = -3;
  // The row under a point, kTopScroll, kBottomScroll, or -1.
  int hitTest(QPoint point) const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void leaveEvent(QEvent*) override;

 private:
  void layOut();
  void openSubMenu(int row);
  bool pointerInChain() const;

  QRect area_;
  std::vector<MenuNode> rows_;
  int level_;
  int anchor_;
  MenuWindow* parentMenu_;
  MenuWindow* sub_ = nullptr;
  int subRow_ = -1;
  Dispatch dispatch_;
  int first_ = 0;
  int last_ = 0;
  int highlighted_ = -1;
  QTimer hover_;
  QPoint hoverPoint_;
  QTimer watch_;
};

}  // namespace vlm::editor
