#pragma once
// The program's windows that hold number boxes (spin boxes, line edits that take numbers
// through a validator, and line edits that hold a number when the window shows, with a
// validator or without). test_NumberBoxes opens each of them and types beyond every box's
// limits, and fails a line edit that holds a number but takes any text; every window
// test's main fails a test that shows another window with number boxes, so a window added
// later joins that table.
#include <QList>
#include <QWidget>

class QAbstractSpinBox;
class QLineEdit;

namespace tavo::test {

// The classes (a window of a class derived from one counts as it).
inline constexpr const char* kNumberBoxWindows[] = {
    "tavo::TFilterDialogForm",  // every filter kind's dialog
    "tavo::TNumRangeForm", "tavo::TRangeForm", "tavo::TWinSettingsForm", "tavo::TExportForm",
    "tavo::TPrintDialogForm",
};

// The window's number boxes a user can type into (Qt's own inner editors, and the date
// pickers, which take dates, left out).
QList<QAbstractSpinBox*> SpinBoxesOf(const QWidget* window);
QList<QLineEdit*> NumberEditsOf(const QWidget* window);
// The edit shows one number (digits, a sign, one decimal separator).
bool HoldsANumber(const QLineEdit* edit);
bool HasNumberBoxes(const QWidget* window);
bool ListedNumberBoxWindow(const QWidget* window);

// Installed by the window tests' main: fails the running test when a window of the program
// with number boxes shows that kNumberBoxWindows does not name.
void WatchNumberBoxWindows();

}  // namespace tavo::test
