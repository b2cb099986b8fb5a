#pragma once
// The download-and-run program: downloads the installer named on its command line from
// the maker's site with a progress window, saves it in the maker's shared folder and
// starts it.
#include <cstdint>
#include <memory>
#include <string>

#include "web/uWWW.h"

namespace tavo {

inline constexpr const char* kUsageCaption = "Corvanta Web Downloader/Installer";

// "https://" + the maker's host + "/".
std::string SiteBase();

class tMainRun {
 public:
  tMainRun();
  ~tMainRun();

  // Reads the parameters into the names and the URL; false (after the usage box) when
  // they do not do.
  bool PrepareDownload();
  // Shows the progress window, asks the site for the size, downloads, saves and starts
  // the installer; true when it was started.
  bool DownloadAndRun();
  void ShowUsage(const std::string& message);

  void SetProgramName(const std::string& value) { ProgramName = value; }
  void SetWebDir(const std::string& value) { WebDir = value; }
  void SetInstallerName(const std::string& value) { InstallerName = value; }
  void SetWebFile(const std::string& value) { WebFile = value; }
  void SetFileSize(std::uint32_t value) { FileSize = value; }
  void SetInstallDir(const std::string& value) { InstallDir = value; }

  std::unique_ptr<thttpAccess> Web;
  std::string ProgramName;
  std::string WebDir;
  std::string InstallerName;
  std::string WebFile;
  std::uint32_t FileSize = 0;
  std::string InstallDir;
};

// The progress procedure of the download.
void DownloadProgress(const std::string& fileName, std::int32_t bytesSoFar, std::int32_t total, bool& cancel);

// A message box without owner, with the information icon and an OK button.
void ShowInfoCaptioned(const std::string& caption, const std::string& text);

// Runs the program once (the application object must exist): 0 when an installer was
// started, 1 otherwise.
int RunMain();

}  // namespace tavo
