#pragma once
// The crash reporter: handlers for an uncaught exception and for the fatal signals that
// write a report into the data folder beside copies of the log and the settings file,
// then let the process end as it would have. Only one report is written per process.
#include <string>

namespace tavo {

struct tCrashFiles {
  std::string Folder;    // the data folder
  std::string BaseName;  // the report is <BaseName>-crash.txt, the copies .log and .ini
  std::string LogFile;   // copied to <BaseName>-crash.log
  std::string IniFile;   // copied to <BaseName>-crash.ini
};

// Installs the handlers (again: the files are replaced).
void InstallCrashHandler(const tCrashFiles& files);
// Puts back the handlers that were there before.
void RemoveCrashHandler();
// Writes the report and the copies now, as the handlers do; false when nothing is
// installed or a report was already written.
bool WriteCrashReport(const char* reason);

// The files a report consists of.
std::string CrashReportPath(const tCrashFiles& files);
std::string CrashLogCopyPath(const tCrashFiles& files);
std::string CrashIniCopyPath(const tCrashFiles& files);

}  // namespace tavo
