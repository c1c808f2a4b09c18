// The owner-drawn list of print types: headings that only label a group, and two-line options
// whose first line is dark blue.
#pragma once

#include <QListWidget>
#include <QStyledItemDelegate>

#include "print/PrintTypes.h"

namespace vlm::print {

class PrintTypeDelegate final : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

// The list's rows, in table order; headings can be neither chosen nor reached with the keys.
void fillPrintTypeList(QListWidget& list, const PrintTypeTable& types);

inline constexpr int kHeadingRowHeight = 25;
inline constexpr int kOptionRowHeight = 30;

}  // namespace vlm::print
