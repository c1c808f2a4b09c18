/*
 * Two small picture widgets are drawn here: CurveBox keeps up to four optional tone tables, each
 * with a colour, and paints them as 256-point polylines over a fixed grid. ColourStrip paints 360
 * one-degree columns of the hue circle, moved by the hue, saturation and lightness shifts it was
 * given. Each setter only stores its values and calls update(), so all drawing happens later, in
 * paintEvent.
 */
#include "CurveBox.h"

#include <QPainter>
#include <QPolygonF>

#include "editor/ops/ColorModel.h"

namespace vlm::editor {

CurveBox::CurveBox(QWidget* parent) : QWidget(parent) {
  setObjectName("curveBox");
  setMinimumSize(120, 120);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void CurveBox::setCurve(int index, const edit::ToneTable& table, QColor colour) {
  // index picks one of the four slots (0..3). Setting a slot again replaces both its table and its
  // colour.
  curves_[static_cast<std::size_t>(index)] = table;
  colours_[static_cast<std::size_t>(index)] = colour;
  update();
}

void CurveBox::clearCurves() {
  for (auto& curve : curves_) curve.reset();
  update();
}

void CurveBox::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  int side = std::min(width(), height());
  // The drawing stays square and centred: side is the smaller dimension, so a 200 x 120 widget
  // gets a 120-pixel square starting at x 40.
  QRect square((width() - side) / 2, (height() - side) / 2, side, side);
  painter.fillRect(square, Qt::white);
  // Logical 276 x 276 units, (0, 0) ten units in from the bottom-left corner, y upwards.
  const double scale = side / 276.0;
  // Maps logical units to pixels and flips y. At side 276 the scale is 1, so (0, 0) lands 10
  // pixels in from the left edge and 10 pixels above the bottom.
  auto at = [&](double x, double y) {
    return QPointF(square.left() + (x + 10) * scale, square.bottom() - (y + 10) * scale);
  };
  painter.setRenderHint(QPainter::Antialiasing, false);
  const QColor grid(0xC0, 0xC0, 0xFF);
  painter.setPen(grid);
  painter.drawLine(at(0, -10), at(0, 266));
  painter.drawLine(at(-10, 0), at(266, 0));
  // Grid lines at the quarter marks of the 0..255 range, in both directions.
  for (int v : {63, 127, 191, 255}) {
    painter.drawLine(at(v, 0), at(v, 255));
    painter.drawLine(at(0, v), at(255, v));
  }
  // The diagonal is where a table that leaves every value unchanged would lie.
  painter.drawLine(at(255, 255), at(0, 0));
  for (std::size_t k = 0; k < curves_.size(); ++k) {
    if (!curves_[k]) continue;
    QPolygonF line;
    // Entry i is the curve's height at x = i, so values outside 0..255 are drawn beyond the grid.
    for (int i = 0; i < 256; ++i) line << at(i, (*curves_[k])[static_cast<std::size_t>(i)]);
    painter.setPen(colours_[k]);
    painter.drawPolyline(line);
  }
}

ColourStrip::ColourStrip(QWidget* parent) : QWidget(parent) {
  setMinimumSize(120, 24);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void ColourStrip::setShifts(int hue, int saturation, int lightness) {
  hue_ = hue;
  saturation_ = saturation;
  lightness_ = lightness;
  update();
}

QColor ColourStrip::columnColour(int i) const {
  int h = i + hue_;
  // A single correction wraps the hue into 0..359 as long as i + hue stays within -360..719.
  if (h >= 360) h -= 360;
  if (h < 0) h += 360;
  // Saturation moves 0.005 per step from 0.5. Lightness uses integer division: a shift of 0 gives
  // 164, 50 gives 228 and -100 gives 36.
  edit::Hsl hsl{static_cast<double>(h), 0.5 + saturation_ * 0.005, static_cast<double>(164 + (128 * lightness_) / 100)};
  std::uint8_t rgb[3];
  edit::hslToRgb(hsl, rgb);
  return QColor(rgb[0], rgb[1], rgb[2]);
}

void ColourStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // 360 x 50 logical units stretched over the control.
  const double sx = width() / 360.0;
  for (int i = 0; i < 360; ++i) {
    // Each column is one pixel wider than its step, so fractional widths leave no gaps between
    // neighbours.
    QRectF column(i * sx, 0, sx + 1, height());
    painter.fillRect(column, columnColour(i));
  }
}

}  // namespace vlm::editor
