/*
 * Draws a text record by copying the record's rectangle out of the picture into an RGB888 QImage,
 * painting the text there with QPainter and copying the rectangle back, so nothing outside that
 * rectangle can change. drawTextRecord refuses to draw unless a QGuiApplication exists, and
 * ensureTextPlatform makes one on the offscreen platform. textDrawer wraps drawTextRecord as the
 * callback applyRecord takes.
 */
#include "TextDrawing.h"

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>
#include <algorithm>
#include <cstring>

#include "editor/ops/GeometryOps.h"
#include "image/CIDImage.h"

namespace vlm::edit {

// Points become pixels at 96/72 with integer truncation: 12 points give 16 pixels, and 10 points
// give 960 / 72 = 13.
int textPixelHeight(int points) { return points * 96 / 72; }

bool drawTextRecord(CIDImage& image, const TextParams& original) {
  if (!image.hasImage() || !QGuiApplication::instance()) return false;
  TextParams params = original;
  limitTextParams(params);
  if (params.text.empty()) return true;
  const Rect& r = params.rect;
  // A rectangle outside the picture fails, but an empty or inverted one succeeds with nothing
  // drawn; right and bottom are exclusive, since the width is right - left.
  if (!rectInside(r, image.width(), image.height())) return false;
  int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return true;

  // Work on a copy of the rectangle: the drawing is clipped to it anyway.
  QImage canvas(w, h, QImage::Format_RGB888);
  if (canvas.isNull()) return false;
  for (int y = 0; y < h; ++y)
    std::memcpy(canvas.scanLine(y), image.pixels() + (std::size_t(r.top + y) * std::size_t(image.width()) + std::size_t(r.left)) * 3,
                std::size_t(w) * 3);

  QFont font(QString::fromUtf8(params.font.data(), qsizetype(params.font.size())));
  if (params.size > 0) font.setPixelSize(std::max(1, textPixelHeight(params.size)));
  font.setWeight(params.weight >= 700 ? QFont::Bold : QFont::Normal);
  font.setItalic(params.italic);

  QString text = QString::fromUtf8(params.text.data(), qsizetype(params.text.size()));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  {
    QPainter painter(&canvas);
    if (!painter.isActive()) return false;
    painter.setFont(font);
    // The colour is read as 0xBBGGRR with red in the low byte, so 0x0000FF paints red.
    painter.setPen(QColor(int(params.color & 0xFF), int((params.color >> 8) & 0xFF), int((params.color >> 16) & 0xFF)));
    painter.setClipRect(0, 0, w, h);
    painter.drawText(QRect(0, 0, w, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, text);
  }
  for (int y = 0; y < h; ++y)
    std::memcpy(image.pixels() + (std::size_t(r.top + y) * std::size_t(image.width()) + std::size_t(r.left)) * 3,
                canvas.constScanLine(y), std::size_t(w) * 3);
  return true;
}

TextDrawer textDrawer() {
  return [](CIDImage& image, const TextParams& params) { return drawTextRecord(image, params); };
}

}  // namespace vlm::edit

namespace vlm::edit {

bool ensureTextPlatform() {
  if (QGuiApplication::instance()) return true;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  // argc and argv are static because QGuiApplication keeps references to them for its whole life;
  // the application is never deleted.
  static int argc = 1;
  static char name[] = "vlmtool";
  static char* argv[] = {name, nullptr};
  static QGuiApplication* application = new QGuiApplication(argc, argv);
  return application != nullptr;
}

}  // namespace vlm::edit
