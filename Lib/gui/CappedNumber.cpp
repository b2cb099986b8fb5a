/*
 * A line-edit validator that holds a typed number between two limits. validate sorts each edit
 * into Invalid (refused at once), Intermediate (kept, but not yet a finished number) or
 * Acceptable. fixup then rewrites a kept text that is out of range or holds no number to the
 * nearer limit. Value and Text convert between the locale's text and a double.
 */
#include "gui/CappedNumber.h"

#include "core/Format.h"
#include "platform/Locale.h"
#include "platform/QtText.h"

namespace tavo {

namespace {

// Longer numbers are refused as they are typed; any of them is beyond every limit.
constexpr int kTypedDigits = 12;

}  // namespace

tCappedNumber::tCappedNumber(double low, double high, int decimals, bool emptyTaken, QObject* parent)
    : QValidator(parent), low_(low), high_(high), decimals_(decimals), emptyTaken_(emptyTaken) {}

void tCappedNumber::SetRange(double low, double high) {
  low_ = low;
  high_ = high;
}

// The locale's separator is turned into '.' before parsing. For example, with a comma separator
// "3,5" becomes "3.5", which gives 3.5.
bool tCappedNumber::Value(const QString& input, double& value) const {
  const QChar decimal = QLatin1Char(FormatSettings().DecimalSeparator);
  QString plain = input;
  plain.replace(decimal, QLatin1Char('.'));
  if (plain.isEmpty() || plain == QLatin1String(".")) return false;
  bool ok = false;
  value = plain.toDouble(&ok);
  return ok;
}

// Only digits and at most one separator pass; no sign is accepted. The separator is refused
// outright when decimals_ is 0.
QValidator::State tCappedNumber::validate(QString& input, int&) const {
  const QChar decimal = QLatin1Char(FormatSettings().DecimalSeparator);
  int whole = 0, fraction = 0;
  bool separator = false;
  for (const QChar c : input) {
    if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
      ++(separator ? fraction : whole);
    } else if (c == decimal && decimals_ > 0 && !separator) {
      separator = true;
    } else {
      return Invalid;
    }
  }
  // With two decimals, "12,345" counts three fraction digits and is refused at once. "123" is kept
  // even when the upper limit is 49.
  if (whole > kTypedDigits || fraction > decimals_) return Invalid;
  double value = 0;
  // An empty text or a separator alone stays Intermediate, so fixup still sees it, unless an empty
  // field is allowed.
  if (!Value(input, value)) return input.isEmpty() && emptyTaken_ ? Acceptable : Intermediate;
  return value < low_ || value > high_ ? Intermediate : Acceptable;
}

void tCappedNumber::fixup(QString& input) const {
  double value = 0;
  if (!Value(input, value)) {
    // With limits 1 and 49, an empty field becomes "1", "60" becomes "49" and "0" becomes "1".
    if (!(input.isEmpty() && emptyTaken_)) input = Text(low_);
  } else if (value > high_) {
    input = Text(high_);
  } else if (value < low_) {
    input = Text(low_);
  }
}

QString tCappedNumber::Text(double value) const { return ToQString(FormatFixed(value, decimals_, false)); }

}  // namespace tavo
