#pragma once
// The program's command line, kept once at start (main) and read by every unit;
// tests install their own.
#include <string>
#include <string_view>
#include <vector>

namespace tavo {

// Keeps argv (argv[0] is the program). Without a call, /proc/self/cmdline is read.
void SetCommandLine(int argc, const char* const* argv);
void SetCommandLineArgs(const std::vector<std::string>& argvEntries);

// The arguments after the program's path.
std::vector<std::string> CommandLineArgs();
// The arguments joined by blanks (for log lines).
std::string CommandLineText();
// An argument equals Name, ignoring ASCII case ("/log", "/ns").
bool HasCommandLineSwitch(std::string_view name);

}  // namespace tavo
