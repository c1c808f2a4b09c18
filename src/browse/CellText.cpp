/*
 * Paints photo-list cell text wrapped into a rectangle, eliding whatever is left on the last line
 * that fits, and draws the 17 x 16 sound mark used by the "Snd" column.
 */
#include "CellText.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTextLayout>

namespace vlm {

void drawWrappedText(QPainter& painter, const QRect& box, const QString& text, const QFont& font) {
  if (text.isEmpty() || box.width() <= 0 || box.height() <= 0) return;
  QFontMetrics metrics(font);
  // Line feeds of multi-line values break lines too.
  QString shown = text;
  // The replacement is one character for one, so positions in shown also index the original text
  // below.
  shown.replace('\n', QChar::LineSeparator);
  QTextLayout layout(shown, font);
  QTextOption option;
  option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
  layout.setTextOption(option);
  layout.beginLayout();
  int y = 0;
  int lineHeight = metrics.lineSpacing();
  painter.save();
  painter.setFont(font);
  // Clipping keeps a partly fitting line from drawing outside the cell.
  painter.setClipRect(box);
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(box.width());
    // True when a further line would not fit below this one. For example, with height 50 and line
    // spacing 15, this holds from y = 30, so the third line is the last.
    bool lastThatFits = y + 2 * lineHeight > box.height();
    if (lastThatFits && line.textStart() + line.textLength() < shown.size()) {
      // When text remains past this last line, everything from the line's start is collapsed to
      // single spaces and elided to the box width.
      QString rest = text.mid(line.textStart()).simplified();
      painter.drawText(QPoint(box.left(), box.top() + y + metrics.ascent()),
                       metrics.elidedText(rest, Qt::ElideRight, box.width()));
      break;
    }
    painter.drawText(QPoint(box.left(), box.top() + y + metrics.ascent()),
                     shown.mid(line.textStart(), line.textLength()).remove(QChar::LineSeparator).trimmed());
    y += lineHeight;
    // After the last line that fits, the loop stops. In the example, y = 45 gives 60 > 57.
    if (y + lineHeight > box.height() + lineHeight / 2 && lastThatFits) break;
  }
  layout.endLayout();
  painter.restore();
}

QPixmap soundIcon() {
  QPixmap icon(17, 16);
  icon.fill(Qt::transparent);
  QPainter p(&icon);
  p.setRenderHint(QPainter::Antialiasing);
  p.setPen(Qt::NoPen);
  p.setBrush(QColor(32, 32, 32));
  p.drawRect(QRectF(2, 5, 4, 6));
  // The speaker is drawn as a filled box and a cone, followed by two arcs for sound waves. Qt arc
  // angles are in sixteenths of a degree, spanning -60 to +60 degrees around three o'clock.
  p.drawPolygon(QPolygonF({QPointF(6, 5), QPointF(10, 1.5), QPointF(10, 14.5), QPointF(6, 11)}));
  p.setPen(QPen(QColor(32, 32, 32), 1.3));
  p.setBrush(Qt::NoBrush);
  p.drawArc(QRectF(8, 4, 5, 8), -60 * 16, 120 * 16);
  p.drawArc(QRectF(8, 1.5, 8, 13), -60 * 16, 120 * 16);
  return icon;
}

}  // namespace vlm
