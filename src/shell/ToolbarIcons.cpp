/*
 * Makes toolbar icons from a table that pairs each command id with a freedesktop theme name and a
 * drawing function. drawnToolbarIcon paints one drawing onto a transparent square pixmap, with the
 * painter scaled from a 24-unit grid. toolbarIcon gathers six sizes of that drawing into an icon
 * and hands it to the theme lookup as its fallback. The helpers page, photo and plus are shared
 * pieces that later drawings place over earlier ones, and commands absent from the table get null
 * results.
 */
#include "ToolbarIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include "CommandIds.h"

namespace vlm {

namespace {

// Every drawing works on a 24 x 24 grid scaled to the size asked for.
using Drawing = void (*)(QPainter&);

const QColor kInk(40, 40, 40), kPaper(250, 250, 250), kBlue(40, 90, 170), kYellow(235, 185, 60),
    kGreen(40, 150, 60), kRed(200, 40, 40), kSky(120, 170, 220), kHill(70, 140, 70);

// A sheet with its top-right corner cut 5 units in; the two lines after the path draw the fold.
void page(QPainter& p, QRectF r) {
  QPainterPath path;
  path.moveTo(r.topLeft());
  path.lineTo(r.right() - 5, r.top());
  path.lineTo(r.right(), r.top() + 5);
  path.lineTo(r.bottomRight());
  path.lineTo(r.bottomLeft());
  path.closeSubpath();
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(kPaper);
  p.drawPath(path);
  p.drawLine(QPointF(r.right() - 5, r.top()), QPointF(r.right() - 5, r.top() + 5));
  p.drawLine(QPointF(r.right() - 5, r.top() + 5), QPointF(r.right(), r.top() + 5));
}

void photo(QPainter& p, QRectF r) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(kSky);
  p.drawRect(r);
  QPainterPath hill;
  hill.moveTo(r.left(), r.bottom());
  // The hill's points are fractions of the rectangle, so the scene fits any photo size; the sun
  // sits 22% in from the right and 28% down, with a radius of a tenth of the width.
  hill.lineTo(r.left() + r.width() * 0.35, r.top() + r.height() * 0.45);
  hill.lineTo(r.left() + r.width() * 0.6, r.top() + r.height() * 0.75);
  hill.lineTo(r.left() + r.width() * 0.75, r.top() + r.height() * 0.6);
  hill.lineTo(r.right(), r.bottom());
  hill.closeSubpath();
  p.setPen(Qt::NoPen);
  p.setBrush(kHill);
  p.drawPath(hill);
  p.setBrush(kYellow);
  p.drawEllipse(QPointF(r.right() - r.width() * 0.22, r.top() + r.height() * 0.28), r.width() * 0.1, r.width() * 0.1);
}

void plus(QPainter& p, QPointF c) {
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  // A green disc of radius 5 with a white cross 3 units each way, placed over a corner of another
  // drawing.
  p.drawEllipse(c, 5, 5);
  p.setPen(QPen(Qt::white, 2));
  p.drawLine(c + QPointF(-3, 0), c + QPointF(3, 0));
  p.drawLine(c + QPointF(0, -3), c + QPointF(0, 3));
}

void drawNew(QPainter& p) {
  page(p, {5, 2, 14, 20});
  plus(p, {17, 17});
}
void drawOpen(QPainter& p) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(kYellow.darker(115));
  p.drawRect(QRectF(2, 6, 18, 14));
  p.drawRect(QRectF(2, 4, 7, 3));
  p.setBrush(kYellow);
  // The folder's back and tab are drawn darker first; this slanted front panel then covers their
  // lower part.
  QPolygonF front({{5, 10}, {22, 10}, {19, 20}, {2, 20}});
  p.drawPolygon(front);
}
void drawCopy(QPainter& p) {
  page(p, {3, 2, 12, 15});
  // The second page is painted over the first and hides its lower right.
  page(p, {9, 7, 12, 15});
}
void drawPrintLayout(QPainter& p) {
  page(p, {4, 2, 16, 20});
  photo(p, {7, 6, 10, 7});
  p.setPen(QPen(kInk, 1));
  for (int y : {16, 18}) p.drawLine(QPointF(7, y), QPointF(17, y));
}
void drawAddFromFile(QPainter& p) {
  photo(p, {2, 4, 16, 12});
  plus(p, {17, 17});
}
void drawScanner(QPainter& p) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(QColor(200, 200, 205));
  p.drawRoundedRect(QRectF(2, 10, 20, 9), 2, 2);
  p.setBrush(kSky);
  p.drawRect(QRectF(4, 7, 16, 3));
  p.setPen(QPen(kGreen, 1.5));
  p.drawLine(QPointF(5, 15), QPointF(19, 15));
}
void drawEdit(QPainter& p) {
  photo(p, {2, 2, 16, 12});
  p.setPen(QPen(kInk, 1));
  p.setBrush(kYellow);
  QPolygonF pencil({{11, 21}, {12, 17}, {20, 9}, {23, 12}, {15, 20}});
  p.drawPolygon(pencil);
}
void drawUndoFilters(QPainter& p) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(kSky);
  QPolygonF funnel({{2, 3}, {18, 3}, {12, 11}, {12, 19}, {8, 21}, {8, 11}});
  p.drawPolygon(funnel);
  p.setPen(QPen(kRed, 2.5));
  p.drawLine(QPointF(15, 14), QPointF(22, 21));
  p.drawLine(QPointF(22, 14), QPointF(15, 21));
}
void drawMail(QPainter& p) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(kPaper);
  p.drawRect(QRectF(2, 6, 20, 13));
  p.drawPolyline(QPolygonF({{2, 6}, {12, 14}, {22, 6}}));
}
void drawSlideShow(QPainter& p) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(kPaper);
  p.drawRect(QRectF(2, 3, 20, 14));
  p.drawLine(QPointF(12, 17), QPointF(12, 21));
  p.drawLine(QPointF(8, 21), QPointF(16, 21));
  p.setPen(Qt::NoPen);
  p.setBrush(kGreen);
  p.drawPolygon(QPolygonF({{10, 6.5}, {16, 10}, {10, 13.5}}));
}
void drawPlay(QPainter& p) {
  p.setPen(QPen(kInk, 1.2));
  p.setBrush(kInk);
  p.drawPolygon(QPolygonF({{3, 9}, {7, 9}, {12, 4}, {12, 20}, {7, 15}, {3, 15}}));
  p.setBrush(Qt::NoBrush);
  p.setPen(QPen(kBlue, 1.6));
  // Angles are in sixteenths of a degree: each arc runs from -60 to +60 degrees, opening to the
  // right of the speaker.
  p.drawArc(QRectF(10, 7, 6, 10), -60 * 16, 120 * 16);
  p.drawArc(QRectF(10, 3, 11, 18), -60 * 16, 120 * 16);
}
void drawHelp(QPainter& p) {
  p.setPen(Qt::NoPen);
  p.setBrush(kBlue);
  p.drawEllipse(QRectF(2, 2, 20, 20));
  p.setPen(Qt::white);
  QFont font = p.font();
  // The pixel size is in grid units, so the mark grows with the icon.
  font.setPixelSize(15);
  font.setBold(true);
  p.setFont(font);
  p.drawText(QRectF(2, 2, 20, 20), Qt::AlignCenter, "?");
}

struct IconSpec {
  int id;
  const char* themeName;  // a freedesktop icon name; empty when none fits
  Drawing draw;
};

constexpr IconSpec kIcons[] = {
    {cmd::New, "document-new", drawNew},
    {cmd::Open, "document-open", drawOpen},
    {cmd::Copy, "edit-copy", drawCopy},
    {cmd::PrintLayout, "", drawPrintLayout},
    {cmd::AddFromFile, "", drawAddFromFile},
    {cmd::AddViaTwain, "scanner", drawScanner},
    {cmd::EditCurrentPhoto, "", drawEdit},
    {cmd::UndoFilters, "", drawUndoFilters},
    {cmd::EmailPhoto, "mail-send", drawMail},
    {cmd::SlideShow, "x-office-presentation", drawSlideShow},
    {cmd::Play, "audio-volume-high", drawPlay},
    {cmd::HelpTopics, "help-contents", drawHelp},
};

const IconSpec* specOf(int id) {
  for (const IconSpec& spec : kIcons)
    if (spec.id == id) return &spec;
  return nullptr;
}

}  // namespace

QPixmap drawnToolbarIcon(int commandId, int size) {
  const IconSpec* spec = specOf(commandId);
  if (!spec || size <= 0) return {};
  QPixmap pixmap(size, size);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  // At size 16 the scale is 0.667, so the plus's radius of 5 comes out at about 3.3 pixels.
  painter.scale(size / 24.0, size / 24.0);
  spec->draw(painter);
  return pixmap;
}

QIcon toolbarIcon(int commandId) {
  const IconSpec* spec = specOf(commandId);
  if (!spec) return {};
  QIcon drawn;
  for (int size : {16, 18, 22, 24, 32, 48}) drawn.addPixmap(drawnToolbarIcon(commandId, size));
  // An empty theme name skips the theme and uses the drawing alone; otherwise the drawing serves
  // wherever the theme lacks the name.
  return *spec->themeName ? QIcon::fromTheme(spec->themeName, drawn) : drawn;
}

}  // namespace vlm
