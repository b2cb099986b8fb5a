#include "gui/common/CappedSpinBox.h"

namespace tavo {

namespace {

// Longer numbers are refused as they are typed; any of them is above every maximum.
constexpr int kMaxDigits = 12;

}  // namespace

bool TCappedSpinBox::AboveMaximum(const QString& input) const {
  const QString text = input.trimmed();
  if (text.isEmpty() || text.size() > kMaxDigits) return false;
  for (const QChar c : text)
    if (!c.isDigit() || c.unicode() > '9') return false;
  return text.toLongLong() > maximum();
}

QValidator::State TCappedSpinBox::validate(QString& input, int& pos) const {
  const QValidator::State state = QSpinBox::validate(input, pos);
  if (state == QValidator::Invalid && AboveMaximum(input)) return QValidator::Intermediate;
  return state;
}

void TCappedSpinBox::fixup(QString& input) const {
  if (AboveMaximum(input))
    input = textFromValue(maximum());
  else
    QSpinBox::fixup(input);
}

}  // namespace tavo
