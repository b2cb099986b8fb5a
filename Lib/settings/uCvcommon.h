#pragma once
// The settings file shared by the maker's programs, "cvcommon.ini": the history folders,
// the last history and state chosen, the favourites, two catalogue switches, a use
// counter, the date of the last clean-up and one section per history file. The file is
// opened afresh for every access, so that changes of the other programs are seen at once.
// Every write holds an exclusive lock (a lock file beside it) across reading, changing
// and replacing the file, and replaces it through a temporary file and a rename.
#include <string>

#include "platform/Clock.h"

namespace tavo {

inline constexpr char CvcommonFileName[] = "cvcommon.ini";
inline constexpr char CvcommonSection[] = "cvcommon";

class tCvcommon {
 public:
  // CountUse: add one to [cvcommon] usedby. ProgramPath and DocsDir stand for the running
  // program's file and the common documents folder; empty means the ones in force.
  explicit tCvcommon(bool countUse, const std::string& programPath = {}, const std::string& docsDir = {});
  // Runs the clean-up when it was found due at creation.
  ~tCvcommon();
  tCvcommon(const tCvcommon&) = delete;
  tCvcommon& operator=(const tCvcommon&) = delete;

  // ---- General accessors (names compared ignoring case)
  // The key's text trimmed (Default when missing). An empty value, or one equal to
  // Default (case-sensitive), deletes the key (never in [cvcommon]).
  std::string ReadString(const std::string& section, const std::string& key, const std::string& def);
  int ReadInt(const std::string& section, const std::string& key, int def);
  // Writes Value when it differs from Default, else DeleteKey. False when the file could
  // not be written.
  bool WriteStringDef(const std::string& section, const std::string& key, const std::string& def,
                      const std::string& value);
  bool WriteString(const std::string& section, const std::string& key, const std::string& value);
  bool WriteInt(const std::string& section, const std::string& key, int value);
  // Keys of [cvcommon] are never deleted. Elsewhere the key goes, and its section when it
  // is left empty.
  bool DeleteKey(const std::string& section, const std::string& key);

  // ---- Named values
  // The file's path; the file is made when it is missing.
  std::string GetIniFileName();
  const std::string& IniPath() const { return iniPath_; }
  const std::string& IniDir() const { return iniDir_; }

  std::string GetCvhDir();
  bool SetCvhDir(const std::string& folder);
  std::string DefaultCvhDir() const;
  std::string GetAnzDir();
  bool SetAnzDir(const std::string& folder);
  std::string DefaultAnzDir() const;
  bool UseAnzFiles();
  bool SetUseAnzFiles(bool flag);
  std::string GetLastHistory();
  bool SetLastHistory(const std::string& fileName);
  std::string GetLastState();
  bool SetLastState(const std::string& text);
  // [cvcommon] lastdate in the short date format (and an optional "h:nn:ss"); 0 when
  // absent or unreadable.
  tDateTime GetLastDate();
  std::string GetFavorites();
  // Stores the text whatever it is: an empty list is kept as an empty value. False when
  // the file could not be written; LastFailure then tells why.
  bool SetFavorites(const std::string& text);
  const std::string& LastFailure() const { return lastFailure_; }
  // The favourites key is present (an empty list was stored), as against never stored:
  // only a missing key may be filled from an older store.
  bool HasFavorites();
  bool ShowOneNrFiles() const { return showOneNrFiles_; }
  bool ShowDeadFiles() const { return showDeadFiles_; }
  bool SetShowOneNrFiles(bool flag);
  bool SetShowDeadFiles(bool flag);
  std::string ReadScoreboard(const std::string& name);
  bool DeleteScoreboard(const std::string& name);

  // Deletes keys with empty values (the favourites key of [cvcommon] excepted) and the
  // sections left without values; logs the count of deleted sections.
  bool Clean();
  bool CleanDue() const { return cleanDue_; }

  bool IsSuite() const { return isSuite_; }
  const std::string& SuiteCvhDir() const { return suiteCvhDir_; }
  const std::string& SuiteAnzDir() const { return suiteAnzDir_; }
  const std::string& DriveCvhDir() const { return driveCvhDir_; }

 private:
  std::string docsDir_;
  bool isSuite_ = false;
  std::string suiteCvhDir_, suiteAnzDir_, driveCvhDir_;
  std::string iniPath_, iniDir_;
  bool showOneNrFiles_ = false, showDeadFiles_ = false;
  std::string cvhDir_, anzDir_;
  bool cleanDue_ = false;
  std::string lastFailure_;
};

}  // namespace tavo
