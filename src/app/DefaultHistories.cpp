/*
 * Writes the carried history files into the default history folder and, when that folder takes
 * over, opens the default history. InstallDefaultHistories first decides from the settings whether
 * to act, then writes each missing file atomically. It records the names it could not write under
 * a settings key for the next start and tells the user about them in one box. The result lists the
 * files written and failed, and whether the folder and the default history were put in force.
 */
#include "app/DefaultHistories.h"

#include <algorithm>
#include <cstring>

#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "platform/FileLocks.h"
#include "platform/PosixFiles.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"
#include "settings/ufavorites.h"
#include "web/uWWW.h"

namespace tavo {

namespace {

void TellNotWritten(const std::string& folder, const std::vector<std::string>& names, int error) {
  std::string list;
  // Names are joined with ", " so one box covers every failure.
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  tMessageRequest request;
  request.Text = "These lottery histories could not be written to " + StripTrailingBackslashes(folder) + ": " + list + ".";
  // The detail gives only the error of the first file that failed.
  request.Detail = "The error reported is: " + std::string(std::strerror(error)) +
                   ". They will be written the next time the program starts.";
  request.Icon = tDialogIcon::Warning;
  UserDialogs().ShowMessage(request);
}

// The carried histories a full disk kept out, written at a later start. Only these come
// back: a carried history the user deleted stays deleted.
constexpr const char* kMissingKey = "MissingHistories";

}  // namespace

std::string DefaultHistoryFolder() { return CommonDocsDir() + "corvanta/cvh/"; }

tDefaultHistoryResult InstallDefaultHistories(tConfigdata& config, const std::vector<tEmbeddedHistory>& files) {
  tDefaultHistoryResult result;
  // Returns an empty result when no files are carried, for a suite installation, and when
  // UseAnzFiles is set.
  if (files.empty() || config.IsSuite() || config.UseAnzFiles()) return result;
  std::string folder = DefaultHistoryFolder();
  const std::string inForce = AddBackslash(config.GetCvhDir());
  // Both sides get a trailing separator, so a folder in force stored with or without one still
  // matches; an empty folder in force never counts as the default.
  const bool isDefault = !inForce.empty() && inForce == AddBackslash(folder);
  // A different folder that already holds more than one history file is left alone.
  if (!isDefault && MultipleFilesMatch(inForce + "*.cvh")) return result;

  if (!EnsureDirExists(folder)) {
    LogFmt("DefaultHistories: cannot make %s", {DisplayPath(folder)});
    return result;
  }
  folder = AddBackslash(folder);
  const std::vector<std::string> missing = SplitCommaText(config.GetString(config.Section(), kMissingKey, ""));
  int error = 0;
  for (const tEmbeddedHistory& file : files) {
    if (!IsPlainFileName(file.FileName)) continue;
    // In the default folder only names recorded as missing are written, so an absent name that is
    // not listed stays absent.
    if (isDefault && std::find(missing.begin(), missing.end(), file.FileName) == missing.end()) continue;
    const std::string path = folder + file.FileName;
    // An existing file is never replaced.
    if (PathExists(path)) continue;
    const tReplaceResult r = ReplaceFileAtomically(path, file.Bytes);
    if (r.Ok) {
      result.Written.push_back(file.FileName);
      continue;
    }
    result.Failed.push_back(file.FileName);
    // The first error is kept for the message; later ones are only logged.
    if (error == 0) error = r.Error;
    LogFmt("DefaultHistories: cannot write %s: %s", {DisplayPath(path), std::strerror(r.Error)});
  }
  if (!result.Failed.empty()) TellNotWritten(folder, result.Failed, error);
  // The key is rewritten on every run with this run's failures, so a name written now drops off
  // the list, and an empty list is stored when nothing failed.
  config.WriteStringDef(config.Section(), kMissingKey, CommaText(result.Failed), "");
  if (!isDefault) {
    // The default folder is put in force only when it now holds more than one history file;
    // otherwise the folder in force stays and Installed remains false.
    if (!MultipleFilesMatch(folder + "*.cvh")) return result;
    config.SetCvhDir(folder);
    result.Installed = true;
  }
  if (!result.Written.empty() || result.Installed)
    LogFmt("DefaultHistories: %d files written, cvh folder %s", {static_cast<int>(result.Written.size()), DisplayPath(folder)});
  // Only the start that makes the folder the one in force opens a history of it.
  const std::string standard = folder + kDefaultHistoryFile;
  if (result.Installed && !config.HistoryLoaded() && FileExists(standard)) {
    config.SetHistory(standard);
    // Opened reports whether SetHistory actually loaded the file.
    result.Opened = config.HistoryLoaded();
  }
  return result;
}

}  // namespace tavo
