// An edit with up/down buttons whose text is free: any typed text stays as typed (the page
// clamps it on OK), and the buttons step the number within their own range.
#pragma once

#include <QAbstractSpinBox>

namespace vlm {

class NumberSpinEdit : public QAbstractSpinBox {
  Q_OBJECT
 public:
  // editId names the edit (the inner line), spinId the buttons (this widget).
  NumberSpinEdit(int editId, int spinId, int minimum, int maximum, QWidget* parent = nullptr);

  QString value() const;
  void setValue(const QString& text);
  void stepBy(int steps) override;

 protected:
  StepEnabled stepEnabled() const override;
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

 private:
  int minimum_;
  int maximum_;
};

}  // namespace vlm
