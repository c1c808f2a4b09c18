// The start-up window: logo, title, description and notices. It ends itself after 7 seconds.
#pragma once

#include <QDialog>

namespace vlm {

class SplashWindow : public QDialog {
  Q_OBJECT
 public:
  explicit SplashWindow(QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// The 48 x 48 logo, drawn rather than shipped.
QPixmap logoPixmap();

}  // namespace vlm
