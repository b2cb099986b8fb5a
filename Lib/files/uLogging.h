#pragma once
// The main program's log file: one text file beside the settings file, one line per
// milestone with a time stamp and the memory in use.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "core/Format.h"
#include "platform/Clock.h"

namespace tavo {

// Unit state (one per process).
extern std::string BuildVersion;
// Never destroyed: a line logged while the program ends through exit() still finds it.
extern std::string& LogFileName;
extern tDateTime LogStartTime;
extern bool LogEnabled;
extern bool LogDaily;
extern bool LogNoMemory;
extern bool LogNoStamp;
extern bool LogEcho;

// Starts the log beside FileName (its extension becomes ".log").
void InitLog(const std::string& fileName, bool force);
// Formats and appends one line; returns the formatted text without stamp or memory figure.
std::string LogFmt(std::string_view format, std::initializer_list<tFormatArg> args, bool forceStamp = false);
// Appends Text unformatted.
std::string Log(std::string_view text, bool forceStamp = false);
// A warning box with an empty caption.
void EchoBox(const std::string& text);
// Bytes the heap has handed out.
std::uint64_t MemoryInUse();

}  // namespace tavo
