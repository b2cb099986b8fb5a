#pragma once
// The validator of a line edit that takes one number: digits (and, with decimals, one
// decimal separator of the locale and that many digits after it), any count of them up to
// a dozen, so a number beyond the limits stays as typed and comes back to the nearer
// limit when it is taken (leaving the field, Enter) instead of the field refusing the digit
// that passes a limit and keeping the digits before it.
#include <QValidator>

namespace tavo {

class tCappedNumber final : public QValidator {
 public:
  // An empty field is taken as it is with emptyTaken, else it comes back to the lower limit.
  tCappedNumber(double low, double high, int decimals, bool emptyTaken, QObject* parent);

  void SetRange(double low, double high);
  double Low() const { return low_; }
  double High() const { return high_; }

  State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

  // The text a value is shown as: with the validator's decimals.
  QString Text(double value) const;

 private:
  // The typed number; false for a text that holds none (empty, a separator alone).
  bool Value(const QString& input, double& value) const;

  double low_, high_;
  int decimals_;
  bool emptyTaken_;
};

}  // namespace tavo
