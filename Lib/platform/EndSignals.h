#pragma once
// SIGTERM, SIGHUP and SIGINT (a desktop session ending, kill, Ctrl+C). Until an event loop
// is there to read them, each ends the program at once, as it would uncaught: a start that
// waits (on a file, a peer, a box) is not kept alive by them. From ThroughEventLoop on they
// are a request to end, not an end: the handler only writes the signal's number into a
// pipe; the GUI thread reads it in its event loop and calls OnEnd, which ends the program
// the orderly way.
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
  // From now on a signal goes to OnEnd through the event loop (call it where one runs
  // next, with nothing before it that could wait).
  void ThroughEventLoop();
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
