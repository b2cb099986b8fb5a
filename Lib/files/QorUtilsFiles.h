#pragma once
// General routines for paths, special folders, URLs, files, shell links and processes.
// Paths are 8-bit strings with "/" separators; folder results end in exactly one "/".
// Failures give an empty string, false or -1; nothing is shown unless a routine says so.
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Clock.h"
#include "platform/FileLocks.h"
#include "platform/KnownFolders.h"
#include "platform/PosixFiles.h"
#include "platform/UserDialogs.h"  // InfoBox

namespace tavo {

// ---- Paths and folders
// Empty stays empty; otherwise exactly one trailing "/".
std::string AddBackslash(const std::string& path);
std::string StripTrailingBackslashes(const std::string& path);
// Folder part (with trailing "/") of the path without its trailing separators.
std::string ParentDir(const std::string& path);
// Creates the folder with its parents; a relative path is made absolute (current
// folder) and replaces the argument on success.
bool EnsureDirExists(std::string& path);
// A special folder by its shell number (CSIDL_*), without trailing "/"; empty on failure.
std::string SpecialFolder(int folderId);
// The installation prefix and the per-user documents folder, with trailing "/".
// They keep their case: they are paths to open.
std::string ProgramFilesDir();
std::string CommonDocsDir();
// File-name part, lower-cased, cut before its first ".".
std::string BaseNameLower(const std::string& path);
// Lower-cased path with "{Docs}/", "{Progs}/" or "{Exe}/" in place of those folders.
std::string DisplayPath(const std::string& path);
// The path belongs to a suite installation (nzmenu.exe, or a folder "nz" whose parent
// holds nzmenu.exe).
bool IsSuiteInstall(const std::string& path);
// The running program's file and its folder (with trailing "/").
std::string ExeFileName();
std::string ExeDir();
// Extension handling as the log and settings file names need it.
std::string ChangeFileExt(const std::string& path, const std::string& ext);
std::string ExtractFileName(const std::string& path);
std::string ExtractFilePath(const std::string& path);

// ---- URLs
std::string UrlRoot(const std::string& url);
std::string UrlFileName(const std::string& url);
std::string AddSlash(const std::string& url);

// ---- Files
// Wildcard match of a file name ("*", "?"), ignoring ASCII case; "*.*" matches all.
bool MatchesMask(std::string_view name, std::string_view mask);
// Modification date-time (local); 0 when the file is missing.
tDateTime FileDate(const std::string& fileName);
// Size of the first file matching the name (wildcards allowed, case ignored); -1 when none.
std::int64_t FileSize64(const std::string& fileName);
bool FileMaskExists(const std::string& folder, const std::string& mask);
// Names (without folder) of the regular files matching the wildcard path, ignoring case,
// in byte order; a plain name that exists as written gives that file alone.
std::vector<std::string> FindFiles(const std::string& pattern);
// Of file names that differ only in case (Twins, in byte order), the one that a name
// written as Wanted opens: Wanted itself when it is among them, else the first. Empty
// when there are none.
std::string TwinToOpen(const std::vector<std::string>& twins, const std::string& wanted);
// The name on disk of the regular file that the plain Name opens in Folder (TwinToOpen of
// the files whose names equal it ignoring case); empty when there is none.
std::string NameOnDisk(const std::string& folder, const std::string& name);
// The DOS date and time of the file's local modification time, as a folder listing gives
// it (date in the high word, seconds halved); 0 when the file is missing.
std::uint32_t FileDosDateTime(const std::string& fileName);
// A local date-time as DOS date and time; 0 outside 1980..2107.
std::uint32_t DateTimeToDos(tDateTime value);
// At least two files match the wildcard path.
bool MultipleFilesMatch(const std::string& pattern);
bool FileExists(const std::string& fileName);
bool DirectoryExists(const std::string& path);
// The file exists and cannot be opened for writing under an exclusive lock.
bool IsFileLocked(const std::string& fileName);

// File stream modes: Create truncates or creates; the others need an existing file.
using tFileStream = tLockedFile;
inline constexpr tLockedFile::tMode fmCreate = tLockedFile::tMode::Create;
inline constexpr tLockedFile::tMode fmOpenRead = tLockedFile::tMode::OpenRead;
inline constexpr tLockedFile::tMode fmOpenWrite = tLockedFile::tMode::OpenWrite;
inline constexpr tLockedFile::tMode fmOpenReadWrite = tLockedFile::tMode::OpenReadWrite;
inline constexpr tLockedFile::tShare fmShareExclusive = tLockedFile::tShare::Exclusive;
inline constexpr tLockedFile::tShare fmShareDenyWrite = tLockedFile::tShare::DenyWrite;
inline constexpr tLockedFile::tShare fmShareDenyNone = tLockedFile::tShare::DenyNone;
// nullptr for a missing file (other than Create) or one that cannot be opened now.
std::unique_ptr<tFileStream> OpenFileStream(const std::string& fileName, tLockedFile::tMode mode,
                                            tLockedFile::tShare share);

// Writes the file whole or not at all: a temporary file in the same folder, synced,
// then renamed over the old one. A failure is logged and leaves the old file whole.
// A file locked by another writer or read-only is not replaced.
bool WriteFileAtomic(const std::string& fileName, std::string_view bytes);
// An empty Text deletes the file; otherwise WriteFileAtomic. A failed write after the
// temporary file was made is also shown in an InfoBox. True on success.
bool Savestring(const std::string& fileName, std::string_view text);
// Whole file; empty when missing, larger than Limit or on any error.
std::string Loadstring(const std::string& fileName, const tReadLimit& limit);
bool DeleteToRecycleBin(const std::string& fileName);
// A file the program cannot read is kept beside it, never replaced: the free name
// FileName + ".bad" (then ".2.bad", ".3.bad" ...); empty when none is free.
std::string KeptAsideName(const std::string& fileName);
// Moves the file to KeptAsideName (a rename: the bytes stay where they are, so a file of
// any size is kept without room on the disk). False (errno set) when it stays in place.
bool KeepFileAside(const std::string& fileName, std::string& keptAs);
// Deletes a file or folder tree; with Undo to the trash.
bool DeletePath(const std::string& path, bool undo);
// "%d.%d.%d.%d" for the running program; "date: " and the file's date for other files.
std::string FileVersionText(const std::string& fileName);
std::string ExeVersionText();

// ---- Shell links (.desktop files; .pif files by their byte rule)
struct TShellLink {
  std::string Arguments;
  std::int32_t ShowCommand = 0;
  std::string WorkingFolder;
  std::intptr_t ItemIdList = 0;  // no shell memory here; always 0
  std::string Target;
  std::string Description;
  std::string IconLocation;
  std::int32_t IconIndex = 0;
  std::int32_t HotKey = 0;
};
// A program-information file is a few hundred bytes.
inline constexpr tReadLimit kPifFileLimit{"program information file", 64 * 1024};
std::string ShortcutTarget(const std::string& fileName);
bool ReadShellLink(const std::string& fileName, TShellLink& link);
void ClearShellLink(TShellLink& link);

// ---- Processes
inline constexpr int SW_SHOWNORMAL = 1;
// Starts Program with its own argument list (no shell) and waits for it to end: its
// exit code, -1 when it cannot be started. ShowCmd is kept for callers; windows of
// the started program are its own business here.
std::int32_t RunAndWait(const std::string& program, const std::vector<std::string>& args,
                        int showCmd = SW_SHOWNORMAL);
// A running process's executable (or argv[0]) file name equals ExeName, ignoring case.
bool ProcessRunning(const std::string& exeName);
bool AnyProcessRunning(const std::vector<std::string>& exeNames);
// No 32-bit emulation layer here: false.
bool IsWow64();
// Resident size of this process in bytes.
std::uint64_t ProcessWorkingSet();

}  // namespace tavo
