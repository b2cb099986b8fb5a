/*
 * Implements the path, folder, URL, file, shell-link and process helpers on top of
 * std::filesystem, POSIX stat and rename, and the platform layer. Wildcard lookups go through
 * MatchingEntries, which lists one folder, filters the names with MatchesMask ignoring ASCII case,
 * and sorts them by bytes. MatchingFiles, FileSize64, FileMaskExists, NameOnDisk, IsSuiteInstall
 * and MultipleFilesMatch build on that listing. Whole-file writes go through
 * ReplaceFileAtomically, and StageText turns its failure stage into log text. File times come from
 * stat's modification timespec, which ToDateTime turns into a local tDateTime and DateTimeToDos
 * packs into DOS form.
 */
#include "files/QorUtilsFiles.h"
#include "core/QorUtilsText.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

#include "core/DateUtils.h"
#include "files/uLogging.h"
#include "platform/DesktopLinks.h"
#include "platform/PosixFiles.h"
#include "platform/Processes.h"
#include "platform/Trash.h"
#include "version.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {

// Only A to Z are folded, by adding 32; all other bytes pass unchanged, so masks ignore case for
// ASCII letters only.
char LowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

bool StartsWith(const std::string& text, const std::string& prefix) {
  // An empty prefix never matches, so DisplayPath replaces nothing when a special folder lookup
  // gives an empty string.
  return !prefix.empty() && text.compare(0, prefix.size(), prefix) == 0;
}


// Names in Folder matching Mask, sorted; Files only: regular files.
std::vector<std::string> MatchingEntries(const std::string& folder, const std::string& mask, bool filesOnly) {
  std::vector<std::string> names;
  std::error_code ec;
  // An empty folder lists the current one; a missing or unreadable folder sets ec and gives an
  // empty list instead of throwing.
  fs::directory_iterator it(folder.empty() ? std::string(".") : folder, ec);
  if (ec) return names;
  for (const auto& entry : it) {
    const std::string name = entry.path().filename().string();
    if (!MatchesMask(name, mask)) continue;
    if (filesOnly) {
      std::error_code e2;
      // With filesOnly, an entry whose type cannot be read is dropped like a folder, because
      // is_regular_file with an error code returns false.
      if (!entry.is_regular_file(e2)) continue;
    }
    names.push_back(name);
  }
  // Byte order puts upper case before lower case, so "Log.txt" comes before "log.txt"; TwinToOpen
  // picks the first of such twins in this order.
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> MatchingFiles(const std::string& pattern) {
  if (pattern.empty()) return {};
  const std::string folder = ExtractFilePath(pattern);
  const std::string mask = ExtractFileName(pattern);
  if (mask.empty()) return {};
  // A plain name that exists as written is that file, whatever others differ in case.
  std::error_code ec;
  // is_regular_file follows symlinks and reports errors through ec, so a link to a file counts
  // here, and a stat failure falls through to the listing.
  if (mask.find_first_of("*?") == std::string::npos && fs::is_regular_file(pattern, ec)) return {mask};
  return MatchingEntries(folder, mask, true);
}

tDateTime ToDateTime(const struct timespec& ts) {
  std::tm local{};
  const std::time_t secs = ts.tv_sec;
  // localtime_r applies the local zone; when it fails the result is 0, the value FileDate also
  // gives for a missing file.
  if (!localtime_r(&secs, &local)) return 0;
  // Nanoseconds are truncated to whole milliseconds, so 999,999,999 ns gives 999 ms and the time
  // never rolls into the next second.
  return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
         EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ts.tv_nsec / 1000000));
}

std::string VersionText() {
  return std::to_string(TAVO_VERSION_MAJOR) + "." + std::to_string(TAVO_VERSION_MINOR) + "." +
         std::to_string(TAVO_VERSION_PATCH) + "." + std::to_string(TAVO_VERSION_BUILD);
}

const char* StageText(tReplaceResult::tStage stage) {
  switch (stage) {
    case tReplaceResult::tStage::Locked: return "locked or read-only";
    case tReplaceResult::tStage::CreateTemp: return "cannot create temporary file";
    case tReplaceResult::tStage::Write: return "write failed";
    case tReplaceResult::tStage::Sync: return "flush failed";
    case tReplaceResult::tStage::Rename: return "rename failed";
    default: return "failed";
  }
}

void LogReplaceFailure(const char* routine, const std::string& fileName, const tReplaceResult& r) {
  LogFmt("%s(%s): %s, error %d ", {routine, DisplayPath(fileName), StageText(r.Stage), r.Error});
}

}  // namespace

// ---- Paths and folders

std::string AddBackslash(const std::string& path) {
  // Empty stays empty; any run of trailing "/" collapses to one, so "a//" gives "a/" and "/" stays
  // "/".
  if (path.empty()) return path;
  return StripTrailingBackslashes(path) + "/";
}

std::string StripTrailingBackslashes(const std::string& path) {
  size_t n = path.size();
  while (n > 0 && path[n - 1] == '/') --n;
  // Strips every trailing "/", so "/" alone becomes the empty string.
  return path.substr(0, n);
}

// Strips the separators first, so a folder path gives its parent: "/a/b/" becomes "/a/b" and then
// "/a/".
std::string ParentDir(const std::string& path) { return ExtractFilePath(StripTrailingBackslashes(path)); }

bool EnsureDirExists(std::string& path) {
  if (path.empty()) return false;
  std::string absolute = path;
  // A relative path is joined to the current folder. An absolute path is used as written, trailing
  // separators included.
  if (path[0] != '/') {
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (ec) return false;
    absolute = AddBackslash(cwd.string()) + StripTrailingBackslashes(path);
  }
  std::error_code ec;
  if (!fs::is_directory(absolute, ec)) {
    // create_directories makes any missing parents. The second check fails when the name is
    // already taken by something that is not a folder.
    fs::create_directories(absolute, ec);
    if (ec || !fs::is_directory(absolute, ec)) return false;
  }
  // The argument changes only on success; after a failure the caller still holds its own text.
  path = absolute;
  return true;
}

std::string SpecialFolder(int folderId) { return SpecialFolderPath(folderId); }

// AddBackslash adds the trailing "/" unless the lookup failed and gave an empty string.
std::string ProgramFilesDir() { return AddBackslash(SpecialFolder(CSIDL_PROGRAM_FILES)); }

std::string CommonDocsDir() { return AddBackslash(SpecialFolder(CSIDL_COMMON_DOCUMENTS)); }

std::string BaseNameLower(const std::string& path) {
  std::string name = LowerCase(ExtractFileName(path));
  const auto dot = name.find('.');
  // The cut is at the first dot, not the last: "Report.Final.TXT" gives "report".
  if (dot != std::string::npos) name.resize(dot);
  return name;
}

std::string DisplayPath(const std::string& path) {
  // The comparison and the result are both lower-cased, so the display form loses the path's case
  // and is only for logs.
  const std::string lower = LowerCase(path);
  const std::string docs = LowerCase(CommonDocsDir());
  // Documents is tried first, then program files, then the executable's folder; the first prefix
  // that matches wins.
  if (StartsWith(lower, docs)) return "{Docs}/" + lower.substr(docs.size());
  const std::string progs = LowerCase(ProgramFilesDir());
  if (StartsWith(lower, progs)) return "{Progs}/" + lower.substr(progs.size());
  const std::string exe = LowerCase(ExeDir());
  if (StartsWith(lower, exe)) return "{Exe}/" + lower.substr(exe.size());
  return lower;
}

bool IsSuiteInstall(const std::string& path) {
  const std::string lower = LowerCase(path);
  // A match anywhere in the lower-cased path counts, not only in its last part.
  if (lower.find("nzmenu.exe") != std::string::npos) return true;
  // Only the first "/nz/", found ignoring case, is used. Its parent folder is then listed for that
  // file name, and folders count as well as files.
  const auto pos = lower.find("/nz/");
  if (pos == std::string::npos) return false;
  // The folder that holds "nz", with the case it has on disk.
  return !MatchingEntries(path.substr(0, pos + 1), "nzmenu.exe", false).empty();
}

std::string ExeFileName() { return ExecutablePath(); }

std::string ExeDir() { return ExtractFilePath(ExeFileName()); }

std::string ChangeFileExt(const std::string& path, const std::string& ext) {
  const auto slash = path.find_last_of('/');
  const auto dot = path.find_last_of('.');
  // A dot before the last "/" belongs to a folder, so "a.d/log" with ".txt" becomes "a.d/log.txt";
  // Ext must bring its own dot.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return path + ext;
  // The replacement starts at the last dot: "x.tar.gz" with ".bak" gives "x.tar.bak".
  return path.substr(0, dot) + ext;
}

std::string ExtractFileName(const std::string& path) {
  const auto slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ExtractFilePath(const std::string& path) {
  const auto slash = path.find_last_of('/');
  // Keeps the trailing "/", so ExtractFilePath plus ExtractFileName rebuilds the path; a bare name
  // gives an empty folder.
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// ---- URLs

std::string UrlRoot(const std::string& url) {
  const auto dbl = url.find("//");
  const auto from = dbl == std::string::npos ? 0 : dbl + 2;
  const auto slash = url.find('/', from);
  return slash == std::string::npos ? url : url.substr(0, slash);
}

std::string UrlFileName(const std::string& url) {
  if (url.empty()) return {};
  std::string s = url;
  const auto q = s.find('?');
  // A "?" at position 0 is left in place; only a query that follows some text is cut off.
  if (q != std::string::npos && q > 0) s.resize(q);
  if (!s.empty() && s.back() == '/') s.pop_back();
  const auto slash = s.find_last_of('/');
  return slash == std::string::npos ? s : s.substr(slash + 1);
}

std::string AddSlash(const std::string& url) {
  if (url.empty() || url.back() == '/') return url;
  return url + "/";
}

// ---- Files

bool MatchesMask(std::string_view name, std::string_view mask) {
  // The two match-all masks are taken before the loop, so "*.*" also matches names without a dot.
  if (mask == "*.*" || mask == "*") return true;
  // Iterative wildcard match with back-tracking to the last "*".
  size_t n = 0, m = 0, starM = std::string_view::npos, starN = 0;
  while (n < name.size()) {
    // A literal or "?" consumes one character from each side, with letters compared ignoring ASCII
    // case.
    if (m < mask.size() && (mask[m] == '?' || LowerAscii(mask[m]) == LowerAscii(name[n]))) {
      ++n;
      ++m;
    } else if (m < mask.size() && mask[m] == '*') {
      // Remembers the star and how far the name had got, then first tries the star as matching
      // nothing.
      starM = m++;
      starN = n;
    } else if (starM != std::string_view::npos) {
      // On a mismatch after a star, that star takes one more name character and the mask after it
      // is retried. For example, "a*c" on "abcbc" first lines "c" up at index 2, fails to reach
      // the end, and retries until the last "c" matches.
      m = starM + 1;
      n = ++starN;
    } else {
      return false;
    }
  }
  while (m < mask.size() && mask[m] == '*') ++m;
  // Trailing stars match an empty rest, so "abc" matches "abc*".
  return m == mask.size();
}

tDateTime FileDate(const std::string& fileName) {
  struct stat st{};
  // stat follows symlinks. An empty name, a missing file or an unreadable file gives 0.
  if (fileName.empty() || ::stat(fileName.c_str(), &st) != 0) return 0;
  return ToDateTime(st.st_mtim);
}

std::int64_t FileSize64(const std::string& fileName) {
  // Wildcards and case are resolved by MatchingFiles, and the first name in byte order is the one
  // measured.
  const auto names = MatchingFiles(fileName);
  if (names.empty()) return -1;
  struct stat st{};
  // The name that was found is joined again with the pattern's folder part before stat.
  if (::stat((ExtractFilePath(fileName) + names.front()).c_str(), &st) != 0) return -1;
  return static_cast<std::int64_t>(st.st_size);
}

bool FileMaskExists(const std::string& folder, const std::string& mask) {
  if (mask.empty()) return false;
  // Folders and other entries count as well as files, since this listing is not limited to regular
  // files.
  return !MatchingEntries(AddBackslash(folder), mask, false).empty();
}

std::vector<std::string> FindFiles(const std::string& pattern) { return MatchingFiles(pattern); }

std::string TwinToOpen(const std::vector<std::string>& twins, const std::string& wanted) {
  // An exact byte match wins; otherwise the first twin in the given order, which is byte order
  // when the list comes from MatchingEntries.
  if (std::find(twins.begin(), twins.end(), wanted) != twins.end()) return wanted;
  return twins.empty() ? std::string() : twins.front();
}

std::string NameOnDisk(const std::string& folder, const std::string& name) {
  // A wildcard or a "/" would make the name a pattern or a path, so such a name gives no result.
  if (name.empty() || name.find_first_of("*?/") != std::string::npos) return {};
  if (FileExists(folder + name)) return name;  // TwinToOpen's first rule, without a listing
  // With no wildcards the name itself works as the mask, so only names equal to it ignoring ASCII
  // case come back.
  return TwinToOpen(MatchingEntries(folder, name, true), name);
}

std::uint32_t DateTimeToDos(tDateTime value) {
  int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, minute, second, ms);
  // DOS years are stored in 7 bits counted from 1980, so only 1980 to 2107 fit.
  if (year < 1980 || year > 2107) return 0;
  // The date word holds the years since 1980 in bits 9–15, the month in bits 5–8 and the day in
  // bits 0–4. For example, 2024-03-15 gives (44<<9)|(3<<5)|15 = 22639.
  const std::uint32_t date = (static_cast<std::uint32_t>(year - 1980) << 9) | (month << 5) | day;
  // The time word holds the hour in bits 11–15, the minute in bits 5–10 and the seconds halved in
  // bits 0–4. For example, 13:45:31 gives (13<<11)|(45<<5)|15 = 28079.
  const std::uint32_t time = (static_cast<std::uint32_t>(hour) << 11) | (minute << 5) | (second / 2);
  return (date << 16) | time;
}

std::uint32_t FileDosDateTime(const std::string& fileName) {
  struct stat st{};
  if (fileName.empty() || ::stat(fileName.c_str(), &st) != 0) return 0;
  struct timespec whole = st.st_mtim;
  whole.tv_nsec = 0;  // whole seconds: a fraction must not round up into the next one
  return DateTimeToDos(ToDateTime(whole));
}

// A plain name that exists as written comes back as one name, so it never counts as multiple.
bool MultipleFilesMatch(const std::string& pattern) { return MatchingFiles(pattern).size() >= 2; }

bool FileExists(const std::string& fileName) {
  std::error_code ec;
  // Follows symlinks; a folder, a missing path and an error all give false.
  return !fileName.empty() && fs::is_regular_file(fileName, ec);
}

bool DirectoryExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

std::string KeptAsideName(const std::string& fileName) {
  std::string name = fileName + ".bad";
  // Tries ".bad", then ".2.bad", ".3.bad" and so on; PathExists decides whether a name is taken.
  for (int n = 2; PathExists(name); ++n) {
    // The search stops with an empty result once all 998 numbered names are taken.
    if (n >= 1000) return {};
    name = fileName + "." + std::to_string(n) + ".bad";
  }
  return name;
}

bool KeepFileAside(const std::string& fileName, std::string& keptAs) {
  keptAs.clear();
  const std::string name = KeptAsideName(fileName);
  if (name.empty()) {
    // EEXIST tells the caller through errno why nothing was moved, just as rename sets errno for
    // its own failures.
    errno = EEXIST;
    return false;
  }
  // When rename fails it leaves errno set, keptAs stays empty and the file stays where it was.
  if (::rename(fileName.c_str(), name.c_str()) != 0) return false;
  (void)SyncFolder(fileName);
  // The result of the folder sync is ignored: the rename has already happened, so the file counts
  // as kept.
  keptAs = name;
  return true;
}

bool IsFileLocked(const std::string& fileName) { return FileIsLocked(fileName); }

std::unique_ptr<tFileStream> OpenFileStream(const std::string& fileName, tLockedFile::tMode mode,
                                            tLockedFile::tShare share) {
  // Every mode except Create needs an existing file; tLockedFile::Open then applies the mode and
  // the share lock.
  if (mode != fmCreate && !FileExists(fileName)) return nullptr;
  return tLockedFile::Open(fileName, mode, share);
}

bool WriteFileAtomic(const std::string& fileName, std::string_view bytes) {
  const tReplaceResult r = ReplaceFileAtomically(fileName, bytes);
  if (!r.Ok) LogReplaceFailure("WriteFileAtomic", fileName, r);
  return r.Ok;
}

bool Savestring(const std::string& fileName, std::string_view text) {
  // An empty text means no file. remove reports no error for a missing file, so that case is also
  // true.
  if (text.empty()) {
    std::error_code ec;
    fs::remove(fileName, ec);
    if (ec) LogFmt("Savestring(%s): delete failed, error %d ", {DisplayPath(fileName), ec.value()});
    return !ec;
  }
  const tReplaceResult r = ReplaceFileAtomically(fileName, text);
  if (r.Ok) return true;
  LogReplaceFailure("Savestring", fileName, r);
  // Locked and temporary-file failures are only logged; a failure once writing has begun is also
  // shown to the user.
  if (r.Stage == tReplaceResult::tStage::Write || r.Stage == tReplaceResult::tStage::Sync ||
      r.Stage == tReplaceResult::tStage::Rename)
    InfoBox("QorUtils: Savestring: " + fileName + "\nFailed to write with error code=" + std::to_string(r.Error));
  return false;
}

std::string Loadstring(const std::string& fileName, const tReadLimit& limit) {
  try {
    std::string data;
    // A missing file, an empty file and a file refused by ReadWholeFile under Limit all give an
    // empty string.
    if (fileName.empty() || !ReadWholeFile(fileName, data, limit)) return {};
    return data;
  } catch (...) {
    return {};
  }
}

bool DeleteToRecycleBin(const std::string& fileName) { return MoveToTrash(fileName); }

bool DeletePath(const std::string& path, bool undo) {
  try {
    std::error_code ec;
    // symlink_status does not follow links, so a dangling link still counts as present and is
    // itself removed.
    if (path.empty() || !fs::exists(fs::symlink_status(path, ec))) return false;
    if (undo) return MoveToTrash(path);
    // remove_all deletes a folder with all its contents; on a symlink it removes the link, not its
    // target.
    fs::remove_all(path, ec);
    return !ec;
  } catch (...) {
    return false;
  }
}

std::string FileVersionText(const std::string& fileName) {
  std::error_code ec;
  const std::string exe = ExeFileName();
  // equivalent compares the files themselves, so another path to the running program also gives
  // the version. An error on either path falls back to the date form.
  if (!exe.empty() && !fileName.empty() && fs::equivalent(fileName, exe, ec) && !ec) return VersionText();
  return "date: " + DateToStr(FileDate(fileName));
}

std::string ExeVersionText() { return VersionText(); }

// ---- Shell links

std::string ShortcutTarget(const std::string& fileName) {
  try {
    // The extension is compared lower-cased; every other file is read as a desktop entry.
    if (LowerCase(fs::path(fileName).extension().string()) == ".pif") {
      // kPifFileLimit caps the file before any bytes are read.
      const int fd = OpenFileToRead(fileName, kPifFileLimit, O_RDONLY);
      if (fd < 0) return {};
      char buf[368];
      const bool read = PreadAll(fd, buf, sizeof buf, 0);
      ::close(fd);
      if (!read) return {};
      const char* p = buf + 36;
      // The text starts at a fixed offset in the buffer and ends at its first NUL or after 63
      // bytes, whichever comes first.
      return std::string(p, strnlen(p, 63));
    }
    tDesktopEntry entry;
    if (!ReadDesktopEntry(fileName, entry)) return {};
    return entry.Program;
  } catch (...) {
    return {};
  }
}

bool ReadShellLink(const std::string& fileName, TShellLink& link) {
  // The link is reset first, so after a failure the caller gets empty fields.
  link = TShellLink{};
  std::error_code ec;
  // A relative name is made absolute against the current folder before the entry is read.
  const fs::path full = fs::absolute(fileName, ec);
  if (ec) return false;
  tDesktopEntry entry;
  if (!ReadDesktopEntry(full.string(), entry)) return false;
  link.Target = entry.Program;
  link.Arguments = entry.Arguments;
  // Desktop entries carry no show mode, so the normal one is set; IconIndex and HotKey stay 0.
  link.ShowCommand = SW_SHOWNORMAL;
  link.WorkingFolder = entry.Path;
  link.Description = entry.Comment;
  link.IconLocation = entry.Icon;
  return true;
}

// ShowCommand, IconIndex and HotKey keep their values.
void ClearShellLink(TShellLink& link) {
  link.ItemIdList = 0;
  link.Arguments.clear();
  link.WorkingFolder.clear();
  link.Target.clear();
  link.Description.clear();
  link.IconLocation.clear();
}

// ---- Processes

std::int32_t RunAndWait(const std::string& program, const std::vector<std::string>& args, int /*showCmd*/) {
  return RunProgramAndWait(program, args);
}

bool AnyProcessRunning(const std::vector<std::string>& exeNames) {
  std::vector<tProcessEntry> list;
  // A process list that cannot be read gives false, the same answer as when nothing matches.
  if (!ListProcesses(list)) return false;
  for (const auto& p : list) {
    const std::string exe = LowerCase(ExtractFileName(p.ExePath));
    // A match on either the executable's file name or argv[0]'s file name counts, ignoring case.
    const std::string arg0 = LowerCase(ExtractFileName(p.Argv0));
    for (const auto& name : exeNames) {
      // Any folder part of a wanted name is dropped before comparing, and an empty name is skipped
      // so it cannot match a process that has no name.
      const std::string n = LowerCase(ExtractFileName(name));
      if (n.empty()) continue;
      if (n == exe || n == arg0) return true;
    }
  }
  return false;
}

bool ProcessRunning(const std::string& exeName) { return AnyProcessRunning({exeName}); }

bool IsWow64() { return false; }

std::uint64_t ProcessWorkingSet() { return ResidentSetBytes(); }

}  // namespace tavo
