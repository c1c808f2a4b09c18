/*
 * Draws one level of a cascading menu as a child widget showing a scrollable slice first_..last_
 * of its MenuNode rows, with scroll rows when they do not all fit. Resting the pointer on a row
 * for kHoverMs opens that row's children in a new MenuWindow to the right, tracked through sub_
 * and subRow_, so each level has at most one open sub-menu. Clicking a leaf passes its item id to
 * the shared dispatch callback. The root window polls once a second and tears down the whole chain
 * when the pointer is outside every window in it.
 */
#include "MenuWindow.h"

#include <QCursor>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace vlm::editor {

namespace {

// Colours are given as 0x00BBGGRR values.
QColor bgr(unsigned value) { return QColor(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF); }

// The substitution is registered once per process, so a system without the serif face falls back
// to DejaVu Serif for every menu font.
QFont menuFont(int points, bool bold) {
  static bool substituted = false;
  if (!substituted) {
    QFont::insertSubstitution("Times New Roman", "DejaVu Serif");
    substituted = true;
  }
  QFont font("Times New Roman", points, bold ? QFont::Bold : QFont::Normal);
  font.setStyleHint(QFont::Serif);
  return font;
}

// The strip of square 24-pixel menu icons: icon k at x = 24 k.
const QPixmap& iconStrip() {
  // Built on first use and then shared; the 22 icons differ only in hue, stepping 47 degrees each
  // (icon 8 gets 376 mod 360 = 16).
  static QPixmap strip = [] {
    constexpr int kSize = 24, kCount = 22;
    QPixmap pixmap(kSize * kCount, kSize);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    for (int k = 0; k < kCount; ++k) {
      QColor colour = QColor::fromHsv((k * 47) % 360, 150, 200);
      painter.setBrush(colour);
      painter.setPen(colour.darker(160));
      painter.drawRoundedRect(QRectF(k * kSize + 2.5, 2.5, kSize - 5, kSize - 5), 4, 4);
      painter.setPen(Qt::white);
      painter.drawLine(QPointF(k * kSize + 7, 16), QPointF(k * kSize + 17, 8));
    }
    return pixmap;
  }();
  return strip;
}

// Direction 0 draws the right-pointing marker for rows with children; a negative direction points
// up and a positive one down, since the tip sits at mid + 2 dy.
void drawTriangle(QPainter& painter, const QRect& row, int direction) {
  painter.setPen(QPen(bgr(0x400000), 3));
  int mid = row.center().y();
  if (direction == 0) {  // right-pointing, tip 5 and back 11 pixels from the right edge
    int tip = row.right() - 5, back = row.right() - 11;
    painter.drawPolygon(QPolygon({QPoint(back, mid - 3), QPoint(tip, mid), QPoint(back, mid + 3)}));
  } else {
    int cx = row.center().x();
    int dy = direction < 0 ? -1 : 1;
    painter.drawPolygon(QPolygon({QPoint(cx - 3, mid - 2 * dy), QPoint(cx + 3, mid - 2 * dy), QPoint(cx, mid + 2 * dy)}));
  }
}

}  // namespace

MenuWindow::MenuWindow(QWidget* parent, QRect area, std::vector<MenuNode> rows, int level, int anchor,
                       MenuWindow* parentMenu, Dispatch dispatch)
    : QWidget(parent),
      area_(area),
      rows_(std::move(rows)),
      level_(level),
      anchor_(anchor),
      parentMenu_(parentMenu),
      dispatch_(std::move(dispatch)) {
  setWindowTitle("Menu Window");
  setObjectName(level == 0 ? "MenuWindow" : QString("MenuWindow%1").arg(level));
  setMouseTracking(true);
  // Safe to skip background erasing because paintEvent fills every row and scroll row, which
  // together make up the full height set in layOut.
  setAttribute(Qt::WA_OpaquePaintEvent);
  hover_.setSingleShot(true);
  hover_.setInterval(kHoverMs);
  // The single-shot timer is restarted on every mouse move, so restAt runs only once the pointer
  // has stayed still for kHoverMs.
  connect(&hover_, &QTimer::timeout, this, [this] { restAt(hoverPoint_); });
  // Only the root polls; the check walks down from it, so one timer covers the whole chain.
  if (level == 0) {
    watch_.setInterval(1000);
    connect(&watch_, &QTimer::timeout, this, [this] {
      if (sub_ && !pointerInChain()) closeSubMenus();
    });
    watch_.start();
  }
  last_ = std::min(static_cast<int>(rows_.size()) - 1, first_ + shownCount(area_.height()) - 1);
  layOut();
  show();
  raise();
}

MenuWindow::~MenuWindow() { closeSubMenus(); }

// Five pixels of margin above and below are taken off, and one row is held back; at least one row
// is always shown.
int MenuWindow::shownCount(int areaHeight) { return std::max(1, (areaHeight - 10) / kRowHeight - 1); }

// Sub-menus are centred on the parent row's centre (anchor, in the parent widget's coordinates),
// then pushed up to stay above the area's bottom and down to stay five pixels under its top; the
// root and any menu filling the area start at the top.
void MenuWindow::layOut() {
  last_ = std::min(static_cast<int>(rows_.size()) - 1, first_ + shownCount(area_.height()) - 1);
  int height = (last_ - first_ + 1) * kRowHeight + (hasTopScroll() ? kScrollRowHeight : 0) +
               (hasBottomScroll() ? kScrollRowHeight : 0);
  int top = area_.top() + 5;
  if (level_ > 0 && height < area_.height()) {
    top = anchor_ - height / 2;
    if (top + height > area_.bottom()) top = area_.bottom() - height;
    if (top < area_.top() + 5) top = area_.top() + 5;
  }
  setGeometry(area_.left() + 5, top, kWidth, height);
  update();
}

QRect MenuWindow::rowRect(int row) const {
  int y = (hasTopScroll() ? kScrollRowHeight : 0) + (row - first_) * kRowHeight;
  return QRect(0, y, kWidth, kRowHeight);
}

// Scroll rows are tested before rows; a returned row is an index into rows_, not a position within
// the window.
int MenuWindow::hitTest(QPoint point) const {
  if (!rect().contains(point)) return -1;
  if (hasTopScroll() && point.y() < kScrollRowHeight) return kTopScroll;
  if (hasBottomScroll() && point.y() >= height() - kScrollRowHeight) return kBottomScroll;
  for (int row = first_; row <= last_; ++row)
    if (rowRect(row).contains(point)) return row;
  return -1;
}

void MenuWindow::closeSubMenus() {
  if (!sub_) return;
  MenuWindow* sub = sub_;
  // The pointer is cleared before recursing, so this window never refers to a sub-menu that is on
  // its way to deletion.
  sub_ = nullptr;
  subRow_ = -1;
  // The click that closes a chain usually arrives in one of its windows: they go once the event
  // is over, not under its feet.
  sub->closeSubMenus();
  sub->hide();
  sub->deleteLater();
}

void MenuWindow::openSubMenu(int row) {
  // Any open sub-menu closes first, which keeps one sub-menu per level; a leaf row then only
  // closes.
  closeSubMenus();
  const MenuNode& node = rows_[static_cast<std::size_t>(row)];
  if (node.children.empty()) return;
  QRect rowInParent = rowRect(row).translated(pos());
  // The sub-menu shares this window's parent widget, sits one menu width to the right, and
  // receives a copy of the row's children.
  sub_ = new MenuWindow(parentWidget(), area_.translated(kWidth, 0), node.children, level_ + 1,
                        rowInParent.center().y(), this, dispatch_);
  subRow_ = row;
}

void MenuWindow::restAt(QPoint point) {
  int row = hitTest(point);
  if (row < 0) return;
  // Resting on the row whose sub-menu is already open keeps it; resting on any other row closes
  // it, and opens a new one only if that row has children.
  if (sub_ && subRow_ == row) return;
  closeSubMenus();
  if (!rows_[static_cast<std::size_t>(row)].children.empty()) openSubMenu(row);
}

void MenuWindow::clickAt(QPoint point) {
  int row = hitTest(point);
  if (row == kTopScroll) {
    // Scrolling moves the slice by one row and recomputes size and position.
    --first_;
    layOut();
    return;
  }
  if (row == kBottomScroll) {
    ++first_;
    layOut();
    return;
  }
  if (row < 0) return;
  const MenuNode& node = rows_[static_cast<std::size_t>(row)];
  if (!node.children.empty()) {
    // A click opens a row's children only when this level has no open sub-menu; switching to
    // another branch happens through hovering.
    if (!sub_) openSubMenu(row);
    return;
  }
  int id = node.entry.itemId;
  // The dispatch may destroy this window (a panel opens), so nothing of it is used afterwards.
  if (dispatch_) {
    // A local copy keeps the callback alive even if the call destroys this window and its
    // dispatch_ member.
    Dispatch dispatch = dispatch_;
    dispatch(id);
  }
}

// Only this window and the windows below it in the sub_ chain are checked, against the cursor in
// global coordinates.
bool MenuWindow::pointerInChain() const {
  QPoint global = QCursor::pos();
  for (const MenuWindow* window = this; window; window = window->sub_)
    if (QRect(window->mapToGlobal(QPoint(0, 0)), window->size()).contains(global)) return true;
  return false;
}

void MenuWindow::mouseMoveEvent(QMouseEvent* event) {
  QPoint point = event->position().toPoint();
  hoverPoint_ = point;
  hover_.start();
  int hit = hitTest(point);
  // Label rows are never highlighted; repainting happens only when the highlighted row changes.
  int shown = hit >= 0 && rows_[static_cast<std::size_t>(hit)].entry.itemId == 0 ? -1 : hit;
  if (shown != highlighted_) {
    highlighted_ = shown;
    update();
  }
}

void MenuWindow::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) clickAt(event->position().toPoint());
}

void MenuWindow::leaveEvent(QEvent*) {
  hover_.stop();
  highlighted_ = -1;
  update();
  // Leaving a sub-menu that has nothing open below it closes it; a deeper open sub-menu keeps the
  // chain.
  if (level_ > 0 && !sub_ && parentMenu_) {
    // Closing happens after the event: the parent owns this window.
    QPointer<MenuWindow> parent(parentMenu_);
    QTimer::singleShot(0, parent, [parent] {
      if (parent) parent->closeSubMenus();
    });
  }
}

void MenuWindow::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const QFont normal = menuFont(10, false);
  const QFont label = menuFont(12, true);
  auto scrollRow = [&](QRect box, bool lit, int direction) {
    painter.fillRect(box, bgr(0xE0E0E0));
    painter.setPen(bgr(0xFFC0C0));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    drawTriangle(painter, box, direction);
    if (lit) {
      QStyleOptionFocusRect option;
      option.initFrom(this);
      option.rect = box.adjusted(2, 2, -2, -2);
      style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
  };
  if (hasTopScroll()) scrollRow(QRect(0, 0, kWidth, kScrollRowHeight), highlighted_ == kTopScroll, -1);
  if (hasBottomScroll())
    scrollRow(QRect(0, height() - kScrollRowHeight, kWidth, kScrollRowHeight), highlighted_ == kBottomScroll, 1);
  const QPixmap& strip = iconStrip();
  const int iconSize = strip.height();
  for (int row = first_; row <= last_; ++row) {
    const MenuNode& node = rows_[static_cast<std::size_t>(row)];
    QRect box = rowRect(row);
    bool isLabel = node.entry.itemId == 0;
    painter.fillRect(box, isLabel ? bgr(0xE0A0A0) : bgr(0xFFE0E0));
    // The highlighted row is marked by leaving out its border.
    if (row != highlighted_) {
      painter.setPen(isLabel ? bgr(0xC08080) : bgr(0xFFC0C0));
      painter.drawRect(box.adjusted(0, 0, -1, -1));
    }
    int margin = (kRowHeight - iconSize) / 2;
    int textLeft = margin + iconSize + 2 * margin;
    if (node.entry.iconIndex >= 0) {
      painter.drawPixmap(box.left() + margin, box.top() + margin, strip,
                         node.entry.iconIndex * iconSize, 0, iconSize, iconSize);
    } else if (isLabel) {
      // Labels without an icon start their text 10 pixels in instead of after the icon column.
      textLeft = 10;
    }
    // Fourteen pixels are held free on the right so the text never runs into the submenu triangle
    // drawn there.
    QRect textBox(box.left() + textLeft, box.top(), box.width() - textLeft - 14, box.height());
    painter.setFont(isLabel ? label : normal);
    painter.setPen(isLabel ? Qt::white : Qt::black);
    painter.drawText(textBox, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap, QString::fromStdString(node.entry.text));
    if (!node.children.empty()) drawTriangle(painter, box, 0);
  }
}

}  // namespace vlm::editor
