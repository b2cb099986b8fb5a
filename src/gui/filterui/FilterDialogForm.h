#pragma once
// The window every filter dialog shares: a fixed-size dialog centred over the main
// window that sees keys before its controls (Enter is OK, Escape and the close box cancel, also with
// an edit box focused; F1 opens the kind's help topic), with Default, OK and Cancel at the
// bottom. It is a thin view over a tFilterDialogModel (filterui/FilterDialogModel.h).
//
// Adding a kind's window: derive from TRangeDialogForm or TPatternDialogForm (or from
// this class), build the kind's texts and controls in the constructor, override
// ShowModel() to show what the model holds, and give the class a static
//   bool Execute(tFilterRec& filter, const tFilterDialogEnv& env)
// that returns ExecuteForm<the window, the kind's model>(filter, env).
// Then add one line to RegisterFilterDialogs() (gui/FilterDialogs.cpp).
#include <QDialog>
#include <QFont>
#include <functional>
#include <string>
#include <vector>

#include "engine/ufilters.h"
#include "filterui/FilterDialogModel.h"
#include "gui/common/CappedSpinBox.h"

class QKeyEvent;
class QLabel;
class QPushButton;
class QVBoxLayout;

namespace tavo {

// A spin box whose buttons (and arrow keys and wheel) call a handler instead of stepping
// itself; the handler moves the model's value and the window writes it back. A read-only
// box keeps its buttons and can show a text of its own (the share with one decimal).
// Typed numbers beyond the box's range come back to its nearer limit.
class TStepSpinBox : public TCappedSpinBox {
  Q_OBJECT

 public:
  explicit TStepSpinBox(QWidget* parent = nullptr);
  // Called once per step: +1 up, -1 down.
  std::function<void(int direction)> OnStep;
  // The text a read-only box shows whatever its value.
  void SetShownText(const QString& text);
  // An emptied box stays empty when it loses the focus (by default the box writes its last
  // value back then).
  void SetKeepEmptied(bool keep) { keepEmptied_ = keep; }

 protected:
  void focusOutEvent(QFocusEvent* event) override;
  void stepBy(int steps) override;
  StepEnabled stepEnabled() const override;
  QString textFromValue(int value) const override;

 private:
  QString shown_;
  bool hasShown_ = false;
  bool keepEmptied_ = false;
};

// The font at 85 % of its size (the small texts of the dialogs), in pixels or points as
// the font is given.
QFont SmallerFont(QFont font);

// The main window the dialogs are centred over: the program's visible main window, else
// the window DialogOwner() gives; null when there is neither.
QWidget* DialogOwnerWindow();
// Centres a window over another one, or on the screen when there is none.
void CentreOver(QWidget* window, const QWidget* over);

class TFilterDialogForm : public QDialog {
  Q_OBJECT

 public:
  // The model stays the caller's.
  explicit TFilterDialogForm(tFilterDialogModel& model, QWidget* parent = nullptr);
  ~TFilterDialogForm() override;

  tFilterDialogModel& Model() const { return model_; }

  // Opens the model, shows it, runs the dialog modally and on OK copies the working copy
  // into the caller's record. True on OK.
  bool Run(tFilterRec& filter);

  QPushButton* btnDefault = nullptr;
  QPushButton* btnOK = nullptr;
  QPushButton* btnCancel = nullptr;

 protected:
  // Makes the kind's model on the record and the window over it, and runs it.
  template <class Form, class Model>
  static bool ExecuteForm(tFilterRec& filter, const tFilterDialogEnv& env) {
    Model model(filter, env);
    Form form(model);
    return form.Run(filter);
  }

  // Fills the controls from the model.
  virtual void ShowModel() = 0;
  // OK: closes with OK when the model's check passes.
  virtual void OkClicked();
  virtual void DefaultClicked();
  // Keys of a control, seen before the control: true discards the key.
  virtual bool FilterKey(QObject* watched, QKeyEvent* event);

  // The body above the buttons; call once in the subclass's constructor, then
  // FinishLayout.
  QVBoxLayout* Body() const { return body_; }
  // Adds the bottom panel (Default with its hint unless the model has no Default button;
  // a kind's own button, such as Clear, in its place) and fixes the size.
  void FinishLayout(const QString& defaultHint, QPushButton* ownButton = nullptr);
  // Red panels with white bold text (the thinning, force-numbers and history dialogs).
  void UseRedPanels();
  // Keeps room in the label for the widest of the texts it can show, so that the dialog's
  // size does not follow the values typed (its buttons stay under the pointer).
  static void ReserveWidth(QLabel* label, const std::vector<std::string>& texts);
  // Escape closes as Cancel (one kind does not react to it).
  virtual bool EscapeCancels() const { return true; }
  // A label centred horizontally in the dialog.
  static QLabel* CentredLabel(const QString& text, QWidget* parent);

  bool eventFilter(QObject* watched, QEvent* event) override;
  void showEvent(QShowEvent* event) override;

 private:
  void WatchKeys();

  tFilterDialogModel& model_;
  QVBoxLayout* body_ = nullptr;
};

}  // namespace tavo
