#pragma once
// The program's windows that hold buttons a user can focus (push and tool buttons).
// test_EnterPressesFocusedButton opens each of them and presses Enter on every such
// button; every window test's main fails a test that shows another window with buttons,
// so a window added later joins that table.
#include <QWidget>
#include <vector>

#include "ProgramWindowWatch.h"

class QAbstractButton;

namespace tavo::test {

// The classes (a window of a class derived from one counts as it).
inline constexpr const char* kEnterKeyWindows[] = {
    "tavo::TFilterDialogForm",  // every filter kind's dialog
    "tavo::TFilterForm",         "tavo::TNumRangeForm",     "tavo::TExportForm",     "tavo::TPrintDialogForm",
    "tavo::TSaveWheelForm",      "tavo::TWinInfoForm",      "tavo::TNumberTestForm", "tavo::TCvhOpenForm",
    "tavo::TProgressForm",       "tavo::TdlProgressForm",   "tavo::TTestDriveProgressForm",
    "tavo::TRangeForm",          "tavo::TOptionsForm",      "tavo::TAboutForm",      "tavo::TPickNumbers",
    "tavo::TViewPrint",          "tavo::TWinCheck",         "tavo::tWCNumPad",       "tavo::TWinSettingsForm",
    "tavo::TTestDriveForm",      "tavo::Tmessageform",      "tavo::TViewAlertForm",  "tavo::TTavMainForm",
    "tavo::TFolderPickerDialog",
};

// The window's buttons a user can give the focus to and press (visible, enabled, taking
// the focus by Tab), in the window's own order.
std::vector<QAbstractButton*> FocusableButtonsOf(const QWidget* window);
bool ListedEnterKeyWindow(const QWidget* window);

// Installed by the window tests' main: fails the running test when a window of the program
// with such buttons shows that kEnterKeyWindows does not name.
void WatchEnterKeyWindows();

}  // namespace tavo::test
