// Placeholder until the log file is written: formats and drops the line.
#include "files/uLogging.h"

namespace tavo {

std::string BuildVersion;
std::string LogFileName;
tDateTime LogStartTime = 0;
bool LogEnabled = false;
bool LogDaily = true;
bool LogNoMemory = false;
bool LogNoStamp = false;
bool LogEcho = false;

void InitLog(const std::string&, bool force) { LogEnabled = force; }

std::string LogFmt(std::string_view format, std::initializer_list<tFormatArg> args, bool) {
  if (!LogEnabled && !LogEcho) return {};
  return Format(format, args);
}

std::string Log(std::string_view text, bool) {
  if (!LogEnabled && !LogEcho) return {};
  return std::string(text);
}

void EchoBox(const std::string&) {}

std::uint64_t MemoryInUse() { return 0; }

}  // namespace tavo
