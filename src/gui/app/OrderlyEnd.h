#pragma once
// Ends the program as closing its main window does when no one is there to close it (a
// signal): from then on every box goes to the log, and the window in front is closed as
// its close box would close it (a box, a dialog, a run's window, which cancels the run),
// the main window last, until the event loop ends. Made before the main window and ended
// after it, so the boxes of the main window's end go to the log too.
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <memory>

class QWidget;

namespace tavo {

class tEndingDialogs;
class tUserDialogs;

class tOrderlyEnd final : public QObject {
 public:
  tOrderlyEnd();
  // Puts back the dialogs that were in force.
  ~tOrderlyEnd() override;
  tOrderlyEnd(const tOrderlyEnd&) = delete;
  tOrderlyEnd& operator=(const tOrderlyEnd&) = delete;

  void SetMainWindow(QWidget* window) { main_ = window; }
  // The signal asked the program to end (again: nothing more).
  void Begin(int signal);
  bool Begun() const { return dialogs_ != nullptr; }

 private:
  void Step();

  QPointer<QWidget> main_;
  std::unique_ptr<tEndingDialogs> dialogs_;
  tUserDialogs* previous_ = nullptr;
  QTimer timer_;
  int steps_ = 0;
};

}  // namespace tavo
