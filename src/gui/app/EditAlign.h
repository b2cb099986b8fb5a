#pragma once
// An edit for numbers: its text alignment, digits only, and Enter that moves the focus on
// (ExitOnEnterKey) or is swallowed, so it never presses a dialog's default button.
#include <QLineEdit>

namespace tavo {

class TEditAlign : public QLineEdit {
 public:
  explicit TEditAlign(QWidget* parent = nullptr);

  void SetAlignment(Qt::Alignment alignment) { setAlignment(alignment | Qt::AlignVCenter); }
  bool ExitOnEnterKey() const { return exitOnEnter_; }
  void SetExitOnEnterKey(bool on) { exitOnEnter_ = on; }
  // Accepts only the digits 0 to 9 (and the editing keys); a number above greatest comes
  // back to greatest when it is taken.
  void SetDigitsOnly(qlonglong greatest);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;

 private:
  bool exitOnEnter_ = false;
};

}  // namespace tavo
