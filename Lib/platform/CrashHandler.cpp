#include "platform/CrashHandler.h"

#include <execinfo.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <string>

#include "platform/PosixFiles.h"
#include "platform/TempFiles.h"

namespace tavo {

namespace {

// Everything a signal handler needs is prepared beforehand in fixed buffers: a handler
// may only call functions that are safe in a signal.
constexpr std::size_t kPathMax = 4096;
struct tPreparedPaths {
  char Report[kPathMax] = {};
  char LogCopy[kPathMax] = {};
  char IniCopy[kPathMax] = {};
  char Log[kPathMax] = {};
  char Ini[kPathMax] = {};
};
tPreparedPaths gPaths;
volatile sig_atomic_t gInstalled = 0;
std::atomic_flag gReported = ATOMIC_FLAG_INIT;

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
struct sigaction gPrevious[sizeof kSignals / sizeof kSignals[0]];
std::terminate_handler gPreviousTerminate = nullptr;
bool gHandlersSet = false;

void Copy(char (&to)[kPathMax], const std::string& from) {
  const std::size_t n = std::min(from.size(), kPathMax - 1);
  std::memcpy(to, from.data(), n);
  to[n] = '\0';
}

// False once a write failed; later writes of the same file are not tried.
bool Put(int fd, const char* text, std::size_t left) {
  while (left > 0) {
    const ssize_t n = WriteNoIntr(fd, text, left);
    if (n <= 0) return false;
    text += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

bool gWriteOk = true;  // of the file being written now
void Put(int fd, const char* text) { gWriteOk = gWriteOk && Put(fd, text, std::strlen(text)); }

void PutNumber(int fd, long long value) {
  char digits[24];
  int i = sizeof digits - 1;
  digits[i] = '\0';
  const bool negative = value < 0;
  unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
  do {
    digits[--i] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0 && i > 1);
  if (negative) digits[--i] = '-';
  Put(fd, digits + i);
}

// A fresh file beside Target, made only by us, never through a link, owner-only; its name
// is left in Temp. -1 when none can be made.
int CreateBeside(const char* target, char (&temp)[kPathMax]) {
  if (!target[0]) return -1;
  const long pid = static_cast<long>(::getpid());
  for (unsigned n = 0; n < 100; ++n) {
    if (!FormatTemporaryName(temp, sizeof temp, target, pid, n)) return -1;
    const int fd = ::open(temp, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Says on the standard error that Target could not be written (no window can be shown
// from here).
void TellNotWritten(const char* target, int error) {
  const char* reason = error == ENOSPC ? "no space left on the disk" : "write failed";
  for (const char* part : {"Tavo: the crash report file ", target, " could not be written: ", reason, "\n"})
    (void)Put(2, part, std::strlen(part));
}

// Renames the finished temporary over Target: whatever had that name (a link included)
// is replaced, and nothing it pointed to is touched. A temporary not written whole (a
// full disk) is removed and Target keeps what it held.
void Finish(int fd, const char* temp, const char* target, bool written) {
  int error = written ? 0 : (errno ? errno : EIO);
  if (written && FsyncNoIntr(fd) != 0) error = errno;
  if (::close(fd) != 0 && error == 0) error = errno;
  if (error == 0 && ::rename(temp, target) == 0) return;
  if (error == 0) error = errno;
  ::unlink(temp);
  TellNotWritten(target, error);
}

// Opens the plain file From to read, and only that: the name is looked up without opening
// what it names, and a FIFO or a device there (or put there meanwhile) is never opened.
// Its size is left in Size. -1 when it is no plain file or cannot be read.
int OpenPlainFile(const char* from, off_t& size) {
  const int handle = ::open(from, O_PATH | O_CLOEXEC);
  if (handle < 0) return -1;
  struct stat st{};
  int in = -1;
  if (::fstat(handle, &st) == 0 && S_ISREG(st.st_mode)) {
    // The handle's entry in /proc is that very file, whatever has the name now.
    char digits[12];
    std::size_t i = sizeof digits;
    unsigned v = static_cast<unsigned>(handle);
    do digits[--i] = static_cast<char>('0' + v % 10);
    while ((v /= 10) != 0 && i > 0);
    char self[40] = "/proc/self/fd/";
    std::memcpy(self + std::strlen(self), digits + i, sizeof digits - i);
    self[std::strlen("/proc/self/fd/") + sizeof digits - i] = '\0';
    in = ::open(self, O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    struct stat now{};
    if (in >= 0 && (::fstat(in, &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino)) {
      ::close(in);
      in = -1;
    }
    size = st.st_size;
  }
  ::close(handle);
  return in;
}

void CopyFile(const char* from, const char* to) {
  if (!from[0] || !to[0]) return;
  off_t size = 0;
  const int in = OpenPlainFile(from, size);
  if (in < 0) return;
  char temp[kPathMax];
  const int out = CreateBeside(to, temp);
  if (out >= 0) {
    char buffer[8192];
    ssize_t n = 0;
    bool written = true;
    // No more than the file held when it was opened, however it grows.
    off_t left = size;
    while (written && left > 0 &&
           (n = ::read(in, buffer, static_cast<std::size_t>(std::min<off_t>(left, sizeof buffer)))) > 0) {
      written = Put(out, buffer, static_cast<std::size_t>(n));
      left -= n;
    }
    if (n < 0) written = false;
    Finish(out, temp, to, written);
  }
  ::close(in);
}

const char* SignalName(int sig) {
  switch (sig) {
    case SIGSEGV: return "SIGSEGV (invalid memory access)";
    case SIGBUS: return "SIGBUS (bus error)";
    case SIGFPE: return "SIGFPE (arithmetic error)";
    case SIGILL: return "SIGILL (illegal instruction)";
    case SIGABRT: return "SIGABRT (aborted)";
    default: return "fatal signal";
  }
}

// Safe in a signal handler.
bool WriteReport(const char* reason, const char* detail) {
  if (!gInstalled || gReported.test_and_set()) return false;
  char temp[kPathMax];
  const int fd = CreateBeside(gPaths.Report, temp);
  if (fd >= 0) {
    gWriteOk = true;
    Put(fd, "Tavo crash report\nReason: ");
    Put(fd, reason);
    if (detail && detail[0]) {
      Put(fd, ": ");
      Put(fd, detail);
    }
    Put(fd, "\nTime: ");
    PutNumber(fd, static_cast<long long>(::time(nullptr)));
    Put(fd, " (seconds since 1970)\nProcess: ");
    PutNumber(fd, static_cast<long long>(::getpid()));
    Put(fd, "\nLog copy: ");
    Put(fd, gPaths.LogCopy);
    Put(fd, "\nSettings copy: ");
    Put(fd, gPaths.IniCopy);
    Put(fd, "\nStack:\n");
    void* frames[64];
    const int count = ::backtrace(frames, 64);
    if (gWriteOk) ::backtrace_symbols_fd(frames, count, fd);
    Finish(fd, temp, gPaths.Report, gWriteOk);
  }
  CopyFile(gPaths.Log, gPaths.LogCopy);
  CopyFile(gPaths.Ini, gPaths.IniCopy);
  return true;
}

void OnSignal(int sig) {
  WriteReport("Fatal signal", SignalName(sig));
  // SA_RESETHAND put back the default action: the signal ends the process on return
  // (a fault happens again) or once unblocked (a raised one).
  ::raise(sig);
}

void OnTerminate() {
  const char* what = "no exception";
  std::string text;
  if (std::exception_ptr e = std::current_exception()) {
    try {
      std::rethrow_exception(e);
    } catch (const std::exception& ex) {
      text = ex.what();
      what = text.c_str();
    } catch (...) {
      what = "unknown exception";
    }
  }
  WriteReport("Unhandled exception", what);
  std::abort();
}

}  // namespace

namespace {
std::string FolderOf(const tCrashFiles& f) {
  return f.Folder.empty() || f.Folder.back() == '/' ? f.Folder : f.Folder + "/";
}
}  // namespace

std::string CrashReportPath(const tCrashFiles& f) { return FolderOf(f) + f.BaseName + "-crash.txt"; }
std::string CrashLogCopyPath(const tCrashFiles& f) { return FolderOf(f) + f.BaseName + "-crash.log"; }
std::string CrashIniCopyPath(const tCrashFiles& f) { return FolderOf(f) + f.BaseName + "-crash.ini"; }

void InstallCrashHandler(const tCrashFiles& f) {
  gInstalled = 0;
  Copy(gPaths.Report, CrashReportPath(f));
  Copy(gPaths.LogCopy, CrashLogCopyPath(f));
  Copy(gPaths.IniCopy, CrashIniCopyPath(f));
  Copy(gPaths.Log, f.LogFile);
  Copy(gPaths.Ini, f.IniFile);
  for (const std::string& file : {CrashReportPath(f), CrashLogCopyPath(f), CrashIniCopyPath(f)})
    RemoveStaleTemporaries(file);
  // Loads the unwinder now: the first backtrace may allocate.
  void* frame[1];
  ::backtrace(frame, 1);
  if (!gHandlersSet) {
    struct sigaction action {};
    action.sa_handler = OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) sigaction(kSignals[i], &action, &gPrevious[i]);
    gPreviousTerminate = std::set_terminate(OnTerminate);
    gHandlersSet = true;
  }
  gInstalled = 1;
}

void RemoveCrashHandler() {
  if (!gHandlersSet) return;
  gInstalled = 0;
  for (std::size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) sigaction(kSignals[i], &gPrevious[i], nullptr);
  std::set_terminate(gPreviousTerminate);
  gHandlersSet = false;
}

bool WriteCrashReport(const char* reason) { return WriteReport(reason, nullptr); }

}  // namespace tavo
