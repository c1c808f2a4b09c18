// Draws a row's thumbnail into a cell of the list or the grid: dark blue ground, the picture
// scaled and centred. Its three error texts are shown once per run, the first one silencing all.
#pragma once

#include <QRect>
#include <QString>
#include <functional>

class QPainter;

namespace vlm {

class ThumbnailCache;

class ThumbnailPainter {
 public:
  using Report = std::function<void(const QString&)>;
  ThumbnailPainter(ThumbnailCache& cache, Report report) : cache_(cache), report_(std::move(report)) {}

  void draw(QPainter& painter, const QRect& cell, int row);
  static void resetErrorsForTests();

 private:
  void reportOnce(const QString& text);
  ThumbnailCache& cache_;
  Report report_;
};

}  // namespace vlm
