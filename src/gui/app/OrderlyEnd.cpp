#include "gui/app/OrderlyEnd.h"

#include <QApplication>
#include <QWidget>

#include "app/EndingDialogs.h"
#include "files/uLogging.h"
#include "platform/EndSignals.h"
#include "platform/UserDialogs.h"

namespace tavo {

namespace {
// Between two closes: time for a closed window's owner to go on (ms).
constexpr int kStepMs = 50;
// Closes that did not end the program after this many steps give way to ending every
// event loop at once.
constexpr int kClosingSteps = 100;
}  // namespace

tOrderlyEnd::tOrderlyEnd() {
  timer_.setInterval(kStepMs);
  connect(&timer_, &QTimer::timeout, this, [this] { Step(); });
}

tOrderlyEnd::~tOrderlyEnd() {
  if (dialogs_ && InstalledUserDialogs() == dialogs_.get()) SetUserDialogs(previous_);
}

void tOrderlyEnd::Begin(int signal) {
  if (dialogs_) {
    LogFmt("Ending: %s again; the program is ending already.", {EndSignalName(signal)});
    return;
  }
  LogFmt("Ending: %s; the program ends as closing its main window does.", {EndSignalName(signal)});
  previous_ = InstalledUserDialogs();
  dialogs_ = std::make_unique<tEndingDialogs>(previous_);
  SetUserDialogs(dialogs_.get());
  timer_.start();
  Step();
}

void tOrderlyEnd::Step() {
  ++steps_;
  if (steps_ > kClosingSteps) {
    QCoreApplication::exit(0);
    return;
  }
  QWidget* front = QApplication::activePopupWidget();
  if (!front) front = QApplication::activeModalWidget();
  if (front && front != main_) {
    front->close();
    return;
  }
  if (main_ && main_->isVisible()) {
    main_->close();
    if (main_ && main_->isVisible()) return;  // a run in the window was cancelled first
  }
  if (!QApplication::activeModalWidget()) QCoreApplication::exit(0);
}

}  // namespace tavo
