// The report list's columns as the library's options describe them: widths, display order, the
// start-up sort and the body font.
#include <QFontInfo>
#include <QHeaderView>

#include "BrowsePanes.h"
#include "PhotoList.h"
#include "PhotoSorter.h"

namespace vlm {

// Widths come from three separate options for the picture, sound and filename sections, and from
// each column's own width for the information sections between them. The section resize mode is
// set to Interactive first, so the user can drag the widths afterwards.
void BrowsePanes::applyListColumns() {
  Q_ASSERT(library_);
  const std::vector<ListColumn>& columns = model_.columns();
  QHeaderView* header = list_->horizontalHeader();
  int count = model_.columnCount();
  header->setSectionResizeMode(QHeaderView::Interactive);
  list_->setColumnWidth(PhotoListModel::kPictureSection, library_->intOption("PhotoColSize", 150));
  list_->setColumnWidth(PhotoListModel::kSoundSection, library_->intOption("SoundColSize", 20));
  for (std::size_t i = 0; i < columns.size(); ++i)
    list_->setColumnWidth(PhotoListModel::informationSection(static_cast<int>(i)), columns[i].width);
  list_->setColumnWidth(model_.filenameSection(), library_->intOption("FilenameColSize", 225));
  // The stored display order (1-based sections) when it is valid; otherwise the natural order.
  auto stored = library_->arrayOption("ColumnOrder", 0);
  std::vector<int> order;
  // The stored order is used only when there are at most 24 sections and every entry, minus one,
  // lies in 0..19. For example, a stored {1, 3, 2} over three sections gives {0, 2, 1}. A stored 0
  // gives -1, which ends the loop and falls back to the identity order.
  bool valid = count <= 24;
  for (int k = 0; k < count && valid; ++k) {
    int column = stored[k] - 1;
    valid = column >= 0 && column < 20;
    order.push_back(column);
  }
  std::vector<int> identity(count);
  for (int k = 0; k < count; ++k) identity[k] = k;
  list_->applyColumnOrder(valid ? order : identity);
}

void BrowsePanes::applyStartupSort() {
  Q_ASSERT(library_);
  int startupSort = library_->intOption("VellumineStartupSort", 0);
  // A value of 0 means no start-up sort. A value of 1 sorts descending, and any other value sorts
  // ascending.
  if (startupSort == 0) return;
  std::string name = library_->stringOption("StartupSortColumn", "");
  // Only the first column whose name matches is sorted. If no column matches, the rows stay in
  // store order and sortColumn_ keeps its value.
  for (const ListColumn& column : model_.columns()) {
    if (column.name != name) continue;
    sortColumn_ = PhotoListModel::informationSection(column.position);
    descending_[sortColumn_] = startupSort == 1;
    model_.setRows(sortedRows(model_, sortColumn_, descending_[sortColumn_]));
    return;
  }
}

void BrowsePanes::applyBodyFont() {
  QFont fallback = list_->font();
  if (!library_) return list_->setBodyFont(fallback);
  auto block = library_->arrayOption("PhotoListBodyFont", 0);
  // A stored height of 0 means no font is stored, so the control's font is used unchanged.
  if (block[0] == 0) return list_->setBodyFont(fallback);
  // Height, weight, italic and underline, then the face name two characters a word from word 7.
  std::string face;
  // Words 7 to 23 hold at most 34 characters, low byte first. Reading stops at the first zero
  // byte.
  for (int i = 7; i < 24; ++i) {
    auto word = static_cast<std::uint16_t>(block[i]);
    char low = static_cast<char>(word & 0xFF), high = static_cast<char>(word >> 8);
    if (!low) break;
    face += low;
    if (!high) break;
    face += high;
  }
  QFont font(QString::fromLatin1(face.c_str()));
  // A negative stored height is used by its magnitude.
  if (block[0] < 0) font.setPixelSize(-block[0]); else font.setPixelSize(block[0]);
  font.setWeight(block[4] >= 700 ? QFont::Bold : QFont::Normal);
  font.setItalic(block[5] != 0);
  font.setUnderline(block[6] != 0);
  // QFontInfo reports the family that was actually matched. A different name means the stored face
  // was replaced.
  if (QFontInfo(font).family() != font.family()) {
    // Not installed here: the control's font is used, and it takes the stored font's place.
    font = fallback;
    QFontInfo info(fallback);
    std::array<std::int16_t, 24> replaced{};
    // The replacement is written the same way it is read. The height is stored negated, and 700
    // marks bold.
    replaced[0] = static_cast<std::int16_t>(-info.pixelSize());
    replaced[4] = static_cast<std::int16_t>(info.bold() ? 700 : 400);
    replaced[5] = info.italic() ? 1 : 0;
    replaced[6] = info.underline() ? 1 : 0;
    // At most 33 characters fit in words 7 to 23. That leaves the high byte of word 23 zero, so
    // the reader stops there.
    QByteArray name = info.family().toLatin1().left(33);
    for (int i = 0; i < name.size(); ++i) {
      auto& word = replaced[7 + i / 2];
      auto byte = static_cast<std::uint8_t>(name[i]);
      // An even index starts a fresh word with the low byte, and an odd index ORs in the high
      // byte. For example, "Arial" becomes word 7 = 'A' | 'r' << 8, word 8 = 'i' | 'a' << 8 and
      // word 9 = 'l'.
      word = static_cast<std::int16_t>(i % 2 ? (static_cast<std::uint16_t>(word) | byte << 8) : byte);
    }
    library_->setArrayOption("PhotoListBodyFont", replaced);
  }
  list_->setBodyFont(font);
}

}  // namespace vlm
