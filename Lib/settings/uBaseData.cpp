/*
 * Holds the program's settings on top of tConfig, along with the state built from them: where the
 * settings file lives, the history folders and extension, the loaded history and its stored draw
 * range, window placement, hints, help, and the internet checks for updates, messages from the
 * maker and remote support. The constructor runs numbered steps in a fixed order. history_ and
 * cvcommon_ are made before the folders are read and before InitHistory loads a history from the
 * command line or the last one used, and the hint host stays disabled until the hint settings are
 * read. The folder getters prefer the cached cvhDir_ and anzDir_, and a suite installation defers
 * to the shared tCvcommon instead of the program's own section. The versions object is made only
 * when first needed, by EnsureVersions, and all checks share it; loadedJustNow_ keeps a fresh copy
 * from being fetched twice.
 */
#include "settings/uBaseData.h"

#include <algorithm>
#include <limits>
#include <filesystem>
#include <system_error>

#include "core/Format.h"
#include "core/QorUtilsColors.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "history/cvhu.h"
#include "history/uNumberGroups.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/Locale.h"
#include "platform/MessagePump.h"
#include "platform/UserDialogs.h"
#include "settings/CvcommonAlertLog.h"
#include "settings/uCvcommon.h"
#include "web/AlertMessages.h"
#include "web/uCVvers.h"
#include "web/uWWW.h"

namespace tavo {

namespace fs = std::filesystem;

namespace {

// Fallback history folder used by GetCvhDir when a folder cut back at its "/anz/" part still holds
// no history files.
constexpr const char* kDefaultCvhDir = "/nz/";
// File name sought by GetCvhUpdater in each candidate folder and as a desktop link's target.
constexpr const char* kUpdaterName = "cvhhttp.exe";

// Process-wide state set through the setters below; the destructor clears gCurrentBaseData only
// when it points at that object.
tHintHost* gHintHost = nullptr;
TBaseData* gCurrentBaseData = nullptr;
// When set, MakeVersions calls it instead of constructing the real versions object.
tVersionsFactory gVersionsFactory;
// When not empty, overrides the running program's path for BaseDataExePath and so for IniFilePath
// and the constructor.
std::string gExePath;

// Case-insensitive substring test: both sides are lower-cased first, so "/ANZ/" in a path matches
// "/anz/".
bool ContainsText(const std::string& text, const std::string& sub) {
  return LowerCase(text).find(LowerCase(sub)) != std::string::npos;
}

// The path up to and including its "/nz/" folder (ignoring case); empty without one.
std::string NzFolderOf(const std::string& path) {
  // Example: "/media/NZ/prog/p.exe" finds "/nz/" at 6 and returns "/media/NZ/", with the original
  // case kept.
  const auto p = LowerCase(path).find("/nz/");
  return p == std::string::npos ? std::string() : path.substr(0, p + 4);
}

// Folder + name as found on disk (NameOnDisk); the exact path when none is there.
std::string FindIgnoringCase(const std::string& folder, const std::string& name) {
  // An empty NameOnDisk result means no match was found on disk, so the name is used exactly as
  // given.
  const std::string onDisk = NameOnDisk(folder, name);
  return folder + (onDisk.empty() ? name : onDisk);
}

std::string DefaultVersionsUrl() { return MakerSiteHost() + "/exes/cvvers.dat"; }

std::shared_ptr<TcvVers> MakeVersions(const std::string& url) {
  if (gVersionsFactory) return gVersionsFactory(url);
  return std::make_shared<TcvVers>(url, "", "");
}

}  // namespace

// Shows nothing for an empty file name, a successful write or a write stopped at the Locked stage;
// in every other case one error box names the failure.
void TellSettingsNotWritten(const std::string& fileName, const tReplaceResult& r) {
  if (fileName.empty() || r.Ok || r.Stage == tReplaceResult::tStage::Locked) return;
  tMessageRequest request;
  request.Text = "The settings could not be written to " + fileName + ": " + ReplaceFailureText(r) + ".";
  // The write leaves a file that was there whole; only such a file is said to be so.
  request.Detail = FileExists(fileName)
                       ? "The settings changed while the program ran are lost; the settings file has been left as it was."
                       : "The settings changed while the program ran are lost.";
  request.Icon = tDialogIcon::Error;
  UserDialogs().ShowMessage(request);
}

tMakerAddresses& MakerAddresses() {
  static tMakerAddresses addresses;
  return addresses;
}

// Example: running "2.1", lowest "2.0", offered "2.3" gives "2.3"; running "1.9" is below the
// lowest and running "2.3" is not older than the offer, so both give empty.
std::string OfferedUpgrade(const std::string& running, const std::string& lowest, const std::string& offered) {
  if (offered.empty()) return {};
  return CompareVersions(running, lowest) >= 0 && CompareVersions(running, offered) < 0 ? offered : std::string();
}

tHintSettings& HintSettings() {
  static tHintSettings settings;
  return settings;
}

void SetHintHost(tHintHost* host) { gHintHost = host; }
TBaseData* CurrentBaseData() { return gCurrentBaseData; }
void SetCurrentBaseData(TBaseData* data) { gCurrentBaseData = data; }
tHintHost* HintHost() { return gHintHost; }

void SetVersionsFactory(tVersionsFactory factory) { gVersionsFactory = std::move(factory); }
void SetBaseDataExePath(const std::string& path) { gExePath = path; }
std::string BaseDataExePath() { return gExePath.empty() ? ExeFileName() : gExePath; }

// Example: "M/d/yyyy" lower-cases to "m/d/yyyy", has no "mm" so gets "mm/d/yyyy", and has no "dd"
// so ends as "mm/dd/yyyy". The result is always lower case.
std::string FixedDateFormat(const std::string& format) {
  std::string f = LowerCase(format);
  if (f.find("mm") == std::string::npos) {
    const auto p = f.find('m');
    if (p != std::string::npos) f.insert(p, "m");
  }
  // A month name "mmm" becomes the two-digit "mm"; only one "m" is removed, so "mmmm" becomes
  // "mmm".
  if (const auto p = f.find("mmm"); p != std::string::npos) f.erase(p, 1);
  if (f.find("dd") == std::string::npos) {
    const auto p = f.find('d');
    if (p != std::string::npos) f.insert(p, "d");
  }
  return f;
}

void FixDateFormat() {
  tFormatSettings s = FormatSettings();
  s.ShortDateFormat = FixedDateFormat(s.ShortDateFormat);
  SetFormatSettings(s);
}

// Clamps the vertical placement and both sizes; the left edge is only raised to the area, and a
// right edge past the area is left to FitFrameToWorkArea.
void FitToWorkArea(int& left, int& top, int& width, int& height, int minWidth, int minHeight,
                   const tWorkArea& w) {
  if (top < w.Top) top = w.Top;
  if (height < minHeight) height = minHeight;
  if (height > w.Height) height = w.Height;
  // The bottom edge is kept inside the work area (its bottom, not the screen's height).
  const int bottom = w.Top + w.Height;
  // Example: an area with Top 0 and Height 1000, with top 800 and height 400: 1200 exceeds 1000,
  // so top becomes 600.
  if (top + height > bottom) {
    top = bottom - height;
    // A window taller than the space left is pinned to the area's top and given its full height.
    if (top < w.Top) {
      top = w.Top;
      height = w.Height;
    }
  }
  if (left < w.Left) left = w.Left;
  if (width < minWidth) width = minWidth;
  if (width > w.Width) width = w.Width;
}

void FitFrameToWorkArea(int& left, int& top, int& width, int& height, int minWidth, int minHeight,
                        const tWorkArea& w) {
  FitToWorkArea(left, top, width, height, minWidth, minHeight, w);
  // Example: an area with Left 0 and Width 1920, with left 1800 and width 400, moves left to 1520;
  // max keeps a width wider than the area at the area's left.
  if (left + width > w.Left + w.Width) left = std::max(w.Left, w.Left + w.Width - width);
}

// ---- Location of the settings file

std::string TBaseData::IniFilePath(const std::string& productCode) {
  return IniFilePathFor(productCode, BaseDataExePath());
}

// Example: a program at "/data/p/prog.exe", outside the installation prefix and not a suite, whose
// folder holds .cvh files, gets "/data/p/pg/prog.ini" for product code "pg".
std::string TBaseData::IniFilePathFor(const std::string& productCode, const std::string& exePath) {
  const std::string exeFolder = ExtractFilePath(exePath);
  const std::string sub = productCode + "/";
  const std::string shared = CommonDocsDir() + "corvanta/" + sub;
  const std::string progs = LowerCase(ProgramFilesDir());
  std::string folder;
  // A program below the installation prefix, or in the root folder, keeps its settings
  // in the shared folder.
  if ((!progs.empty() && LowerCase(exePath).rfind(progs, 0) == 0) || exeFolder.size() <= 1)
    folder = shared;
  else if (IsSuiteInstall(exePath))
    folder = NzFolderOf(exePath) + sub;
  else if (MultipleFilesMatch(exeFolder + "*.cvh"))
    folder = exeFolder + sub;
  else
    folder = exeFolder;
  return AddBackslash(folder) + ChangeFileExt(ExtractFileName(exePath), ".ini");
}

// ---- Creation and destruction

TBaseData::TBaseData(const std::string& iniPath, tBaseMainWindow* mainWindow, const std::string& productCode)
    : tConfig(iniPath) {
  // 1.
  if (gHintHost) gHintHost->SetHintsEnabled(false);
  LogFmt("BaseData.create(%s), cmdline=%s", {DisplayPath(iniPath), DisplayPath(LowerCase(CommandLineText()))});
  // 2.
  productCode_ = productCode;
  mainWindow_ = mainWindow;
  programFilesDir_ = LowerCase(ProgramFilesDir());
  commonDocsDir_ = LowerCase(CommonDocsDir());
  exePath_ = BaseDataExePath();
  exeDir_ = ExtractFilePath(exePath_);
  suite_ = IsSuiteInstall(exePath_);
  exeBaseName_ = BaseNameLower(exePath_);
  dataDir_ = ExtractFilePath(iniPath);
  // "/ns" on the command line turns the splash off whatever the stored setting says (ShowSplash).
  noSplash_ = HasCommandLineSwitch("/ns");
  // 3. The crash reporter of this platform is installed by the program's start.
  // 4.
  section_ = exeBaseName_;
  // A missing program section marks the first run, and the empty keys written then create the
  // section. The empty "lastversion" later differs from the build, so a first run also sets
  // newVersion_.
  firstRun_ = !SectionExists(section_);
  if (firstRun_) {
    Log("BaseData: first run");
    if (mainWindow_) mainWindow_->CenterOnScreen();
    for (const char* key : {"lastversion", "programdir", "MainForm"}) WriteString(section_, key, "");
    Modified = true;
  }
  // 5.
  history_ = std::make_unique<tCvh>();
  // 6.
  if (suite_) {
    // For a suite, the stored program folder is replaced by the current one; when they differed,
    // the old folder and today's day go to "progwasdir" and "progmoved".
    const std::string stored = GetString(section_, "programdir", "");
    WriteStringDef(section_, "programdir", exeDir_, "");
    if (!stored.empty() && !SameText(stored, exeDir_)) {
      WriteStringDef(section_, "progwasdir", stored, "");
      WriteInt64Def(section_, "progmoved", Today(), 0);
    }
  }
  // 7.
  cvcommon_ = std::make_unique<tCvcommon>(firstRun_, exePath_);
  // 8.
  cvhDir_ = GetCvhDir();
  defaultAnzDir_ = DefaultAnzDir();
  anzDir_ = AnzDir();
  // Sets historyDir_ and historyExt_ from the stored choice before InitHistory, which may change
  // them again from the command line or the last history.
  SetUseAnzFiles(UseAnzFiles());
  // 9.
  InitHistory();
  // 10.
  Log("BaseData.InitHints");
  InitHints();
  // The hint timings are read here, after InitHints has filled the font and colours of the same
  // settings object.
  HintSettings().Pause = HintPauseSetting();
  HintSettings().HidePause = HintDurationSetting();
  if (gHintHost) {
    gHintHost->InstallHintWindow();
    // A stored "off" holds from the start.
    gHintHost->SetHintsEnabled(ShowHints());
  }
  // 11.
  FixDateFormat();
  // 12.
  InitHelp();
  // 13.
  OpenSection(section_);
  versionsAddress_ = DefaultVersionsUrl();
  // 14. The versions object is made on first need (InternetChecks), so that a start with
  // both checks off contacts nobody.
  alertLog_ = std::make_unique<tCvcommonAlertLog>(*cvcommon_);
  lastNotice_ = GetInteger(section_, "LastNotice", 0);
  // 15.
  updaterPath_ = GetCvhUpdater();
  // 16.
  if (mainWindow_) PlaceMainWindow();
  // 17.
  const std::string build = ExeVersionText();
  // The build is written back only when it differs, which makes newVersion_ true once per new
  // build and on the first run.
  if (GetString(section_, "lastversion", "0.0.0.0") != build) {
    newVersion_ = true;
    WriteStringDef(section_, "lastversion", build, "0.0.0.0");
    LogFmt("Basedata: new version detected-%s", {build});
  }
  OpenSection(section_);
  // 18.
  Log("config.create.done");
}

TBaseData::~TBaseData() {
  // The process-wide pointer is cleared only when it is this object, so a newer current object
  // stays registered.
  if (gCurrentBaseData == this) gCurrentBaseData = nullptr;
  if (gHintHost) gHintHost->SetHintsEnabled(false);
  Log("Tbasedata.destroy.SaveMainWindow");
  // The placement is written before the save below so it goes into the same file.
  if (mainWindow_ && mainWindow_->IsSizeable()) WriteFormPlacement(section_, "MainForm", mainWindow_);
  // Only logged here (UpdateFile): the owner tells the user, once this object is gone.
  if (Modified && !Save() && endReport_) *endReport_ = LastWrite();
  history_.reset();
  // versions_ is a shared pointer that may outlive this object, so its raw pointer to alertLog_ is
  // cleared before alertLog_ is destroyed.
  if (versions_) versions_->AlertLog = nullptr;
  versions_.reset();
  alertLog_.reset();
  cvcommon_.reset();
}

// ---- History object

tCvh* TBaseData::Getcvh() const {
  // Logs a missing history object but still returns the null pointer.
  if (!history_) Log("BaseData Getcvh failed.");
  return history_.get();
}

std::string TBaseData::HistoryBaseName() const {
  return history_ ? BaseNameLower(history_->FileName()) : std::string();
}

// Returns false when no "/a*=" argument exists or the named file is missing, and true once the
// file exists, even when loading it fails; cmdHistory_ is set only when the load succeeds.
bool TBaseData::CommandLineHistory() {
  cmdFirst_ = 1;
  cmdLast_ = 0;
  currentHistoryPath_.clear();
  temporaryHistory_ = false;
  // The arguments one by one: "/a*=<file>", then the options "s=<n>", "e=<n>", "b-".
  const auto args = CommandLineArgs();
  // at == args.size() means "not found"; only the first "/a*=" argument counts, and its four
  // characters are cut off the name.
  std::size_t at = args.size();
  for (std::size_t i = 0; i < args.size(); ++i)
    if (LowerCase(args[i]).rfind("/a*=", 0) == 0) {
      at = i;
      break;
    }
  if (at == args.size()) return false;
  std::string name = args[at].substr(4);
  // The anz mode follows whether the path contains "/anz/", compared case-insensitively.
  SetUseAnzFiles(ContainsText(name, "/anz/"));
  if (!FileExists(name)) {
    // Only a "$" in the file's own name stands for a temporary copy.
    const std::string folder = ExtractFilePath(name);
    std::string own = ExtractFileName(name);
    const auto d = own.find('$');
    if (d != std::string::npos) {
      own.erase(d, 1);
      name = folder + own;
    }
  }
  if (!FileExists(name)) return false;
  currentHistoryPath_ = name;
  bool noBonus = false;
  for (std::size_t i = at + 1; i < args.size(); ++i) {
    const std::string o = LowerCase(args[i]);
    // Example: "s=-50" sets cmdFirst_ to -50; options are read only after the file argument, and
    // cmdLast_ stays 0 without "e=".
    if (o.rfind("s=", 0) == 0) cmdFirst_ = ParseIntPChar(o.c_str() + 2);
    else if (o.rfind("e=", 0) == 0) cmdLast_ = ParseIntPChar(o.c_str() + 2);
    else if (o == "b-") noBonus = true;
  }
  // Only a loaded history stores the range and bonus choice, under the history's own section.
  if (history_ && history_->LoadHistory(name) && history_->IsLoaded()) {
    cmdBonus_ = history_->BonusCount() > 0 && !noBonus;
    SetLastHistory(name);
    SaveCvhRange(name, cmdFirst_, cmdBonus_);
    cmdHistory_ = true;
    // Temporary only when the name finally used still holds a "$" in its own file name.
    temporaryHistory_ = ExtractFileName(name).find('$') != std::string::npos;
  }
  return true;
}

void TBaseData::InitHistory() {
  // Without a command-line history, the last history is taken from this program's section or else
  // from cvcommon_. A suite then forces both folders below its own "/nz/" folder before
  // historyDir_ is recomputed.
  if (!CommandLineHistory()) {
    if (!LastHistoryPath().empty()) SetLastHistory(GetString(section_, "lasthistory", ""));
    if (LastHistoryPath().empty() && cvcommon_) SetLastHistory(cvcommon_->GetLastHistory());
  }
  if (suite_) {
    const std::string suite = NzFolderOf(exePath_);
    if (!ContainsText(GetCvhDir(), suite)) {
      LogFmt("InitHistory changed cvhdir from %s to %s.", {GetCvhDir(), suite});
      SetCvhDir(suite);
    }
    if (!ContainsText(AnzDir(), suite + "anz/")) {
      LogFmt("InitHistory changed anzdir from %s to %s.", {AnzDir(), suite + "anz/"});
      SetAnzDir(suite + "anz/");
    }
  }
  UpdateHistoryDir();
  LogFmt("Create: HistoryDir=[%s], HistoryExt=[%s]", {historyDir_, historyExt_});
}

// ---- History folders

bool TBaseData::UseAnzFiles() const { return GetBool(section_, "use_anzfiles", false); }

// Switches historyDir_ and historyExt_ together, so HistoryPathOf always pairs the folder with its
// own extension.
void TBaseData::SetUseAnzFiles(bool value) {
  WriteBoolDef(section_, "use_anzfiles", value, !value);
  if (value) {
    historyDir_ = AnzDir();
    historyExt_ = ".anz";
  } else {
    historyDir_ = GetCvhDir();
    historyExt_ = ".cvh";
  }
}

// Precedence: the cached anzDir_, then cvcommon_ for a suite, then the program's "anzdir" setting
// with the default folder.
std::string TBaseData::AnzDir() {
  if (!anzDir_.empty()) return anzDir_;
  if (suite_ && cvcommon_) return cvcommon_->GetAnzDir();
  return GetString(section_, "anzdir", DefaultAnzDir());
}

void TBaseData::SetAnzDir(const std::string& folder) {
  // An empty folder caches the default, but a non-suite setting stores the empty value as given,
  // so a later start falls back to the default again.
  anzDir_ = folder.empty() ? DefaultAnzDir() : folder;
  if (!MultipleFilesMatch(AddBackslash(anzDir_) + "*.anz")) Log("basedata: setanzdir - dir has no anz files - using anyway.");
  if (suite_ && cvcommon_)
    cvcommon_->SetAnzDir(anzDir_);
  else
    WriteStringDef(section_, "anzdir", folder, "");
  // historyDir_ follows only while anz files are in use; otherwise the cvh folder stays in force.
  if (UseAnzFiles()) historyDir_ = anzDir_;
  LogFmt("basedata: anzdir set to %s", {anzDir_});
}

// A suite keeps its anz files beside its "/nz/" folder; otherwise they are in the shared documents
// folder.
std::string TBaseData::DefaultAnzDir() const {
  if (suite_) return NzFolderOf(exePath_) + "anz/";
  return CommonDocsDir() + "corvanta/anz/";
}

// Precedence: the cached cvhDir_, then cvcommon_ for a suite or the "cvhdir" setting. A folder
// without history files falls back to cvcommon_'s folder and then its default.
std::string TBaseData::GetCvhDir() {
  if (!cvhDir_.empty()) return cvhDir_;
  std::string f = (suite_ && cvcommon_) ? cvcommon_->GetCvhDir() : GetString(section_, "cvhdir", kDefaultCvhDir);
  // Example: "/data/Anz/x/" finds "/anz/" at 5 and is cut to "/data/"; if that holds no .cvh
  // files, kDefaultCvhDir is used instead.
  const auto a = LowerCase(f).find("/anz/");
  if (a != std::string::npos) {
    LogFmt("basedata.getcvhdir cvh dir has \\anz\\ in name - %s.", {f});
    f = f.substr(0, a + 1);
    if (!MultipleFilesMatch(AddBackslash(f) + "*.cvh")) {
      Log("basedata.getcvhdir truncated dir still has no cvh files. Reverting to default");
      f = kDefaultCvhDir;
    }
  }
  if (MultipleFilesMatch(AddBackslash(f) + "*.cvh")) return f;
  std::string shared = cvcommon_ ? cvcommon_->GetCvhDir() : std::string();
  if (shared.empty() && cvcommon_) shared = cvcommon_->DefaultCvhDir();
  return shared;
}

void TBaseData::SetCvhDir(const std::string& folder) {
  // Folders keep their case: they are paths to open.
  const std::string f = AddBackslash(folder);
  // The compare is done after adding the separator, so "/h" and "/h/" count as the same folder and
  // nothing is written twice.
  if (f == cvhDir_) return;
  // Throws EConfig for a folder that does not exist, before anything is cached or written.
  if (!DirectoryExists(f)) throw EConfig("Attempt to set cvh directory to non-existent folder " + f + ".");
  if (suite_ && cvcommon_) {
    cvhDir_ = f;
    cvcommon_->SetCvhDir(f);
    if (!FileMaskExists(f, "*.cvh")) Log("BaseData.Setcvhdir - dir has no cvh files - using anyway.");
  } else {
    cvhDir_ = f;
    WriteStringDef(section_, "cvhdir", f, "");
  }
  if (!UseAnzFiles()) historyDir_ = f;
  LogFmt("Basedata: cvhdir set to %s.", {GetCvhDir()});
}

std::string TBaseData::HistoryDir() { return UseAnzFiles() ? AnzDir() : GetCvhDir(); }

std::string TBaseData::UpdateHistoryDir() {
  // Refreshes the cached folder from the current mode and adds a trailing separator.
  historyDir_ = AddBackslash(HistoryDir());
  return historyDir_;
}

std::string TBaseData::HistoryPathOf(const std::string& name) const {
  // An empty name gives an empty path; a name with no base part gives just the folder.
  if (name.empty()) return {};
  const std::string folder = AddBackslash(historyDir_);
  const std::string base = BaseNameLower(name);
  if (base.empty()) return folder;
  // The lower-cased name is the key; the path keeps the case found on disk.
  return FindIgnoringCase(folder, base + historyExt_);
}

bool TBaseData::IsInHistoryDir(const std::string& path) {
  // The kind is chosen by ".anz" anywhere in the path, and the folder is compared
  // case-insensitively.
  const std::string kindDir = ContainsText(path, ".anz") ? AnzDir() : GetCvhDir();
  return SameText(ExtractFilePath(path), AddBackslash(kindDir));
}

void TBaseData::SetLastHistory(const std::string& fileName) {
  std::string name = fileName;
  const std::string own = ExtractFileName(fileName);
  const auto dot = own.find_last_of('.');
  // The extension switches the anz mode before the folder test below picks which folder to
  // compare.
  if (dot != std::string::npos) SetUseAnzFiles(SameText(own.substr(dot), ".anz"));
  std::string folder;
  // Only a name containing "/" moves the folder and is reduced to its lower-cased base name; a
  // bare name is stored exactly as given.
  if (name.find('/') != std::string::npos) {
    folder = ExtractFilePath(name);
    name = BaseNameLower(name);
  }
  if (!folder.empty()) {
    const bool anz = UseAnzFiles();
    const std::string kindDir = AddBackslash(anz ? AnzDir() : GetCvhDir());
    // A different folder becomes the history folder of its kind; SetCvhDir throws when that folder
    // does not exist.
    if (folder != kindDir) {
      if (anz)
        SetAnzDir(folder);
      else
        SetCvhDir(folder);
    }
  }
  lastHistory_ = name;
  WriteStringDef(section_, "lasthistory", name, "");
}

std::string TBaseData::LastHistoryPath() {
  // An empty cache is filled from the setting on each call, and the path is resolved in the
  // current history folder.
  if (lastHistory_.empty()) lastHistory_ = GetString(section_, "lasthistory", "");
  return HistoryPathOf(lastHistory_);
}

// Example: a stored "a|b|c" gives "a|b|", up to and including the last bar; text without a bar, or
// with its only bar first, is returned whole.
std::string TBaseData::LastState() const {
  const std::string s = GetString(section_, "laststate", "");
  const auto bar = s.find_last_of('|');
  if (bar != std::string::npos && bar > 0) return s.substr(0, bar + 1);
  return s;
}

// Stores only the part after the last bar: "x|y" stores "y".
void TBaseData::SetLastState(const std::string& text) {
  const auto bar = text.find_last_of('|');
  const std::string v = (bar == std::string::npos || bar == 0) ? text : text.substr(bar + 1);
  WriteStringDef(section_, "laststate", v, "");
}

// ---- Per-history range

void TBaseData::SaveCvhRange(const std::string& fileName, int first, bool bonus) {
  // Needs a history object; history_ is dereferenced without a check.
  const tCvh& h = *history_;
  const bool hasBonus = h.BonusCount() > 0;
  const bool sharedBonus = hasBonus && !h.HasSeparateBonus();
  // A load without a stored range uses the bonus numbers of the main pool (those of their
  // own pool never): only leaving them out differs from it.
  const bool bonusDiffers = sharedBonus && !bonus;
  std::string text;
  // Stored text is "first,draws,bonus"; example: a start of -50 without bonus gives "-50,N,0" for
  // N draws.
  if (first != 0 || (bonus && hasBonus) || bonusDiffers)
    text = Format("%d,%d,%d", {first, h.DrawCount(), bonus ? 1 : 0});
  int hFirst = 0, hLast = 0;
  h.GetDrawRange(hFirst, hLast);
  // A start equal to the history's own, with no shared-bonus case, writes an empty value, so the
  // range key is not kept.
  if (first == hFirst && !(bonusDiffers || (sharedBonus && bonus))) text.clear();
  WriteStringDef(BaseNameLower(fileName), "cvhrange", text, "");
}

namespace {
// A start read from the settings file: negative is "the last N draws"; the one value
// whose count does not fit a 32-bit integer is read as the largest count.
int StoredStart(int value) { return std::max(value, -std::numeric_limits<int>::max()); }
}  // namespace

// Returns false when the load fails. A stored "first,last,bonus" is applied, or removed when it is
// invalid or matches the history's own range. Without it, the older "rangestart" key is applied or
// removed as a duplicate.
bool TBaseData::CvhOpen(const std::string& fileName) {
  const std::string sect = BaseNameLower(fileName);
  const std::string stored = GetString(sect, "cvhrange", "");
  if (!stored.empty()) LogFmt("basedata.cvhOpen ini value = %s", {stored});
  if (!history_ || !history_->LoadHistory(fileName) || !history_->IsLoaded()) return false;
  SetLastHistory(fileName);
  tCvh& h = *history_;
  int hFirst = 0, hLast = 0;
  h.GetDrawRange(hFirst, hLast);
  // Bonus numbers of a separate pool count as none here, so only shared bonus numbers are compared
  // with the stored choice.
  const int loadedBonus = h.HasSeparateBonus() ? 0 : h.BonusCount();
  if (!stored.empty()) {
    int bonus = loadedBonus;
    std::string rest = stored;
    const int first = StoredStart(NextIntField(rest, ","));
    int last = NextIntField(rest, ",");
    // The last draw grows to the current count. Example: "10,500,1" with 520 draws reads as first
    // 10 and last 520.
    last = std::max(last, h.DrawCount());
    // Any "1" left after the two numbers keeps the loaded bonus count; otherwise bonus is switched
    // off.
    if (rest.find('1') == std::string::npos) bonus = 0;
    if (last < first) {
      DeleteKey(sect, "cvhrange");
      Modified = true;
    } else {
      // A stored range equal to the history's own is deleted as redundant, but the values are
      // still applied below.
      if (first == hFirst && last == hLast && bonus == loadedBonus) {
        DeleteKey(sect, "cvhrange");
        Modified = true;
      }
      if (first != 0) h.SetFirstDraw(first);
      h.SetBonusUsed(bonus);
    }
  } else {
    // The history's own first draw, read as a signed 16-bit value from its header.
    const int ownStart = static_cast<std::int16_t>(cvh::Get16(h.Header(), cvh::kFirstDraw));
    if (KeyExists(sect, "rangestart")) {
      const int start = StoredStart(GetInteger(sect, "rangestart", 0));
      if (start == ownStart) {
        DeleteKey(sect, "rangestart");
        Modified = true;
        LogFmt("CvhOpen removed duplicate start range from common ini for %s.", {sect});
      } else if (start != 0) {
        h.SetFirstDraw(start);
      }
    }
  }
  return true;
}

bool TBaseData::SelectHistory(const std::string& text) {
  if (!history_) {
    const std::string msg = "basedata.selectHistory - failed: cvh not assigned";
    Log(msg);
    throw EConfig(msg);
  }
  // Options follow the name after a blank and "/"; the name itself may hold "/".
  std::string name = text;
  // Example: "\"/a b/x.cvh\" /s=3" keeps the quoted part and unquotes it to "/a b/x.cvh";
  // "/h/x.cvh /s=3" is cut at " /" to "/h/x.cvh".
  if (!name.empty() && name[0] == '"') {
    const auto q = name.find('"', 1);
    name = q == std::string::npos ? name : name.substr(0, q + 1);
  } else if (const auto p = name.find(" /"); p != std::string::npos) {
    name = name.substr(0, p);
  }
  name = Unquote(name);
  // A missing file selects nothing; the loaded history stays as it is.
  if (name.empty() || !FileExists(name)) return false;
  if (CvhOpen(name)) {
    // Draw sizes outside 3 to 12 are refused: the history is cleared, so the check below returns
    // false.
    if (history_->DrawSize() < 3 || history_->DrawSize() > 12) {
      LogFmt("BaseData.SelectHistory attempt to open <%s> with Drawsize %d out of range.", {name, history_->DrawSize()});
      history_->Clear();
    }
  }
  if (!history_->IsLoaded()) return false;
  // A file inside the current history folder is stored by base name. One outside it is stored by
  // its file name only, which leaves the folders unchanged, and the history's file name is then
  // resolved in the history folder.
  SetLastHistory(IsInHistoryDir(name) ? name : ExtractFileName(name));
  history_->SetFileName(LastHistoryPath());
  return true;
}

// With remove set, only the stored scoreboard is deleted. Otherwise it is loaded when it matches
// the history, and cleared and deleted when it does not.
void TBaseData::LoadNumberGroups(bool remove) {
  if (!history_ || !history_->IsLoaded() || !cvcommon_) return;
  const std::string base = HistoryBaseName();
  if (remove) {
    cvcommon_->DeleteScoreboard(base);
    return;
  }
  const std::string text = cvcommon_->ReadScoreboard(base);
  tNumberGroups groups;
  const int start = ParseNumberGroups(groups, text);
  // The check value is the last draw cut to 16 bits: a last draw of 70000 must match 4464.
  if (!text.empty() && start == history_->FirstDraw() &&
      groups.Check == static_cast<std::uint16_t>(history_->LastDraw())) {
    SetNumberGroups(*history_, groups);
  } else {
    tNumberGroups none;
    ClearNumberGroups(none);
    SetNumberGroups(*history_, none);
    if (!text.empty()) cvcommon_->DeleteScoreboard(base);
  }
}

// Search order: for a suite, its "/nz/" folder; then the installation folder; then the history
// folder's "hupdater" subfolder and the history folder itself; then any "/nz/" folder in the
// program path; and last, desktop links. Inside each "/nz/" folder, "hupdater/" comes before the
// folder itself.
std::string TBaseData::GetCvhUpdater() {
  Log("BaseData.GetCvhUpdater");
  const auto inFolder = [](const std::string& folder) -> std::string {
    for (const std::string& p : {folder + "hupdater/" + kUpdaterName, folder + kUpdaterName})
      if (FileExists(p)) return p;
    return {};
  };
  const std::string nz = NzFolderOf(exePath_);
  if (suite_) {
    if (auto p = inFolder(nz); !p.empty()) {
      LogFmt("Updater found on FD in %s.", {DisplayPath(p)});
      return p;
    }
    Log("Updater not found on fd in nz or nz\\hupdater folders");
  }
  if (const std::string p = ProgramFilesDir() + "corvanta/hupdater/" + kUpdaterName; FileExists(p)) {
    Log("..found in Program files dir");
    return p;
  }
  const std::string hist = AddBackslash(HistoryDir());
  if (const std::string p = hist + "hupdater/" + kUpdaterName; FileExists(p)) {
    LogFmt(".. found under history folder %s", {DisplayPath(p)});
    return p;
  }
  if (const std::string p = hist + kUpdaterName; FileExists(p)) {
    LogFmt(".. found in history folder - %s", {DisplayPath(p)});
    return p;
  }
  // For a suite this repeats the first search; it mainly serves a program that is not a suite but
  // sits below a "/nz/" folder.
  if (!nz.empty())
    if (auto p = inFolder(nz); !p.empty()) {
      LogFmt("..found in NZ at %s.", {DisplayPath(p)});
      return p;
    }
  Log(" .. still not found");
  std::error_code ec;
  const std::string desktop = AddBackslash(DesktopFolder());
  // Directory order is unspecified; a failing iterator ends the scan quietly through ec.
  for (fs::directory_iterator it(desktop, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string file = it->path().string();
    if (!MatchesMask(it->path().filename().string(), "*.desktop")) continue;
    TShellLink link;
    if (!ReadShellLink(file, link)) continue;
    // The target's own file name must be the updater's.
    if (!SameText(ExtractFileName(link.Target), kUpdaterName)) continue;
    if (FileExists(link.Target)) {
      LogFmt(".. Found from Desktop icon - %s", {DisplayPath(link.Target)});
      return link.Target;
    }
    // The first link naming the updater ends the search, with an empty result when its target file
    // is missing.
    return {};
  }
  return {};
}

void TBaseData::PlaceMainWindow() {
  // Only a sizeable window is placed; the stored placement is then fitted to the work area and
  // applied in one SetBounds call.
  if (!mainWindow_ || !mainWindow_->IsSizeable()) return;
  ReadFormPlacement(section_, "MainForm", mainWindow_);
  int left = mainWindow_->Left(), top = mainWindow_->Top();
  int width = mainWindow_->Width(), height = mainWindow_->Height();
  FitToWorkArea(left, top, width, height, mainWindow_->MinWidth(), mainWindow_->MinHeight(),
                mainWindow_->WorkArea());
  mainWindow_->SetBounds(left, top, width, height);
}

// ---- Hints and help

std::int32_t TBaseData::HintPauseSetting() const { return GetInteger(section_, "hintpause", 1000); }
std::int32_t TBaseData::HintDurationSetting() const { return GetInteger(section_, "hintduration", 20000); }

void TBaseData::InitHints() {
  tHintSettings& s = HintSettings();
  // The defaults are written back only when no font name is stored, so a first start fills the
  // section once.
  const bool missing = GetString(section_, "hwfontname", "").empty();
  s.FontName = GetString(section_, "hwfontname", "segoui");
  s.FontSize = GetInteger(section_, "hwfontsize", 13);
  s.FontColor = ColorFromName(GetString(section_, "hwfontcolor", "White"));
  s.Color = ColorFromName(GetString(section_, "hwhintcolor", "Blue"));
  if (missing) {
    // Named writes: the program's section need not be current yet.
    WriteStringDef(section_, "hwfontname", s.FontName, "");
    WriteIntegerDef(section_, "hwfontsize", s.FontSize, 0);
    WriteStringDef(section_, "hwfontcolor", ColorToName(s.FontColor), "");
    WriteStringDef(section_, "hwhintcolor", ColorToName(s.Color), "");
  }
}

void TBaseData::InitHelp() {
  // The help file must sit beside the program with ".chm" in place of its extension; otherwise
  // helpFile_ is left empty.
  helpFile_ = ChangeFileExt(exePath_, ".chm");
  if (FileExists(helpFile_)) {
    LogFmt("BaseData.InitHelp (%s)", {DisplayPath(helpFile_)});
    return;
  }
  // The second place of a suite installation is the updater's program file, which is no
  // help file; it is not tried.
  Log("InitHelp: no help file found");
  helpFile_.clear();
}

void TBaseData::ShowHelp(int context, const std::string& topic, bool asked) {
  LogFmt("ShowHelp context %d", {context});
  if (!helpFile_.empty()) {
    UserDialogs().OpenDocument(helpFile_);
    return;
  }
  // Without a help file, the user is told at most once per object, and only when the call was
  // asked for.
  if (!asked || noHelpShown_) {
    Log("ShowHelp: no help file");
    return;
  }
  noHelpShown_ = true;
  // Example: context 12 without a topic names "help topic 12"; a topic is quoted instead.
  const std::string named = topic.empty() ? Format("help topic %d", {context}) : "\"" + topic + "\"";
  InfoBox("No help file is installed with this program, so " + named + " cannot be shown.");
}

}  // namespace tavo

namespace tavo {

// ---- Internet checks, update offers, alert messages and remote support

namespace {

constexpr const char* kNoAccessText =
    "Unable to access the Internet or the Corvanta web site. Please try again later. If this problem persists please "
    "contact Corvanta by phone or email.";
constexpr const char* kMessageCheckCaption = "Check for Message from Corvanta";

void ShowBox(const std::string& caption, const std::string& text, tDialogIcon icon = tDialogIcon::Information) {
  tMessageRequest box;
  box.Caption = caption;
  box.Text = text;
  box.Icon = icon;
  UserDialogs().ShowMessage(box);
}

bool AskYesNo(const std::string& caption, const std::string& text) {
  tMessageRequest box;
  box.Caption = caption;
  box.Text = text;
  box.Icon = tDialogIcon::Information;
  box.Buttons = tDialogButtons::YesNo;
  box.Default = tDialogResult::Yes;
  // Only an explicit Yes counts; any other result is treated as No.
  return UserDialogs().ShowMessage(box) == tDialogResult::Yes;
}

}  // namespace

bool TBaseData::CheckVersion() const { return GetBool(section_, "CheckVersion", true); }
void TBaseData::SetCheckVersion(bool value) { WriteBoolDef(section_, "CheckVersion", value, !value); }
bool TBaseData::CheckNews() const { return GetBool(section_, "CheckNews", true); }
void TBaseData::SetCheckNews(bool value) { WriteBoolDef(section_, "CheckNews", value, !value); }
// The "/ns" switch wins over the stored setting.
bool TBaseData::ShowSplash() const { return !noSplash_ && GetBool(section_, "ShowSplash", false); }
void TBaseData::SetShowSplash(bool value) { WriteBoolDef(section_, "ShowSplash", value, !value); }
bool TBaseData::ShowHints() const { return GetBool(section_, "showhints", true); }

void TBaseData::SetShowHints(bool value) {
  // The new state also reaches the hint host at once, not just at the next start.
  WriteBoolDef(section_, "showhints", value, true);
  if (gHintHost) gHintHost->SetHintsEnabled(value);
}

// Re-reads the setting on each call, so a value written elsewhere is seen.
std::int32_t TBaseData::LastNotice() {
  lastNotice_ = GetInteger(section_, "LastNotice", 0);
  return lastNotice_;
}

void TBaseData::SetLastNotice(std::int32_t day) {
  lastNotice_ = day;
  WriteIntegerDef(section_, "LastNotice", day, 0);
}

// Loaded means the object exists and reports itself valid.
bool TBaseData::VersionsLoaded() const { return versions_ && versions_->Valid; }

std::string TBaseData::FreshInstallAddress() const { return MakerSiteHost() + MakerAddresses().FreshInstallPath; }

// Returns true only when this call made the object; loadedJustNow_ then makes the next
// InternetChecks skip its own load.
bool TBaseData::EnsureVersions() {
  if (versions_) return false;
  Log("InternetChecks-cvVers.create");
  versions_ = MakeVersions(versionsAddress_);
  if (versions_) versions_->AlertLog = alertLog_.get();
  LogFmt("cvVers.done [%s]", {VersionsLoaded() ? "Accessed" : "No Access"});
  loadedJustNow_ = true;
  return true;
}

// Returns false when the user cancelled a fetch or the data could not be loaded; alertAvailable_
// and upgradeVersion_ are reset on every call.
bool TBaseData::InternetChecks() {
  Log("InternetChecks");
  EnsureVersions();
  // Whether the versions object fetched just now or fetches here (its cancel flag is of now).
  const bool fetched = loadedJustNow_ || (versions_ && versions_->Stale);
  // A copy loaded just now is not loaded again: an offline start waits for one timeout.
  if (versions_ && versions_->Stale && !loadedJustNow_) versions_->LoadFile(false);
  loadedJustNow_ = false;
  alertAvailable_ = false;
  upgradeVersion_.clear();
  // A fetch the user cancelled ends the checks: nothing is offered and nothing said.
  checksCancelled_ = fetched && versions_ && versions_->Cancelled;
  if (checksCancelled_) {
    Log("InternetChecks cancelled");
    return false;
  }
  if (VersionsLoaded()) {
    alertAvailable_ = versions_->FindAlert();
    LogFmt("cvvers.alert.available: %s", {alertAvailable_ ? "Yes" : "No"});
    // -1 means no entry for this product, so no upgrade is offered.
    const int position = versions_->FindUpgradeKey(productCode_);
    if (position != -1)
      upgradeVersion_ = OfferedUpgrade(ExeVersionText(), versions_->UpgradeMinVersion(position),
                                       versions_->UpgradeVersion(position));
    LogFmt("cvvers.upgrade: %s", {upgradeVersion_.empty() ? "No" : "Available"});
  }
  Log("InternetChecks.done: ");
  return VersionsLoaded();
}

bool TBaseData::AutoInternetChecks() {
  // With both checks off, nothing is made and nobody is contacted.
  if (!CheckVersion() && !CheckNews()) return false;
  return InternetChecks();
}

// An existing object is refreshed. A newly made one is refreshed only when it was filled from a
// disk file, so a copy that was just fetched or failed is not fetched again.
void TBaseData::RefreshVersions() {
  const bool made = EnsureVersions();
  if (!versions_) return;
  // A copy that its making fetched from the site (or failed to) is not fetched again at once.
  if (!made || versions_->LastOutcome.rfind("Disk File found", 0) == 0) versions_->Refresh();
  // Marks the data as fresh so the InternetChecks that follows does not load it again.
  loadedJustNow_ = true;
}

// A non-null mainWindow means the user asked, which allows the refresh and the boxes. Returns true
// only when an upgrade was offered, accepted and fetched; the outcome of a re-install is not
// returned.
bool TBaseData::UpgradeCheck(tBaseMainWindow* mainWindow, bool refresh) {
  Log("UpgradeCheck.start");
  if (mainWindow && refresh) RefreshVersions();
  InternetChecks();
  if (checksCancelled_) return false;
  if (!VersionsLoaded()) {
    if (mainWindow) ShowBox(AppTitle(), kNoAccessText);
    LogFmt("UpgradeCheck.error exit: %s", {kNoAccessText});
    return false;
  }
  const std::string build = ExeVersionText();
  bool result = false;
  // The offer is recompared with the running build; an empty offer leads to the re-install
  // question instead.
  if (!upgradeVersion_.empty() && CompareVersions(build, upgradeVersion_) < 0) {
    const std::string question =
        "A new version of " + AppTitle() + " is available " +
        Format("for a free update. The new version is build number %s.", {upgradeVersion_}) + "\n\n" +
        "NOTE: If you have had problems with past updates, please turn off " +
        "your anti-virus program, then continue with the update or say NO to " +
        "this update; close this program; and re-install from our web " + "site: " + FreshInstallAddress() + "." +
        "\n\n" + "Install the new version now?";
    // The notice day is stored once the offer is shown, whatever the answer.
    SetLastNotice(Today());
    if (AskYesNo("Update Available", question)) {
      ProcessMessages();
      Log("UpgradeCheck.GetNewVersion");
      result = GetNewVersion();
      Log("UpgradeCheck.GetNewVersion.done");
    }
    Log("Upgradecheck.done");
  } else if (mainWindow) {
    if (AskYesNo("Re-Install Available",
                 Format("You are up to date at version %s.\r\rIf you need to re-install, click YES", {build}))) {
      ProcessMessages();
      Log("UpgradeCheck.GetNewVersion");
      GetNewVersion();
    }
  }
  return result;
}

bool TBaseData::GetNewVersion() {
  if (!versions_) InternetChecks();
  if (!versions_) return false;
  const bool ok = versions_->GetUpgrade(productCode_);
  if (ok) lastUpdateDay_ = Today();
  return ok;
}

// Shows the available message after the notice window's consent. The message is marked handled
// when it was viewed or when the user asked not to see it again.
void TBaseData::AlertMessageCheck(tBaseMainWindow* mainWindow, bool refresh) {
  Log("AlertMessage Check");
  if (mainWindow && refresh) RefreshVersions();
  InternetChecks();
  if (checksCancelled_) return;
  if (VersionsLoaded() && alertAvailable_) {
    std::string subject;
    const int priority = AlertPriority(versions_->AlertCaption(), subject);
    bool dontShowAgain = false;
    bool showNow = false;
    // ViewAlerts below is reached only when showNow is true, which needs windows to be non-null.
    tAlertWindows* windows = AlertWindows();
    if (windows)
      showNow = windows->ShowNotice(kNoticeWindowCaption, subject, dontShowAgain, priority);
    else
      Log("AlertMessage Check: no alert windows");
    bool handled = dontShowAgain;
    if (showNow) {
      const std::string text = versions_->DownloadAlert();
      if (text.empty() && versions_->Cancelled) {
        // The user ended the download: offered again unless asked not to.
        LogFmt("AlertMessage Check: the download of %s was cancelled", {versions_->AlertName()});
      } else if (text.empty()) {
        // Not read: it is offered again unless the user asked not to see it again.
        LogFmt("AlertMessage Check: the message %s could not be downloaded", {versions_->AlertName()});
        ShowBox(kMessageCheckCaption,
                "The message from Corvanta could not be downloaded. Please try again later.", tDialogIcon::Warning);
      } else {
        std::string newest;
        windows->ViewAlerts(versions_->AlertName(), text, DataDir(), newest);
        handled = true;
      }
    }
    if (handled) versions_->MarkAlertHandled();
  } else if (mainWindow && VersionsLoaded()) {
    ShowBox(kMessageCheckCaption, "The Corvanta web site was checked and there are no new messages from Corvanta.");
  } else if (mainWindow) {
    ShowBox(kMessageCheckCaption,
            "Unable to access the Internet or the Corvanta web site. If you are sure you are connected to the "
            "Internet please try again later. If this problem persists please advise Corvanta of this problem via "
            "email.");
  }
}

// Looks for the remote support program in a fixed list of folders; when it is not found and its
// name is a plain file name, downloads it into the shared folder. A cancelled or slow download
// ends with its own box; any other failure ends with the final warning.
void TBaseData::RunTeamviewer() {
  const tMakerAddresses& site = MakerAddresses();
  const std::string file = site.RemoteSupportFile;
  const std::string shared = AddBackslash(CommonDocsDir()) + "corvanta/";
  // Only the per-user shared folder, a suite's own folders and the installed location.
  std::vector<std::string> folders{shared};
  if (suite_) {
    std::string nz = NzFolderOf(exePath_);
    // A suite path without a "/nz/" folder uses the "nz/" subfolder of the program's folder.
    if (nz.empty()) nz = exeDir_ + "nz/";
    folders.push_back(nz);
    folders.push_back(nz + "pgold/");
  }
  folders.push_back(AddBackslash(ProgramFilesDir()) + "corvanta/pgold/");
  std::string path;
  // The first folder holding the file wins, and case differences on disk are allowed.
  for (const std::string& folder : folders) {
    const std::string candidate = FindIgnoringCase(folder, file);
    if (FileExists(candidate)) {
      path = candidate;
      break;
    }
  }
  // The download happens only for a plain file name, so the target path stays directly inside the
  // shared folder.
  if (path.empty() && IsPlainFileName(file)) {
    EnsureVersions();
    std::string data;
    if (versions_) versions_->WebGetFile("Teamviewer remote support program", MakerSiteHost() + site.RemoteSupportPath, data);
    if (data.empty() && versions_ && versions_->Cancelled) {
      Log("RunTeamviewer download cancelled");
      ShowBox("", "Download Cancelled!");
      return;
    }
    if (data.empty() && versions_ && versions_->TooSlow) {
      // A slow line, not a missing program or an anti-virus.
      Log("RunTeamviewer download too slow");
      tMessageRequest box;
      box.Text = versions_->LastError;
      box.Detail = kTryLaterText;
      box.Icon = tDialogIcon::Warning;
      UserDialogs().ShowMessage(box);
      return;
    }
    if (!data.empty()) {
      std::string folder = shared;
      EnsureDirExists(folder);
      const std::string target = shared + file;
      if (WriteFileAtomic(target, data)) {
        std::error_code ec;
        // The file is made executable for its owner; a failure to change permissions is ignored
        // through ec.
        fs::permissions(target, fs::perms::owner_exec, fs::perm_options::add, ec);
        path = target;
      }
    }
  }
  if (!path.empty()) {
    LogFmt("RunTeamviewer executing from %s", {DisplayPath(path)});
    // A successful start returns at once; a failed start falls through to the final warning.
    if (UserDialogs().StartProgram(path, {})) return;
    LogFmt("RunTeamviewer could not start %s", {DisplayPath(path)});
  } else {
    Log("RunTeamviewer failed to find or download executable");
  }
  ShowBox("", "Unable to locate or download teamviewer executable.\r\nTry turning off your anti-virus then try this again.",
          tDialogIcon::Warning);
}

}  // namespace tavo
