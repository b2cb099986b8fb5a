#include "platform/EndSignals.h"

#include <QSocketNotifier>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <string>
#include <unistd.h>

namespace tavo {

namespace {

constexpr int kEndSignals[] = {SIGTERM, SIGHUP, SIGINT};
// The write end of the pipe the handler writes to; -1 while no one listens.
volatile sig_atomic_t gWriteEnd = -1;
// No event loop reads the pipe yet: a signal ends the program.
volatile sig_atomic_t gAtOnce = 1;
struct sigaction gPrevious[sizeof kEndSignals / sizeof kEndSignals[0]];

// Async-signal-safe: the signal as it was before it was caught (its default action, an end,
// taken once the handler returns), or one write of one byte; errno kept.
void OnSignal(int signal) {
  const int saved = errno;
  if (gAtOnce) {
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i)
      if (kEndSignals[i] == signal) ::sigaction(signal, &gPrevious[i], nullptr);
    ::raise(signal);
    errno = saved;
    return;
  }
  const int fd = gWriteEnd;
  if (fd >= 0) {
    const unsigned char byte = static_cast<unsigned char>(signal);
    (void)!::write(fd, &byte, 1);
  }
  errno = saved;
}

}  // namespace

std::string EndSignalName(int signal) {
  switch (signal) {
    case SIGTERM: return "SIGTERM";
    case SIGHUP: return "SIGHUP";
    case SIGINT: return "SIGINT";
    default: return "signal " + std::to_string(signal);
  }
}

tEndSignals::tEndSignals() {
  if (gWriteEnd >= 0 || ::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
  notifier_ = std::make_unique<QSocketNotifier>(pipe_[0], QSocketNotifier::Read);
  connect(notifier_.get(), &QSocketNotifier::activated, this, [this] { Read(); });
  gWriteEnd = pipe_[1];
  gAtOnce = 1;
  for (std::size_t i = 0; i < std::size(kEndSignals); ++i) {
    struct sigaction action{};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(kEndSignals[i], &action, &gPrevious[i]);
  }
  installed_ = true;
}

tEndSignals::~tEndSignals() {
  if (installed_) {
    for (std::size_t i = 0; i < std::size(kEndSignals); ++i) ::sigaction(kEndSignals[i], &gPrevious[i], nullptr);
    gWriteEnd = -1;
  }
  notifier_.reset();
  for (int& fd : pipe_)
    if (fd >= 0) ::close(fd), fd = -1;
}

void tEndSignals::ThroughEventLoop() { gAtOnce = 0; }

void tEndSignals::Read() {
  unsigned char bytes[16];
  for (;;) {
    const ssize_t n = ::read(pipe_[0], bytes, sizeof bytes);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    for (ssize_t i = 0; i < n; ++i)
      if (OnEnd) OnEnd(bytes[i]);
  }
}

}  // namespace tavo
