/*
 * Implements three widgets that follow a VE_ImageViewer. The locator shows a scaled thumbnail of
 * the shown image with a red frame around the visible source rectangle, and dragging that frame
 * scrolls the view when the mouse is released. The histogram draws per-channel byte counts as
 * three polylines. The compare strip labels the two sides of the divider. The locator and
 * histogram refresh on viewChanged and the strip on dividerChanged. The locator caches its
 * thumbnail with the image pointer and size it came from, so it rebuilds only when those or the
 * widget size change.
 */
#include "ViewerCompanions.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPolygonF>
#include <algorithm>

#include "ImageViewer.h"
#include "image/CIDImage.h"

namespace vlm::editor {

LocatorControl::LocatorControl(VE_ImageViewer* view, QWidget* parent) : QWidget(parent), view_(view) {
  setObjectName("LocatorControl");
  // A scroll or zoom only repaints the mark; the thumbnail is rebuilt only when the shown image
  // pointer or its dimensions differ from the cached ones.
  connect(view, &VE_ImageViewer::viewChanged, this, [this] {
    const CIDImage* image = view_->shownImage();
    QSize size = image ? QSize(image->width(), image->height()) : QSize();
    if (image != thumbOf_ || size != thumbSourceSize_) rebuild();
    update();
  });
}

// The thumbnail centred in the widget; empty when there is no thumbnail, which markRect and
// paintEvent use to bail out.
QRect LocatorControl::pictureRect() const {
  if (thumb_.isNull()) return {};
  return QRect((width() - thumb_.width()) / 2, (height() - thumb_.height()) / 2, thumb_.width(), thumb_.height());
}

void LocatorControl::rebuild() {
  const CIDImage* image = view_->shownImage();
  thumbOf_ = image;
  thumb_ = QImage();
  thumbSourceSize_ = {};
  // The cache is cleared first so an early return leaves no stale thumbnail; below 3 pixels
  // nothing fits inside the one-pixel margin on each side.
  if (!image || !image->hasImage() || width() < 3 || height() < 3) return;
  thumbSourceSize_ = QSize(image->width(), image->height());
  // Keeps the aspect ratio: a 202x102 widget and a 1000x400 image give min(200/1000, 100/400) =
  // 0.2, so the thumbnail is 200x80.
  double scale = std::min((width() - 2.0) / image->width(), (height() - 2.0) / image->height());
  // Each side is at least one pixel, so very thin images still yield a thumbnail.
  QSize size(std::max(1, static_cast<int>(image->width() * scale)), std::max(1, static_cast<int>(image->height() * scale)));
  thumb_ = cutAndScale(*image, QRect(0, 0, image->width(), image->height()), size);
}

QRect LocatorControl::markRect() const {
  const CIDImage* image = view_->shownImage();
  QRect picture = pictureRect();
  if (!image || !image->hasImage() || picture.isEmpty()) return {};
  QRect source = view_->visibleSourceRect();
  // Each axis has its own factor. With a thumbnail 200 wide and an image 1000 wide, sx = 0.2, so a
  // visible source x of 500 and width 250 gives a mark 100 pixels in and 50 wide; marks are at
  // least 2 pixels so they stay visible at high zoom.
  double sx = static_cast<double>(picture.width()) / image->width();
  double sy = static_cast<double>(picture.height()) / image->height();
  return QRect(picture.left() + static_cast<int>(source.left() * sx), picture.top() + static_cast<int>(source.top() * sy),
               std::max(2, static_cast<int>(source.width() * sx)), std::max(2, static_cast<int>(source.height() * sy)));
}

// Centres a mark of the current size on the pointer, then pushes it back inside the picture; left
// and top are checked last, so they win when the mark is larger than the picture.
QRect LocatorControl::clampedMark(QPoint centre) const {
  QRect picture = pictureRect();
  QRect mark = markRect();
  mark.moveCenter(centre);
  if (mark.right() > picture.right()) mark.moveRight(picture.right());
  if (mark.bottom() > picture.bottom()) mark.moveBottom(picture.bottom());
  if (mark.left() < picture.left()) mark.moveLeft(picture.left());
  if (mark.top() < picture.top()) mark.moveTop(picture.top());
  return mark;
}

// During a drag the frame follows dragMark_ rather than the view, which only scrolls on release.
void LocatorControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().window());
  if (thumb_.isNull()) return;
  QRect picture = pictureRect();
  painter.drawImage(picture.topLeft(), thumb_);
  painter.setPen(QPen(Qt::red, 1));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(dragging_ ? dragMark_ : markRect());
}

void LocatorControl::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || thumb_.isNull()) return;
  dragging_ = true;
  dragMark_ = clampedMark(event->position().toPoint());
  update();
}

void LocatorControl::mouseMoveEvent(QMouseEvent* event) {
  if (!dragging_) return;
  dragMark_ = clampedMark(event->position().toPoint());
  update();
}

void LocatorControl::mouseReleaseEvent(QMouseEvent* event) {
  if (!dragging_ || event->button() != Qt::LeftButton) return;
  dragging_ = false;
  const CIDImage* image = view_->shownImage();
  // Releasing outside the widget cancels the drag without scrolling. Otherwise the mark's top-left
  // is mapped back by the inverse scale: sx = 5 and a mark 100 pixels right of the picture give
  // source x 500.
  if (rect().contains(event->position().toPoint()) && image && image->hasImage()) {
    QRect picture = pictureRect();
    double sx = static_cast<double>(image->width()) / picture.width();
    double sy = static_cast<double>(image->height()) / picture.height();
    view_->scrollToSource(QPoint(static_cast<int>((dragMark_.left() - picture.left()) * sx),
                                 static_cast<int>((dragMark_.top() - picture.top()) * sy)));
  }
  update();
}

void LocatorControl::resizeEvent(QResizeEvent*) { rebuild(); }

// Converts to RGB888 when needed so each pixel is three consecutive bytes, read row by row through
// scan lines. A null image yields all-zero counts.
HistogramCounts countHistogram(const QImage& rgb888) {
  HistogramCounts counts{};
  if (rgb888.isNull()) return counts;
  QImage image = rgb888.format() == QImage::Format_RGB888 ? rgb888 : rgb888.convertToFormat(QImage::Format_RGB888);
  for (int y = 0; y < image.height(); ++y) {
    const uchar* row = image.constScanLine(y);
    for (int x = 0; x < image.width(); ++x) {
      ++counts[0][row[3 * x]];
      ++counts[1][row[3 * x + 1]];
      ++counts[2][row[3 * x + 2]];
    }
  }
  return counts;
}

HistogramControl::HistogramControl(VE_ImageViewer* view, QWidget* parent) : QWidget(parent), view_(view) {
  setObjectName("HistogramControl");
  connect(view, &VE_ImageViewer::viewChanged, this, [this] {
    recount();
    update();
  });
}

// Counts the working copy while the panel is open and it holds an image, otherwise the base copy.
void HistogramControl::recount() {
  const QImage& working = view_->workingCopy();
  counts_ = countHistogram(view_->panelOpen() && !working.isNull() ? working : view_->baseCopy());
}

void HistogramControl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), Qt::white);
  // Starting at 1 keeps the division below from dividing by zero on an empty histogram.
  std::uint64_t largest = 1;
  for (const auto& channel : counts_) largest = std::max(largest, *std::max_element(channel.begin(), channel.end()));
  // Logical x from -10 to 266 left to right, y from -40 at the bottom to 256 at the top.
  painter.setWindow(QRect(-10, -256, 276, 296));
  painter.setViewport(rect());
  // Negates y so larger counts are drawn higher in the window set above.
  auto at = [](double x, double y) { return QPointF(x, -y); };
  painter.setPen(QPen(Qt::black, 0));
  painter.drawLine(at(-1, -6), at(-1, 256));
  painter.drawLine(at(-1, -6), at(256, -6));
  const QColor colours[3] = {Qt::red, Qt::green, Qt::blue};
  for (int c = 0; c < 3; ++c) {
    QPolygonF line;
    for (int i = 0; i < 256; ++i)
      line << at(i, static_cast<double>(counts_[static_cast<std::size_t>(c)][static_cast<std::size_t>(i)] * 256 / largest));
    painter.setPen(QPen(colours[c], 0));
    painter.drawPolyline(line);
  }
}

CompareLabelStrip::CompareLabelStrip(VE_ImageViewer* view, QWidget* parent) : QWidget(parent), view_(view) {
  setObjectName("CompareLabelStrip");
  connect(view, &VE_ImageViewer::dividerChanged, this, qOverload<>(&QWidget::update));
}

void CompareLabelStrip::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.fillRect(rect(), palette().button());
  if (!view_->compareMode()) return;
  // dividerX is in viewport coordinates; the viewport's offset within the parent minus this
  // strip's x converts it to strip coordinates.
  int split = view_->dividerX() + (view_->viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x());
  painter.setPen(palette().buttonText().color());
  QFontMetrics metrics(font());
  QRect left(0, 0, std::max(0, split), height());
  // The right label stops 4 pixels short of the edge, and both widths clamp at zero when the
  // divider lies outside the strip.
  QRect right(split, 0, std::max(0, width() - 4 - split), height());
  painter.drawText(left, Qt::AlignLeft | Qt::AlignVCenter, metrics.elidedText(" Original Image", Qt::ElideRight, left.width()));
  painter.drawText(right, Qt::AlignRight | Qt::AlignVCenter,
                   metrics.elidedText("Modified Image", Qt::ElideRight, right.width()));
}

}  // namespace vlm::editor
