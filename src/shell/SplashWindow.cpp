/*
 * Shows the start-up window. The constructor sizes it from a 10-point serif font, centres it on
 * the primary screen and arms a 7-second timer that accepts it. paintEvent draws the logo framed
 * with a shadow, the title, the wrapped description and a small notice along the bottom.
 * logoPixmap paints the logo afresh on each call.
 */
#include "SplashWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace vlm {

QPixmap logoPixmap() {
  QPixmap logo(48, 48);
  logo.fill(QColor(0, 0, 128));
  QPainter p(&logo);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(QColor(240, 200, 60));
  p.setPen(Qt::NoPen);
  // A sun on the navy ground, then two hills; the darker one is drawn last so it overlaps the
  // first.
  p.drawEllipse(QRectF(28, 6, 14, 14));
  p.setBrush(QColor(40, 140, 60));
  p.drawPolygon(QPolygonF({QPointF(0, 48), QPointF(18, 20), QPointF(34, 48)}));
  p.setBrush(QColor(30, 110, 50));
  p.drawPolygon(QPolygonF({QPointF(20, 48), QPointF(36, 28), QPointF(48, 48)}));
  return logo;
}

SplashWindow::SplashWindow(QWidget* parent) : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
  setObjectName("184");
  QFont font("Times New Roman", 10);
  setFont(font);
  // 230 x 81 dialog units of a 10-point serif font.
  QFontMetrics metrics(font);
  int unitX = metrics.averageCharWidth(), unitY = metrics.height();
  // A horizontal dialog unit is a quarter of the average character width and a vertical one an
  // eighth of the line height; with 6 and 16 pixels the window is 345 x 162.
  resize(230 * unitX / 4, 81 * unitY / 8);
  if (QScreen* screen = QGuiApplication::primaryScreen()) move(screen->geometry().center() - rect().center());
  QTimer::singleShot(7000, this, &QDialog::accept);
}

void SplashWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), palette().window());
  QPixmap logo = logoPixmap();
  QRect box(12, 12, logo.width() + 8, logo.height() + 8);
  p.fillRect(box.translated(4, 4), Qt::darkGray);
  p.fillRect(box, Qt::black);
  p.drawPixmap(box.topLeft() + QPoint(2, 2), logo);

  int left = box.right() + 16;
  QRect text(left, 10, width() - left - 10, height() - 20);
  QFont title = font();
  title.setPointSize(18);
  title.setBold(true);
  p.setFont(title);
  p.drawText(text, Qt::AlignLeft | Qt::AlignTop, "Vellumine Version 4.1");
  int y = 10 + QFontMetrics(title).height() + 4;
  p.setFont(font());
  QRect body(left, y, text.width(), height() - y - 28);
  p.drawText(body, Qt::TextWordWrap,
             "A systematic and comprehensive solution for those that need to manage large collection of photos.\n"
             "Support and updates: see the Help menu and the project's home page.");
  QFont notice = font();
  notice.setPointSize(8);
  p.setFont(notice);
  p.drawText(QRect(12, height() - 22, width() - 24, 16), Qt::AlignLeft | Qt::AlignVCenter,
             "Copyright (c) the Vellumine developers. All rights reserved.");
}

}  // namespace vlm
