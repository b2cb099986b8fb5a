/*
 * Backs the Preferences dialog: the four check options with their texts, the CVH and ANZ folders,
 * and the ANZ switch. tBaseDataOptions forwards each setting to the base data object and writes a
 * folder only when it differs. tOptionsModel::Fill copies the stored values into both the edit
 * state and a stored copy. Each setter then marks its item changed while it differs from the
 * stored copy, which enables Save. Save refuses when a changed folder is missing, and otherwise
 * writes every setting back.
 */
#include "app/OptionsModel.h"

#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "platform/UserDialogs.h"
#include "settings/uBaseData.h"

namespace tavo {

namespace {

// Each entry splits the check caption into a lead, a key phrase and a tail, followed by the longer
// hint text.
const tOptionText kTexts[4] = {
    {"Show ", "Splash Screen", " on Startup.",
     "When the program is loading, the About form shows for about 20 seconds. You can turn this behavior off by "
     "un-checking this option."},
    {"Automatically check for ", "Software Updates", ".",
     "Whel Ambrine starts up the first time each day it will download a small file from our web site that contains "
     "the newest versions of each of our programs as well as information about any messages available from Corvanta. "
     "It uses this, of course, to let you know when there is an upgrade available .\r\n\r\nIf you turn this off (NOT "
     "RECOMMENDED), you will need to click Help-\"Check for Upgrades\" to know when updates are available."},
    {"Automatically check for ", "Message from Corvanta", ".",
     "Messages from Corvanta are announcements that there are new programs available or other information that "
     "Corvanta would like to share with you.\r\n\r\nIf you turn these checks off, you can still check using the Help "
     "menu."},
    {"Show ", "Tooltip Hints", " throughout the program.",
     "You can use ALT+H to toggle this on or off in most places in the program. When unchecked, no hints will show "
     "anywhere."},
};

// The folder as the edit shows it at first: in its own case (as it is kept and used), no
// trailing "/".
std::string Shown(const std::string& folder) { return StripTrailingBackslashes(folder); }

// A trailing backslash is added to both sides first, so a folder written with or without one
// compares as the same folder.
bool SameFolder(const std::string& a, const std::string& b) { return SameText(AddBackslash(a), AddBackslash(b)); }

}  // namespace

// An item beyond the four texts falls back to the first.
const tOptionText& OptionText(tOptionItem item) { return kTexts[item < 4 ? item : 0]; }

// ---- The base settings object behind the interface

bool tBaseDataOptions::ShowSplash() { return data_.ShowSplash(); }
bool tBaseDataOptions::CheckVersion() { return data_.CheckVersion(); }
bool tBaseDataOptions::CheckNews() { return data_.CheckNews(); }
bool tBaseDataOptions::ShowHints() { return data_.ShowHints(); }
std::string tBaseDataOptions::CvhDir() { return data_.GetCvhDir(); }
std::string tBaseDataOptions::AnzDir() { return data_.AnzDir(); }
std::string tBaseDataOptions::DefaultAnzDir() { return data_.DefaultAnzDir(); }
bool tBaseDataOptions::UseAnzFiles() { return data_.UseAnzFiles(); }
bool tBaseDataOptions::IsSuite() { return data_.IsSuite(); }
std::string tBaseDataOptions::ExePath() { return data_.ExePath(); }
void tBaseDataOptions::SetCheckVersion(bool value) { data_.SetCheckVersion(value); }
void tBaseDataOptions::SetCheckNews(bool value) { data_.SetCheckNews(value); }
void tBaseDataOptions::SetShowSplash(bool value) { data_.SetShowSplash(value); }
void tBaseDataOptions::SetShowHints(bool value) { data_.SetShowHints(value); }

// Writes only on a real change, so retyping the same folder, with or without its trailing
// separator, leaves the stored value alone.
void tBaseDataOptions::SetCvhDir(const std::string& folder) {
  if (!SameFolder(folder, data_.GetCvhDir())) data_.SetCvhDir(folder);
}

void tBaseDataOptions::SetAnzDir(const std::string& folder) {
  if (!SameFolder(folder, data_.AnzDir())) data_.SetAnzDir(folder);
}

void tBaseDataOptions::SetUseAnzFiles(bool value) { data_.SetUseAnzFiles(value); }

// ---- The dialog's rules

void tOptionsModel::Fill() {
  // loading_ stops Track from recording the values being loaded as changes.
  loading_ = true;
  storedSplash_ = splash_ = settings_.ShowSplash();
  storedUpgrades_ = upgrades_ = settings_.CheckVersion();
  storedMessages_ = messages_ = settings_.CheckNews();
  storedHints_ = hints_ = settings_.ShowHints();
  // Each value is kept twice: a stored copy to compare against, and the edit state the dialog
  // changes.
  storedCvh_ = cvhFolder_ = settings_.CvhDir();
  storedAnz_ = anzFolder_ = settings_.AnzDir();
  cvhText_ = Shown(cvhFolder_);
  anzText_ = Shown(anzFolder_);
  storedUseAnz_ = useAnz_ = settings_.UseAnzFiles();
  // A fresh fill starts with nothing changed, so Save is disabled.
  changes_.fill(false);
  loading_ = false;
}

void tOptionsModel::Track(tOptionItem item, bool differs) {
  if (loading_) return;
  // Records whether the item now differs, so switching an option back clears its mark.
  changes_[static_cast<std::size_t>(item)] = differs;
}

void tOptionsModel::TrackFolders() {
  // Folder changes are judged from the edit texts against the stored folders.
  Track(oiCvhDir, !SameFolder(cvhText_, storedCvh_));
  Track(oiAnzDir, !SameFolder(anzText_, storedAnz_));
}

void tOptionsModel::SetSplash(bool on) {
  splash_ = on;
  Track(oiSplash, on != storedSplash_);
}

void tOptionsModel::SetUpgrades(bool on) {
  upgrades_ = on;
  Track(oiUpgrades, on != storedUpgrades_);
}

void tOptionsModel::SetMessages(bool on) {
  messages_ = on;
  Track(oiMessages, on != storedMessages_);
}

void tOptionsModel::SetHints(bool on) {
  hints_ = on;
  Track(oiHints, on != storedHints_);
}

void tOptionsModel::SetUseAnz(bool on) {
  useAnz_ = on;
  Track(oiUseAnz, on != storedUseAnz_);
}

// Save is enabled while any item differs from its stored value.
bool tOptionsModel::SaveEnabled() const {
  for (bool changed : changes_)
    if (changed) return true;
  return false;
}

tFolderBrowse tOptionsModel::BrowseFor(bool anz) {
  tFolderBrowse b;
  b.Mask = anz ? "*.anz" : "*.cvh";
  b.Kind = anz ? "ANZ" : "CVH";
  b.Caption = Format("Change history folder for %s files", {b.Kind});
  if (anz) {
    b.Start = settings_.DefaultAnzDir();
  } else {
    const std::string exe = settings_.ExePath();
    if (settings_.IsSuite()) {
      // In a suite, the start is the exe path up to and including its first "/nz/", found on the
      // lowercased path. Without one, the start is the nz folder beside the exe.
      const auto at = LowerCase(exe).find("/nz/");
      b.Start = at != std::string::npos ? exe.substr(0, at + 4) : ExtractFilePath(exe) + "nz/";
    } else {
      b.Start = "/nz/";
    }
    // A start folder that is not there gives way to the folder in the edit.
    if (!DirectoryExists(b.Start)) b.Start = AddBackslash(cvhFolder_);
  }
  return b;
}

bool tOptionsModel::Browse(bool anz) {
  const tFolderBrowse b = BrowseFor(anz);
  std::string folder = b.Start;
  const std::string mask = b.Mask;
  // The browse dialog asks this whether a folder holds files matching the mask, *.anz or *.cvh.
  const auto accept = [mask](const std::string& f) { return MultipleFilesMatch(AddBackslash(f) + mask); };
  if (!UserDialogs().BrowseFolder(b.Caption, folder, accept)) return false;
  // Choosing the start folder again counts as no change.
  if (SameFolder(StripTrailingBackslashes(folder), StripTrailingBackslashes(b.Start))) return false;
  // The chosen folder is kept with a trailing separator, in both the value and the edit text.
  const std::string found = AddBackslash(folder);
  if (anz) {
    anzFolder_ = found;
    anzText_ = found;
  } else {
    cvhFolder_ = found;
    cvhText_ = found;
  }
  TrackFolders();
  return true;
}

tOptionsModel::tSaveOutcome tOptionsModel::Save() {
  // When nothing has changed, nothing is written.
  if (!SaveEnabled()) return tSaveOutcome::NothingChanged;
  // Every folder the save stores anew must be there, or nothing is stored.
  for (const auto& [item, folder] : {std::pair{oiCvhDir, cvhFolder_}, std::pair{oiAnzDir, anzFolder_}}) {
    // Only changed folders are checked, so an unchanged missing folder does not block the save.
    if (Changed(item) && !DirectoryExists(folder)) {
      LogFmt("Preferences: the folder %s does not exist; nothing saved", {DisplayPath(folder)});
      tMessageRequest box;
      box.Text = "The folder " + folder + " does not exist. Please choose another folder.";
      box.Icon = tDialogIcon::Warning;
      UserDialogs().ShowMessage(box);
      // Returning before any setter runs leaves every setting as it was.
      return tSaveOutcome::FolderMissing;
    }
  }
  // Every setting is written, changed or not; the folder setters skip values that match the stored
  // ones.
  settings_.SetCheckVersion(upgrades_);
  settings_.SetCheckNews(messages_);
  settings_.SetShowSplash(splash_);
  settings_.SetShowHints(hints_);
  settings_.SetCvhDir(AddBackslash(cvhFolder_));
  settings_.SetAnzDir(AddBackslash(anzFolder_));
  settings_.SetUseAnzFiles(useAnz_);
  return tSaveOutcome::Saved;
}

}  // namespace tavo
