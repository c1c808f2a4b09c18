/*
 * Works out where everything on the report's pages goes, in printer device units measured from the
 * sheet's corner. layoutReport turns the margins from thousandths of an inch into pixels, stacks
 * the titles and places the footer at the bottom. It then flows the entries down the body and
 * starts a new page when an entry would pass the body's bottom. reportFont and measureReportText
 * give the height of each entry's text.
 */
#include "ReportLayout.h"

#include <QFontMetrics>
#include <algorithm>
#include <cstdint>

namespace vlm::print {

namespace {
// Converts thousandths of an inch to pixels at r per inch: r 600 and 1500 thousandths give 900.
int times(int r, int thou) { return static_cast<int>(std::int64_t(r) * thou / 1000); }
// A point is 1/72 inch, so tenths of a point are divided by 720: 120 tenths at 600 dpi give 100
// pixels.
int fontHeight(int tenths, int ry) { return static_cast<int>(std::int64_t(tenths) * ry / 720); }
}  // namespace

QFont reportFont(const ReportFont& block, int ry) {
  QFont font(QString::fromLatin1(block.face));
  font.setPixelSize(std::max(1, fontHeight(block.size, ry)));
  font.setWeight(QFont::Weight(std::clamp(block.weight, 100, 900)));
  font.setItalic(block.italic);
  font.setUnderline(block.underline);
  font.setStyleStrategy(QFont::PreferNoShaping);
  return font;
}

int measureReportText(const QString& text, const QFont& font, int width) {
  QFontMetrics metrics(font);
  // The 2^24-high box keeps the measured height from being cut off; the width is at least 1 pixel.
  return metrics.boundingRect(QRect(0, 0, std::max(1, width), 1 << 24), Qt::TextWordWrap, text).height();
}

ReportLayout layoutReport(const PageGeometry& g, const ReportOptions& o, const std::vector<QString>& texts) {
  ReportLayout layout;
  if (!g.usable()) return layout;
  const int rx = g.ppiX, ry = g.ppiY;
  int pageWidthThou = static_cast<int>(std::int64_t(g.physicalWidth) * 1000 / rx);
  int pageHeightThou = static_cast<int>(std::int64_t(g.physicalHeight) * 1000 / ry);
  layout.left = times(rx, usableMargin(o.page.left, pageWidthThou));
  layout.top = times(ry, usableMargin(o.page.top, pageHeightThou));
  layout.right = g.physicalWidth - times(rx, usableMargin(o.page.right, pageWidthThou));
  layout.bottom = g.physicalHeight - times(ry, usableMargin(o.page.bottom, pageHeightThou));

  int y = layout.top;
  if (!o.head1.empty()) {
    int h = fontHeight(o.head1Font.size, ry);
    layout.title1 = QRect(QPoint(layout.left, y), QPoint(layout.right - 1, y + h - 1));
    // Each title is followed by a gap of a quarter of its height.
    y += h + h / 4;
  }
  if (!o.head2.empty()) {
    int h = fontHeight(o.head2Font.size, ry);
    layout.title2 = QRect(QPoint(layout.left, y), QPoint(layout.right - 1, y + h - 1));
    y += h + h / 4;
  }
  // The footer box is sized for a font one tenth of a point larger than the body font.
  int f = fontHeight(o.bodyFont.size + 1, ry);
  layout.footer = QRect(QPoint(layout.left, layout.bottom - f), QPoint(layout.right - 1, layout.bottom - 1));
  layout.bodyTop = y + ry / 2;
  layout.bodyBottom = layout.footer.top() - ry / 8;

  int columns = o.twoColumns ? 2 : 1;
  int bodyWidth = layout.right - layout.left;
  // In two columns each column loses a quarter inch, which leaves the gap between them.
  layout.entryWidth = bodyWidth / columns - (columns == 2 ? rx / 4 : 0);
  int pictureWidth = times(rx, pictureWidthThou(o.sizeIndex));
  int pictureHeight = times(ry, pictureHeightThou(o.sizeIndex));
  layout.textWidth = std::max(1, layout.entryWidth - pictureWidth - rx / 4);

  int count = std::min<int>(static_cast<int>(texts.size()), kReportMaxPhotos);
  std::vector<int> heights(count);
  if (count > 0) {
    QFont body = reportFont(o.bodyFont, ry);
    for (int i = 0; i < count; ++i)
      heights[i] = std::max(measureReportText(texts[i], body, layout.textWidth), pictureHeight);
  }
  if (columns == 2)
    for (int i = 0; i + 1 < count; i += 2) heights[i] = heights[i + 1] = std::max(heights[i], heights[i + 1]);

  int page = 1;
  y = layout.bodyTop;
  for (int i = 0; i < count; ++i) {
    bool second = columns == 2 && i % 2 == 1;
    // A new page only when something is already on this one: an entry taller than the body
    // would otherwise leave a blank page and part a pair.
    if (!second && y + heights[i] > layout.bodyBottom && y > layout.bodyTop) {
      ++page;
      y = layout.bodyTop;
    }
    // A second-column entry sits flush with the body's right edge.
    int entryLeft = layout.left + (second ? bodyWidth - layout.entryWidth : 0);
    int entryRight = entryLeft + layout.entryWidth;
    int height = std::min(heights[i], layout.bodyBottom - y);  // clipped to the body
    ReportEntry entry;
    entry.page = page;
    entry.photo = i;
    if (!o.picturesRight) {
      entry.picture = QRect(entryLeft, y, pictureWidth, pictureHeight);
      entry.text = QRect(QPoint(entryLeft + pictureWidth + rx / 4, y), QPoint(entryRight - 1, y + height - 1));
    } else {
      entry.picture = QRect(entryRight - pictureWidth, y, pictureWidth, pictureHeight);
      entry.text = QRect(QPoint(entryLeft, y), QPoint(entryRight - rx / 4 - pictureWidth - 1, y + height - 1));
    }
    // Clips the picture box to the entry's clipped height, so a tall picture stops at the body's
    // bottom.
    entry.picture = entry.picture.intersected(QRect(QPoint(entryLeft, y), QPoint(entryRight - 1, y + height - 1)));
    layout.entries.push_back(entry);
    // y moves on only after a single-column entry or after the second entry of a pair, adding a
    // quarter inch of space.
    if (columns == 1 || second) y += heights[i] + ry / 4;
  }
  // With no entries the page count stays at 1.
  if (!layout.entries.empty()) layout.pageCount = layout.entries.back().page;
  return layout;
}

}  // namespace vlm::print
