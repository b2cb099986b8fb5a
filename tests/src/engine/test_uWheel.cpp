/*
 * Tests the wheel engine: building a wheel definition, listing its combinations by ordinal through
 * tFilteredWheel and through tWheelReader cursors, titles and saved text, and the wheel's own
 * filter list. The Numbers helper builds each expected combination straight from CombinationAt, so
 * the checks compare the wheel against a separate index lookup. AssignLoaded swaps the full
 * listing for a list of kept ordinals, and several tests check both the full view and the loaded
 * view.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "core/DateUtils.h"
#include "core/Errors.h"
#include "core/Format.h"
#include "engine/uWheel.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

// The Numbers array is length-prefixed: slot 0 holds the count and the numbers follow from slot 1,
// so {5, 9, 1} gives {3, 5, 9, 1}. MaxNumber is always 49 here.
tWheelDef Def(int k, std::vector<int> numbers, int p = 0) {
  tWheelDef d;
  d.PickSize = k;
  d.NumberCount = static_cast<int>(numbers.size());
  d.PowerCount = p;
  d.MaxNumber = 49;
  d.Numbers[0] = static_cast<std::uint8_t>(numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) d.Numbers[i + 1] = static_cast<std::uint8_t>(numbers[i]);
  return d;
}

// The positions that CombinationAt writes index the length-prefixed array directly. Ordinal 1
// yields the first listed numbers (see the Wheel test below), so the positions start at 1, never
// 0.
tCombination Numbers(const tWheelDef& d, std::int64_t ordinal) {
  tCombination idx{}, c{};
  CombinationAt(d.NumberCount, d.PickSize, idx, ordinal);
  for (int j = 0; j < d.PickSize; ++j) c[j] = d.Numbers[idx[j]];
  return c;
}

TEST(Wheel, PowerNumbersOnEveryCombination) {
  const tWheelDef d = Def(6, {5, 9, 1, 2, 3, 4, 6, 7}, 2);
  tFilteredWheel w(d);
  // With 8 numbers, 2 of them power numbers, and a pick of 6, the two power numbers fill every
  // combination and the other four come from the remaining six: C(6,4) = 15.
  EXPECT_EQ(w.Total(), 15);
  EXPECT_EQ(WheelTotal(d), 15);
  tCombination c{};
  w.GetCombinationAt(c, 1);
  EXPECT_EQ(c, (tCombination{5, 9, 1, 2, 3, 4}));
  tWheelReader reader(w);
  for (int i = 1; i <= 15; ++i) {
    reader.GetCombination(c, i);
    EXPECT_EQ(c[0], 5);
    EXPECT_EQ(c[1], 9);
    // Numbers(d, i) looks up 6 of all 8 positions. It agrees here only because the first 15 of
    // those 28 sets all begin with positions 1 and 2.
    EXPECT_EQ(c, Numbers(d, i));
  }
  // The power numbers count too: 9 is the largest listed number.
  EXPECT_EQ(w.HighestNumber(), 9);
}

TEST(Wheel, SequentialAccessIgnoresTheIndexAfterOne) {
  const tWheelDef d = Def(3, {1, 2, 3, 4, 5, 6});
  tFilteredWheel w(d);
  tWheelReader r(w);
  tCombination c{};
  for (int i = 1; i <= 3; ++i) {
    r.GetCombination(c, i);
    EXPECT_EQ(c, Numbers(d, i));
  }
  // After a read, the reader steps to the next combination whatever index it is given, so asking
  // for 7 after reading 3 gives the 4th.
  r.GetCombination(c, 7);
  EXPECT_EQ(c, Numbers(d, 4));
  // A seek sets the next read to ordinal 5, so the following index of 2 is ignored.
  r.SeekCombination(5);
  r.GetCombination(c, 2);
  EXPECT_EQ(c, Numbers(d, 5));
  r.GetCombination(c, 1);  // starts again
  EXPECT_EQ(c, Numbers(d, 1));
}

// Each reader keeps its own place: a second reader seeking, stepping or reading by
// index in between moves nothing of the first; a full wheel with and without power
// numbers and one with results.
TEST(Wheel, ReadersOfOneWheelKeepTheirOwnPlaces) {
  const tWheelDef plain = Def(6, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
  const tWheelDef power = Def(6, {5, 9, 1, 2, 3, 4, 6, 7, 8, 10}, 2);
  tFilteredWheel full(plain), powered(power), kept(plain);
  tCardinalArray ordinals;
  // This keeps 70 ordinals (3, 6, …, 210), every third combination of C(10,6) = 210.
  for (std::uint32_t i = 3; i <= 210; i += 3) ordinals.push_back(i);
  kept.AssignLoaded(plain, {}, ordinals);
  for (tFilteredWheel* w : {&full, &powered, &kept}) {
    // The counts are 210 for the full wheel, C(8,4) = 70 for the powered one, and 70 for the
    // loaded list.
    const std::int64_t count = w->CombinationCount();
    tWheelReader first(*w), other(*w);
    tCombination c{}, at{}, scratch{};
    first.SeekCombination(1);
    for (std::int64_t i = 1; i <= count; ++i) {
      first.GetCombination(c, i);
      w->GetCombinationAt(at, i);
      ASSERT_EQ(c, at) << "combination " << i << " of " << count;
      // elsewhere always lies in 1..count, so elsewhere + 1 can be one past the end. That read
      // must not move the first reader either.
      const std::int64_t elsewhere = (i * 37) % count + 1;
      other.SeekCombination(elsewhere);
      other.GetCombination(scratch, elsewhere);
      other.GetCombination(scratch, elsewhere + 1);
      w->GetCombinationAt(scratch, elsewhere);
    }
  }
}

TEST(Wheel, FilteredAccessAndTitles) {
  ScopedFormatSettings english(test::EnglishFormat());
  const tWheelDef d = Def(3, {1, 2, 3, 4, 5, 6, 7});
  tFilteredWheel w(d);
  // Seven numbers with a pick of 3 give 35 combinations.
  EXPECT_EQ(w.Title(), "Full Wheel 33007 in 35 combinations");
  w.AssignLoaded(d, {}, {2, 4, 6, 8, 10, 12, 14, 16, 18, 20});
  EXPECT_EQ(w.CombinationCount(), 10);
  EXPECT_EQ(w.Title(), "Filtered Wheel 33007 in 10 combinations");
  tCombination c{};
  // Position 11 lies past the 10 kept ordinals and yields an all-zero combination.
  w.GetCombinationAt(c, 11);
  EXPECT_EQ(c, tCombination{});
  // Positions index the kept list, so position 3 maps to wheel ordinal 6.
  w.GetCombinationAt(c, 3);
  EXPECT_EQ(c, Numbers(d, 6));
  tWheelReader r(w);
  // A fresh reader's first read goes to the given position: the tenth kept ordinal, 20.
  r.GetCombination(c, 10);
  EXPECT_EQ(c, Numbers(d, 20));
  r.GetCombination(c, 11);  // beyond the results: the reader stays
  EXPECT_EQ(c, Numbers(d, 20));
  const tWheelDef big = Def(6, [] {
    std::vector<int> v;
    for (int i = 1; i <= 49; ++i) v.push_back(i);
    return v;
  }());
  // A pick of 6 from 49 numbers has C(49,6) = 13,983,816 combinations. The title shows
  // BigCountText of it, followed by the exact count in parentheses.
  EXPECT_EQ(FullWheelTitle(big), Format("Full Wheel 66049 in %s (13,983,816) combinations", {BigCountText(13983816)}));
}

// A loaded wheel without results: the filters' Omitted tell "nothing passed" (they
// omitted the whole wheel) from "too many passed" and from a list never applied.
TEST(Wheel, LoadedWithoutResultsCountsFromItsFilters) {
  ScopedFormatSettings english(test::EnglishFormat());
  const tWheelDef d = Def(3, {1, 2, 3, 4, 5, 6, 7});  // 35 combinations
  struct tCase {
    std::vector<std::int32_t> omitted;
    std::int32_t count;
  };
  const tCase cases[] = {
      {{}, 35},      // no filters
      {{0, 0}, 35},  // never applied (an old file)
      {{35}, 0},     // the first filter omitted every combination
      {{20, 15}, 0},
      {{20, 10}, 35},  // 5 passed, more than the settings kept
  };
  for (const tCase& t : cases) {
    tFilterList list;
    for (std::int32_t o : t.omitted) {
      // Every case uses the same kind of record. Only Omitted differs, and Tested is set to the
      // full 35 just below.
      tFilterRec f = NewFilterRec(ftSums, 3, 49, 35);
      f.Omitted = o;
      f.Tested = 35;
      list.push_back(f);
    }
    tFilteredWheel w(d);
    w.AssignLoaded(d, list, {});
    EXPECT_EQ(w.CombinationCount(), t.count) << t.omitted.size();
    // PassedCount is 0 when the filters omitted everything, and -1 (not known) when the count
    // falls back to the whole wheel.
    EXPECT_EQ(w.PassedCount(), t.count == 0 ? 0 : -1);
    EXPECT_EQ(w.Title(), t.count == 0 ? "Filtered Wheel 33007 in 0 combinations" : "Full Wheel 33007 in 35 combinations");
  }
}

TEST(Wheel, SavedText) {
  ScopedFormatSettings english(test::EnglishFormat());
  tFilteredWheel w(Def(3, {1, 2, 3, 4, 5}));
  EXPECT_EQ(w.SavedText(), "Not Saved");
  // The half day adds a time of day, which the saved text leaves out.
  w.SetSavedDate(EncodeDate(2026, 12, 15) + 0.5);
  EXPECT_EQ(w.SavedText(), "Saved: 12/15/2026");
  w.SetName("Lucky");
  EXPECT_EQ(w.SavedText(), "Saved: 12/15/2026 Ref: Lucky");
  // A saved date and a name alone do not make the wheel saved; only a saved index does.
  EXPECT_FALSE(w.IsSaved());
  w.SetSavedIndex(3);
  EXPECT_TRUE(w.IsSaved());
}

TEST(Wheel, FilterListOperations) {
  tFilteredWheel w(Def(3, {1, 2, 3, 4, 5}));
  for (int i = 1; i <= 3; ++i) {
    tFilterRec f = NewFilterRec(ftSums, 3, 49, 10);
    f.High = static_cast<std::uint16_t>(100 + i);
    w.AddFilter(f);
  }
  EXPECT_EQ(w.GetFilter(0).Owner, &w);
  auto highs = [&] {
    std::vector<int> v;
    for (const tFilterRec& f : w.Filters()) v.push_back(f.High);
    return v;
  };
  // The filter at 0 moves to position 2: 101, 102, 103 becomes 102, 103, 101.
  w.MoveFilter(0, 2);
  EXPECT_EQ(highs(), (std::vector<int>{102, 103, 101}));
  // Moving the first filter up or the last filter down changes nothing.
  w.MoveFilterUp(0);
  w.MoveFilterDown(2);
  EXPECT_EQ(highs(), (std::vector<int>{102, 103, 101}));
  w.MoveFilterUp(2);
  EXPECT_EQ(highs(), (std::vector<int>{102, 101, 103}));
  w.MoveFilterDown(0);
  EXPECT_EQ(highs(), (std::vector<int>{101, 102, 103}));
  // A move or delete out of range is ignored, whereas GetFilter out of range throws ERangeError
  // below.
  w.MoveFilter(0, 3);
  w.DeleteFilter(5);
  EXPECT_EQ(w.FilterCount(), 3);
  w.DeleteFilter(1);
  EXPECT_EQ(highs(), (std::vector<int>{101, 103}));
  EXPECT_THROW(w.GetFilter(2), ERangeError);
  EXPECT_THROW(w.GetFilter(-1), ERangeError);

  // An identical replacement changes nothing; the filtered flag stays.
  w.ApplyFilters({}, tFilterContext{}, 1000000);
  ASSERT_TRUE(w.Filtered());
  w.ReplaceFilter(0, w.GetFilter(0));
  EXPECT_TRUE(w.Filtered());
  tFilterRec g = w.GetFilter(0);
  g.Low = 7;
  w.ReplaceFilter(0, g);
  // Changing any field of a filter clears the Filtered flag.
  EXPECT_FALSE(w.Filtered());
  EXPECT_FALSE(w.Results().empty());  // the results are not touched
  EXPECT_EQ(w.GetFilter(0).Low, 7);

  // Reset keeps the history counters.
  tFilterRec h = w.GetFilter(1);
  h.HistTested = 5;
  w.ReplaceFilter(1, h);
  w.ApplyFilters({}, tFilterContext{}, 1000000);
  EXPECT_GT(w.GetFilter(1).Tested, 0);
  w.ResetResults();
  // ResetResults zeroes Tested and empties the results but leaves HistTested as set.
  EXPECT_EQ(w.GetFilter(1).Tested, 0);
  EXPECT_EQ(w.GetFilter(1).HistTested, 5);
  EXPECT_TRUE(w.Results().empty());
  w.Clear();
  EXPECT_FALSE(w.HasFilters());
}

TEST(Wheel, HighestNumberLooksAtThePowerNumbers) {
  tFilteredWheel w(Def(3, {50, 60, 1, 2, 40}, 2));
  EXPECT_EQ(w.HighestNumber(), 60);
  tFilteredWheel v(Def(3, {1, 2, 40, 41}));
  EXPECT_EQ(v.HighestNumber(), 41);
}

TEST(Wheel, HistoryBacktestNeedsAHistory) {
  tFilteredWheel w(Def(3, {1, 2, 3, 4, 5}));
  w.SetHistoryBacktest(true);
  // Without a draw history loaded, the backtest flag stays off.
  EXPECT_FALSE(w.HistoryBacktest());
}

}  // namespace
}  // namespace tavo
