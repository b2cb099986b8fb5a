#pragma once
// A spin box that takes any count of digits: a number typed above its maximum stays in
// the box as typed and comes back to the maximum when it is taken (Enter, leaving the
// box), instead of the box refusing the digit that passes the maximum and keeping the
// first digits. Boxes without prefix or suffix.
#include <QSpinBox>

namespace tavo {

class TCappedSpinBox : public QSpinBox {
  Q_OBJECT

 public:
  using QSpinBox::QSpinBox;

 protected:
  QValidator::State validate(QString& input, int& pos) const override;
  void fixup(QString& input) const override;

 private:
  bool AboveMaximum(const QString& input) const;
};

}  // namespace tavo
