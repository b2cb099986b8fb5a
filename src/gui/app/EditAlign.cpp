#include "gui/app/EditAlign.h"

#include <QKeyEvent>
#include <QTimer>

#include "gui/CappedNumber.h"

namespace tavo {

TEditAlign::TEditAlign(QWidget* parent) : QLineEdit(parent) { setAlignment(Qt::AlignLeft | Qt::AlignVCenter); }

void TEditAlign::SetDigitsOnly(qlonglong greatest) {
  // An empty field is taken as it is (the dialog reads it as 0).
  setValidator(new tCappedNumber(0, static_cast<double>(greatest), 0, true, this));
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
