/*
 * Builds in-memory fixtures for the filter dialog tests: games of daily draws encoded and loaded
 * into a history that engine settings point to, dialog environments with or without that history,
 * a fixed twelve-number wheel, filter records, number sets, raw draw records and a pairwise
 * reference count for the in-past filter. tTestHistory owns both the loaded history and the
 * settings that hold its address, so anything taken from Settings() is valid only while that
 * object lives. tDrawRecords keeps the bytes its views point into, so a view must not outlive it.
 */
#include "FilterUiTestSupport.h"

#include <stdexcept>

#include "TestSupport.h"
#include "core/QorUtilsBytes.h"
#include "history/cvhFormat.h"

namespace tavo::test {

tCvhGame GameOf(int mainCount, int pool, const std::vector<std::vector<int>>& draws, const std::string& name) {
  tCvhGame game;
  game.Name = name;
  game.MainCount = mainCount;
  game.DrawSize = mainCount;
  // Draws are dated on consecutive days, starting on the date of the single pool record; numbers
  // are narrowed to bytes without range checks.
  tPackedDate date = PackDate(2020, 3, 1);
  game.Pools = {{date, static_cast<std::uint8_t>(pool), 0}};
  for (const std::vector<int>& numbers : draws) {
    tCvhDraw draw;
    draw.Date = date;
    for (int n : numbers) draw.Main.push_back(static_cast<std::uint8_t>(n));
    game.Draws.push_back(draw);
    date = AddDaysToPackedDate(date, 1);
  }
  return game;
}

tTestHistory::tTestHistory(const tCvhGame& game) {
  // The game is encoded with an empty second argument and loaded from bytes; a failed load throws,
  // so no test runs against a missing history.
  if (!cvh_.LoadHistoryFromBytes(EncodeCvh(game, {}), "test.cvh")) throw std::runtime_error("history not loaded");
  // The settings keep the address of this object's own cvh_.
  settings_.SetHistory(&cvh_);
}

const tTestHistory& Canada649() {
  // A function-local static, so the Canada data is decoded once, on the first call, and shared by
  // every later caller in the process.
  static const tTestHistory history(Canada649Game(TestDataDir()));
  return history;
}

tFilterDialogEnv EnvWithout(int highestNumber, tSumsDb* sums) {
  tFilterDialogEnv env;
  env.HighestNumber = highestNumber;
  env.Sums = sums;
  return env;
}

tFilterDialogEnv EnvWith(const tTestHistory& history, int highestNumber, tSumsDb* sums) {
  tFilterDialogEnv env = EnvWithout(highestNumber, sums);
  // env.Settings points into history, so the history must outlive the returned environment.
  env.Settings = history.Settings();
  return env;
}

tWheelDef TwelveOf49() {
  tWheelDef def;
  def.PickSize = 6;
  def.NumberCount = 12;
  def.MaxNumber = 49;
  const int numbers[] = {3, 7, 11, 12, 19, 23, 27, 31, 38, 41, 45, 49};
  // Numbers[0] holds the count, and the twelve numbers follow from index 1.
  def.Numbers[0] = 12;
  for (int i = 0; i < 12; ++i) def.Numbers[static_cast<std::size_t>(i + 1)] = static_cast<std::uint8_t>(numbers[i]);
  return def;
}

tFilterRec AcceptedRecord(tFiltType kind, tFilteredWheel& wheel) {
  // 924 is C(12, 6), the combination count of the TwelveOf49 wheel; the forced kind's two numbers,
  // 11 and 41, are both on that wheel.
  tFilterRec f = NewFilterRec(kind, 6, 49, 924);
  f.Owner = &wheel;
  if (kind == ftForced) {
    f.Choices = SetOf({11, 41});
    f.Low = 1;
    f.High = 2;
  }
  return f;
}

tNumberSet SetOf(std::initializer_list<int> members) {
  tNumberSet s;
  for (int m : members) s.Include(m);
  return s;
}

std::vector<int> Members(const tNumberSet& set) {
  std::vector<int> v;
  // Only members 0..103 are scanned, so any set member beyond 103 is not listed.
  for (int m = 0; m < 104; ++m)
    if (set.Has(m)) v.push_back(m);
  return v;
}

tDrawRecords::tDrawRecords(const std::vector<std::vector<int>>& draws) {
  // The first draw fixes the main count; every other draw must match it or the constructor throws.
  // An empty list gives 0 draws, and View then returns an empty view.
  mainCount_ = draws.empty() ? 0 : static_cast<int>(draws.front().size());
  count_ = static_cast<int>(draws.size());
  for (const std::vector<int>& d : draws) {
    if (static_cast<int>(d.size()) != mainCount_) throw std::runtime_error("draws of different sizes");
    // Three zero bytes precede each draw's numbers, so a 6-number draw takes 9 bytes and records
    // sit recordLength bytes apart.
    bytes_.insert(bytes_.end(), {0, 0, 0});
    for (int n : d) bytes_.push_back(static_cast<std::uint8_t>(n));
  }
}

tDrawsView tDrawRecords::View() const {
  tDrawsView v;
  if (count_ == 0) return v;
  v.firstRecord = bytes_.data();
  v.recordLength = 3 + mainCount_;
  v.drawCount = count_;
  // Draws are numbered from 1, so the range covers every record, 1..count.
  v.first = 1;
  v.last = count_;
  v.mainCount = mainCount_;
  v.poolSize = 0;
  return v;
}

// Walks the range in order and compares each draw with every earlier retained draw; if it shares
// more than high numbers with any of them, it is omitted and not retained. Omitted draws therefore
// never cause later omissions. Example with high 3: B shares 4 with A and is omitted; C shares 4
// only with B, so C is kept.
tInPastEffect InPastEffectPairwise(const tDrawsView& d, int high) {
  tInPastEffect e;
  if (d.Empty()) return e;
  const std::size_t main = static_cast<std::size_t>(d.mainCount > 0 ? d.mainCount : 0);
  std::vector<int> retained;
  for (int i = d.first; i <= d.last; ++i) {
    ++e.Tested;
    bool omitted = false;
    for (int r : retained)
      if (CountMatches(d.Main(i), d.Main(r), main, main) > high) omitted = true;
    if (omitted)
      ++e.Omitted;
    else
      retained.push_back(i);
  }
  return e;
}

}  // namespace tavo::test
