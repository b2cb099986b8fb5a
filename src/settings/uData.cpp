/*
 * Implements the settings object tConfigdata over TBaseData's ini access. The constructor reads
 * the program's section and opens the last history for the current pick size, and the destructor
 * writes the ranges, pick size, wheel limit and history list back. Pick sizes are kept in 3..10
 * and index the per-pick tables highRanges_ and lastCvhList_ at pick-3. Each history-list entry is
 * a lower-case base name, optionally followed by '|' and a state. InitConfig creates the single
 * instance behind Config(), FreeConfigData unregisters and destroys it, and an atexit hook logs
 * when it was never freed.
 */
#include "settings/uData.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "core/Errors.h"
#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "history/cvhu.h"
#include "history/usums40.h"
#include "platform/CommandLine.h"
#include "platform/Lasting.h"
#include "platform/UserDialogs.h"
#include "store/uSavedWheels.h"

namespace tavo {

// Default printer title and heading fonts, also used as fallbacks when the ini stores none.
const tFontRec DefaultPrnTitleFont{"tahoma", 9, 0, 0x000000};
const tFontRec DefaultPrnHdgFont{"tahoma", 7, 0, 0x000000};

namespace {

// Set through SetLogoLoader and SetCurrentPrinterNameSource. Either may stay empty, and Logo and
// LoadPrintSettings then skip it.
tLogoLoader gLogoLoader;
std::function<std::string()> gPrinterName;
// Never destroyed: a program that ends through exit() (the display went away) does not
// end its settings object among the other objects of static storage; it writes only a log
// line (LogSettingsLeftAtExit).
std::unique_ptr<tConfigdata>& Config() {
  static tLasting<std::unique_ptr<tConfigdata>> config;
  return *config;
}

constexpr const char* kDestroyTag = "config.destroy.";

// Pick sizes double as table indexes, so they are kept in 3..10 and pick-3 falls in 0..7. For
// example, ClampPick(12) gives 10.
int ClampPick(int v) { return std::clamp(v, 3, 10); }

// Removes only the first '$' of the file name and leaves the folder part alone. With no '$' in the
// name the path comes back unchanged; for example, the name a$b$c becomes ab$c.
std::string WithoutFirstDollarInName(const std::string& path) {
  std::string name = ExtractFileName(path);
  const auto d = name.find('$');
  if (d == std::string::npos) return path;
  name.erase(d, 1);
  return ExtractFilePath(path) + name;
}

}  // namespace

void SetLogoLoader(tLogoLoader loader) { gLogoLoader = std::move(loader); }
void SetCurrentPrinterNameSource(std::function<std::string()> source) { gPrinterName = std::move(source); }

tConfigdata::tConfigdata(const std::string& iniPath, tBaseMainWindow* mainWindow)
    : TBaseData((Log("udata.create"), iniPath), mainWindow, "tavo") {
  const std::string& sect = Section();
  productUpper_ = "TAVO";
  if (mainWindow) mainWindow->SetWidth(775);
  exportDirDefault_ = CommonDocsDir() + "corvanta/tavo/";

  lowRange_ = GetInteger(sect, "LowRange", 1);
  std::string ranges = GetString(sect, "HighRanges", kDefaultHighRanges);
  // Each per-pick high range takes the next comma field of the stored list, or of
  // kDefaultHighRanges when the key is missing.
  for (auto& r : highRanges_) r = NextIntField(ranges, ",");
  std::string list = GetString(sect, "LastCvhList", "");
  // Each history entry takes the next comma-separated field of the stored list.
  for (auto& entry : lastCvhList_) SplitHead(list, ",", entry);
  int pick = GetInteger(sect, "LastBetsize", 6);
  // An oversized pick becomes 10, but one under 3 falls back to 6: a stored 12 gives 10 and a
  // stored 2 gives 6.
  if (pick > 10) pick = 10;
  if (pick < 3) pick = 6;
  SetPickSize(pick);

  LogFmt("CheckStartupFlags: %s", {CommandLineText()});
  // The stored wheel limit, 1000000 when absent, passes through ClampedMaxWheel.
  maxWheel_ = ClampedMaxWheel(GetInteger(sect, "MaxWheel", 1000000));

  Log("Creating Sums Database");
  sumsDb_ = std::make_unique<tSumsDb>();

  // Deletes any nessatavo key from the program and printer sections, and marks the settings
  // modified so the change is written.
  for (const std::string& s : {sect, std::string(kPrinterSection)})
    if (KeyExists(s, "nessatavo")) {
      DeleteKey(s, "nessatavo");
      Modified = true;
    }

  Log("Initializing printer settings.");
  titleFont_ = TextToFontRec(GetString(kPrinterSection, "PrnTitleFont", FontRecToText(DefaultPrnTitleFont)));
  hdgFont_ = TextToFontRec(GetString(kPrinterSection, "PrnHdgFont", FontRecToText(DefaultPrnHdgFont)));

  Log("InitLastcvh.start");
  // Needs the history list and pick size read above, and may change pickSize_ and that pick's list
  // entry.
  InitLastCvh();

  // The saved-wheels store is opened now from the data folder, named after the executable with
  // .sw.
  savedWheelsPath_ = DataDir() + ExeBaseName() + ".sw";
  savedWheels_ = std::make_unique<tSavedWheels>(savedWheelsPath_);

  // Auto naming is on only when the stored value is "1", which is also the default.
  SetSWAutoName(GetString(sect, "SWAutoName", "1") == "1");
  // Leaves the program's section as the current one for later GetCur and WriteCur calls.
  OpenSection(sect);
  Log("config.create.done");
}

// The order of steps is: clear a temporary history and remove its file, free the logos and the
// sums database, write the section's values, and free the saved-wheels store last.
tConfigdata::~tConfigdata() {
  const std::string& sect = Section();
  LogFmt("%sstart", {kDestroyTag});
  if (TemporaryHistory()) {
    const std::string path = CurrentHistoryPath();
    if (history_) history_->Clear();
    std::error_code ec;
    // Removal errors go to ec and are not reported; the log line is written either way.
    if (FileExists(path)) std::filesystem::remove(path, ec);
    LogFmt("%sRemoved filtered file: %s", {kDestroyTag, DisplayPath(path)});
  }
  LogFmt("%sfree logos", {kDestroyTag});
  logo_.reset();
  logoBW_.reset();
  LogFmt("%ssavedwheels.free", {kDestroyTag});
  LogFmt("%ssubsdb.free", {kDestroyTag});
  sumsDb_.reset();

  LogFmt("%ssaveini.start", {kDestroyTag});
  // Named writes: these keys belong to the program's section.
  WriteIntegerDef(sect, "LowRange", lowRange_, 1);
  std::string ranges;
  // Rebuilds the comma list that the constructor parses; for example, the ranges 49, 59 and 90
  // give 49,59,90.
  for (std::size_t i = 0; i < highRanges_.size(); ++i) ranges += (i ? "," : "") + std::to_string(highRanges_[i]);
  WriteStringDef(sect, "HighRanges", ranges, kDefaultHighRanges);
  WriteIntegerDef(sect, "LastBetsize", PickSize(), 6);
  WriteInt64Def(sect, "MaxWheel", maxWheel_, 0);
  std::string list;
  for (std::size_t i = 0; i < lastCvhList_.size(); ++i) list += (i ? "," : "") + lastCvhList_[i];
  WriteStringDef(sect, "LastCvhList", list, "");
  LogFmt("%ssaveini.done", {kDestroyTag});

  savedWheels_.reset();
  LogFmt("%scvhlist.free", {kDestroyTag});
  LogFmt("%sdone", {kDestroyTag});
}

// ---- Pick size and ranges

int tConfigdata::PickSize() const { return ClampPick(pickSize_); }

// Clamps to 3..10 and writes the value to the ini at once.
void tConfigdata::SetPickSize(int value) {
  pickSize_ = ClampPick(value);
  WriteIntegerDef(Section(), "LastBetsize", pickSize_, 0);
}

// pick is checked to be at least 3. Larger picks share the entry for 10, so pick 12 reads index 7.
std::int32_t tConfigdata::HighRange(int pick) const {
  CheckRange(pick, 3, 2147483647, "HighRange");
  return highRanges_[static_cast<std::size_t>(std::min(pick, 10) - 3)];
}

void tConfigdata::SetHighRange(int pick, std::int32_t value) {
  CheckRange(pick, 3, 2147483647, "SetHighRange");
  highRanges_[static_cast<std::size_t>(std::min(pick, 10) - 3)] = value;
}

// Uses the loaded history's pool size, else the stored high range for the pick, kept between
// pick+1 and 99. With pick 6, a pool of 120 gives 99 and a pool of 5 gives 7.
std::int32_t tConfigdata::HighestNumber() const {
  const int n = HistoryLoaded() ? history_->PoolSize() : HighRange(PickSize());
  return std::clamp(n, PickSize() + 1, 99);
}

// Loaded means the history object exists, reports itself loaded and holds at least one drawing.
bool tConfigdata::HistoryLoaded() const { return history_ && history_->IsLoaded() && history_->DrawCount() > 0; }

bool tConfigdata::BonusInPick() const {
  return HistoryLoaded() && history_->BonusCount() > 0 && history_->HasSeparateBonus();
}

// Out-of-range picks are clamped rather than rejected.
const std::string& tConfigdata::LastCvhEntry(int pick) const {
  return lastCvhList_[static_cast<std::size_t>(ClampPick(pick) - 3)];
}

// Finds the first entry whose name part matches the history's lower-case base name, ignoring case,
// and returns the text after its '|'. An entry without a state is passed over, and no match gives
// an empty string.
std::string tConfigdata::StateChosenWith(const std::string& history) const {
  const std::string base = BaseNameLower(history);
  for (std::string state : lastCvhList_) {
    std::string name;
    SplitHead(state, "|", name);
    if (!state.empty() && SameText(name, base)) return state;
  }
  return {};
}

std::int64_t tConfigdata::MaxWheel() const { return maxWheel_; }

// ---- Current history

void tConfigdata::SetHistory(const std::string& fileName) {
  // Clears the current history first. An empty name also empties the current pick's list entry and
  // stops there.
  history_->Clear();
  auto& entry = lastCvhList_[static_cast<std::size_t>(PickSize() - 3)];
  if (fileName.empty()) {
    entry.clear();
    return;
  }
  SetLastHistory(fileName);
  std::string path = LastHistoryPath();
  // When the stored path is missing and holds a '$', the name without its first '$' is tried, and
  // if that file exists it becomes the last history.
  if (!FileExists(path) && path.find('$') != std::string::npos) {
    const std::string other = WithoutFirstDollarInName(path);
    if (FileExists(other)) {
      SetLastHistory(other);
      path = other;
    }
  }
  // After a successful open the pick size follows the history: the main count when a separate
  // bonus is drawn, else the draw size. That pick's list entry and high range are then set from
  // it.
  if (FileExists(path) && CvhOpen(path)) {
    const int pick = ClampPick(BonusInPick() ? history_->MainCount() : history_->DrawSize());
    SetPickSize(pick);
    lastCvhList_[static_cast<std::size_t>(pick - 3)] = BaseNameLower(path) + "|" + LastState();
    SetHighRange(pick, history_->PoolSize());
  }
}

// Opens the history named in the current pick's entry unless it is already the open one, compared
// ignoring case. Returns the full path, or an empty string when the entry names nothing or no
// history object exists; a failed open leaves the history cleared.
std::string tConfigdata::OpenPickHistory() {
  if (!history_) return {};
  std::string rest = lastCvhList_[static_cast<std::size_t>(PickSize() - 3)];
  std::string name;
  SplitHead(rest, "|", name);
  const std::string path = name.empty() ? std::string() : HistoryPathOf(name);
  if (!SameText(path, history_->FileName())) {
    history_->Clear();
    // pickSize_ is tested here as stored, without ClampPick.
    if (pickSize_ >= 3 && pickSize_ <= 10 && FileExists(path) && CvhOpen(path)) {
      SetHighRange(ClampPick(history_->DrawSize()), history_->PoolSize());
      // An entry without a state (as older builds wrote them) keeps the last one.
      if (!rest.empty()) SetLastState(rest);
      LoadNumberGroups(false);
    }
  }
  return path;
}

void tConfigdata::InitLastCvh() {
  // A history opened from the command line takes precedence: it goes through SetHistory and the
  // list is not consulted.
  if (CommandLineHistoryOpened() && CvhOpen(CurrentHistoryPath())) {
    SetHistory(CurrentHistoryPath());
    return;
  }
  // The state part is read before OpenPickHistory so it can be written back unchanged below.
  std::string state = lastCvhList_[static_cast<std::size_t>(PickSize() - 3)];
  std::string name;
  SplitHead(state, "|", name);
  const std::string path = OpenPickHistory();
  // Stops without a message when no history folder is set, the entry names no file, or the file
  // does not open.
  if (HistoryFolder().empty() || path.empty() || !FileExists(path) || !CvhOpen(path)) return;
  // Assigned directly, which skips SetPickSize's ini write.
  pickSize_ = ClampPick(BonusInPick() ? history_->MainCount() : history_->DrawSize());
  pickHistoryOpened_ = true;
  // The entry keeps the state it was chosen with, for the next start.
  lastCvhList_[static_cast<std::size_t>(pickSize_ - 3)] = BaseNameLower(path) + (state.empty() ? "" : "|" + state);
  LoadNumberGroups(false);
  LogFmt("InitLastCvh=%s", {DisplayPath(path)});
}

// ---- Owned objects

void tConfigdata::OpenSavedWheels() {
  // Makes the store only when none exists, from the path set in the constructor.
  if (!savedWheels_) savedWheels_ = std::make_unique<tSavedWheels>(savedWheelsPath_);
}

// Each logo is loaded on first request and then kept. With no loader, or a null result, Logo
// returns null and a later call tries again.
const tLogoPicture* tConfigdata::Logo(bool colour) {
  auto& slot = colour ? logo_ : logoBW_;
  if (!slot && gLogoLoader) slot = gLogoLoader(colour ? "CV_Logo" : "CV_LogoBW");
  return slot.get();
}

// ---- Saved-wheel names

std::string tConfigdata::SWPattern() {
  // A missing key is created with the quoted default, and the returned value has its quotes
  // removed.
  const bool exists = KeyExists(Section(), "SWPattern");
  const std::string value = Unquote(GetString(Section(), "SWPattern", "SW-"));
  if (!exists) WriteStringDef(Section(), "SWPattern", "\"SW-\"", "");
  return value;
}

void tConfigdata::SetSWPattern(const std::string& text) {
  // Adds quotes unless the text already holds a quote anywhere, so SW- is stored with quotes
  // around it.
  const std::string v = text.find('"') != std::string::npos ? text : "\"" + text + "\"";
  WriteStringDef(Section(), "SWPattern", v, "");
}

std::int32_t tConfigdata::SWNumber() const { return GetInteger(Section(), "SWNumber", 0); }

void tConfigdata::SetSWNumber(std::int32_t value) { WriteIntegerDef(Section(), "SWNumber", value, -1); }

// A stored 0 means no number yet, and the count of saved wheels stands in; that count is 0 when
// the store is not open.
std::int32_t tConfigdata::LastAutoNumber() const {
  const std::int32_t n = SWNumber();
  if (n != 0) return n;
  return savedWheels_ ? savedWheels_->Count() : 0;
}

void tConfigdata::IncSWNumber() {
  // Only with auto naming on; CheckedAdd handles the increment.
  if (autoNames_) WriteIntegerDef(Section(), "SWNumber", CheckedAdd(LastAutoNumber(), 1), 0);
}

// Counts down only with auto naming on and never below 0.
void tConfigdata::UncountSWNumber() {
  const std::int32_t n = SWNumber();
  if (autoNames_ && n > 0) SetSWNumber(n - 1);
}

void tConfigdata::SetSWAutoName(bool value) {
  autoNames_ = value;
  WriteStringDef(Section(), "SWAutoName", value ? "1" : "0", value ? "0" : "1");
}

// The pattern plus one past the last number, so pattern SW- and last number 7 give SW-8. The
// 64-bit add keeps INT32_MAX+1 from wrapping, and the result is empty when auto naming is off.
std::string tConfigdata::NextAutoName() {
  if (!autoNames_) return {};
  return Format("%s%d", {SWPattern(), std::int64_t{LastAutoNumber()} + 1});
}

void tConfigdata::CheckAutoNumber(const std::string& name) {
  const std::string pattern = SWPattern();
  // An empty pattern is in every name; it stands for no numbering.
  if (pattern.empty()) return;
  // The number is what follows the first occurrence of the pattern, with its sign dropped: SW-12
  // with pattern SW- gives 12.
  const auto p = name.find(pattern);
  if (p == std::string::npos) return;
  const std::int64_t n = std::llabs(static_cast<long long>(ParseInt(name.substr(p + pattern.size()))));
  // The number the suggested name carries: only another one is worth a question.
  const std::int64_t next = std::int64_t{LastAutoNumber()} + 1;
  if (n == next) return;
  tMessageRequest q;
  q.Text = Format("Do you want to change the last autonumber from %d to %d?", {next, n});
  q.Caption = "Change Number for Autoname";
  q.Icon = tDialogIcon::Question;
  q.Buttons = tDialogButtons::YesNo;
  q.Default = tDialogResult::Yes;
  // On Yes the last number becomes n-1, so the next suggestion is n; it is clamped into the int32
  // range.
  if (UserDialogs().ShowMessage(q) == tDialogResult::Yes)
    SetSWNumber(static_cast<std::int32_t>(std::clamp<std::int64_t>(n - 1, INT32_MIN, INT32_MAX)));
}

// ---- Folders

std::string tConfigdata::ExportDir() {
  // Reopens the program's section so the GetCur read comes from it. The folder returned always
  // ends in a separator.
  OpenSection(Section());
  return AddBackslash(GetCurString("ExportDir", exportDirDefault_));
}

void tConfigdata::SetExportDir(const std::string& folder) {
  WriteStringDef(Section(), "ExportDir", StripTrailingBackslashes(folder), exportDirDefault_);
  Modified = true;
}

std::string tConfigdata::ExportRules() {
  OpenSection(Section());
  return GetCurString("ExportRules", "");
}

void tConfigdata::SetExportRules(const std::string& text) {
  WriteStringDef(Section(), "ExportRules", text, "");
  Modified = true;
}

std::int32_t tConfigdata::RandomBalance() {
  OpenSection(Section());
  // The key is created with the value 1 on first use.
  if (!CurKeyExists("randombalance")) WriteCurIntegerDef("randombalance", 1, 0);
  return GetCurInteger("randombalance", 1);
}

void tConfigdata::SetRandomBalance(std::int32_t value) { WriteIntegerDef(Section(), "randombalance", value, 0); }

std::string tConfigdata::BackupDir() {
  const std::string v = GetString(Section(), "swBackupdir", "");
  // Falls back to the export folder when no backup folder is stored.
  return v.empty() ? ExportDir() : AddBackslash(v);
}

void tConfigdata::SetBackupDir(const std::string& folder) { WriteStringDef(Section(), "swBackupdir", folder, ""); }

std::string tConfigdata::BackupFile() {
  // BackupDir ends in one separator; the name is joined to it.
  return BackupDir() + GetString(Section(), "swBackupFN", "nessatavo.swbak");
}

void tConfigdata::SetBackupFile(const std::string& path) {
  // Only a path holding '/' moves the backup folder; a bare name keeps the current folder.
  if (path.find('/') != std::string::npos) SetBackupDir(ExtractFilePath(path));
  WriteStringDef(Section(), "swBackupFN", ExtractFileName(path), "");
}

std::string tConfigdata::DialogFolder(const std::string& folder) {
  // Tries the given folder, then the default export folder, and returns the first that exists or
  // can be made. The data folder is the last resort.
  for (std::string candidate : {folder, exportDirDefault_})
    if (!candidate.empty() && EnsureDirExists(candidate)) return AddBackslash(candidate);
  LogFmt("DialogFolder: neither %s nor %s can be made", {DisplayPath(folder), DisplayPath(exportDirDefault_)});
  return DataDir();
}

// ---- Prize tiers

void tConfigdata::DefaultWinSet(tWinSet& set) const {
  // Bonus levels count only when a history is loaded.
  DefaultWinSetFor(set, PickSize(), HistoryLoaded() ? history_->BonusCount() : 0);
}

// Starts from the defaults and, with a history loaded, reads the tiers stored under its base name.
// Bonus levels are capped at what the history uses, and a stored entry equal to the defaults is
// deleted.
void tConfigdata::LoadWinSet(tWinSet& set) {
  DefaultWinSet(set);
  if (!HistoryLoaded()) return;
  tWinSet def = set;
  const std::string key = HistoryBaseName();
  WinSetFromText(set, GetString(kWinCheckSection, key, WinSetToText(def)));
  if (set.BonusLevels > history_->BonusUsed()) set.BonusLevels = static_cast<std::uint8_t>(std::max(0, history_->BonusUsed()));
  if (WinSetsEqual(set, def) && KeyExists(kWinCheckSection, key)) {
    DeleteKey(kWinCheckSection, key);
    Modified = true;
  }
}

void tConfigdata::SaveWinSet(const tWinSet& set, int pick) {
  tWinSet def;
  DefaultWinSetFor(def, PickSize(), set.BonusLevels);
  const bool loaded = HistoryLoaded();
  std::string key;
  // With a history loaded, a non-zero pick uses pick-N and 0 uses the history's name. Without a
  // history only a positive pick is saved.
  if (loaded ? pick != 0 : pick > 0)
    key = Format("pick-%d", {pick});
  else if (loaded)
    key = HistoryBaseName();
  if (key.empty()) return;
  // A set equal to the defaults removes its key instead of being written.
  if (!WinSetsEqual(set, def)) {
    WriteStringDef(kWinCheckSection, key, WinSetToText(set), "");
  } else if (KeyExists(kWinCheckSection, key)) {
    DeleteKey(kWinCheckSection, key);
    Modified = true;
  }
}

// ---- Print settings

void tConfigdata::LoadPrintSettings(tPrintSettings& s) {
  // Defaults come first, then the current printer's name, and then stored values override field by
  // field when the printer section exists.
  s = DefaultPrintSettings;
  if (gPrinterName) s.PrinterID = gPrinterName();
  if (!SectionExists(kPrinterSection)) return;
  OpenSection(kPrinterSection);
  s.PrinterID = GetCurString("PrinterID", s.PrinterID);
  s.Inches = GetCurBool("Inches", s.Inches);
  s.Margins = TextToMargins(GetCurString("Margins", MarginsToText(s.Margins)));
  s.ForceBW = GetCurBool("ForceBW", s.ForceBW);
  s.Portrait = GetCurBool("Portrait", s.Portrait);
  s.LinesAround = GetCurBool("LinesAround", s.LinesAround);
  s.VertLines = GetCurBool("VertLines", s.VertLines);
  s.HorzLines = GetCurInteger("HorzLines", s.HorzLines);
  s.HdgLines = GetCurBool("HdgLines", s.HdgLines);
  s.MainFont = TextToFontRec(GetCurString("MainFont", FontRecToText(s.MainFont)));
  s.ColHdgFont = TextToFontRec(GetCurString("ColHdgFont", FontRecToText(s.ColHdgFont)));
  s.ColHdgBack = static_cast<tColorRef>(GetCurInteger("ColHdgBack", static_cast<std::int32_t>(s.ColHdgBack)));
}

void tConfigdata::SavePrintSettings(const tPrintSettings& s) {
  const tPrintSettings& d = DefaultPrintSettings;
  OpenSection(kPrinterSection);
  // Each field is written against its default value; PrinterID is written against an empty string.
  WriteCurStringDef("PrinterID", s.PrinterID, "");
  WriteCurBoolDef("Inches", s.Inches, d.Inches);
  WriteCurStringDef("Margins", MarginsToText(s.Margins), MarginsToText(d.Margins));
  WriteCurBoolDef("ForceBW", s.ForceBW, d.ForceBW);
  WriteCurBoolDef("Portrait", s.Portrait, d.Portrait);
  WriteCurBoolDef("LinesAround", s.LinesAround, d.LinesAround);
  WriteCurBoolDef("VertLines", s.VertLines, d.VertLines);
  WriteCurIntegerDef("HorzLines", s.HorzLines, d.HorzLines);
  WriteCurBoolDef("HdgLines", s.HdgLines, d.HdgLines);
  WriteCurStringDef("MainFont", FontRecToText(s.MainFont), FontRecToText(d.MainFont));
  WriteCurStringDef("ColHdgFont", FontRecToText(s.ColHdgFont), FontRecToText(d.ColHdgFont));
  WriteCurIntegerDef("ColHdgBack", static_cast<std::int32_t>(s.ColHdgBack), static_cast<std::int32_t>(d.ColHdgBack));
}

// Returns true when condition fails, after showing the text.
bool tConfigdata::ReportIfFailed(bool condition, const std::string& text) {
  if (!condition) InfoBox(text);
  return !condition;
}

// ---- The one instance

namespace {
// At exit the settings object is still there only when the program did not close: its
// last write belongs to the orderly close, so this only says what was not written.
void LogSettingsLeftAtExit() {
  const tConfigdata* config = Config().get();
  // Returns without logging when FreeConfigData has already destroyed the object.
  if (!config) return;
  if (config->Modified)
    LogFmt("Settings: the program ended without its orderly close; the settings changed in this run were not "
           "written to %s.",
           {config->FileName()});
  else
    Log("Settings: the program ended without its orderly close; no setting had changed.");
}
}  // namespace

tConfigdata* Configdata() { return Config().get(); }

void InitConfig(const std::string& iniPath, tBaseMainWindow* mainWindow) {
  // The hook is registered once, on the first InitConfig call.
  static const bool hooked = std::atexit(LogSettingsLeftAtExit) == 0;
  (void)hooked;
  // A second call replaces, and so destroys, the earlier object.
  Config() = std::make_unique<tConfigdata>(iniPath, mainWindow);
  SetEngineSettings(Config().get());
  SetCurrentBaseData(Config().get());
}

void FreeConfigData() {
  // Unregisters the object from the engine and base data before anything else; with no object it
  // stops there.
  SetEngineSettings(nullptr);
  SetCurrentBaseData(nullptr);
  if (!Config()) return;
  // The file name is copied, and last starts as success and is handed to the object so its final
  // write can report into it, because both are needed after the object is gone.
  const std::string fileName = Config()->FileName();
  tReplaceResult last;
  last.Ok = true;
  Config()->ReportEndTo(&last);
  Config().reset();
  // The orderly close: the user hears of a failed last write once the object is gone.
  TellSettingsNotWritten(fileName, last);
}

}  // namespace tavo
