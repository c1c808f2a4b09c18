/*
 * A spin box whose text is never checked or corrected: validate accepts any input and fixup does
 * nothing, so typed text stays exactly as typed. The arrows read the text's leading number, add
 * the step and clamp it to the range given at construction. For example, the text "7x" stepped up
 * within 0 to 60 becomes "8". The arrows work only while the widget is enabled and not read-only.
 */
#include "NumberSpinEdit.h"

#include <QLineEdit>
#include <algorithm>

#include "OptionsRules.h"

namespace vlm {

NumberSpinEdit::NumberSpinEdit(int editId, int spinId, int minimum, int maximum, QWidget* parent)
    : QAbstractSpinBox(parent), minimum_(minimum), maximum_(maximum) {
  setObjectName(QString::number(spinId));
  lineEdit()->setObjectName(QString::number(editId));
  setCorrectionMode(QAbstractSpinBox::CorrectToPreviousValue);
}

QString NumberSpinEdit::value() const { return lineEdit()->text(); }

void NumberSpinEdit::setValue(const QString& text) { lineEdit()->setText(text); }

void NumberSpinEdit::stepBy(int steps) {
  // leadingNumber is held within the range of int, so adding the step cannot overflow long long.
  long long next = std::clamp<long long>(leadingNumber(value()) + steps, minimum_, maximum_);
  setValue(QString::number(next));
}

QAbstractSpinBox::StepEnabled NumberSpinEdit::stepEnabled() const {
  if (!isEnabled() || isReadOnly()) return StepNone;
  return StepUpEnabled | StepDownEnabled;
}

QValidator::State NumberSpinEdit::validate(QString&, int&) const { return QValidator::Acceptable; }

void NumberSpinEdit::fixup(QString&) const {}

}  // namespace vlm
