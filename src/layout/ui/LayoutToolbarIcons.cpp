/*
 * Draws each layout toolbar picture by hand with QPainter onto a transparent 16 x 15 pixmap,
 * chosen by command id, and wraps it in an icon; any other id yields a blank transparent icon.
 */
#include "layout/ui/LayoutToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "shell/CommandIds.h"

namespace vlm::layout {

QIcon layoutToolbarIcon(int id) {
  QPixmap pixmap(16, 15);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  // Antialiasing off keeps one-pixel lines on whole pixels at this size.
  p.setRenderHint(QPainter::Antialiasing, false);
  const QPen ink(Qt::black, 1);
  p.setPen(ink);
  // Shared by the shape, colour and picture-shape buttons so their outlines line up.
  const QRect box(2, 2, 11, 10);
  switch (id) {
    case cmd::LayoutsDialog:  // a folder
      p.setBrush(QColor(230, 200, 90));
      p.drawRect(1, 4, 13, 9);
      p.drawRect(1, 2, 5, 2);
      break;
    case cmd::PrintCurrentLayout:  // a printer
      p.setBrush(Qt::white);
      p.drawRect(4, 1, 7, 5);
      p.setBrush(Qt::gray);
      p.drawRect(1, 6, 13, 6);
      break;
    // Braces scope the local path to this case.
    case cmd::SelectTool: {  // an arrow
      QPainterPath arrow;
      arrow.moveTo(4, 1);
      arrow.lineTo(4, 13);
      arrow.lineTo(7, 10);
      arrow.lineTo(10, 14);
      arrow.lineTo(11, 13);
      arrow.lineTo(8, 9);
      arrow.lineTo(12, 9);
      arrow.closeSubpath();
      p.setBrush(Qt::white);
      p.drawPath(arrow);
      break;
    }
    case cmd::LayoutZoom:  // a magnifier
      p.drawEllipse(2, 2, 8, 8);
      p.setPen(QPen(Qt::black, 2));
      p.drawLine(9, 9, 13, 13);
      break;
    case cmd::LineTool: p.drawLine(2, 12, 13, 2); break;
    case cmd::RectangleTool: p.drawRect(box); break;
    case cmd::RoundRectangleTool: p.drawRoundedRect(box, 3, 3); break;
    case cmd::OvalTool: p.drawEllipse(box); break;
    case cmd::FillColor:
      p.setBrush(QColor(0, 128, 255));
      p.drawRect(box);
      break;
    case cmd::LineColor:
      p.setPen(QPen(QColor(220, 0, 0), 2));
      p.drawRect(box);
      break;
    case cmd::TextBoxTool:
      p.drawRect(1, 1, 13, 12);
      p.drawText(QRect(1, 1, 14, 13), Qt::AlignCenter, QStringLiteral("T"));
      break;
    case cmd::LayoutFont: p.drawText(QRect(0, 0, 16, 15), Qt::AlignCenter, QStringLiteral("A")); break;
    case cmd::Crop:
      p.drawLine(4, 0, 4, 11);
      p.drawLine(1, 11, 14, 11);
      p.drawLine(4, 3, 11, 3);
      p.drawLine(11, 3, 11, 14);
      break;
    case cmd::OvalPicture:
      p.setBrush(QColor(120, 170, 90));
      p.drawEllipse(box);
      break;
    case cmd::RoundPicture:
      p.setBrush(QColor(120, 170, 90));
      p.drawRoundedRect(box, 3, 3);
      break;
    // Both order buttons draw the same two squares; only the order differs, so the one drawn last
    // covers the other: white on top for forward, grey on top for back.
    case cmd::BringForward:
      p.setBrush(Qt::gray);
      p.drawRect(1, 1, 8, 7);
      p.setBrush(Qt::white);
      p.drawRect(6, 6, 8, 7);
      break;
    case cmd::BringBack:
      p.setBrush(Qt::white);
      p.drawRect(6, 6, 8, 7);
      p.setBrush(Qt::gray);
      p.drawRect(1, 1, 8, 7);
      break;
    case cmd::CloseLayout:
      p.setPen(QPen(Qt::black, 2));
      p.drawLine(3, 3, 12, 11);
      p.drawLine(12, 3, 3, 11);
      break;
    default: break;
  }
  // The painter is ended before the pixmap goes into the icon, so the drawing is complete.
  p.end();
  return QIcon(pixmap);
}

}  // namespace vlm::layout
