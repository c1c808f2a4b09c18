/*
 * Builds the text panel's font list. outlineFontFamilies gathers the installed scalable families,
 * drops vertical-writing and generic names, strips foundry suffixes, then sorts the list and
 * removes duplicates. makeFontNameList fills the combo box and measures the widest name and the
 * widest sample. From these it places the delegate's sample column and sets the popup's minimum
 * width. The delegate paints each row itself: a background, a two-"T" badge, the name in the
 * list's font, and a sample in that family at a fixed pixel height.
 */
#include "FontNameList.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>

namespace vlm::editor {

namespace {

// A family several foundries provide is listed once per foundry as "Name [foundry]"; the name
// alone finds it, and only the name belongs in a text record.
QString withoutFoundry(QString family) {
  // For example, "Courier [Adobe]" becomes "Courier". open > 0 requires some name before " [", so
  // a name that would be cut to nothing is kept whole.
  if (family.endsWith(']')) {
    const qsizetype open = family.lastIndexOf(" [");
    if (open > 0) family.truncate(open);
  }
  return family;
}

}  // namespace

QStringList outlineFontFamilies() {
  QStringList families;
  for (const QString& family : QFontDatabase::families()) {
    // Names starting with '@' are vertical-writing variants. Bitmap families, which are not
    // smoothly scalable, are skipped as well.
    if (family.startsWith('@') || !QFontDatabase::isSmoothlyScalable(family)) continue;
    const QString name = withoutFoundry(family);
    // Generic names ("Sans Serif", "Monospace") stand for some other installed family.
    if (withoutFoundry(QFontInfo(QFont(name)).family()).compare(name, Qt::CaseInsensitive) != 0) continue;
    families << name;
  }
  // Sorting first puts the foundry variants, now sharing one name, next to each other before
  // removeDuplicates.
  families.sort();
  families.removeDuplicates();
  return families;
}

QFont FontNameDelegate::sampleFont(const QString& family) {
  QFont font(family);
  font.setPixelSize(kSamplePixelHeight);
  return font;
}

FontNameDelegate::FontNameDelegate(int nameColumn, QObject* parent)
    : QStyledItemDelegate(parent), nameColumn_(nameColumn) {}

namespace {

// Two overlapping block "T"s, the second a little lower and to the right, in the row's text colour
// and a blue.
void paintBadge(QPainter& painter, const QRect& box, const QColor& ink) {
  auto letter = [&](int x, int y, const QColor& colour) {
    // Each "T" is an 8x2 bar over a 2x9 stem. The second one, moved by (4, 3), makes the badge
    // 12x12. It sits centred in the 20-pixel badge room: x = left + (20-12)/2 = left + 4.
    painter.fillRect(QRect(x, y, 8, 2), colour);
    painter.fillRect(QRect(x + 3, y, 2, 9), colour);
  };
  const int x = box.left() + (FontNameDelegate::kBadgeWidth - 12) / 2;
  const int y = box.top() + (box.height() - 12) / 2;
  letter(x, y, ink);
  letter(x + 4, y + 3, QColor(0x20, 0x50, 0xC0));
}

}  // namespace

void FontNameDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QString family = index.data(Qt::DisplayRole).toString();
  const bool selected = option.state & QStyle::State_Selected;
  const QColor ink = option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
  painter->save();
  // The delegate fills the row background itself, using the highlight colours for a selected row.
  painter->fillRect(option.rect, option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
  paintBadge(*painter, option.rect, ink);
  painter->setPen(ink);
  painter->setFont(option.font);
  // The name fills the space from the badge's end to nameColumn_. The sample takes the rest of the
  // row, and its width is clamped at 0 for narrow rows.
  const QRect name(option.rect.left() + kBadgeWidth, option.rect.top(), nameColumn_ - kBadgeWidth, option.rect.height());
  painter->drawText(name, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, family);
  painter->setFont(sampleFont(family));
  const QRect sample(option.rect.left() + nameColumn_, option.rect.top(),
                     std::max(0, option.rect.right() + 1 - option.rect.left() - nameColumn_), option.rect.height());
  painter->drawText(sample, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, sampleText());
  painter->restore();
}

QSize FontNameDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const QFontMetrics sample(sampleFont(index.data(Qt::DisplayRole).toString()));
  // The height is the tallest of the list font, the sample font and 16, plus 2. The width is the
  // name column plus the sample plus the gap.
  const int height = std::max({option.fontMetrics.height(), sample.height(), kSamplePixelHeight}) + 2;
  return {nameColumn_ + sample.horizontalAdvance(sampleText()) + kGap, height};
}

void makeFontNameList(QComboBox* combo) {
  const QStringList families = outlineFontFamilies();
  combo->clear();
  combo->addItems(families);
  QAbstractItemView* view = combo->view();
  const QFontMetrics names(view->font());
  int widestName = 0, widestSample = 0;
  for (const QString& family : families) {
    widestName = std::max(widestName, names.horizontalAdvance(family));
    widestSample =
        std::max(widestSample, QFontMetrics(FontNameDelegate::sampleFont(family)).horizontalAdvance(FontNameDelegate::sampleText()));
  }
  // For example, with a widest name of 120 pixels the name column is 20 + 120 + 8 = 148, and every
  // row's sample starts there.
  const int nameColumn = FontNameDelegate::kBadgeWidth + widestName + FontNameDelegate::kGap;
  // The combo box is the delegate's parent.
  combo->setItemDelegate(new FontNameDelegate(nameColumn, combo));
  // The popup also needs room for its frame on both sides and for the vertical scroll bar.
  const int frame = 2 * view->frameWidth() + view->verticalScrollBar()->sizeHint().width();
  view->setMinimumWidth(nameColumn + widestSample + FontNameDelegate::kGap + frame);
}

}  // namespace vlm::editor
