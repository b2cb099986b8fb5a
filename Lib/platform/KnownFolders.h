#pragma once
// Special folders (the shell's common documents, program files and desktop) and the
// running program's own file. Each folder can be overridden for tests through the
// environment: TAVO_DOCS_DIR, TAVO_PROGRAMS_DIR, TAVO_DESKTOP_DIR.
#include <string>

namespace tavo {

// The shell's folder numbers that the program asks for.
enum : int {
  CSIDL_DESKTOP = 0x0000,
  CSIDL_DESKTOPDIRECTORY = 0x0010,
  CSIDL_PROGRAM_FILES = 0x0026,
  CSIDL_COMMON_DOCUMENTS = 0x002E,
};

// Per-user data folder ($XDG_DATA_HOME, else ~/.local/share), never one others write.
std::string CommonDocumentsFolder();
// Installation prefix of the executable (/opt, /usr/local or /usr).
std::string ProgramFilesFolder();
// The desktop (the user-dirs DESKTOP entry, else ~/Desktop).
std::string DesktopFolder();
// Path of a folder by its shell number, without trailing "/"; empty for other numbers.
std::string SpecialFolderPath(int folderId);

// Full path of the running program's file (as found on disk).
std::string ExecutablePath();

}  // namespace tavo
