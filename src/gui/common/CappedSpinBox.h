#pragma once
// A spin box that takes any count of digits: a number typed beyond its limits stays in
// the box as typed and comes back to the nearer limit when it is taken (Enter, leaving the
// box), instead of the box refusing the digit that passes a limit and keeping the first
// digits. Boxes without prefix or suffix.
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
  // The limit a whole number beyond the limits comes back to; false for any other text.
  bool Beyond(const QString& input, int& limit) const;
};

}  // namespace tavo
