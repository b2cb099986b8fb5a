#pragma once
// The widget tests' harness: one QApplication for the whole executable (made by the
// harness's main, with a fixed style and font so sizes are stable), acting on modal
// windows as they appear, item-model checks and screenshots on request.
//
// A wait that times out fails the test where the wait was asked for and then ends every
// open modal window and popup (from the top down), so a test that went wrong ends in
// seconds instead of hanging in a window's event loop. Timeouts are real time, scaled by
// TAVO_GUI_TIMEOUT_SCALE when set (the sanitizer tree sets it).
#include <functional>
#include <string>

#include <QApplication>
#include <QString>
#include <QWidget>

class QAbstractItemModel;

namespace tavo::test {

// Where a wait was asked for: its failure is reported there (std::source_location is not
// there with every compiler of the project).
struct tWhere {
  const char* file;
  int line;
};

// Runs act on the next modal window that opens (one that is not already the active
// modal window), from the event loop of whatever opened it. Call it before the action
// that opens the window. Fails the test when none appears within timeoutMs.
void OnNextModal(std::function<void(QWidget*)> act, int timeoutMs = 5000,
                 tWhere where = {__builtin_FILE(), __builtin_LINE()});

// The same for a window of type T (it waits until the active modal window is a T).
template <class T>
void OnNextModalOf(std::function<void(T*)> act, int timeoutMs = 5000,
                   tWhere where = {__builtin_FILE(), __builtin_LINE()});

// Waits (processing events) until the condition holds; on a timeout fails the test and
// returns false.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000,
             tWhere where = {__builtin_FILE(), __builtin_LINE()});

// Makes the widget's window the active window and gives the widget the focus, waiting
// until both hold: call it before sending a key that a window's shortcut handles (such a
// shortcut fires only in the active window). On a timeout fails the test and returns false.
bool Activate(QWidget* widget, int timeoutMs = 5000, tWhere where = {__builtin_FILE(), __builtin_LINE()});

// Ends every open popup and modal window, the topmost first (a dialog is rejected, any
// other window closed).
void EndModalWindows();

// Attaches Qt's model checker to the model for as long as the model lives; a model that
// breaks the item-model contract aborts the test.
void CheckModel(QAbstractItemModel* model);

// Saves a picture of the widget as <name>.png in the folder named by TAVO_SCREENSHOTS,
// when that variable is set; does nothing otherwise.
void Screenshot(QWidget* widget, const std::string& name);

// A child found by object name (fails the test when there is none).
template <class T>
T* Child(QObject* parent, const char* name);

namespace detail {
void OnNextModalMatching(std::function<QWidget*(QWidget*)> match, std::function<void(QWidget*)> act, int timeoutMs,
                         tWhere where);
void ReportMissingChild(const char* name);
}  // namespace detail

template <class T>
void OnNextModalOf(std::function<void(T*)> act, int timeoutMs, tWhere where) {
  detail::OnNextModalMatching([](QWidget* w) -> QWidget* { return qobject_cast<T*>(w); },
                              [act](QWidget* w) { act(qobject_cast<T*>(w)); }, timeoutMs, where);
}

template <class T>
T* Child(QObject* parent, const char* name) {
  T* child = parent ? parent->findChild<T*>(QString::fromLatin1(name)) : nullptr;
  if (!child) detail::ReportMissingChild(name);
  return child;
}

}  // namespace tavo::test
