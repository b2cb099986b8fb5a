/*
 * Extends QSpinBox's validate and fixup through Beyond. A whole number outside the range, which
 * QSpinBox calls Invalid, is kept as Intermediate so it stays in the box while it is typed. fixup
 * then replaces it with the nearer limit when the value is taken.
 */
#include "gui/common/CappedSpinBox.h"

namespace tavo {

namespace {

// Longer numbers are refused as they are typed; any of them is beyond every limit.
constexpr int kMaxDigits = 12;

}  // namespace

// Worked examples with range 0 to 99: "150" gives a limit of 99 and true; "-5" gives false,
// because minus signs are refused when the minimum is 0 or more; "7x" gives false. With range -10
// to 10, "-20" gives -10.
bool TCappedSpinBox::Beyond(const QString& input, int& limit) const {
  const QString text = input.trimmed();
  const bool negative = text.startsWith(QLatin1Char('-'));
  const QStringView digits = QStringView(text).mid(negative ? 1 : 0);
  // At most 12 digits always fit in a long long, so the conversion below cannot overflow.
  if (digits.isEmpty() || digits.size() > kMaxDigits || (negative && minimum() >= 0)) return false;
  for (const QChar c : digits)
    if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
  const long long value = negative ? -digits.toLongLong() : digits.toLongLong();
  if (value > maximum()) {
    limit = maximum();
    return true;
  }
  if (value < minimum()) {
    limit = minimum();
    return true;
  }
  return false;
}

QValidator::State TCappedSpinBox::validate(QString& input, int& pos) const {
  const QValidator::State state = QSpinBox::validate(input, pos);
  int limit = 0;
  // Only an Invalid state is softened; Acceptable and Intermediate states pass through unchanged.
  if (state == QValidator::Invalid && Beyond(input, limit)) return QValidator::Intermediate;
  return state;
}

void TCappedSpinBox::fixup(QString& input) const {
  int limit = 0;
  if (Beyond(input, limit))
    input = textFromValue(limit);
  else
    QSpinBox::fixup(input);
}

}  // namespace tavo
