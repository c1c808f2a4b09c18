#include "OriginalImageWindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

#include "ThumbnailCache.h"

namespace vlm {

OriginalImageWindow::OriginalImageWindow(const QImage& picture, const QString& fileName, bool smooth)
    : QWidget(nullptr, Qt::Window), picture_(picture), fileName_(fileName), smooth_(smooth) {
  setAttribute(Qt::WA_DeleteOnClose);
  setObjectName("OriginalImage");
  // 500 x 400 inside, its frame (title bar included) at the top left of the usable screen: move()
  // places the frame, where setGeometry() would place the inside and push the title bar off screen.
  resize(500, 400);
  QScreen* screen = QGuiApplication::primaryScreen();
  move(screen ? screen->availableGeometry().topLeft() : QPoint(0, 0));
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
