/*
 * Fills the list with one item per print type and stores each heading flag under a custom role.
 * The delegate reads that role to choose row height and appearance. Headings get no item flags, so
 * they cannot be clicked or selected; typeChosen still guards against them becoming current.
 */
#include "PrintTypeList.h"

#include <QPainter>

namespace vlm::print {

namespace {
// The heading flag is stored under this role and read back by sizeHint and paint.
constexpr int kHeadingRole = Qt::UserRole + 1;
}

void fillPrintTypeList(QListWidget& list, const PrintTypeTable& types) {
  list.clear();
  for (const PrintType& type : types) {
    auto* item = new QListWidgetItem(QString::fromLatin1(type.text), &list);
    item->setData(kHeadingRole, type.heading);
    if (type.heading) item->setFlags(Qt::NoItemFlags);
  }
}

QSize PrintTypeDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  // Height depends only on the heading flag; width follows the view.
  return {option.rect.width(), index.data(kHeadingRole).toBool() ? kHeadingRowHeight : kOptionRowHeight};
}

void PrintTypeDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QRect r = option.rect;
  const QString text = index.data(Qt::DisplayRole).toString();
  painter->save();
  QFont font = option.font;
  if (index.data(kHeadingRole).toBool()) {
    painter->fillRect(r, Qt::white);
    font.setPointSize(10);
    font.setBold(true);
    painter->setFont(font);
    painter->setPen(QColor(0, 0, 192));
    // Trimming keeps surrounding whitespace from shifting the centred heading.
    painter->drawText(r.adjusted(0, 5, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, text.trimmed());
    // The underline sits 5 pixels above the row's bottom, inset 5 pixels on each side.
    int y = r.bottom() - 5;
    painter->drawLine(r.left() + 5, y, r.right() - 5, y);
  } else {
    bool selected = option.state & QStyle::State_Selected;
    painter->fillRect(r, selected ? QColor(196, 196, 196) : QColor(Qt::white));
    font.setPointSize(9);
    font.setBold(false);
    painter->setFont(font);
    // An option's first line is drawn as a dark blue title, with the rest in black below it; text
    // without a newline has an empty rest.
    auto feed = text.indexOf('\n');
    QString first = feed < 0 ? text : text.left(feed);
    QString rest = feed < 0 ? QString() : text.mid(feed + 1);
    int line = painter->fontMetrics().height();
    painter->setPen(QColor(0, 0, 128));
    painter->drawText(QRect(r.left(), r.top(), r.width(), line), Qt::AlignLeft | Qt::TextWordWrap, first);
    painter->setPen(Qt::black);
    painter->drawText(QRect(r.left(), r.top() + line, r.width(), r.height() - line), Qt::AlignLeft | Qt::TextWordWrap,
                      rest);
  }
  painter->restore();
}

}  // namespace vlm::print
