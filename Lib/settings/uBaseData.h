#pragma once
// The base settings object: where the settings file lies, the command line's history,
// the history folders and the current history, the shared settings file, the versions
// file, the hint settings and the main window's placement.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/QorUtilsTypes.h"
#include "files/cnfigini.h"

namespace tavo {

class tCvh;
class tCvcommon;
class TcvVers;
class tAlertLog;

// ---- Hint settings, read by the base object and used by the hint window.
struct tHintSettings {
  std::string FontName = "Segoui";
  std::int32_t FontSize = 13;
  std::uint8_t FontStyle = 0;
  tColor FontColor = 0xFFFFFF;  // colour references (blue in the high byte)
  tColor Color = 0x800000;      // navy
  std::int32_t Pause = 200;     // ms before a hint shows
  std::int32_t HidePause = 15000;  // ms a hint stays
};
// The settings in force for every hint.
tHintSettings& HintSettings();

// The application's hints as the base object switches them; the window side installs
// its own (the hint window unit), tests a recording one. Without one nothing happens.
class tHintHost {
 public:
  virtual ~tHintHost() = default;
  virtual void SetHintsEnabled(bool on) = 0;
  // Applies HintSettings() to every hint from now on.
  virtual void InstallHintWindow() = 0;
};
void SetHintHost(tHintHost* host);
tHintHost* HintHost();

// ---- The main window as the settings objects see it.
struct tWorkArea {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;
};

class tBaseMainWindow : public tFormPlacementTarget {
 public:
  virtual void CenterOnScreen() = 0;
  virtual bool IsSizeable() const = 0;
  virtual int MinWidth() const = 0;
  virtual int MinHeight() const = 0;
  virtual void SetWidth(int width) = 0;
  // The screen's work area (the screen without task bars).
  virtual tWorkArea WorkArea() const = 0;
};

// ---- Seams for tests and for the program's start.
// The versions-file object is made by this factory (url without scheme). The default
// makes a TcvVers, which loads its cache or the file from the maker's site.
using tVersionsFactory = std::function<std::shared_ptr<TcvVers>(const std::string& url)>;
void SetVersionsFactory(tVersionsFactory factory);  // empty restores the default
// The running program's path as the settings objects see it (empty: the real one).
void SetBaseDataExePath(const std::string& path);
std::string BaseDataExePath();

// The maker's pages and the remote-support program below its site (MakerSiteHost).
struct tMakerAddresses {
  std::string FreshInstallPath = "/fastlinks.htm";
  std::string RemoteSupportPath = "/exes/teamviewer11.exe";
  std::string RemoteSupportFile = "teamviewer11.exe";
};
tMakerAddresses& MakerAddresses();

// The build an upgrade entry offers the running build: Offered when Running is at least
// Lowest and below Offered (compared part by part), else empty.
std::string OfferedUpgrade(const std::string& running, const std::string& lowest, const std::string& offered);

// The short date format with two-digit days and months ("d/m/yyyy" -> "dd/mm/yyyy").
std::string FixedDateFormat(const std::string& format);
// Applies FixedDateFormat to the format settings in force.
void FixDateFormat();

// The window placement rules of PlaceMainWindow on a placement (left, top, width, height).
void FitToWorkArea(int& left, int& top, int& width, int& height, int minWidth, int minHeight,
                   const tWorkArea& area);
// The same rules on a window's frame (title bar included) once the window manager has
// given it one, and the right edge kept on the work area too: the frame moves left.
void FitFrameToWorkArea(int& left, int& top, int& width, int& height, int minWidth, int minHeight,
                        const tWorkArea& area);

// The settings of this run could not be written (r, from the settings object's last
// write): the user hears it once, with the reason. A file that is read-only or held by
// another program is left alone on purpose, without a word. For the program's orderly
// close only, never from a destructor or at exit.
void TellSettingsNotWritten(const std::string& fileName, const tReplaceResult& r);

class TBaseData : public tConfig {
 public:
  // The settings file's path for the product code (see the .cpp for the rules).
  static std::string IniFilePath(const std::string& productCode);
  static std::string IniFilePathFor(const std::string& productCode, const std::string& exePath);

  TBaseData(const std::string& iniPath, tBaseMainWindow* mainWindow, const std::string& productCode);
  ~TBaseData() override;
  TBaseData(const TBaseData&) = delete;
  TBaseData& operator=(const TBaseData&) = delete;

  // Where the end of this object puts how its last write went when it failed; the owner
  // tells the user once the object is gone. The end itself only logs, so it shows no box.
  void ReportEndTo(tReplaceResult* result) { endReport_ = result; }

  const std::string& DataDir() const { return dataDir_; }
  const std::string& Section() const { return section_; }
  const std::string& ProductCode() const { return productCode_; }
  bool FirstRun() const { return firstRun_; }
  bool NoSplash() const { return noSplash_; }
  bool NewVersionInstalled() const { return newVersion_; }
  bool IsSuite() const { return suite_; }
  const std::string& ExePath() const { return exePath_; }
  const std::string& ExeDirectory() const { return exeDir_; }
  const std::string& ExeBaseName() const { return exeBaseName_; }
  tBaseMainWindow* MainWindow() const { return mainWindow_; }
  const std::string& VersionsAddress() const { return versionsAddress_; }
  TcvVers* Versions() const { return versions_.get(); }
  tCvcommon* Cvcommon() const { return cvcommon_.get(); }
  const std::string& HelpFile() const { return helpFile_; }
  const std::string& CvhUpdaterPath() const { return updaterPath_; }

  // The history object (logged when there is none).
  tCvh* Getcvh() const;
  std::string HistoryBaseName() const;

  bool CommandLineHistory();
  void InitHistory();
  bool CommandLineHistoryOpened() const { return cmdHistory_; }
  int CommandLineFirst() const { return cmdFirst_; }
  int CommandLineLast() const { return cmdLast_; }
  bool CommandLineBonus() const { return cmdBonus_; }
  const std::string& CurrentHistoryPath() const { return currentHistoryPath_; }
  // The command line named a history whose own file name holds "$" and it loaded: a
  // temporary copy to delete at the end.
  bool TemporaryHistory() const { return temporaryHistory_; }

  bool UseAnzFiles() const;
  void SetUseAnzFiles(bool value);
  std::string GetCvhDir();
  void SetCvhDir(const std::string& folder);
  std::string AnzDir();
  void SetAnzDir(const std::string& folder);
  std::string DefaultAnzDir() const;
  std::string HistoryDir();
  std::string UpdateHistoryDir();
  const std::string& HistoryFolder() const { return historyDir_; }
  const std::string& HistoryExt() const { return historyExt_; }
  std::string HistoryPathOf(const std::string& name) const;
  bool IsInHistoryDir(const std::string& path);

  void SetLastHistory(const std::string& fileName);
  std::string LastHistoryPath();
  std::string LastState() const;
  void SetLastState(const std::string& text);

  bool CvhOpen(const std::string& fileName);
  void SaveCvhRange(const std::string& fileName, int first, bool bonus);
  virtual bool SelectHistory(const std::string& text);
  void LoadNumberGroups(bool remove);
  std::string GetCvhUpdater();
  void PlaceMainWindow();

  // ---- Internet checks, update offers, alert messages and remote support.
  // The switches; CheckVersion, CheckNews and ShowSplash are always stored, "showhints"
  // only when off. ShowSplash reads false when the command line holds "/ns".
  bool CheckVersion() const;
  void SetCheckVersion(bool value);
  bool CheckNews() const;
  void SetCheckNews(bool value);
  bool ShowSplash() const;
  void SetShowSplash(bool value);
  bool ShowHints() const;
  // Also switches the application's hints at once.
  void SetShowHints(bool value);
  // The day of the last update offer.
  std::int32_t LastNotice();
  void SetLastNotice(std::int32_t day);
  // The day of the last successful update download (0: none in this run).
  std::int32_t LastUpdateDay() const { return lastUpdateDay_; }
  // The last InternetChecks found a new alert message.
  bool AlertAvailable() const { return alertAvailable_; }
  // The build an upgrade offers this build, else empty (set by InternetChecks).
  const std::string& UpgradeVersion() const { return upgradeVersion_; }
  // The versions object exists and its data is valid.
  bool VersionsLoaded() const;
  // Makes the versions object on first need (loading the cache or the file), reloads a
  // stale copy, then finds the alert and the upgrade; the result is VersionsLoaded.
  bool InternetChecks();
  // InternetChecks when update or message checks are on; else false without a request.
  bool AutoInternetChecks();
  // A fresh download of the versions file (the object is made first when there is none).
  void RefreshVersions();
  // The update check. MainWindow is the window asking; null is the silent automatic check,
  // which shows no error and no re-install offer. A window's check fetches a fresh copy of
  // the versions file first, unless refresh is false (the step of the first idle moment,
  // which runs on what the automatic checks fetched just before).
  bool UpgradeCheck(tBaseMainWindow* mainWindow, bool refresh = true);
  // Downloads and starts the upgrade installer of this program.
  bool GetNewVersion();
  // The check for a new message from the maker; null MainWindow: the automatic check,
  // which says nothing when there is no message or no connection. Refresh as for
  // UpgradeCheck.
  void AlertMessageCheck(tBaseMainWindow* mainWindow, bool refresh = true);
  // Finds, or downloads, and starts the remote-support program.
  void RunTeamviewer();
  // The maker's page for fresh installs.
  std::string FreshInstallAddress() const;

  // Hint keys of this object.
  std::int32_t HintPauseSetting() const;
  std::int32_t HintDurationSetting() const;
  void InitHints();
  void InitHelp();
  // Opens the help file with the desktop's viewer; the topic's context number is logged.
  // Without a help file, the first topic the user asks for in a run gets a message naming
  // it (the topic's name, else its number), later ones only the log; a topic the program
  // opens by itself (asked false) only the log.
  void ShowHelp(int context, const std::string& topic = {}, bool asked = true);

 protected:
  std::unique_ptr<tCvh> history_;

 private:
  // Makes the versions object when there is none; true when it was made now.
  bool EnsureVersions();

  bool noSplash_ = false;
  tBaseMainWindow* mainWindow_ = nullptr;
  std::string dataDir_;
  bool firstRun_ = false;
  std::string section_;
  bool newVersion_ = false;
  std::shared_ptr<TcvVers> versions_;
  std::string productCode_;
  std::string versionsAddress_;
  std::string programFilesDir_;
  std::string commonDocsDir_;
  std::string lastHistory_;
  std::string exeBaseName_;
  std::string exePath_;  // as found on disk; compared ignoring case
  bool cmdHistory_ = false;
  int cmdFirst_ = 1;
  int cmdLast_ = 0;
  std::string currentHistoryPath_;
  bool cmdBonus_ = false;
  bool temporaryHistory_ = false;
  std::string anzDir_;
  std::string defaultAnzDir_;
  std::string historyDir_;
  std::string historyExt_ = ".cvh";
  std::string exeDir_;
  std::string updaterPath_;
  std::unique_ptr<tCvcommon> cvcommon_;
  std::string helpFile_;
  bool noHelpShown_ = false;
  bool suite_ = false;
  std::string cvhDir_;
  std::unique_ptr<tAlertLog> alertLog_;
  bool alertAvailable_ = false;
  std::string upgradeVersion_;
  std::int32_t lastNotice_ = 0;
  std::int32_t lastUpdateDay_ = 0;
  // The versions data was loaded just now (made or refreshed): the next check does not
  // load it again.
  bool loadedJustNow_ = false;
  // The last internet checks ended by the user's cancel of their fetch.
  bool checksCancelled_ = false;
  tReplaceResult* endReport_ = nullptr;
};

// The program's settings object, set by its creator (the main window) and cleared when
// it goes; null while there is none.
TBaseData* CurrentBaseData();
void SetCurrentBaseData(TBaseData* data);

}  // namespace tavo
