// Drawing of the objects on a QPainter, for the screen and for the printer.
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <algorithm>
#include <cstdlib>

#include "layout/DrawObj.h"
#include "layout/Geometry.h"
#include "layout/LayoutView.h"
#include "layout/PhotoSource.h"
#include "layout/PictureTiles.h"
#include "layout/TextLayout.h"
#include "platform/QtImage.h"

namespace vlm::layout {

namespace {

// The colour value packs red in the low byte, then green, then blue; any bits above the third byte
// are ignored.
QColor colorOf(std::uint32_t colorref) {
  return QColor(int(colorref & 0xFF), int((colorref >> 8) & 0xFF), int((colorref >> 16) & 0xFF));
}

// The normalised device rectangle of page rectangle r.
QRect deviceRect(const LayoutView& view, const PageRect& r) {
  // Both corners go through the view, so a rectangle stored with either vertical order comes out
  // with top above bottom; the -1 makes right and bottom inclusive, as QRect counts them.
  QPoint a = view.toDevice({r.left, r.top}), b = view.toDevice({r.right, r.bottom});
  return QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
               QPoint(std::max(a.x(), b.x()) - 1, std::max(a.y(), b.y()) - 1));
}

// Device pixels per page unit, horizontally and vertically.
double scaleX(const LayoutView& view) { return std::abs(view.toDevice({1000, 0}).x() - view.toDevice({0, 0}).x()) / 1000.0; }
double scaleY(const LayoutView& view) { return std::abs(view.toDevice({0, 1000}).y() - view.toDevice({0, 0}).y()) / 1000.0; }

// Stored style codes 1 to 5 pick a dash pattern or no pen; every other code, including 0, draws
// solid.
Qt::PenStyle penStyle(std::uint32_t style) {
  switch (style) {
    case 1: return Qt::DashLine;
    case 2: return Qt::DotLine;
    case 3: return Qt::DashDotLine;
    case 4: return Qt::DashDotDotLine;
    case 5: return Qt::NoPen;
    default: return Qt::SolidLine;
  }
}

// Brush style 1 fills nothing, 2 hatches, and any other value fills solid; the hatch index is
// clamped to 0..5, so an out-of-range index cannot read past the table.
QBrush brushOf(const DrawRecord& d) {
  if (d.brushStyle == 1) return Qt::NoBrush;
  if (d.brushStyle == 2) {
    static const Qt::BrushStyle hatches[] = {Qt::HorPattern,   Qt::VerPattern,  Qt::FDiagPattern,
                                             Qt::BDiagPattern, Qt::CrossPattern, Qt::DiagCrossPattern};
    return QBrush(colorOf(d.brushColor), hatches[std::clamp(d.brushHatch, 0, 5)]);
  }
  return QBrush(colorOf(d.brushColor));
}

// The clip of a rounded or oval picture: its device rectangle made one pixel smaller all round.
QPainterPath pictureClip(const DrawRecord& d, const QRect& device) {
  QPainterPath path;
  QRectF inner = QRectF(device).adjusted(1, 1, -1, -1);
  const PageRect p = normalised(d.position);
  if (d.pictureShape == 1) {
    // Corner sizes are stored in page units and scaled by device width over page width; Qt takes
    // radii, so half of each is passed.
    const double cw = double(d.cornerWidth) * device.width() / double(widthOf(p));
    const double ch = double(d.cornerHeight) * device.height() / double(heightOf(p));
    path.addRoundedRect(inner, cw / 2, ch / 2);
  } else {
    path.addEllipse(inner);
  }
  return path;
}

}  // namespace

void CDrawObj::drawSelectionMarks(QPainter& painter, LayoutView& view, int state) {
  // Only states 1 and 2 show handles. The XOR mode inverts the pixels under each mark, so drawing
  // the same marks again restores them.
  if (state != 1 && state != 2) return;
  painter.save();
  painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
  for (int n = 1; n <= handleCount(); ++n) {
    QPoint device = view.toDevice(handlePoint(n));
    // QRect(QPoint, QPoint) is inclusive, so each handle is a 6 x 6 pixel square around its point,
    // reaching 3 pixels left and up and 2 right and down.
    painter.fillRect(QRect(device - QPoint(3, 3), device + QPoint(2, 2)), Qt::white);
  }
  painter.restore();
}

void CDrawText::drawSelectionMarks(QPainter& painter, LayoutView& view, int state) {
  if (state == 1 || state == 2) {
    painter.save();
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    // The dotted frame goes around the whole text box; the base class then adds the handles on top
    // of it.
    painter.drawRect(deviceRect(view, normalised(d_.position)));
    painter.restore();
  }
  CDrawObj::drawSelectionMarks(painter, view, state);
}

void CDrawRect::draw(QPainter& painter, LayoutView& view) {
  const bool printing = view.printing();
  const PageRect p = normalised(d_.position);
  // Corners and clips scale by the extent: an object without one has nothing to show.
  if (d_.kind != kLine && (widthOf(p) == 0 || heightOf(p) == 0)) return;
  // The horizontal pen width is reset on each draw: printer dpi / 36 while printing (600 dpi gives
  // 16 printer pixels), or 3 page units on the screen.
  d_.penWidthX = printing ? view.printerDpiX() / 36 : 3;

  // Logical units: page units on the screen, printer pixels while printing.
  PageRect r = d_.position;
  // While printing, coordinates become printer pixels up front. A line keeps its direction so that
  // its two ends stay paired; the other kinds are normalised.
  if (printing) {
    QPoint a = view.toDevice({r.left, r.top}), b = view.toDevice({r.right, r.bottom});
    r = {a.x(), a.y(), b.x(), b.y()};
    if (d_.kind != kLine) r = normalised(r);
  }
  // Printer coordinates are already device pixels, so only screen coordinates pass through the
  // view.
  auto toDevice = [&](QPoint logical) { return printing ? logical : view.toDevice(logical); };
  // On the screen, the width in page units is converted to pixels; the pen below is at least 1
  // pixel in either case.
  const double penPixels = printing ? d_.penWidthX : d_.penWidthX * scaleX(view);

  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, false);
  QPen pen(colorOf(d_.penColor), std::max(1.0, penPixels), penStyle(d_.penStyle), Qt::SquareCap, Qt::MiterJoin);
  painter.setPen(d_.outlineOn ? pen : QPen(Qt::NoPen));
  painter.setBrush(d_.fillOn ? brushOf(d_) : QBrush(Qt::NoBrush));

  // Each end of a line is pulled toward the other by about half a pen width on each axis. For
  // example, with wy = 3 and top < bottom, top moves down by 2 and bottom up by 1.
  if (d_.kind == kLine) {
    const int wy = d_.penWidthY, wx = d_.penWidthX;
    if (r.top > r.bottom) {
      r.top -= wy / 2;
      r.bottom += (wy + 1) / 2;
    } else {
      r.top += (wy + 1) / 2;
      r.bottom -= wy / 2;
    }
    if (r.left > r.right) {
      r.left -= wx / 2;
      r.right += (wx + 1) / 2;
    } else {
      r.left += (wx + 1) / 2;
      r.right -= wx / 2;
    }
    painter.drawLine(toDevice({r.left, r.top}), toDevice({r.right, r.bottom}));
    painter.restore();
    return;
  }
  QPoint a = toDevice({r.left, r.top}), b = toDevice({r.right, r.bottom});
  QRectF device(QPointF(std::min(a.x(), b.x()), std::min(a.y(), b.y())),
                QPointF(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
  // The outline lies inside the frame.
  const double inset = d_.outlineOn && penStyle(d_.penStyle) != Qt::NoPen ? std::max(1.0, penPixels) / 2 : 0;
  QRectF inner = device.adjusted(inset, inset, -inset, -inset);
  switch (d_.kind) {
    case kRoundRect: {
      // The corner size scales by the uninset device width over the page width. For example, a
      // corner of 40 units on a 200-unit-wide object that is 100 pixels wide gives cw = 20, so the
      // radius is 10.
      const double cw = double(d_.cornerWidth) * device.width() / double(widthOf(p));
      const double ch = double(d_.cornerHeight) * device.height() / double(heightOf(p));
      painter.drawRoundedRect(inner, cw / 2, ch / 2);
      break;
    }
    case kOval: painter.drawEllipse(inner); break;
    default: painter.drawRect(inner); break;
  }
  painter.restore();
}

void CDrawText::draw(QPainter& painter, LayoutView& view) {
  const bool printing = view.printing();
  // Placeholder text appears on the screen but is never printed.
  if (d_.text.empty() || (printing && d_.text == kPlaceholderText)) return;
  const PageRect p = d_.position;
  // Logical box: printer pixels while printing, page units on the screen.
  PageRect box;
  if (printing) {
    QPoint a = view.toDevice({p.left, p.top}), b = view.toDevice({p.right, p.bottom});
    box = normalised({a.x(), a.y(), b.x(), b.y()});
  } else {
    box = p;
    // On the screen, page y points up, so top is made the larger y before the box is converted.
    if (box.top < box.bottom) std::swap(box.top, box.bottom);
    if (box.right < box.left) std::swap(box.left, box.right);
  }
  // Boxes whose width plus height come to under 10 logical units are not drawn.
  if (std::abs(widthOf(box)) + std::abs(heightOf(box)) < 10) return;

  // Everything below is in device pixels; one logical unit is one pixel while printing.
  const double unitX = printing ? 1.0 : scaleX(view), unitY = printing ? 1.0 : scaleY(view);
  // The font height is scaled by dpi / 720. For example, a height of 240 at 600 dpi gives 200
  // pixels; on the screen the 100 page units per inch are then turned into pixels.
  const double height = printing ? std::abs(double(d_.font.height)) * view.printerDpiY() / 720
                                 : std::abs(double(d_.font.height)) * 100 / 720 * unitY;
  if (height < 1) return;
  QFont font(QString::fromLatin1(d_.font.faceName.c_str()));
  font.setPixelSize(std::max(1, int(std::lround(height))));
  // A weight of 0 is taken as 400, and every weight is held within Qt's range of 100 to 900.
  font.setWeight(QFont::Weight(std::clamp(d_.font.weight == 0 ? 400 : d_.font.weight, 100, 900)));
  font.setItalic(d_.font.italic != 0);
  font.setUnderline(d_.font.underline != 0);
  font.setStrikeOut(d_.font.strikeOut != 0);
  QFontMetricsF metrics(font, painter.device());
  std::array<double, 256> widths{};
  // The advance widths of all 256 single-byte codes are measured once here, so breakTextLines can
  // measure the stored bytes without the painter.
  for (int code = 0; code < 256; ++code) widths[std::size_t(code)] = metrics.horizontalAdvance(QChar(code));

  QRect device = printing ? QRect(QPoint(box.left, box.top), QPoint(box.right - 1, box.bottom - 1))
                          : deviceRect(view, box);
  // The right edge comes from the box width times the pixel scale, not from the device rectangle's
  // inclusive right.
  const double left = device.left(), right = device.left() + double(widthOf(box)) * unitX;
  // The first line starts one logical unit from the box's upper edge: above it on paper (y down),
  // inside it on the screen (y up).
  double y = printing ? device.top() - 1.0 : device.top() + unitY;
  std::vector<TextLine> lines = breakTextLines(d_.text, widths, left, right);

  painter.save();
  painter.setClipRect(device);
  painter.setFont(font);
  painter.setPen(colorOf(d_.textColor));
  painter.setBackgroundMode(Qt::TransparentMode);
  // Each line's baseline sits one ascent below y, and y advances by the font's line height. Lines
  // past the box's bottom are cut off by the clip, not skipped.
  for (const TextLine& line : lines) {
    painter.drawText(QPointF(left + 1, y + metrics.ascent()),
                     QString::fromLatin1(d_.text.data() + line.start, qsizetype(line.length)));
    y += metrics.height();
  }
  painter.restore();
}

// Text from the edit box is stored in the single-byte form that draw() and the widths table
// expect.
void CDrawText::setEditedText(const QString& text) { d_.text = latin1FromEditText(text); }

void CDrawImage::draw(QPainter& painter, LayoutView& view) {
  if (!picture_.hasImage()) return;
  const PageRect p = normalised(d_.position);
  // An object with no width or height would make the clip's corner scaling divide by zero, so it
  // is not drawn.
  if (widthOf(p) == 0 || heightOf(p) == 0) return;
  QRect device = deviceRect(view, p);
  painter.save();
  // Shape 1 clips to a rounded rectangle and 2 to an oval; other shapes draw unclipped.
  if (d_.pictureShape == 1 || d_.pictureShape == 2) painter.setClipPath(pictureClip(d_, device));
  if (view.printing()) {
    // Printed from the stored picture itself, not the screen's cut copy.
    CIDImage fresh;
    // Only a return of 0 from loadBestPicture leads to printing; on any other code, nothing is
    // printed for this picture.
    if (photos_->loadBestPicture(d_.photoName, fresh) == 0)
      sendPictureTiles(painter, fresh, d_.crop, device, view.printerDpiX(), view.printerDpiY());
  } else {
    // The held picture is stretched to fill the object's device rectangle.
    painter.drawImage(QRectF(device), viewOf(picture_));
  }
  painter.restore();
}

}  // namespace vlm::layout
