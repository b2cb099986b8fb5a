#include "gui/app/EditAlign.h"

#include <QKeyEvent>
#include <QValidator>
#include <QTimer>

namespace tavo {

TEditAlign::TEditAlign(QWidget* parent) : QLineEdit(parent) { setAlignment(Qt::AlignLeft | Qt::AlignVCenter); }

namespace {

// Longer numbers are refused as they are typed; any of them is above every greatest number.
constexpr int kTypedDigits = 12;

// Digits only; a number above the greatest stays as typed and comes back to the greatest
// when it is taken (leaving the field, Enter), instead of the field refusing the digit
// that passes it and keeping the first digits.
class tCappedDigits final : public QValidator {
 public:
  tCappedDigits(qlonglong greatest, QObject* parent) : QValidator(parent), greatest_(greatest) {}

  State validate(QString& input, int&) const override {
    if (input.size() > kTypedDigits) return Invalid;
    for (const QChar c : input)
      if (c < QLatin1Char('0') || c > QLatin1Char('9')) return Invalid;
    return Above(input) ? Intermediate : Acceptable;
  }
  void fixup(QString& input) const override {
    if (Above(input)) input = QString::number(greatest_);
  }

 private:
  bool Above(const QString& input) const { return !input.isEmpty() && input.toLongLong() > greatest_; }
  qlonglong greatest_;
};

}  // namespace

void TEditAlign::SetDigitsOnly(int maxDigits) {
  qlonglong greatest = 0;
  for (int i = 0; i < maxDigits; ++i) greatest = greatest * 10 + 9;
  setValidator(new tCappedDigits(greatest, this));
  setMaxLength(kTypedDigits);
}

void TEditAlign::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    if (exitOnEnter_) focusNextChild();
    event->accept();
    return;
  }
  QLineEdit::keyPressEvent(event);
}

void TEditAlign::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  // Entering the field selects its text, so typing replaces it (after the click that
  // may have placed the cursor).
  QTimer::singleShot(0, this, [this] { selectAll(); });
}

}  // namespace tavo
