/*
 * Builds the slider rows that panels use. The NumberBox only displays a value and passes focus on.
 * ChannelSlider emits chosen when a drag is released, when the groove is clicked, or when a
 * navigation key moves it. SliderBank keeps each row's slider and spin box equal, using quiet_ so
 * that setting one widget from the other does not echo back. It emits changed only for chosen
 * values; during a drag only the number box is updated.
 */
#include "SliderBank.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSlider>

namespace vlm::editor {

namespace {
// The number box passes the focus on: it shows the value, it is not a place to type.
class NumberBox : public QLineEdit {
 public:
  using QLineEdit::QLineEdit;

 protected:
  void focusInEvent(QFocusEvent* event) override {
    // The base class handles the event first, then focus moves to the next widget, so the box
    // never keeps the caret.
    QLineEdit::focusInEvent(event);
    focusNextChild();
  }
};
}  // namespace

ChannelSlider::ChannelSlider(QWidget* parent) : QSlider(Qt::Horizontal, parent) {
  setTickPosition(QSlider::TicksBelow);
  // A drag reports once, on release, not on every step in between.
  connect(this, &QSlider::sliderReleased, this, [this] { emit chosen(value()); });
}

// Maps x linearly across the groove. With groove left 10, width 200 and range 0..100, x 110 gives
// offset 100 and value 50. Clicks outside the groove are clamped to its ends, the width is at
// least 1 so the division is never by zero, and long long keeps offset times range from
// overflowing.
int ChannelSlider::valueAtChannelPosition(int x) const {
  QStyleOptionSlider option;
  initStyleOption(&option);
  QRect groove = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderGroove, this);
  int length = std::max(1, groove.width());
  long long offset = std::clamp(x - groove.left(), 0, length);
  return minimum() + static_cast<int>(offset * (maximum() - minimum()) / length);
}

void ChannelSlider::mousePressEvent(QMouseEvent* event) {
  QStyleOptionSlider option;
  initStyleOption(&option);
  QRect handle = style()->subControlRect(QStyle::CC_Slider, &option, QStyle::SC_SliderHandle, this);
  // A left click off the handle jumps to that spot and counts as a choice; a press on the handle
  // falls through to the normal drag.
  if (event->button() == Qt::LeftButton && !handle.contains(event->position().toPoint())) {
    setValue(valueAtChannelPosition(static_cast<int>(event->position().x())));
    emit chosen(value());
    event->accept();
    return;
  }
  QSlider::mousePressEvent(event);
}

void ChannelSlider::keyPressEvent(QKeyEvent* event) {
  // The base class runs first, so value() already holds the position after the key; other keys
  // report nothing.
  QSlider::keyPressEvent(event);
  switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
      emit chosen(value());
      break;
    default:
      break;
  }
}

SliderBank::SliderBank(const std::vector<QString>& labels, QWidget* parent) : QWidget(parent) {
  auto* grid = new QGridLayout(this);
  grid->setContentsMargins(0, 0, 0, 0);
  int line = 0;
  // Only the first four labels make rows. A caption takes a grid line of its own across all three
  // columns, above its row.
  for (std::size_t k = 0; k < labels.size() && k < 4; ++k) {
    if (!labels[k].isEmpty()) grid->addWidget(new QLabel(labels[k], this), line++, 0, 1, 3);
    Row row;
    row.slider = new ChannelSlider(this);
    row.slider->setObjectName(QString("slider%1").arg(k));
    row.spin = new QSpinBox(this);
    row.spin->setObjectName(QString("spin%1").arg(k));
    row.spin->setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    row.number = new NumberBox(this);
    row.number->setObjectName(QString("number%1").arg(k));
    row.number->setReadOnly(true);
    row.number->setMaximumWidth(fontMetrics().horizontalAdvance("-0000") + 12);
    grid->addWidget(row.slider, line, 0);
    grid->addWidget(row.spin, line, 1);
    grid->addWidget(row.number, line, 2);
    ++line;
    const int index = static_cast<int>(k);
    // While the slider is dragged only the number follows it; the spin box and changed wait for
    // the release.
    connect(row.slider, &QSlider::sliderMoved, this, [this, index](int value) { showNumber(index, value); });
    connect(row.slider, &ChannelSlider::chosen, this, [this, index](int value) {
      // Setting the spin box fires its valueChanged, which would set the slider and emit changed a
      // second time; quiet_ makes one choice emit changed exactly once.
      if (quiet_) return;
      quiet_ = true;
      rows_[static_cast<std::size_t>(index)].spin->setValue(value);
      quiet_ = false;
      showNumber(index, value);
      emit changed();
    });
    connect(row.spin, &QSpinBox::valueChanged, this, [this, index](int value) {
      if (quiet_) return;
      quiet_ = true;
      rows_[static_cast<std::size_t>(index)].slider->setValue(value);
      quiet_ = false;
      showNumber(index, value);
      emit changed();
    });
    rows_.push_back(row);
  }
}

void SliderBank::initialise(int lo, int hi, std::optional<int> start) {
  // With no start the rows begin at the middle of the range: 0..100 gives 50, and -100..100 gives
  // 0.
  const int value = start ? *start : (lo + hi) / 2;
  // quiet_ covers the whole loop, so initialising emits no changed.
  quiet_ = true;
  for (std::size_t k = 0; k < rows_.size(); ++k) {
    Row& row = rows_[k];
    row.slider->setRange(lo, hi);
    row.slider->setPageStep(5);
    row.slider->setSingleStep(1);
    row.slider->setTickInterval(25);
    // The spin box shares the range, so a step past either end is refused by the box itself.
    row.spin->setRange(lo, hi);
    row.slider->setValue(value);
    row.spin->setValue(value);
    showNumber(static_cast<int>(k), value);
  }
  quiet_ = false;
}

int SliderBank::value(int row) const { return rows_[static_cast<std::size_t>(row)].slider->value(); }

void SliderBank::setValue(int row, int value) {
  quiet_ = true;
  rows_[static_cast<std::size_t>(row)].slider->setValue(value);
  rows_[static_cast<std::size_t>(row)].spin->setValue(value);
  // The number shows the slider's value after QSlider has clamped it, so setting 150 on a 0..100
  // range shows 100.
  showNumber(row, rows_[static_cast<std::size_t>(row)].slider->value());
  quiet_ = false;
}

void SliderBank::choose(int row, int value) {
  setValue(row, value);
  emit changed();
}

void SliderBank::showNumber(int row, int value) {
  rows_[static_cast<std::size_t>(row)].number->setText(QString::asprintf("%d", value));
}

}  // namespace vlm::editor
