// "View Original Image": a window of its own with the photo's best picture, fitted into it.
#pragma once

#include <QImage>
#include <QPixmap>
#include <QWidget>

namespace vlm {

class OriginalImageWindow : public QWidget {
  Q_OBJECT
 public:
  OriginalImageWindow(const QImage& picture, const QString& fileName, bool smooth);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage picture_;
  QPixmap fitted_;  // resampled only when the window's size changes
  QString fileName_;
  bool smooth_;
  bool titled_ = false;
};

}  // namespace vlm
