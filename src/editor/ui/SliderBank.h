// Rows of slider, spin box and read-only number that panels use for their values. A row's value
// counts as chosen when the slider is released, moved by a key or stepped by the spin box; only
// then does the bank tell the panel to recompute its preview.
#pragma once

#include <QSlider>
#include <QWidget>
#include <optional>
#include <vector>

class QGridLayout;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace vlm::editor {

// A slider whose channel jumps to the click and whose keys count as a release.
class ChannelSlider : public QSlider {
  Q_OBJECT
 public:
  explicit ChannelSlider(QWidget* parent = nullptr);

  // The value a click at x (widget coordinates) inside the channel selects.
  int valueAtChannelPosition(int x) const;

 signals:
  void chosen(int value);

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
};

class SliderBank : public QWidget {
  Q_OBJECT
 public:
  // One row per label (at most four); an empty label gives a row without a caption.
  explicit SliderBank(const std::vector<QString>& labels, QWidget* parent = nullptr);

  int rowCount() const { return static_cast<int>(rows_.size()); }
  // Every row to [lo, hi], page 5, line 1, a tick every 25, at start or the middle of the range.
  void initialise(int lo, int hi, std::optional<int> start = std::nullopt);
  int value(int row) const;
  // Sets a row as if the user had chosen the value (the bank then reports the change).
  void choose(int row, int value);
  // Sets a row without reporting.
  void setValue(int row, int value);

  ChannelSlider* slider(int row) const { return rows_[static_cast<std::size_t>(row)].slider; }
  QSpinBox* spin(int row) const { return rows_[static_cast<std::size_t>(row)].spin; }
  QLineEdit* number(int row) const { return rows_[static_cast<std::size_t>(row)].number; }

 signals:
  void changed();

 private:
  struct Row {
    ChannelSlider* slider = nullptr;
    QSpinBox* spin = nullptr;
    QLineEdit* number = nullptr;
  };
  void showNumber(int row, int value);
  std::vector<Row> rows_;
  bool quiet_ = false;
};

}  // namespace vlm::editor
