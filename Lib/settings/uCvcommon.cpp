/*
 * Keeps a small ini file of settings shared by the programs, found in the common documents folder
 * or, for a suite install, beside the suite's histories. Every change goes through Modify: it
 * takes a lock file beside the ini, reads the file afresh into a tCvcommonIni, applies a change
 * function and replaces the file atomically only when that function reports a change. Reads also
 * load the file afresh, without the lock, so values written by another program are seen. The
 * constructor counts uses and marks a clean-up due every 30 days; the destructor then deletes
 * empty keys and sections.
 */
#include "settings/uCvcommon.h"

#include <cerrno>
#include <cstdint>
#include <chrono>
#include <thread>

#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "files/cnfigini.h"
#include "files/uLogging.h"
#include "platform/FileLocks.h"

namespace tavo {

namespace {


// Strips every byte up to and including the space from both ends, so control characters such as a
// trailing CR go too: " 12\r" gives "12".
std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && static_cast<unsigned char>(s[b]) <= ' ') ++b;
  while (e > b && static_cast<unsigned char>(s[e - 1]) <= ' ') --e;
  return s.substr(b, e - b);
}

// Section names are matched ignoring case, so "[CVCOMMON]" is treated as the shared section too.
bool IsCvcommon(const std::string& section) { return SameText(section, CvcommonSection); }

// The ini store with the raw lines at hand for the clean-up.
class tCvcommonIni : public tMemIniFile {
 public:
  explicit tCvcommonIni(const std::string& fileName) : tMemIniFile(fileName) {}

  // A text too large for IniTextFits is refused before the disk is touched, and Written then
  // reports the write stage with EFBIG. Otherwise Written keeps the atomic replace's result, so
  // that Modify can turn a failure into its reason text.
  bool UpdateFile() override {
    const std::string text = GetText();
    if (!IniTextFits(FileName(), text)) {
      Written = tReplaceResult{};
      Written.Stage = tReplaceResult::tStage::Write;
      Written.Error = EFBIG;
      return false;
    }
    Written = ReplaceFileAtomically(FileName(), text);
    if (!Written.Ok) LogFmt("cvcommon: %s not written: %s", {DisplayPath(FileName()), ReplaceFailureText(Written)});
    return Written.Ok;
  }
  tReplaceResult Written;

  // True only for a section that exists with no lines left; a missing section gives false, so
  // DeleteKey does not try to erase it.
  bool SectionEmpty(const std::string& name) const {
    const tSection* s = FindSection(name);
    return s && s->Lines.empty();
  }

  // Deletes the key lines with empty values, last first, and the sections left without a
  // line holding a value; the count of sections deleted.
  int Clean() {
    // Sections and lines are walked from the end, so erasing one by index never shifts those still
    // to visit. Lines without "=" are never counted, so a section left with only such lines is
    // erased too. Example: [x] holding "a=" and "b=1" loses "a=" and stays; [y] holding only "a="
    // is erased and the count becomes 1.
    int erased = 0;
    for (std::size_t si = sections_.size(); si-- > 0;) {
      tSection& s = sections_[si];
      const bool common = IsCvcommon(s.Name);
      int counted = 0;
      for (std::size_t li = s.Lines.size(); li-- > 0;) {
        const std::string& line = s.Lines[li];
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;  // not a key line
        const bool keep = common && SameText(line.substr(0, eq), "favorites");
        // Only a line ending right after "=" counts as empty, so "a= " keeps its space as a value.
        // The shared section's "favorites" key stays even when empty.
        if (eq + 1 == line.size() && !keep) {
          s.Lines.erase(s.Lines.begin() + static_cast<std::ptrdiff_t>(li));
        } else {
          ++counted;
        }
      }
      if (counted == 0) {
        sections_.erase(sections_.begin() + static_cast<std::ptrdiff_t>(si));
        ++erased;
      }
    }
    return erased;
  }
};

// Exclusive lock of the shared file for one write: a lock file beside it, so that the
// lock outlives the rename of the file itself.
class tWriteLock {
 public:
  explicit tWriteLock(const std::string& iniPath) {
    // For "/d/corvanta/x.ini" the lock is "/d/corvanta/.x.ini.lock".
    const std::string lockPath = ExtractFilePath(iniPath) + "." + ExtractFileName(iniPath) + ".lock";
    int error = 0;
    // Another writer holds the lock only for one change: wait up to 5 seconds for it.
    for (int attempt = 0; attempt < 500; ++attempt) {
      file_ = tLockedFile::Open(lockPath, tLockedFile::tMode::Lock, tLockedFile::tShare::Exclusive, &error);
      // Only a lock held by someone else is worth a retry; any other error, such as a missing
      // folder or no access, ends the wait at once.
      if (file_ || (error != EWOULDBLOCK && error != EAGAIN)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!file_) LogFmt("cvcommon: no write lock for %s (error %d)", {DisplayPath(iniPath), error});
  }
  explicit operator bool() const { return file_ != nullptr; }

 private:
  std::unique_ptr<tLockedFile> file_;
};

// Reads the file, lets Change edit it and, when it changed something, replaces the file;
// all under the write lock. A file that exists but cannot be read is left alone. Why, when
// given, receives the reason of a failure.
template <class F>
bool Modify(const std::string& iniPath, F change, std::string* why = nullptr) {
  // The lock is taken before the read, so that another process's read, change and write cannot
  // interleave with this one and lose its change.
  tWriteLock lock(iniPath);
  if (!lock) {
    if (why) *why = "the file is in use by another program";
    return false;
  }
  tCvcommonIni ini(iniPath);
  if (!ini.LoadFromFile()) {
    LogFmt("cvcommon: cannot read %s", {DisplayPath(iniPath)});
    if (why) *why = "the file cannot be read";
    return false;
  }
  // A change function that reports no change writes nothing, and this counts as success.
  if (!change(ini)) return true;
  if (ini.UpdateFile()) return true;
  if (why) *why = ReplaceFailureText(ini.Written);
  return false;
}

}  // namespace

// The documents folder gets a trailing separator, so the "corvanta/" folder can be appended to it.
tCvcommon::tCvcommon(bool countUse, const std::string& programPath, const std::string& docsDir)
    : docsDir_(AddBackslash(docsDir.empty() ? CommonDocsDir() : docsDir)) {
  const std::string program = programPath.empty() ? ExeFileName() : programPath;
  isSuite_ = IsSuiteInstall(program);
  if (isSuite_) {
    // The suite's history folder is the program path up to and including "/nz/", matched ignoring
    // case: "/apps/NZ/bin/x" gives "/apps/NZ/". Without that part, it is a "nz/" folder beside the
    // program.
    const std::size_t at = LowerCase(program).find("/nz/");
    suiteCvhDir_ = at != std::string::npos ? program.substr(0, at + 4) : ExtractFilePath(program) + "nz/";
    suiteAnzDir_ = suiteCvhDir_ + "anz/";
  }
  // A drive's root is "/".
  driveCvhDir_ = "/nz/";

  // Must come before the first Modify, since it sets iniPath_ and iniDir_ and creates the file
  // when there is none.
  GetIniFileName();
  const int today = Today();
  Modify(iniPath_, [&](tCvcommonIni& ini) {
    if (countUse) {
      // The count stops at the top of its range.
      const std::int32_t used = ParseInt(Trim(ini.ReadString(CvcommonSection, "usedby", "0")));
      ini.WriteString(CvcommonSection, "usedby", IntToText(used < INT32_MAX ? used + 1 : used));
    }
    const std::int64_t lastRun = ParseInt(Trim(ini.ReadString(CvcommonSection, "lastrun", "0")));
    // Days: a missing lastrun reads 0, so the first run is due at once. With lastrun 100 and today
    // 131, 31 exceeds 30, so the clean-up is due and lastrun becomes 131.
    if (today - lastRun > 30) {
      cleanDue_ = true;
      ini.WriteString(CvcommonSection, "lastrun", IntToText(today));
    }
    // With the count off and no clean-up due, the file is left unwritten.
    return countUse || cleanDue_;
  });
  showOneNrFiles_ = ReadInt(CvcommonSection, "show_one_nr_files", 0) == 1;
  showDeadFiles_ = ReadInt(CvcommonSection, "show_dead_files", 0) == 1;
  // With the cached folder still empty, the folder read (or its default) differs from it, so
  // GetCvhDir stores it in the file and caches it.
  cvhDir_ = GetCvhDir();
  anzDir_ = GetAnzDir();
  LogFmt("CvCommon.created in %s", {DisplayPath(iniDir_)});
}

tCvcommon::~tCvcommon() {
  try {
    if (cleanDue_) Clean();
    Log("Cvcommon.destroy");
  } catch (...) {
    // A destructor reports nothing further.
  }
}

// A suite install gets its own copy of the shared file, but only when the shared file begins with
// its "[cvcommon]" header. The file is checked again under the lock, so two programs starting
// together do not both write it.
std::string tCvcommon::GetIniFileName() {
  const std::string sharedFolder = docsDir_ + "corvanta/";
  const std::string shared = sharedFolder + CvcommonFileName;
  std::string path = shared;
  if (isSuite_) {
    path = suiteCvhDir_ + CvcommonFileName;
    if (!FileExists(path)) {
      const std::string text = Loadstring(shared, kIniFileLimit);
      if (text.rfind("[cvcommon]", 0) == 0) {
        std::string folder = suiteCvhDir_;
        EnsureDirExists(folder);
        tWriteLock lock(path);
        if (lock && !FileExists(path)) Savestring(path, text);
      }
    }
  }
  iniPath_ = path;
  iniDir_ = ExtractFilePath(path);
  // A file still missing is created with its header and the day of creation.
  if (!FileExists(path)) {
    std::string folder = iniDir_;
    EnsureDirExists(folder);
    tWriteLock lock(path);
    if (lock && !FileExists(path)) Savestring(path, Format("[cvcommon]\r\ncreated=%d\r\n", {Today()}));
  }
  return path;
}

// ---- General accessors

std::string tCvcommon::ReadString(const std::string& section, const std::string& key, const std::string& def) {
  tCvcommonIni ini(iniPath_);
  ini.LoadFromFile();
  const std::string value = Trim(ini.ReadString(section, key, def));
  // DeleteKey changes nothing in a missing section: no lock and second read for it.
  if ((value.empty() || value == def) && ini.SectionExists(section)) DeleteKey(section, key);
  return value;
}

int tCvcommon::ReadInt(const std::string& section, const std::string& key, int def) {
  return ParseInt(ReadString(section, key, IntToText(def)));
}

bool tCvcommon::WriteStringDef(const std::string& section, const std::string& key, const std::string& def,
                               const std::string& value) {
  // A value equal to the default deletes the key instead of storing it.
  if (value == def) return DeleteKey(section, key);
  return Modify(iniPath_, [&](tCvcommonIni& ini) {
    // The stored text is compared with the line form IniLineText gives the value, and an identical
    // value writes nothing.
    if (ini.ValueExists(section, key) && ini.ReadString(section, key, "") == IniLineText(value)) return false;
    ini.WriteString(section, key, value);
    return true;
  });
}

bool tCvcommon::WriteString(const std::string& section, const std::string& key, const std::string& value) {
  // An empty value goes to DeleteKey, so in the shared section an empty value leaves the stored
  // one as it is.
  return WriteStringDef(section, key, "", value);
}

bool tCvcommon::WriteInt(const std::string& section, const std::string& key, int value) {
  return WriteString(section, key, IntToText(value));
}

bool tCvcommon::DeleteKey(const std::string& section, const std::string& key) {
  // Keys of the shared section are never deleted here; the call reports success.
  if (IsCvcommon(section)) return true;
  return Modify(iniPath_, [&](tCvcommonIni& ini) {
    if (!ini.SectionExists(section)) return false;
    bool changed = false;
    if (ini.ValueExists(section, key)) {
      ini.DeleteKey(section, key);
      changed = true;
    }
    // A section left with no lines goes as well.
    if (ini.SectionEmpty(section)) {
      ini.EraseSection(section);
      changed = true;
    }
    return changed;
  });
}

// ---- Named values

std::string tCvcommon::DefaultCvhDir() const { return isSuite_ ? suiteCvhDir_ : driveCvhDir_; }

// A folder different from the cached one, ignoring case, is cached and written back.
std::string tCvcommon::GetCvhDir() {
  std::string dir = cvhDir_;
  if (dir.empty()) dir = ReadString(CvcommonSection, "cvhdir", DefaultCvhDir());
  if (!SameText(dir, cvhDir_)) SetCvhDir(dir);
  return dir;
}

bool tCvcommon::SetCvhDir(const std::string& folder) {
  cvhDir_ = folder;
  return WriteString(CvcommonSection, "cvhdir", folder);
}

std::string tCvcommon::DefaultAnzDir() const {
  std::string dir = isSuite_ ? suiteAnzDir_ : docsDir_ + "corvanta/anz/";
  std::string made = dir;
  // Creates the default folder on first need; the copy exists because EnsureDirExists takes its
  // argument by reference.
  if (!DirectoryExists(made)) EnsureDirExists(made);
  return dir;
}

std::string tCvcommon::GetAnzDir() {
  // A suite always uses its own analysis folder and ignores the stored setting.
  if (isSuite_) return suiteAnzDir_;
  std::string dir = anzDir_;
  if (dir.empty()) dir = ReadString(CvcommonSection, "anzdir", DefaultAnzDir());
  // A folder without "/anz/" in its path is replaced by the default for this call only; the file
  // keeps the stored value.
  if (LowerCase(dir).find("/anz/") == std::string::npos) {
    const std::string def = DefaultAnzDir();
    LogFmt("cvcommon.getanzdir invalid - %s. Changed to default %s", {dir, def});
    dir = def;
  }
  return dir;
}

bool tCvcommon::SetAnzDir(const std::string& folder) {
  anzDir_ = folder;
  return WriteString(CvcommonSection, "anzdir", folder);
}

bool tCvcommon::UseAnzFiles() { return ReadInt(CvcommonSection, "use_Anzfiles", 0) == 1; }

bool tCvcommon::SetUseAnzFiles(bool flag) { return WriteInt(CvcommonSection, "use_Anzfiles", flag ? 1 : 0); }

std::string tCvcommon::GetLastHistory() {
  const std::string value = ReadString(CvcommonSection, "lasthistory", "");
  if (value.find_first_of("/.") != std::string::npos) return BaseNameLower(value);
  return value;
}

bool tCvcommon::SetLastHistory(const std::string& fileName) {
  // A folder is taken only from a path that has one; a bare name changes neither folder.
  const std::string folder = fileName.find('/') != std::string::npos ? ExtractFilePath(fileName) : std::string();
  const std::string name = BaseNameLower(fileName);
  const std::string file = ExtractFileName(fileName);
  const std::size_t dot = file.rfind('.');
  bool ok = true;
  // Each call runs before "&& ok", so every write is tried even after one fails. The ".anz" check
  // is case-sensitive, and a name without an extension leaves the switch as it is.
  if (dot != std::string::npos) ok = SetUseAnzFiles(file.substr(dot) == ".anz") && ok;
  ok = WriteString(CvcommonSection, "lasthistory", name) && ok;
  if (!folder.empty()) {
    // The folder goes to the analysis or the history setting, following the switch just written.
    if (UseAnzFiles()) {
      if (folder != GetAnzDir()) ok = SetAnzDir(folder) && ok;
    } else if (folder != GetCvhDir()) {
      ok = SetCvhDir(folder) && ok;
    }
  }
  return ok;
}

std::string tCvcommon::GetLastState() { return ReadString(CvcommonSection, "laststate", ""); }

bool tCvcommon::SetLastState(const std::string& text) {
  const std::size_t bar = text.rfind('|');
  // Only the part after the last "|" is stored: "a|b|c" gives "c". A "|" at the very start keeps
  // the whole text.
  const std::string value = (bar != std::string::npos && bar > 0) ? text.substr(bar + 1) : text;
  return WriteString(CvcommonSection, "laststate", value);
}

tDateTime tCvcommon::GetLastDate() {
  tCvcommonIni ini(iniPath_);
  ini.LoadFromFile();
  // Read directly, so an empty value is not deleted as ReadString would do; 0 when missing.
  return ini.ReadDateTime(CvcommonSection, "lastdate", 0);
}

std::string tCvcommon::GetFavorites() { return ReadString(CvcommonSection, "favorites", ""); }

bool tCvcommon::SetFavorites(const std::string& text) {
  lastFailure_.clear();
  // Unlike WriteString, this stores an empty list as "favorites=", which Clean keeps. A failure's
  // reason is left in lastFailure_.
  return Modify(
      iniPath_,
      [&](tCvcommonIni& ini) {
        if (ini.ValueExists(CvcommonSection, "favorites") &&
            ini.ReadString(CvcommonSection, "favorites", "") == IniLineText(text))
          return false;
        ini.WriteString(CvcommonSection, "favorites", text);
        return true;
      },
      &lastFailure_);
}

bool tCvcommon::HasFavorites() {
  tCvcommonIni ini(iniPath_);
  ini.LoadFromFile();
  // A key that is present counts even when its value is empty.
  return ini.ValueExists(CvcommonSection, "favorites");
}

bool tCvcommon::SetShowOneNrFiles(bool flag) {
  showOneNrFiles_ = flag;
  return WriteInt(CvcommonSection, "show_one_nr_files", flag ? 1 : 0);
}

bool tCvcommon::SetShowDeadFiles(bool flag) {
  showDeadFiles_ = flag;
  return WriteInt(CvcommonSection, "show_dead_files", flag ? 1 : 0);
}

// Reading an empty scoreboard also deletes its key, and its section once that is empty.
std::string tCvcommon::ReadScoreboard(const std::string& name) { return ReadString(name, "scoreboard", ""); }

bool tCvcommon::DeleteScoreboard(const std::string& name) { return DeleteKey(name, "scoreboard"); }

bool tCvcommon::Clean() {
  int erased = 0;
  const bool ok = Modify(iniPath_, [&](tCvcommonIni& ini) {
    const std::string before = ini.GetText();
    erased = ini.Clean();
    // The file is written only when the text changed; the count of erased sections is logged even
    // when the write failed.
    return ini.GetText() != before;
  });
  LogFmt("CleanCVcommon.ini %d sections erased.", {erased});
  return ok;
}

}  // namespace tavo
