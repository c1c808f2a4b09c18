#include "OriginalImageWindow.h"

#include <QPainter>

#include "ThumbnailCache.h"

namespace vlm {

OriginalImageWindow::OriginalImageWindow(const QImage& picture, const QString& fileName, bool smooth)
    : QWidget(nullptr, Qt::Window), picture_(picture), fileName_(fileName), smooth_(smooth) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("OriginalImage");
  setGeometry(0, 0, 500, 400);
}

void OriginalImageWindow::paintEvent(QPaintEvent*) {
  if (!titled_) {
    setWindowTitle("Original Image (" + fileName_ + ")");
    titled_ = true;
  }
  QPainter painter(this);
  painter.fillRect(rect(), QColor(0, 0, 64));
  if (picture_.isNull()) return;
  if (!drawFittedCopyServes(fitted_.size(), size())) {
    QSize target = drawFittedSize(picture_.size(), size());
    if (target.isEmpty()) return;
    fitted_ = QPixmap::fromImage(picture_.scaled(target, Qt::IgnoreAspectRatio,
                                                 smooth_ ? Qt::SmoothTransformation : Qt::FastTransformation));
  }
  painter.drawPixmap((width() - fitted_.width()) / 2, (height() - fitted_.height()) / 2, fitted_);
}

}  // namespace vlm
