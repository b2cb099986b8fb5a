#include "app/DefaultHistories.h"

#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "settings/uData.h"
#include "web/uWWW.h"

namespace tavo {

std::string DefaultHistoryFolder() { return CommonDocsDir() + "corvanta/cvh/"; }

tDefaultHistoryResult InstallDefaultHistories(tConfigdata& config, const std::vector<tEmbeddedHistory>& files) {
  tDefaultHistoryResult result;
  if (files.empty() || config.IsSuite() || config.UseAnzFiles()) return result;
  if (MultipleFilesMatch(AddBackslash(config.GetCvhDir()) + "*.cvh")) return result;

  std::string folder = DefaultHistoryFolder();
  if (!EnsureDirExists(folder)) {
    LogFmt("DefaultHistories: cannot make %s", {DisplayPath(folder)});
    return result;
  }
  folder = AddBackslash(folder);
  for (const tEmbeddedHistory& file : files) {
    if (!IsPlainFileName(file.FileName)) continue;
    const std::string path = folder + file.FileName;
    if (FileExists(path)) continue;
    if (WriteFileAtomic(path, file.Bytes))
      result.Written.push_back(file.FileName);
    else
      LogFmt("DefaultHistories: cannot write %s", {DisplayPath(path)});
  }
  if (!MultipleFilesMatch(folder + "*.cvh")) return result;
  config.SetCvhDir(folder);
  result.Installed = true;
  LogFmt("DefaultHistories: %d files written, cvh folder %s", {static_cast<int>(result.Written.size()), DisplayPath(folder)});
  const std::string standard = folder + kDefaultHistoryFile;
  if (!config.HistoryLoaded() && FileExists(standard)) {
    config.SetHistory(standard);
    result.Opened = config.HistoryLoaded();
  }
  return result;
}

}  // namespace tavo
