/*
 * Builds the caption font and wraps caption text into as many lines as the box's height allows.
 * drawCaption then draws the lines that captionLines returns, each one line spacing below the
 * last, in black.
 */
#include "CaptionText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTextLayout>
#include <algorithm>

namespace vlm::print {

QFont captionFont(int points, int pixelsPerInch) {
  QFont font(QStringLiteral("Arial"));
  font.setWeight(QFont::Normal);
  font.setStyleStrategy(QFont::PreferNoShaping);
  // Converts points to pixels at 72 points per inch: 8 points at 300 ppi gives 33 pixels. The size
  // never drops below 1.
  font.setPixelSize(std::max(1, points * pixelsPerInch / 72));
  return font;
}

QStringList captionLines(const QString& text, const QFont& font, int width, int height) {
  QStringList lines;
  if (width <= 0 || height <= 0 || text.isEmpty()) return lines;
  QFontMetrics metrics(font);
  int lineHeight = std::max(1, metrics.lineSpacing());
  // A 50-pixel box with 16-pixel line spacing holds 3 lines; a box shorter than one line gets
  // none.
  int fitting = height / lineHeight;
  if (fitting <= 0) return lines;
  QTextLayout layout(text, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    if (lines.size() + 1 == fitting) {
      // The last line that fits: the rest of the text, cut with an ellipsis when too long.
      lines << metrics.elidedText(text.mid(line.textStart()).simplified(), Qt::ElideRight, width);
      break;
    }
    // Lines before the last keep their own wrap point and lose their surrounding spaces.
    lines << text.mid(line.textStart(), line.textLength()).trimmed();
  }
  layout.endLayout();
  return lines;
}

void drawCaption(QPainter& painter, const QRect& box, const QString& text, const QFont& font) {
  QStringList lines = captionLines(text, font, box.width(), box.height());
  // Saving and restoring leaves the caller's font and pen as they were.
  painter.save();
  painter.setFont(font);
  painter.setPen(Qt::black);
  QFontMetrics metrics(font);
  int y = box.top();
  for (const QString& line : lines) {
    painter.drawText(QRect(box.left(), y, box.width(), metrics.lineSpacing()), Qt::AlignLeft | Qt::AlignTop, line);
    y += metrics.lineSpacing();
  }
  painter.restore();
}

}  // namespace vlm::print
