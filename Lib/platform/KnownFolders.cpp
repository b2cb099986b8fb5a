/*
 * Maps the shell's folder numbers to paths. Each folder takes its override variable first, then
 * the desktop's or XDG's own setting, then a fallback under the home folder or a fixed prefix.
 * Every result loses its trailing slashes except a lone "/", and an unknown number gives an empty
 * string.
 */
#include "platform/KnownFolders.h"

#include <QStandardPaths>
#include <QString>
#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace tavo {

namespace {

// A variable that is unset and one set to an empty string both give an empty result, which sends
// the caller on to its next source.
std::string EnvOverride(const char* name) {
  const char* v = std::getenv(name);
  return (v && *v) ? std::string(v) : std::string();
}

// "/opt//" becomes "/opt", while "/" stays as it is.
std::string NoTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// With no HOME, or an empty one, the fallbacks become "/.local/share" and "/Desktop".
std::string HomeDir() {
  const char* home = std::getenv("HOME");
  return (home && *home) ? std::string(home) : std::string("/");
}

bool StartsWith(const std::string& text, const std::string& prefix) {
  return text.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

std::string CommonDocumentsFolder() {
  std::string dir = EnvOverride("TAVO_DOCS_DIR");
  if (dir.empty()) dir = EnvOverride("XDG_DATA_HOME");
  // A relative value is dropped like an empty one, whether it came from TAVO_DOCS_DIR or from
  // XDG_DATA_HOME.
  if (dir.empty() || dir[0] != '/') dir = HomeDir() + "/.local/share";
  return NoTrailingSlash(dir);
}

std::string ProgramFilesFolder() {
  std::string dir = EnvOverride("TAVO_PROGRAMS_DIR");
  if (!dir.empty()) return NoTrailingSlash(dir);
  // "/opt/tavo/bin/x" gives "/opt". An empty path, when the link cannot be read, matches neither
  // prefix and gives "/usr".
  const std::string exe = ExecutablePath();
  for (const char* prefix : {"/opt/", "/usr/local/"})
    if (StartsWith(exe, prefix)) return NoTrailingSlash(prefix);
  return "/usr";
}

std::string DesktopFolder() {
  std::string dir = EnvOverride("TAVO_DESKTOP_DIR");
  if (dir.empty()) dir = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation).toLocal8Bit().toStdString();
  if (dir.empty()) dir = HomeDir() + "/Desktop";
  return NoTrailingSlash(dir);
}

std::string SpecialFolderPath(int folderId) {
  switch (folderId) {
    case CSIDL_DESKTOP:
    case CSIDL_DESKTOPDIRECTORY:
      return DesktopFolder();
    case CSIDL_PROGRAM_FILES:
      return ProgramFilesFolder();
    case CSIDL_COMMON_DOCUMENTS:
      return CommonDocumentsFolder();
    default:
      return {};
  }
}

std::string ExecutablePath() {
  std::error_code ec;
  // The error_code form does not throw; any failure gives an empty path.
  const auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

}  // namespace tavo
