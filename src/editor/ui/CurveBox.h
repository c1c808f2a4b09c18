// The panels' pictures of their values: the curve box (up to four lookup tables drawn as curves
// over a grid) and the colour strips (the hue circle before and after a hue, saturation and
// lightness change).
#pragma once

#include <QColor>
#include <QWidget>
#include <array>
#include <optional>

#include "editor/ops/ToneCurve.h"

namespace vlm::editor {

class CurveBox : public QWidget {
  Q_OBJECT
 public:
  explicit CurveBox(QWidget* parent = nullptr);
  void setCurve(int index, const edit::ToneTable& table, QColor colour);
  void clearCurves();
  const std::optional<edit::ToneTable>& curve(int index) const { return curves_[static_cast<std::size_t>(index)]; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  std::array<std::optional<edit::ToneTable>, 4> curves_;
  std::array<QColor, 4> colours_;
};

class ColourStrip : public QWidget {
  Q_OBJECT
 public:
  explicit ColourStrip(QWidget* parent = nullptr);
  void setShifts(int hue, int saturation, int lightness);
  // The colour of column i (0..359) for the current shifts.
  QColor columnColour(int i) const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  int hue_ = 0, saturation_ = 0, lightness_ = 0;
};

}  // namespace vlm::editor
