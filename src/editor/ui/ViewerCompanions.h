// The controls that follow the view: the locator (the whole image with the visible part marked,
// dragged to scroll), the histogram of the shown pixels and the label strip of compare mode.
#pragma once

#include <QWidget>
#include <array>
#include <cstdint>

namespace vlm {
class CIDImage;
}

namespace vlm::editor {

class VE_ImageViewer;

class LocatorControl : public QWidget {
  Q_OBJECT
 public:
  explicit LocatorControl(VE_ImageViewer* view, QWidget* parent = nullptr);
  // Rebuilds the thumbnail from the document image.
  void rebuild();
  // The visible part's rectangle in the control's pixels.
  QRect markRect() const;

 protected:
  void paintEvent(QPaintEvent*) override;
  void mousePressEvent(QMouseEvent*) override;
  void mouseMoveEvent(QMouseEvent*) override;
  void mouseReleaseEvent(QMouseEvent*) override;
  void resizeEvent(QResizeEvent*) override;

 private:
  QRect pictureRect() const;
  QRect clampedMark(QPoint centre) const;

  VE_ImageViewer* view_;
  QImage thumb_;
  const CIDImage* thumbOf_ = nullptr;
  QSize thumbSourceSize_;
  bool dragging_ = false;
  QRect dragMark_;
};

// 256 bins for each of the three bytes of a pixel.
using HistogramCounts = std::array<std::array<std::uint64_t, 256>, 3>;
HistogramCounts countHistogram(const QImage& rgb888);

class HistogramControl : public QWidget {
  Q_OBJECT
 public:
  explicit HistogramControl(VE_ImageViewer* view, QWidget* parent = nullptr);
  const HistogramCounts& counts() const { return counts_; }
  void recount();

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  VE_ImageViewer* view_;
  HistogramCounts counts_{};
};

class CompareLabelStrip : public QWidget {
  Q_OBJECT
 public:
  explicit CompareLabelStrip(VE_ImageViewer* view, QWidget* parent = nullptr);

 protected:
  void paintEvent(QPaintEvent*) override;

 private:
  VE_ImageViewer* view_;
};

}  // namespace vlm::editor
