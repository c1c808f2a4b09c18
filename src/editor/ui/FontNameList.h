// The text panel's font-name list: the installed outline font families, sorted, each row with a
// small outline-font badge, the name in the list's own font and, in a column after the widest
// name, a sample drawn in the row's font. The popup is wide enough for the widest name and sample.
#pragma once

#include <QStringList>
#include <QStyledItemDelegate>

class QComboBox;

namespace vlm::editor {

// The installed smoothly scalable (outline) families, sorted: no vertical-writing names ('@'), no
// generic names that stand for another family, no foundry suffixes.
QStringList outlineFontFamilies();

class FontNameDelegate : public QStyledItemDelegate {
 public:
  static constexpr int kSamplePixelHeight = 16;
  static QString sampleText() { return QStringLiteral("abcdeABCDE"); }
  // The sample's font for a family.
  static QFont sampleFont(const QString& family);
  // Room before the name for the badge.
  static constexpr int kBadgeWidth = 20;
  static constexpr int kGap = 8;

  // nameColumn: where the sample column starts, from the row's left edge.
  FontNameDelegate(int nameColumn, QObject* parent);
  int sampleLeft() const { return nameColumn_; }

  void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

 private:
  int nameColumn_;
};

// Fills the combo box with the families, puts the delegate on its popup and makes the popup as
// wide as the widest name plus the widest sample.
void makeFontNameList(QComboBox* combo);

}  // namespace vlm::editor
