#pragma once
// The maker's versions file: fetched at most once a day, kept as a scrambled copy in the
// shared folder, checked, unpacked and split into its sections. It answers the upgrade
// questions, downloads and starts upgrade installers, and downloads other files of the
// site with the progress window.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/PosixFiles.h"
#include "web/DownloadProgress.h"
#include "web/uWWW.h"

namespace tavo {

// The head's eight hex digits hold the unpacked length combined with this mask.
inline constexpr std::uint32_t kVersionsLengthMask = 0x5A3C96E1u;
// Longest unpacked text accepted.
inline constexpr std::uint32_t kMaxVersionsTextLength = 16u * 1024 * 1024;
// The cache is a copy of a download, which is never larger than a small file.
inline constexpr tReadLimit kVersionsCacheLimit{"versions cache", kSmallWebFileBytes};
// Where upgrade problems are to be reported.
inline constexpr const char* kSupportAddress = "support@corvanta.com";
// What the user is told of a download that the site sent too slowly (see
// tAbstractWebAccess::TooSlow): no fault of the program, so nothing to report.
std::string TooSlowText(const std::string& fileName);
inline constexpr const char* kTryLaterText = "Please try again later.";

// The handled state of the alerts: section [messagelog] of the settings file shared by
// the maker's programs, key = the alert's name, value "day,flag,caption".
class tAlertLog {
 public:
  virtual ~tAlertLog() = default;
  // The value, empty when there is none.
  virtual std::string ReadValue(const std::string& name) = 0;
  virtual bool WriteValue(const std::string& name, const std::string& value) = 0;
};

// The alert entry counts as handled by the value the log holds for its name.
bool AlertHandled(tAlertLog& log, const std::string& entry);

// Checks the tag and unpacks the payload: true with the text, or false with the error
// ("Data is not in correct format", "Error decompressing file %s.").
bool UnpackVersionsFile(const std::string& raw, const std::string& fileName, std::string& text, std::string& error);

class TcvVers {
 public:
  // Url without scheme; an FTP password selects FTP ("server?path" in Url).
  TcvVers(const std::string& url, const std::string& ftpUser, const std::string& ftpPassword);
  ~TcvVers();
  TcvVers(const TcvVers&) = delete;
  TcvVers& operator=(const TcvVers&) = delete;

  void ClearData();
  void Refresh();
  void LoadFile(bool forced);
  void SetError(const std::string& text);

  // 1-based position of "key=" (key lower-cased) in Upgrades right after ";" or "]";
  // -1 when there is none.
  int FindUpgradeKey(const std::string& key) const;
  // Value n (from 1) of the entry at the 1-based position; empty when there is none.
  static std::string EntryValue(const std::string& text, int position, int n);
  std::string UpgradeMinVersion(int position) const;
  std::string UpgradeVersion(int position) const;
  std::string UpgradeBaseDir() const;
  std::string UpgradeFileUrl(int position) const;

  bool GetUpgrade(const std::string& key);

  // ---- Alerts (section 3): "[name=folder]" then "name=date,days,caption,all,none,one;" each.
  // The entries' names, each followed by ";"; the count is kept.
  std::string ListAlerts();
  int AlertCount();
  // Entry i (from 0) without its ";"; empty when there is none.
  std::string AlertEntry(int i) const;
  // The alerts' folder on the site with "/"; empty when shorter than two characters.
  std::string AlertBaseDir() const;
  // AlertBaseDir + the entry's name + ".dat"; empty when the entry has no "=".
  std::string AlertFileName(int i) const;
  // Selects the first entry that is neither handled nor ineligible; entries whose names
  // are not plain names are skipped (they become settings keys and file names).
  bool FindAlert();
  int SelectedAlert() const { return selectedAlert_; }
  // Of the selected entry; empty when none is selected.
  std::string AlertCaption() const;
  std::string AlertName() const;
  // Records the selected alert in the alert log as handled today.
  void MarkAlertHandled();
  // The selected alert's text from the site; empty when it cannot be fetched or unpacked.
  std::string DownloadAlert();
  // The handled state; set by the owner (without one no alert counts as handled and
  // nothing is recorded).
  tAlertLog* AlertLog = nullptr;
  // Data gets the file, or stays empty on failure (LastError says why).
  void WebGetFile(const std::string& title, const std::string& url, std::string& data);

  // The steps, public for the tests.
  void InitSharedDir();
  std::string LoadFromDisk();
  bool SaveToDisk(const std::string& data);
  std::string DownloadVerionsFile(bool forced);
  void InitializeData();
  // Reads the section at the 0-based position and moves the position to the next one.
  static std::string ReadSection(const std::string& text, size_t& position);

  std::unique_ptr<tAbstractWebAccess> Web;
  std::string SiteRoot;
  std::string FtpServer;
  std::string FtpUser;
  std::string Url;
  tDateTime CacheDate = 0;
  std::string Head;
  std::string VersionsText;
  std::string Upgrades;
  std::string Alerts;
  std::string Extra;
  bool Valid = false;
  std::string SharedDir;
  // The handled state of the alerts is kept through AlertLog, not in this file.
  std::string SharedIni;
  std::string InstallerUpdateRunParms;
  std::string LastError;
  std::string CachePath;
  std::string ScrambleKey;
  bool Stale = true;
  // The program's folder, given to an upgrade installer as "/dir=".
  std::string ProgramDir;
  // Outcome of the last DownloadVerionsFile, as logged.
  std::string LastOutcome;
  // The last fetch (of the versions file, an installer, another file or an alert) ended by
  // the user's cancel: the operation it belongs to ends without a word of failure.
  bool Cancelled = false;
  // The last download (an installer or another file) ended because the site sent too
  // slowly; LastError says so.
  bool TooSlow = false;

 private:
  std::string urlAsGiven_;
  int alertCount_ = 0;
  int selectedAlert_ = -1;
};

// The progress procedure of these downloads: moves the open progress window.
void WebGetFileProgress(const std::string& fileName, std::int32_t bytesSoFar, std::int32_t total, bool& cancel);
// The progress window while a download runs, else null.
tDownloadProgress* DownloadProgressWindow();

}  // namespace tavo
