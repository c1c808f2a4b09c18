/*
 * Prepares and draws slide show frames. makeSlidePicture fits a photo into the screen above its
 * caption and converts it to 32-bit RGB. composeSlideFrame draws the ground, the picture and the
 * caption strip into a screen-sized image. For each transition step, applyTransitionStep copies
 * rectangles row by row from the next or old frame, or fills them with the ground.
 */
#include "SlideShowFrame.h"

#include <QFontMetrics>
#include <QPainter>
#include <cstring>

namespace vlm {

namespace {
constexpr QImage::Format kScreenFormat = QImage::Format_RGB32;
}

QImage fitSlidePicture(const QImage& picture, QSize box, bool highQuality) {
  // A null picture or an empty box leaves the picture as it is.
  if (picture.isNull() || box.width() <= 0 || box.height() <= 0) return picture;
  if (picture.width() <= box.width() && picture.height() <= box.height()) return picture;
  // Proportions are kept: 2000×1000 in a 1000×800 box becomes 1000×500.
  return picture.scaled(box, Qt::KeepAspectRatio, highQuality ? Qt::SmoothTransformation : Qt::FastTransformation);
}

int measureCaption(const QString& caption, int width, const QFont& font) {
  if (caption.isEmpty()) return 0;
  QFontMetrics metrics(font);
  // The tall bounding box lets the text wrap only at the width; the 4 added pixels are the strip's
  // lines above the text.
  QRect laidOut = metrics.boundingRect(QRect(0, 0, std::max(1, width), 100000), Qt::AlignHCenter | Qt::TextWordWrap,
                                       caption);
  return laidOut.height() + 4;
}

QSize slidePictureBox(QSize screen, int captionHeight) {
  return QSize(screen.width(), screen.height() - captionHeight);
}

SlidePicture makeSlidePicture(int index, const QImage& picture, const QString& caption, int captionHeight,
                              QSize screen, bool highQuality) {
  SlidePicture slide;
  slide.index = index;
  slide.caption = caption;
  slide.captionHeight = captionHeight;
  slide.picture = fitSlidePicture(picture, slidePictureBox(screen, captionHeight), highQuality);
  if (!slide.picture.isNull() && slide.picture.format() != kScreenFormat)
    slide.picture = slide.picture.convertToFormat(kScreenFormat);
  return slide;
}

void composeSlideFrame(QImage& frame, const SlidePicture& slide, const QFont& font) {
  frame.fill(kSlideGround);
  const QImage& picture = slide.picture;
  if (picture.isNull() && slide.caption.isEmpty()) return;
  const int areaWidth = frame.width(), areaHeight = frame.height(), info = slide.captionHeight;
  QPainter painter(&frame);
  int left = picture.width() < areaWidth ? (areaWidth - picture.width()) / 2 : 0;
  int top = 0;
  if (info > 0) {
    // Picture and caption are centred together when both fit, while the strip itself stays on the
    // bottom edge.
    if (picture.height() + info < areaHeight) top = (areaHeight - picture.height() - info) / 2;
    QRect strip(0, areaHeight - info, areaWidth, info);
    const QColor lines[] = {Qt::white, QColor(128, 128, 128), QColor(128, 128, 128), QColor(64, 64, 64)};
    for (int i = 0; i < 4; ++i) {
      painter.setPen(lines[i]);
      painter.drawLine(strip.left(), strip.top() + i, strip.right(), strip.top() + i);
    }
    painter.setPen(Qt::white);
    painter.setFont(font);
    painter.drawText(strip.adjusted(0, 4, 0, 0), Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, slide.caption);
  } else if (picture.height() < areaHeight) {
    top = (areaHeight - picture.height()) / 2;
  }
  if (!picture.isNull()) painter.drawImage(left, top, picture);
}

void applyTransitionStep(QImage& screen, const QImage& next, const QImage& old,
                         const std::vector<TransitionBlit>& blits) {
  const int bytesPerPixel = 4;
  for (const TransitionBlit& b : blits) {
    for (int row = 0; row < b.height; ++row) {
      auto* to = reinterpret_cast<QRgb*>(screen.scanLine(b.y + row)) + b.x;
      if (b.source == BlitSource::Ground) {
        std::fill(to, to + b.width, kSlideGround);
        continue;
      }
      const QImage& from = b.source == BlitSource::Next ? next : old;
      const auto* source = reinterpret_cast<const QRgb*>(from.constScanLine(b.fromY + row)) + b.fromX;
      // Each row copies width × 4 bytes, so the blit must lie inside all three images.
      std::memmove(to, source, static_cast<std::size_t>(b.width) * bytesPerPixel);
    }
  }
}

QRect transitionStepBounds(const std::vector<TransitionBlit>& blits) {
  QRect bounds;
  // The result is the union of all copied rectangles; an empty list gives a null rectangle.
  for (const TransitionBlit& b : blits) bounds |= QRect(b.x, b.y, b.width, b.height);
  return bounds;
}

}  // namespace vlm
