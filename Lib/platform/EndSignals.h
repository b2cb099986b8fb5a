#pragma once
// SIGTERM, SIGHUP and SIGINT (a desktop session ending, kill, Ctrl+C) asked as a request to
// end, not as an end: the handler only writes the signal's number into a pipe; the GUI
// thread reads it when its event loop runs and calls OnEnd, which ends the program the
// orderly way.
#include <QObject>
#include <functional>
#include <memory>
#include <string>

class QSocketNotifier;

namespace tavo {

class tEndSignals final : public QObject {
 public:
  // Catches the three signals from now on (the process's previous handlers come back at
  // the end). Needs an application object.
  tEndSignals();
  ~tEndSignals() override;
  tEndSignals(const tEndSignals&) = delete;
  tEndSignals& operator=(const tEndSignals&) = delete;

  // True when the signals are caught (the pipe could be made).
  bool Installed() const { return installed_; }
  // Called in the GUI thread with the signal's number, once per signal received.
  std::function<void(int signal)> OnEnd;

 private:
  void Read();

  int pipe_[2] = {-1, -1};
  bool installed_ = false;
  std::unique_ptr<QSocketNotifier> notifier_;
};

// "SIGTERM", "SIGHUP", "SIGINT", else "signal N".
std::string EndSignalName(int signal);

}  // namespace tavo
