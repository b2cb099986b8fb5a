/*
 * Writes timestamped lines to the program's log file and can also show each line in a warning box.
 * InitLog picks the file: the given name, else the earlier name, else the executable's, always
 * with ".log". It then creates the folder and, with daily logging, removes a file not dated today.
 * Log and LogFmt go through WriteLine, which holds one mutex while it stamps and appends a line.
 * It releases the mutex before the echo box.
 */
#include "files/uLogging.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <mutex>

#include "core/DateUtils.h"
#include "files/QorUtilsFiles.h"
#include "platform/CommandLine.h"
#include "platform/FileLocks.h"
#include "platform/Lasting.h"
#include "platform/Processes.h"
#include "platform/UserDialogs.h"

namespace tavo {

namespace {
// The log's name outlives every other object of static storage: it is never destroyed.
tLasting<std::string> g_logName;
}  // namespace

std::string BuildVersion;
// A reference into the lasting storage, so the name stays valid for logging during static
// destruction.
std::string& LogFileName = *g_logName;
tDateTime LogStartTime = 0;
bool LogEnabled = false;
bool LogDaily = true;
bool LogNoMemory = false;
bool LogNoStamp = false;
bool LogEcho = false;

namespace {

// A lasting mutex, so logging from late destructors still finds it.
std::mutex& LogMutex() {
  static tLasting<std::mutex> m;
  return *m;
}

// A log that cannot be written is reported once, on the error stream.
bool g_failureReported = false;

// Appends one line under our own exclusive lock; false when the file cannot be opened.
bool AppendLine(const std::string& line) {
  if (LogFileName.empty()) return false;
  int error = 0;
  auto f = tLockedFile::Open(LogFileName, tLockedFile::tMode::Append, tLockedFile::tShare::Exclusive, &error);
  // Each line ends in CRLF; a failed write reports the file's own error rather than the open's.
  bool ok = f && f->Write(line + "\r\n");
  if (f && !ok) error = f->LastError();
  if (!ok && !g_failureReported) {
    g_failureReported = true;
    if (error == ELOOP)  // a link planted in the log's place is not followed
      std::fprintf(stderr, "Log file %s is a link; logging goes on without the file\n", LogFileName.c_str());
    else
      std::fprintf(stderr, "Log file %s cannot be written (error %d)\n", LogFileName.c_str(), error);
  }
  return ok;
}

std::string WriteLine(const std::string& text, bool forceStamp) {
  std::unique_lock<std::mutex> lock(LogMutex());
  const tDateTime now = Now();
  bool fullStamp = forceStamp;
  // The first line ever written gets a full date stamp, and later elapsed times count from here.
  if (LogStartTime == 0) {
    LogStartTime = now;
    fullStamp = true;
  }
  // The start time above is recorded even when nothing is written.
  if (!LogEnabled && !LogEcho) return {};
  std::string memory, stamp;
  if (!text.empty()) {
    if (!LogNoMemory) memory = Format("[Mem: %.0n]", {MemoryInUse()});
    if (!LogNoStamp)
      stamp = fullStamp ? FormatDateTime("yymmdd hh:nn:ss.zzz ", now) : FormatDateTime("hh:nn:ss.zzz ", now - LogStartTime);
  }
  if (!AppendLine(stamp + text + memory)) return {};
  // Copied while locked, because LogEcho may change once the lock is released.
  const bool echo = LogEcho;
  lock.unlock();  // the box may log in turn
  if (echo) EchoBox(stamp + text + "\n" + memory);
  return text;
}

}  // namespace

void InitLog(const std::string& fileName, bool force) {
  LogEnabled = force;
  LogStartTime = Now();
  BuildVersion = ExeVersionText();
  if (HasCommandLineSwitch("/log")) LogEnabled = true;

  std::string name = fileName;
  if (name.empty()) name = LogFileName;
  if (name.empty()) name = ExeFileName();
  LogFileName = ChangeFileExt(name, ".log");
  g_failureReported = false;

  std::string folder = ExtractFilePath(LogFileName);
  if (!folder.empty()) EnsureDirExists(folder);

  if (LogEnabled && LogDaily && FileExists(LogFileName)) {
    const tDateTime date = FileDate(LogFileName);
    // A date of 0 counts as unreadable, so that file is removed. A file from today is kept, and an
    // empty line separates this run's lines.
    if (date != 0 && std::floor(date) == Today()) {
      Log("");
    } else {
      std::remove(LogFileName.c_str());
    }
  }
  LogFmt("== Logging Initialized. Build %s", {BuildVersion}, true);
}

std::string LogFmt(std::string_view format, std::initializer_list<tFormatArg> args, bool forceStamp) {
  // When nothing is written, this skips formatting but still sets the start time.
  if (!LogEnabled && !LogEcho) {
    std::lock_guard<std::mutex> lock(LogMutex());
    if (LogStartTime == 0) LogStartTime = Now();
    return {};
  }
  return WriteLine(Format(format, args), forceStamp);
}

std::string Log(std::string_view text, bool forceStamp) { return WriteLine(std::string(text), forceStamp); }

void EchoBox(const std::string& text) {
  tMessageRequest request;
  request.Text = text;
  request.Icon = tDialogIcon::Warning;
  request.Buttons = tDialogButtons::Ok;
  UserDialogs().ShowMessage(request);
}

std::uint64_t MemoryInUse() { return HeapBytesInUse(); }

}  // namespace tavo
