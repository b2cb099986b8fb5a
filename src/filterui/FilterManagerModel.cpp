/*
 * Widget-free model of the filter manager window over one tFilteredWheel. It builds the grid's
 * texts, widths and hints from the wheel's filter list, and carries out the add, edit, copy,
 * delete, move, import, apply, OK and cancel actions on that list. Construction reads the list of
 * standard kinds used by All Defaults. Init must run before the grid shows data, because Cell and
 * Hint return empty text until ready_ is set. Dialogs and proposals go through the kind registry
 * with env_.Dialog, and saved wheels come from env_.Store. While applying_ is set, every action
 * returns false and the two effect columns stay blank.
 */
#include "filterui/FilterManagerModel.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

#include "core/DateUtils.h"
#include "core/Format.h"
#include "core/Lottery.h"
#include "core/QorUtilsText.h"
#include "engine/uEngineSettings.h"
#include "engine/uWheel.h"
#include "files/cnfigini.h"
#include "files/uLogging.h"
#include "filterui/FilterKinds.h"
#include "platform/UserDialogs.h"
#include "settings/uData.h"
#include "store/uSavedWheels.h"

namespace tavo {

namespace {

// Labels handed to SetFiltersCameBy: the first after an import, the second when Init's recount
// changes a filter's history counts.
const tFilterWay kFromSavedWheelWay("From Saved Wheel");
const tFilterWay kHistoryChangedWay("a history changed");

// Section and key of the settings value that lists the kinds All Defaults adds, read once in
// ReadStandardTypes.
constexpr const char* kFilterSets = "FilterSets";
constexpr const char* kAllStandard = "AllStandard";

// Without leading and trailing blanks.
std::string Trim(const std::string& text) {
  // Only spaces count as blanks, so tabs are kept; a text made only of spaces gives an empty
  // string.
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  // Example: "  12 " has first 2 and last 3, so substr(2, 2) gives "12".
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// A field of "AllStandard" as a whole decimal number; false for anything else.
bool ParseKindField(const std::string& field, int& kind) {
  const std::string text = Trim(field);
  // The limit of nine characters keeps atoi within int range. A leading minus passes here;
  // HasFilterDefaults rejects the kind later.
  if (text.empty() || text.size() > 9) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  // A lone "-" has no digits and is rejected.
  if (i == text.size()) return false;
  for (std::size_t j = i; j < text.size(); ++j)
    if (text[j] < '0' || text[j] > '9') return false;
  kind = std::atoi(text.c_str());
  return true;
}

// Restores a flag on every way out.
struct tFlagScope {
  // Sets the flag for the scope's lifetime and sets it to false when the scope ends, also when an
  // exception leaves it.
  explicit tFlagScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~tFlagScope() { flag_ = false; }
  bool& flag_;
};

}  // namespace

std::string SavedItemKey(int m) {
  // Keys 0-9 map to digits, 10-35 to a-z and 36-61 to A-Z; for example 12 gives "c" and 40 gives
  // "E". Anything else is written as its decimal number.
  if (m >= 0 && m <= 9) return std::string(1, static_cast<char>('0' + m));
  if (m >= 10 && m <= 35) return std::string(1, static_cast<char>('a' + m - 10));
  if (m >= 36 && m <= 61) return std::string(1, static_cast<char>('A' + m - 36));
  return std::to_string(m);
}

// The inverse of SavedItemKey for single characters; -1 for any character outside the three
// ranges.
int SavedItemOfKey(char key) {
  if (key >= '0' && key <= '9') return key - '0';
  if (key >= 'a' && key <= 'z') return 10 + (key - 'a');
  if (key >= 'A' && key <= 'Z') return 36 + (key - 'A');
  return -1;
}

// Room is clamped to 1..kSavedItemKeys. Example: count 5 with rows 20 gives {5, false}; count 30
// with rows 20 gives {19, true}. A negative count gives 0 items.
tSavedMenuPlan PlanSavedMenu(int count, int rows) {
  const int room = std::clamp(rows, 1, kSavedItemKeys);
  if (count <= room) return {std::max(count, 0), false};
  return {room - 1, true};
}

std::string SavedItemCaption(int m, const tSavedWheelRec& rec) {
  const std::string date = DateToStr(rec.SavedDate) + FormatDateTime(" hh:nn am/pm", rec.SavedDate);
  // A saved wheel that recorded no filter count shows "?".
  const std::string count = rec.FilterCount == 0 ? std::string("?") : std::to_string(rec.FilterCount);
  return Format("%s. %s %s %s %s filter%s", {SavedItemKey(m), Trim(rec.Name),
                                             WheelCode(rec.PickSize, rec.NumberCount, rec.PowerCount), date, count,
                                             PluralS(rec.FilterCount)});
}

tFilterManagerEnv OpenProgramFilterManagerEnv() {
  tFilterManagerEnv env;
  // Opens the pick history and the saved wheels before taking the store. Without config data,
  // Settings and Store keep the values of a default-built env.
  if (tConfigdata* config = Configdata()) {
    config->OpenPickHistory();
    config->OpenSavedWheels();
    env.Settings = config;
    env.Store = config->SavedWheels();
  }
  env.Dialog = ProgramFilterDialogEnv();
  return env;
}

tFilterManagerModel::tFilterManagerModel(tFilteredWheel& wheel, tFilterManagerEnv env)
    : wheel_(wheel), env_(std::move(env)) {
  // Falls back to the engine settings, so Ok can always dereference Settings.
  if (env_.Dialog.Settings == nullptr) env_.Dialog.Settings = &EngineSettings();
  // One heading row plus one row per filter, but never fewer than kMinRowCount rows.
  rowCount_ = std::max(kMinRowCount, FilterCount() + 1);
  ReadStandardTypes();
}

void tFilterManagerModel::ReadStandardTypes() {
  // A named read: the settings store's current section stays what its users rely on.
  std::string list = StandardFilterTypesText();
  // The stored value replaces the built-in list only when settings exist; the built-in text is
  // also the fallback for a missing key.
  if (env_.Settings != nullptr) list = env_.Settings->GetString(kFilterSets, kAllStandard, list);
  const bool history = HistoryLoaded();
  std::size_t start = 0;
  // The comparison uses <= so that the empty field after a trailing comma is also read and
  // rejected. Example: "1,2," yields the fields "1", "2" and "".
  while (start <= list.size()) {
    std::size_t end = list.find(',', start);
    if (end == std::string::npos) end = list.size();
    const std::string field = list.substr(start, end - start);
    start = end + 1;
    int kind = 0;
    if (!ParseKindField(field, kind) || !HasFilterDefaults(kind)) {
      // Only the kinds with a proposal: any other value would add a filter nobody set.
      LogFmt("FilterSets AllStandard: \"%s\" skipped, not a kind with default settings", {Trim(field)});
      continue;
    }
    // Kinds that need a history are dropped when none is loaded at construction, and the list is
    // not read again here afterwards.
    if (KindNeedsHistory(kind) && !history) continue;
    standardTypes_.push_back(static_cast<tFiltType>(kind));
  }
}

void tFilterManagerModel::Init() {
  nextStep_ = 0;
  hintDelay_ = kHintPause;
  hintedColumns_.clear();
  // Back-testing stays on, so each later change to the list re-runs it.
  wheel_.SetHistoryBacktest(true);
  // Counters that are no run on this wheel were measured on another one (a file's, or a
  // list rebuilt elsewhere): its filters show their estimates until applied here.
  if (!wheel_.CountersAreARun())
    for (int i = 0; i < wheel_.FilterCount(); ++i) wheel_.SetFilterCounters(i, 0, 0);
  // A copy taken before the recount, compared with the recounted list filter by filter.
  const tFilterList counted = wheel_.Filters();
  RecountHistory();
  // Counts the recount changes came with the list from another history or range.
  for (std::size_t i = 0; i < counted.size(); ++i)
    if (counted[i].HistOmitted != wheel_.Filters()[i].HistOmitted ||
        counted[i].HistTested != wheel_.Filters()[i].HistTested) {
      wheel_.SetFiltersCameBy(kHistoryChangedWay);
      break;
    }
  FillSavedItems();
  ready_ = true;
}

// Recounts every filter's history counters with the dialog environment's context.
void tFilterManagerModel::RecountHistory() { wheel_.RecountFilters(env_.Dialog.Context()); }

void tFilterManagerModel::FillSavedItems() {
  savedItems_.clear();
  tSavedWheels* store = env_.Store;
  if (store == nullptr) return;
  const int pick = wheel_.Definition().PickSize;
  // Walks the store from its last index down, so the newest saved wheels come first. Each
  // caption's key follows the item's position in savedItems_, while Tag keeps the store index that
  // Import needs.
  for (int i = store->Count() - 1; i >= 0; --i) {
    // Only saved wheels that have filters, can be retrieved and share the wheel's pick size are
    // listed.
    if (!store->HasFilters(i) || !store->GetRetrievable(i) || store->PickSize(i) != pick) continue;
    tSavedWheelItem item;
    item.Tag = i;
    item.Caption = SavedItemCaption(static_cast<int>(savedItems_.size()), store->GetIndexRecord(i));
    savedItems_.push_back(std::move(item));
  }
}

bool tFilterManagerModel::HistoryLoaded() const { return env_.Dialog.HistoryLoaded(); }

// Kinds that need no history are always enabled; the others only while a history is loaded.
bool tFilterManagerModel::KindEnabled(int kind) const { return !KindNeedsHistory(kind) || HistoryLoaded(); }

int tFilterManagerModel::FilterCount() const { return wheel_.FilterCount(); }

// ---- Header texts

// The wheel's own title: once applied, it counts what the filters left.
std::string tFilterManagerModel::Caption() const { return "Filtering " + wheel_.Title(); }

std::string tFilterManagerModel::TitleText() const {
  return Format("Your %d numbers:", {wheel_.Definition().NumberCount});
}

std::string tFilterManagerModel::NumbersText() const {
  const tWheelDef& def = wheel_.Definition();
  // The count is clamped to 0..99, and Numbers is read from index 1 on.
  const int n = std::clamp(def.NumberCount, 0, 99);
  std::string text;
  for (int i = 1; i <= n; ++i) {
    // Numbers are joined by dashes. Above 32 numbers, a line break replaces the dash before the
    // 33rd, 65th and 97th numbers.
    if (i > 1) text += (n > 32 && (i - 1) % 32 == 0) ? "\n" : "-";
    text += TwoDigits(def.Numbers[static_cast<std::size_t>(i)]);
  }
  return text;
}

std::string tFilterManagerModel::GameText() const { return env_.Dialog.GameName(); }

std::string tFilterManagerModel::NetText() const { return Format("%.0n", {wheel_.CombinationCount()}); }

std::uint32_t tFilterManagerModel::ApplyTotal() const {
  // A negative total is reported as 0.
  return static_cast<std::uint32_t>(std::max<std::int32_t>(wheel_.Total(), 0));
}

// ---- Grid

std::string tFilterManagerModel::Heading(int col) {
  switch (col) {
    case 1: return "Filter Name";
    case 2: return "Parameters";
    case 3: return "History Omits";
    case 4: return "Net Comb";
    default: return {};
  }
}

tCellAlign tFilterManagerModel::Alignment(int col) {
  if (col == 0) return tCellAlign::Right;
  if (col == 1 || col == 2) return tCellAlign::Left;
  return tCellAlign::Center;
}

// Example: with percentWidth 10, heading widths 80 and 90 and client width 600, the columns are
// 10, 100 and 120. The 370 left give columns 3 and 4 222 each, for a total of 674 and a Grow of
// 74.
tFilterGridWidths tFilterManagerModel::ColumnWidths(int percentWidth, int nameHeadingWidth, int parametersHeadingWidth,
                                                    int clientWidth) {
  tFilterGridWidths w;
  w.Columns[0] = percentWidth;
  w.Columns[1] = 2 * percentWidth + nameHeadingWidth;
  w.Columns[2] = 3 * percentWidth + parametersHeadingWidth;
  const int left = std::max(0, clientWidth - w.Columns[0] - w.Columns[1] - w.Columns[2]);
  w.Columns[3] = left * 3 / 5;
  w.Columns[4] = w.Columns[3];
  int total = 0;
  for (int c : w.Columns) total += c;
  w.Grow = std::max(0, total - clientWidth);
  return w;
}

// Negative wanted widths count as 0, and lacking is how far the total exceeds the client width.
// Example: wanted {10,100,120,300}, least {10,60,80,100}, client 400 leaves 130 lacking. Column 2
// gives its 40 spare, column 3 gives the last 90, and the result is {10,100,80,210}.
std::array<int, 4> tFilterManagerModel::FitColumnWidths(const std::array<int, 4>& wanted,
                                                        const std::array<int, 4>& least, int clientWidth) {
  std::array<int, 4> w = wanted;
  std::int64_t total = 0;
  for (int& c : w) total += c = std::max(0, c);
  std::int64_t lacking = total - std::max(0, clientWidth);
  auto give = [&](int c, std::int64_t most) {
    const std::int64_t spare = std::max(0, w[static_cast<std::size_t>(c)] - least[static_cast<std::size_t>(c)]);
    const std::int64_t given = std::min({spare, most, lacking});
    if (given <= 0) return;
    w[static_cast<std::size_t>(c)] -= static_cast<int>(given);
    lacking -= given;
  };
  // The effect columns share what is lacking, then either gives what it still can.
  give(2, (lacking + 1) / 2);
  give(3, lacking);
  give(2, lacking);
  give(1, lacking);
  give(0, lacking);
  // When even the least widths do not fit, every column is scaled in proportion to the room and
  // least no longer holds; truncation can leave the sum slightly under the room.
  if (lacking > 0) {
    total = 0;
    for (int c : w) total += c;
    const std::int64_t room = std::max(0, clientWidth);
    for (int& c : w) c = total > 0 ? static_cast<int>(c * room / total) : 0;
  }
  return w;
}

// The first filter of a kind keeps its plain name. Each later one gets its ordinal inserted before
// the first blank; for example, a third filter named "X Y" becomes "X3 Y". Names without a blank
// stay unchanged.
std::string tFilterManagerModel::NameText(int i) const {
  const tFilterList& list = wheel_.Filters();
  const tFilterRec& f = list[static_cast<std::size_t>(i)];
  std::string name = FilterTypeName(f);
  int same = 0;
  for (int j = 0; j < i; ++j) same += list[static_cast<std::size_t>(j)].FilterType == f.FilterType;
  if (same >= 1) {
    const std::size_t blank = name.find(' ');
    if (blank != std::string::npos) name.insert(blank, std::to_string(same + 1));
  }
  return name;
}

std::string tFilterManagerModel::HistoryText(const tFilterRec& f) const {
  // Example: 25 omitted out of 200 tested shows "12.50% (25/175)", that is, the percent omitted,
  // the count omitted and the count remaining.
  if (!HistoryLoaded() || f.HistTested == 0) return "n/a";
  return Format("%.2n%% (%d/%d)", {static_cast<double>(f.HistOmitted) * 100.0 / f.HistTested, f.HistOmitted,
                                   f.HistTested - f.HistOmitted});
}

std::string tFilterManagerModel::NetCombText(const tFilterRec& f) const {
  // A non-zero Tested means the filter was applied to this wheel, so real counts are shown.
  if (f.Tested != 0) {
    if (KindNeedsHistory(f.FilterType) && !HistoryLoaded()) return "Not Applied";
    return Format("%.2n%% (%.0n)", {static_cast<double>(f.Omitted) * 100.0 / f.Tested, f.Tested - f.Omitted});
  }
  // Only a loaded history has draws: an empty history object still reports a range of one.
  const std::int32_t draws = env_.Dialog.DrawsInRange();
  if (draws == 0) return "Not Applied";
  // Filters of a loaded or imported wheel were not made on this wheel: its total stands in.
  const double size = f.WheelSize != 0 ? f.WheelSize : wheel_.Total();
  // Nothing measured: no estimate.
  if (f.HistTested <= 0) return "Not Applied";
  // The share of draws kept, taken over the draws in range rather than HistTested and clamped to
  // 0..1. Example: 50 of 200 omitted, 200 draws and a size of 1000 give 750 (est), never more than
  // the wheel's total.
  const double kept = std::clamp(static_cast<double>(f.HistTested - f.HistOmitted) / draws, 0.0, 1.0);
  const double estimate = std::min(kept * size, static_cast<double>(wheel_.Total()));
  return Format("%.0n (est)", {estimate});
}

std::string tFilterManagerModel::Cell(int col, int row) const {
  // Headings show even before Init; data rows need ready_ and a row number within the filter list.
  if (row == 0) return Heading(col);
  if (!ready_ || row < 1 || row > FilterCount()) return {};
  const int i = row - 1;
  const tFilterRec& f = wheel_.Filters()[static_cast<std::size_t>(i)];
  switch (col) {
    case 0: return Format("%d ", {row});
    case 1: return NameText(i);
    case 2: return FilterDescription(f);
    // Both effect columns stay blank while applying_ is set.
    case 3: return applying_ ? std::string() : HistoryText(f);
    case 4: return applying_ ? std::string() : NetCombText(f);
    default: return {};
  }
}

// ---- Hints

bool tFilterManagerModel::Usable(const tFilterRec& f) const {
  return HistoryLoaded() || !KindNeedsHistory(f.FilterType);
}

std::string tFilterManagerModel::HintText(int row, int col) const {
  // The row must lie in 1..FilterCount; Hint checks this before calling.
  const tFilterRec& f = wheel_.Filters()[static_cast<std::size_t>(row - 1)];
  const bool usable = Usable(f);
  static const char* const kNotUsable =
      "This Filter is only editable or usable when a history file is selected. Right-click to delete this filter "
      "or for other options.";
  switch (col) {
    case 0:
      return "Click and drag to move filter to a new location.";
    case 1:
      return usable ? "Double Click to edit, press DEL to erase. Right click for more options." : kNotUsable;
    case 2:
      return usable ? "This shows the parameters for this filter. Double click to see the exact settings and/or to "
                      "change them."
                    : kNotUsable;
    case 3:
      if (!HistoryLoaded()) return "This informaiton is available Only when a history file is selected.";
      if (f.Tested == 0)
        return "This shows the effect this filter would have on the past drawings of your currently selected "
               "lottery. It shows the percentage of drawings that would be omitted followed by the actual number of "
               "drawings that were omitted and the number of drawings remaining.";
      if (f.HistOmitted == 0) return "This filter had no effect.";
      return Format("This filter eliminates %.0n (%2n%%) of the %.0n drawings leaving %.0n drawings in %s.",
                    {f.HistOmitted, f.HistTested != 0 ? static_cast<double>(f.HistOmitted) * 100.0 / f.HistTested : 0.0,
                     f.HistTested, f.HistTested - f.HistOmitted, GameText()});
    case 4:
      if (!usable) return "This filter cannot be applied without history.";
      if (f.Tested == 0)
        return "This shows an approximation of the effect of this filter on the combinations in your wheel. It is "
               "based on the effect of the wheel on your history file.";
      if (f.Omitted == 0) return "This filter had no effect.";
      return Format("This filter eliminated %.0n (%.2n%%) of the %.0n starting combinations leaving %.0n combinations.",
                    {f.Omitted, static_cast<double>(f.Omitted) * 100.0 / f.Tested, f.Tested, f.Tested - f.Omitted});
    default:
      return {};
  }
}

std::string tFilterManagerModel::Hint(int row, int col) {
  if (applying_ || !ready_ || row < 1 || row > FilterCount() || col < 0 || col >= kColumnCount) return {};
  // Each call adds its column to the set. Once all kColumnCount columns are in the set, the pause
  // becomes ten times kHintPause. The call after that empties the set, restores the short pause
  // and does not record its own column.
  if (hintedColumns_.size() == static_cast<std::size_t>(kColumnCount)) {
    hintedColumns_.clear();
    hintDelay_ = kHintPause;
  } else {
    hintedColumns_.insert(col);
  }
  const std::string text = HintText(row, col);
  // Once every column's hint was seen, the next one comes slowly.
  if (hintedColumns_.size() == static_cast<std::size_t>(kColumnCount)) hintDelay_ = 10 * kHintPause;
  return text;
}

// ---- Current row

void tFilterManagerModel::SetCurrent(int row) { current_ = std::clamp(row, 1, std::max(1, rowCount_ - 1)); }

// ---- Building records

tFilterRec tFilterManagerModel::FreshRecord(int kind) const {
  // The highest number is clamped to 0..99, and the wheel's current total becomes the record's
  // wheel size.
  tFilterRec f = NewFilterRec(static_cast<tFiltType>(kind), wheel_.Definition().PickSize,
                              std::clamp(env_.Dialog.HighestNumber, 0, 99), wheel_.Total());
  return f;
}

bool tFilterManagerModel::DefaultFilter(int kind, tFilterRec& filter) const {
  filter = FreshRecord(kind);
  // False when the kind has no proposal; filter then holds the fresh record unchanged.
  return CalcFilterDefaults(filter, env_.Dialog);
}

bool tFilterManagerModel::EditFilter(tFilterRec& filter) {
  // On cancel the record and the wheel stay untouched.
  const bool ok = ExecuteFilterDialog(filter, env_.Dialog);
  if (!ok) return false;
  // On OK the wheel's results are cleared, and the record's run counters are zeroed to match.
  wheel_.ResetResults();
  // The record goes back into a list whose counters were just cleared.
  filter.Omitted = 0;
  filter.Tested = 0;
  return true;
}

std::vector<tFilterManagerModel::tRunCounters> tFilterManagerModel::Counters() const {
  std::vector<tRunCounters> v;
  // One pair per filter, in list order; RestoreCounters writes them back by index.
  for (const tFilterRec& f : wheel_.Filters()) v.push_back({f.Omitted, f.Tested});
  return v;
}

void tFilterManagerModel::RestoreCounters(const std::vector<tRunCounters>& counters) {
  for (std::size_t i = 0; i < counters.size(); ++i)
    wheel_.SetFilterCounters(static_cast<int>(i), counters[i].Omitted, counters[i].Tested);
}

void tFilterManagerModel::AddFilter(const tFilterRec& filter) {
  wheel_.AddFilter(filter);
  // The grid grows to fit the new row but never shrinks here. During an import the current row is
  // not moved on each addition.
  rowCount_ = std::max(rowCount_, FilterCount() + 1);
  if (!importing_) SetCurrent(FilterCount());
}

// ---- Actions

bool tFilterManagerModel::AddSpecific(int kind) {
  // Only kinds 1..19, and only those enabled by the history state, can be added. The record is
  // tied to this wheel before its dialog opens.
  if (applying_ || kind < 1 || kind > 19 || !KindEnabled(kind)) return false;
  tFilterRec f = FreshRecord(kind);
  f.Owner = &wheel_;
  if (!EditFilter(f)) return false;
  AddFilter(f);
  wheel_.ResetResults();
  return true;
}

bool tFilterManagerModel::AddAllDefaults() {
  if (applying_) return false;
  // One list back-test over the whole list at the end instead of one per addition.
  wheel_.SetHistoryBacktest(false);
  int added = 0;
  try {
    for (tFiltType kind : standardTypes_) {
      tFilterRec f;
      if (!DefaultFilter(kind, f)) {
        LogFmt("All Defaults: kind %d has no default settings, skipped", {static_cast<int>(kind)});
        continue;
      }
      AddFilter(f);
      ++added;
    }
  } catch (...) {
    wheel_.SetHistoryBacktest(true);
    throw;
  }
  wheel_.SetHistoryBacktest(true);
  // Over the whole list, a list of one included.
  if (added > 0) RecountHistory();
  wheel_.ResetResults();
  // Returns true even when no kind was added.
  return true;
}

bool tFilterManagerModel::Edit(int row) {
  if (applying_ || row < 1 || row > FilterCount()) return false;
  tFilterRec f = wheel_.GetFilter(row - 1);
  if (!EditFilter(f)) return false;
  // The edited record replaces the original in its own row.
  wheel_.ReplaceFilter(row - 1, f);
  return true;
}

bool tFilterManagerModel::CopyToNew(int row) {
  if (applying_ || row < 1 || row > FilterCount()) return false;
  tFilterRec f = wheel_.GetFilter(row - 1);
  // The original row stays as it was; only an edited copy that was confirmed with OK is appended.
  if (!EditFilter(f)) return false;
  AddFilter(f);
  return true;
}

bool tFilterManagerModel::Delete(const std::set<int>& rows) {
  if (applying_ || rows.empty()) return false;
  int removed = 0;
  // Rows are handled from the highest down, so deleting one does not shift the indices still to
  // come.
  for (auto it = rows.rbegin(); it != rows.rend(); ++it) {
    const int row = *it;
    if (row < 1 || row >= rowCount_) continue;
    // Empty grid rows below the filters count as removed without deleting anything, so they shrink
    // the grid.
    if (row <= FilterCount()) wheel_.DeleteFilter(row - 1);
    ++removed;
  }
  if (removed == 0) return false;
  // The one filter left was counted on the draws the filters above let through.
  if (FilterCount() == 1) RecountHistory();
  // The grid keeps its least height, so the printout keeps its nine data rows.
  rowCount_ = std::max({kMinRowCount, rowCount_ - removed, FilterCount() + 1});
  if (current_ > FilterCount()) current_ = std::max(1, FilterCount());
  SetCurrent(current_);
  wheel_.ResetResults();
  return true;
}

bool tFilterManagerModel::Clear() {
  if (applying_) return false;
  wheel_.Clear();
  wheel_.ResetResults();
  // The row count is left as it is; only the current row goes back to 1.
  current_ = 1;
  return true;
}

// A move re-runs the list back-test, which clears the combination counters; the
// filters keep theirs.
bool tFilterManagerModel::MoveUp() {
  // Only filters 2..FilterCount can move up.
  if (applying_ || current_ < 2 || current_ > FilterCount()) return false;
  std::vector<tRunCounters> kept = Counters();
  wheel_.MoveFilterUp(current_ - 1);
  std::swap(kept[static_cast<std::size_t>(current_ - 1)], kept[static_cast<std::size_t>(current_ - 2)]);
  RestoreCounters(kept);
  SetCurrent(current_ - 1);
  return true;
}

bool tFilterManagerModel::MoveDown() {
  // Allowed while any grid row lies below the current one. The counters are swapped only when a
  // filter lies below; the current row moves down either way.
  if (applying_ || current_ + 1 >= rowCount_) return false;
  std::vector<tRunCounters> kept = Counters();
  wheel_.MoveFilterDown(current_ - 1);
  if (current_ < FilterCount())
    std::swap(kept[static_cast<std::size_t>(current_ - 1)], kept[static_cast<std::size_t>(current_)]);
  RestoreCounters(kept);
  SetCurrent(current_ + 1);
  return true;
}

bool tFilterManagerModel::MoveRow(int from, int to) {
  if (applying_ || from < 1 || from > FilterCount() || to < 1 || to > FilterCount()) return false;
  std::vector<tRunCounters> kept = Counters();
  wheel_.MoveFilter(from - 1, to - 1);
  // The counters follow the moved filter; for example, moving row 1 to row 3 turns the counters A,
  // B, C into B, C, A.
  const tRunCounters moved = kept[static_cast<std::size_t>(from - 1)];
  kept.erase(kept.begin() + (from - 1));
  kept.insert(kept.begin() + (to - 1), moved);
  RestoreCounters(kept);
  SetCurrent(to);
  return true;
}

bool tFilterManagerModel::Import(int tag) {
  if (applying_ || env_.Store == nullptr) return false;
  bool loaded = false;
  {
    // The source wheel lives only in this block, and importing_ is set for the load and the
    // additions; both end before SetCurrent runs.
    tFilteredWheel source{tWheelDef{}};
    tFlagScope importing(importing_);
    loaded = env_.Store->LoadWheel(source, tag);
    if (loaded) {
      // The filters of the list keep their counters across the back-tests of the
      // additions, and the results stay. The imported ones bring their settings only:
      // their counters were measured on the saved wheel, so until they are applied here
      // they show their estimates on this wheel.
      std::vector<tRunCounters> kept = Counters();
      for (tFilterRec f : source.Filters()) {
        // Each imported filter starts with no run counters, and its wheel size is this wheel's
        // total.
        f.Omitted = f.Tested = 0;
        f.WheelSize = wheel_.Total();
        AddFilter(f);
        // Existing filters get back their own counters, while each imported one gets an empty
        // pair.
        kept.push_back({});
      }
      RestoreCounters(kept);
      // The imported counts are of the history and range that wheel was saved with.
      RecountHistory();
      wheel_.SetFiltersCameBy(kFromSavedWheelWay);
    }
  }
  // A failed load leaves the list and the current row as they were.
  if (!loaded) return false;
  SetCurrent(FilterCount());
  return true;
}

bool tFilterManagerModel::Apply(const std::function<void()>& run) {
  if (applying_) return false;
  if (!wheel_.HasFilters()) {
    InfoBox("No filters have been defined for this wheel.\rPlease click ADD FILTER and choose a filter.");
    return false;
  }
  wheel_.ResetResults();
  // applying_ stays set only while run executes, and is cleared even if run throws; a null run
  // still returns true.
  tFlagScope applying(applying_);
  if (run) run();
  return true;
}

bool tFilterManagerModel::Ok() {
  if (applying_) return false;
  // A changed list must be applied before OK is accepted.
  if (wheel_.HasFilters() && !wheel_.Filtered()) {
    InfoBox("Please press the Apply button to apply changes you have made to the filters or press CANCEL to "
            "return to the Wheeled Numbers window.");
    return false;
  }
  const tEngineSettings& settings = *env_.Dialog.Settings;
  const std::uint32_t maxWheel = ClampedMaxWheel(settings.MaxWheel());
  // The check applies only to a wheel that has filters; the combination count is compared as an
  // unsigned 32-bit value.
  if (wheel_.HasFilters() && static_cast<std::uint32_t>(wheel_.CombinationCount()) > maxWheel) {
    InfoBox(Format("Resulting filtered wheel is too large. Please add additional filters in order to reduce the "
                   "total to less than %.0n comb, Or click CANCEL to abandon this wheel.",
                   {maxWheel}));
    return false;
  }
  wheel_.SetSavedIndex(0);
  // Success clears the saved index and sets the next step to 2, while Cancel sets it to 0.
  nextStep_ = 2;
  return true;
}

bool tFilterManagerModel::Cancel() {
  if (applying_) return false;
  nextStep_ = 0;
  return true;
}

}  // namespace tavo
