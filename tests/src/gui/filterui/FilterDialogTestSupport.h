#pragma once
// Helpers of the filter dialogs' window tests: running a dialog with a scripted user,
// clicking spin buttons and grid rows.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QDialog>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <functional>

#include "GuiTest.h"

namespace tavo::test {

// Acts on the next dialog of type T as a user would, once it is the active window (so
// that focus moves and a box left with Tab reports it, also on a busy machine), while
// execute() runs it modally; a dialog the script left open is cancelled and the test
// fails. Returns execute()'s result.
template <class T>
bool RunDialog(const std::function<bool()>& execute, std::function<void(T*)> act) {
  OnNextModalOf<T>([act](T* form) {
    if (!QTest::qWaitForWindowActive(form)) ADD_FAILURE() << "the dialog never became the active window";
    act(form);
    if (form->isVisible()) {
      ADD_FAILURE() << "the script left the dialog open";
      form->reject();
    }
  });
  return execute();
}

// Clicks the up or down button of a spin box.
inline void ClickSpin(QSpinBox* box, bool up) {
  QStyleOptionSpinBox opt;
  opt.initFrom(box);
  opt.rect = box->rect();
  opt.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown | QStyle::SC_SpinBoxFrame |
                    QStyle::SC_SpinBoxEditField;
  opt.buttonSymbols = box->buttonSymbols();
  opt.frame = box->hasFrame();
  opt.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
  const QRect r = box->style()->subControlRect(QStyle::CC_SpinBox, &opt,
                                               up ? QStyle::SC_SpinBoxUp : QStyle::SC_SpinBoxDown, box);
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, r.center());
}

// Clicks the cell of an item view's row and column.
inline void ClickCell(QAbstractItemView* view, int row, int column) {
  const QRect r = view->visualRect(view->model()->index(row, column));
  QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
}

}  // namespace tavo::test
