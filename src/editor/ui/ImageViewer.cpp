/*
 * Keeps a screen-sized base copy of the visible part of a document image, resampled by nearest
 * pixel, beside a working copy that the open panel fills with its preview. Scroll bars count
 * zoomed pixels, and visibleSourceRect turns their position back into image pixels. Each refresh
 * cuts the base copy again; when the visible part or the zoomed size changed while a panel is
 * open, it also resizes the working copy and calls the preview hook. paintEvent draws the centred
 * image, the compare split, the mask overlay, the divider and the tool. A mouse press near the
 * divider starts a divider drag; otherwise mouse events reach the tool in image coordinates.
 */
#include "ImageViewer.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

#include "MaskOverlay.h"
#include "image/CIDImage.h"

namespace vlm::editor {

namespace {
const QColor kMarginColour(0xC0, 0xC0, 0xC0);
const QColor kEmptyColour(0x00, 0x00, 0x80);  // 0x800000 in the editor's BGR notation
}  // namespace

// Returns an empty image for no image, an empty source or an empty size. Rows of the image are
// read width * 3 bytes apart, and the three bytes of each pixel are copied in the same order.
QImage cutAndScale(const CIDImage& image, const QRect& source, QSize size) {
  if (!image.hasImage() || source.isEmpty() || size.isEmpty()) return {};
  QImage out(size, QImage::Format_RGB888);
  // A size too large to allocate gives a null image, which is returned as empty rather than
  // written into.
  if (out.isNull()) return {};
  const std::uint8_t* pixels = image.pixels();
  const std::size_t stride = static_cast<std::size_t>(image.width()) * 3;
  // Every output row uses the same source columns, so the columns are worked out once. The long
  // long product keeps x * source width from overflowing. Example: a source 1000 wide scaled to
  // 250 maps x = 3 to 3 * 1000 / 250 = 12, which is column left + 12, clamped into the image.
  std::vector<int> columns(static_cast<std::size_t>(size.width()));
  for (int x = 0; x < size.width(); ++x)
    columns[static_cast<std::size_t>(x)] =
        std::clamp(source.left() + static_cast<int>(static_cast<long long>(x) * source.width() / size.width()), 0,
                   image.width() - 1);
  for (int y = 0; y < size.height(); ++y) {
    int sy = std::clamp(source.top() + static_cast<int>(static_cast<long long>(y) * source.height() / size.height()),
                        0, image.height() - 1);
    const std::uint8_t* row = pixels + static_cast<std::size_t>(sy) * stride;
    std::uint8_t* target = out.scanLine(y);
    for (int x = 0; x < size.width(); ++x) {
      const std::uint8_t* p = row + static_cast<std::size_t>(columns[static_cast<std::size_t>(x)]) * 3;
      target[3 * x] = p[0];
      target[3 * x + 1] = p[1];
      target[3 * x + 2] = p[2];
    }
  }
  return out;
}

VE_ImageViewer::VE_ImageViewer(QWidget* parent) : QAbstractScrollArea(parent) {
  setObjectName("VE_ImageViewer");
  setFrameShape(QFrame::StyledPanel);
  viewport()->setMouseTracking(true);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  horizontalScrollBar()->setSingleStep(10);
  verticalScrollBar()->setSingleStep(10);
}

void VE_ImageViewer::showImage(const CIDImage* image, double zoom) {
  image_ = image;
  // A zoom of zero or less falls back to 100 here, while setZoom ignores it and keeps the current
  // zoom.
  zoom_ = zoom > 0 ? zoom : 100.0;
  updateScrollBars();
  refresh();
}

void VE_ImageViewer::setZoom(double zoom) {
  if (zoom <= 0) return;
  zoom_ = zoom;
  updateScrollBars();
  refresh();
}

QSize VE_ImageViewer::scrollSize() const {
  if (!image_ || !image_->hasImage()) return {};
  // Truncation drops fractions, so a 1001-pixel image at 50% is 500 pixels wide.
  return {static_cast<int>(std::trunc(image_->width() * zoom_ / 100.0)),
          static_cast<int>(std::trunc(image_->height() * zoom_ / 100.0))};
}

void VE_ImageViewer::updateScrollBars() {
  QSize size = scrollSize();
  QSize client = viewport()->size();
  horizontalScrollBar()->setPageStep(client.width());
  verticalScrollBar()->setPageStep(client.height());
  // The range is zero when the image fits the viewport, because the image is then centred instead
  // of scrolled.
  horizontalScrollBar()->setRange(0, std::max(0, size.width() - client.width()));
  verticalScrollBar()->setRange(0, std::max(0, size.height() - client.height()));
}

QRect VE_ImageViewer::visibleSourceRect() const {
  if (!image_ || !image_->hasImage()) return {};
  QSize size = scrollSize();
  QSize client = viewport()->size();
  int visibleWidth = std::min(client.width(), size.width());
  int visibleHeight = std::min(client.height(), size.height());
  // Turns a scroll offset and a visible length in view pixels into a span of image pixels. If the
  // span would end at or past the image edge, it is pulled back to end there. Example: a
  // 1000-pixel image at zoom 200 in a 600-pixel view has a 300-pixel span; a scroll of 1400 gives
  // 700..1000, which is kept ending at 1000.
  auto span = [&](int scroll, int visible, int extent, int& low, int& high) {
    low = static_cast<int>(scroll * 100.0 / zoom_);
    int inImage = static_cast<int>(visible * 100.0 / zoom_);
    high = low + inImage;
    if (high >= extent) {
      high = extent;
      low = std::max(0, extent - inImage);
    }
  };
  int left, right, top, bottom;
  span(horizontalScrollBar()->value(), visibleWidth, image_->width(), left, right);
  span(verticalScrollBar()->value(), visibleHeight, image_->height(), top, bottom);
  // right and bottom are exclusive ends, while QRect's corner form is inclusive, hence the minus
  // one.
  return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1));
}

QPoint VE_ImageViewer::imageOrigin() const {
  QSize size = scrollSize();
  QSize client = viewport()->size();
  // A smaller image is centred; a larger one starts at minus the scroll offset, so the origin may
  // be negative.
  int x = size.width() < client.width() ? (client.width() - size.width()) / 2 : -horizontalScrollBar()->value();
  int y = size.height() < client.height() ? (client.height() - size.height()) / 2 : -verticalScrollBar()->value();
  return {x, y};
}

void VE_ImageViewer::scrollToSource(QPoint topLeft) {
  horizontalScrollBar()->setValue(static_cast<int>(topLeft.x() * zoom_ / 100.0));
  verticalScrollBar()->setValue(static_cast<int>(topLeft.y() * zoom_ / 100.0));
  refresh();
}

void VE_ImageViewer::refresh() {
  QRect source = visibleSourceRect();
  QSize size = scrollSize();
  QSize client = viewport()->size();
  QSize visible(std::min(client.width(), size.width()), std::min(client.height(), size.height()));
  base_ = image_ ? cutAndScale(*image_, source, visible) : QImage();
  // The hook runs only when what is shown moved or changed size, so a refresh at the same place
  // does not recompute the panel's preview. The working copy is reset to the base only when their
  // sizes differ.
  const bool moved = source != lastVisible_ || size != lastScrollSize_;
  lastVisible_ = source;
  lastScrollSize_ = size;
  if (panelOpen_ && moved) {
    if (working_.size() != base_.size()) working_ = base_.copy();
    if (previewHook_) previewHook_();
  }
  viewport()->update();
  emit viewChanged();
}

QImage VE_ImageViewer::screenCopyOf(const CIDImage& image) const {
  QRect source = visibleSourceRect();
  QSize size = scrollSize();
  QSize client = viewport()->size();
  // Uses the same source rectangle and size as refresh, so the result lines up pixel for pixel
  // with the base copy.
  return cutAndScale(image, source, QSize(std::min(client.width(), size.width()), std::min(client.height(), size.height())));
}

void VE_ImageViewer::setWorkingCopy(QImage image) {
  working_ = std::move(image);
  viewport()->update();
  emit viewChanged();
}

void VE_ImageViewer::setPanelOpen(bool open) {
  panelOpen_ = open;
  // Seeds the working copy from the base when sizes differ, so the right-hand side has a picture
  // before the panel's first preview.
  if (open && working_.size() != base_.size()) working_ = base_.copy();
  viewport()->update();
}

void VE_ImageViewer::setCompareMode(bool on) {
  compare_ = on;
  viewport()->update();
  emit dividerChanged();
}

void VE_ImageViewer::setDivider(double percent) {
  divider_ = std::clamp(percent, 1.0, 99.0);
  viewport()->update();
  emit dividerChanged();
}

int VE_ImageViewer::dividerX() const {
  int x = static_cast<int>(divider_ * viewport()->width() / 100.0);
  // Keeps the divider at least one pixel in.
  return x < 2 ? 1 : x;
}

void VE_ImageViewer::setShowMask(bool on) {
  showMask_ = on;
  viewport()->update();
}

void VE_ImageViewer::setMaskShapes(std::vector<edit::MaskShape> shapes) {
  mask_ = std::move(shapes);
  viewport()->update();
}

void VE_ImageViewer::drawMask(QPainter& painter, const QRect& shown) const {
  painter.drawImage(shown.topLeft(), overlayCache_.overlay(mask_, mapping(), scrollSize(), shown));
}

void VE_ImageViewer::paintEvent(QPaintEvent*) {
  QPainter painter(viewport());
  if (!image_ || !image_->hasImage() || base_.isNull()) {
    painter.fillRect(viewport()->rect(), kEmptyColour);
    return;
  }
  painter.fillRect(viewport()->rect(), kMarginColour);
  QSize size = scrollSize();
  QSize client = viewport()->size();
  // Only the centring offset is needed, not the scroll offset, because the base copy already holds
  // just the visible part.
  QPoint at(size.width() < client.width() ? (client.width() - size.width()) / 2 : 0,
            size.height() < client.height() ? (client.height() - size.height()) / 2 : 0);
  const QImage& right = panelOpen_ && !working_.isNull() ? working_ : base_;
  if (compare_) {
    // The split is moved into base-copy coordinates: left of it the base copy is drawn, and right
    // of it the preview.
    int split = std::clamp(dividerX() - at.x(), 0, base_.width());
    painter.drawImage(at, base_, QRect(0, 0, split, base_.height()));
    painter.drawImage(at + QPoint(split, 0), right, QRect(split, 0, right.width() - split, right.height()));
  } else {
    painter.drawImage(at, right);
  }
  if (!mask_.empty() && showMask_) drawMask(painter, QRect(at, base_.size()));
  if (compare_) {
    // During a drag the lines follow the pointer; the stored percentage changes only on release.
    int x = dividingX();
    int h = client.height();
    painter.setPen(Qt::white);
    painter.drawLine(x - 2, 0, x - 2, h);
    painter.setPen(kMarginColour);
    painter.drawLine(x - 1, 0, x - 1, h);
    painter.drawLine(x, 0, x, h);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(x + 1, 0, x + 1, h);
  }
  if (tool_) tool_->paint(painter, mapping());
}

int VE_ImageViewer::dividingX() const { return dividing_ ? dragX_ : dividerX(); }

void VE_ImageViewer::resizeEvent(QResizeEvent* event) {
  QAbstractScrollArea::resizeEvent(event);
  updateScrollBars();
  refresh();
}

void VE_ImageViewer::scrollContentsBy(int, int) { refresh(); }

bool VE_ImageViewer::nearDivider(int x) const {
  // The tolerance is 1% of the viewport width and at least one pixel; an 800-pixel view gives 8
  // pixels on either side.
  int tolerance = std::max(1, viewport()->width() / 100);
  return compare_ && std::abs(x - dividerX()) <= tolerance;
}

void VE_ImageViewer::setTool(std::unique_ptr<ViewTool> tool) {
  tool_ = std::move(tool);
  viewport()->update();
}

std::unique_ptr<ViewTool> VE_ImageViewer::takeTool() {
  // After the move tool_ is empty, so later mouse events go to no tool.
  viewport()->update();
  return std::move(tool_);
}

void VE_ImageViewer::mousePressEvent(QMouseEvent* event) {
  int x = static_cast<int>(event->position().x());
  // A divider drag takes precedence over the tool.
  if (event->button() == Qt::LeftButton && nearDivider(x)) {
    dividing_ = true;
    dragX_ = x;
    viewport()->setCursor(Qt::SizeHorCursor);
    viewport()->update();
    return;
  }
  if (!tool_) return;
  tool_->modifiers = event->modifiers();
  // The tool receives its modifiers and the press point already mapped to image pixels.
  QPoint at = mapping().toImage(event->position().toPoint());
  if (event->button() == Qt::LeftButton)
    tool_->press(at, event->modifiers());
  else if (event->button() == Qt::RightButton)
    tool_->rightPress(at);
  viewport()->update();
}

void VE_ImageViewer::mouseDoubleClickEvent(QMouseEvent* event) {
  if (tool_ && event->button() == Qt::LeftButton) {
    tool_->doubleClick(mapping().toImage(event->position().toPoint()));
    viewport()->update();
  }
}

void VE_ImageViewer::mouseMoveEvent(QMouseEvent* event) {
  int x = static_cast<int>(event->position().x());
  // While the divider is dragged, the tool gets no moves.
  if (dividing_) {
    dragX_ = x;
    viewport()->update();
    return;
  }
  if (tool_) {
    tool_->modifiers = event->modifiers();
    tool_->move(mapping().toImage(event->position().toPoint()), event->buttons() & Qt::LeftButton);
    viewport()->update();
  }
  if (nearDivider(x))
    viewport()->setCursor(Qt::SizeHorCursor);
  else
    viewport()->unsetCursor();
}

void VE_ImageViewer::mouseReleaseEvent(QMouseEvent* event) {
  // A tool receives the release only when no divider drag is under way.
  if (!dividing_ && tool_ && event->button() == Qt::LeftButton) {
    tool_->modifiers = event->modifiers();
    tool_->release(mapping().toImage(event->position().toPoint()));
    viewport()->update();
    return;
  }
  if (!dividing_ || event->button() != Qt::LeftButton) return;
  dividing_ = false;
  viewport()->unsetCursor();
  int width = std::max(1, viewport()->width());
  // The release point is stored as a percentage of the viewport width: x = 200 in an 800-pixel
  // view gives 25. setDivider clamps it to 1..99.
  setDivider(100.0 * event->position().x() / width);
}

}  // namespace vlm::editor
