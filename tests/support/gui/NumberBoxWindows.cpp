/*
 * Finds a window's editable spin boxes and line edits that take or show a number, and installs the
 * watch that fails the running test when such a window shows and kNumberBoxWindows does not name
 * its class. A window counts as listed only through QObject::inherits.
 */
#include "NumberBoxWindows.h"

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QRegularExpression>

#include "ProgramWindowWatch.h"
#include "gui/WindowHelpers.h"

namespace tavo::test {

QList<QAbstractSpinBox*> SpinBoxesOf(const QWidget* window) {
  QList<QAbstractSpinBox*> boxes;
  for (QAbstractSpinBox* box : window->findChildren<QAbstractSpinBox*>())
    if (!box->isReadOnly() && box->window() == window && !qobject_cast<QDateTimeEdit*>(box)) boxes.append(box);
  return boxes;
}

bool HoldsANumber(const QLineEdit* edit) {
  // " -12,5 " and "12." match; "1e3", "12,5,3" and an empty text do not.
  static const QRegularExpression number(QStringLiteral("^\\s*[-+]?\\d+([.,]\\d*)?\\s*$"));
  return number.match(edit->text()).hasMatch();
}

// A validator that an edit of text (a description) has is not one of a number box.
bool NumberValidator(const QLineEdit* edit) {
  // Any validator other than tStorableTextValidator marks the edit as a number box.
  return edit->validator() && !dynamic_cast<const tStorableTextValidator*>(edit->validator());
}

QList<QLineEdit*> NumberEditsOf(const QWidget* window) {
  QList<QLineEdit*> edits;
  for (QLineEdit* edit : window->findChildren<QLineEdit*>())
    if ((NumberValidator(edit) || HoldsANumber(edit)) && !edit->isReadOnly() && edit->window() == window &&
        !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()))
      edits.append(edit);
  return edits;
}

bool HasNumberBoxes(const QWidget* window) { return !SpinBoxesOf(window).isEmpty() || !NumberEditsOf(window).isEmpty(); }

bool ListedNumberBoxWindow(const QWidget* window) {
  for (const char* name : kNumberBoxWindows)
    if (window->inherits(name)) return true;
  return false;
}

void WatchNumberBoxWindows() {
  WatchShownProgramWindows([](const QWidget* window) {
    // As in the other watches, returning true marks the class as reported so it is not checked
    // again.
    if (ListedNumberBoxWindow(window) || !HasNumberBoxes(window)) return false;
    ADD_FAILURE() << "the window " << WindowClassName(window)
                  << " has number boxes but is not in kNumberBoxWindows (tests/support/gui/NumberBoxWindows.h), "
                     "so test_NumberBoxes does not type beyond their limits";
    return true;
  });
}

}  // namespace tavo::test
