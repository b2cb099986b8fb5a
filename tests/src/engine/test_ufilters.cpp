/*
 * Tests the filter engine: FilterRejects on single combinations for each filter kind, with and
 * without a draw history, the running Tested counter behind the every-Nth kinds, the program
 * random generator, the pattern tables, the description and name texts, pattern-set checks that
 * report through the dialog seam, and validation of records from outside. FilterRejects returns
 * whether a combination is omitted. For most kinds it also writes the measured value into
 * LastValue, and the tests check that value next to the verdict. Each record comes from
 * NewFilterRec, and its fields are then set by hand.
 */
#include <gtest/gtest.h>
#include <optional>

#include <algorithm>
#include <set>
#include <vector>

#include "ReferenceEngine.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "core/Errors.h"
#include "TestSupport.h"
#include "engine/ufilters.h"
#include "platform/Random.h"
#include "platform/Locale.h"
#include "platform/UserDialogs.h"

namespace tavo {
namespace {

// Fills the leading slots in order; the remaining slots stay zero.
tCombination Comb(std::initializer_list<int> v) {
  tCombination c{};
  int i = 0;
  for (int x : v) c[i++] = static_cast<std::uint8_t>(x);
  return c;
}

tNumberSet Set(std::initializer_list<int> v) {
  tNumberSet s;
  for (int x : v) s.Include(x);
  return s;
}

// k and m go to NewFilterRec as pick size and largest number. xback goes into the record's xback,
// which the random kind reads as a percentage. value is the expected LastValue after the call.
struct tRow {
  const char* name;
  tFiltType kind;
  int k, m, low, high, xback;
  tNumberSet choices;
  tCombination comb;
  bool omits;
  int value;
};

// (combination, record) -> (omits, measured value), kinds that need no history.
TEST(FilterTests, TablePerKind) {
  // Gap values pack the largest gap in the high byte and the smallest in the low byte. For 1, 2,
  // 3, 10, 20, 30 the gaps are 0, 0, 6, 9, 9, giving 9 << 8 | 0 = 2304; the odd numbers 1 to 11
  // have gaps of 1, giving 257. Setting Low to 1 fails the minimum of 0, and setting High to 8
  // fails the maximum of 9.
  const std::vector<tRow> rows = {
      {"sum 21 keeps 1..6", ftSums, 6, 49, 21, 21, 0, {}, Comb({1, 2, 3, 4, 5, 6}), false, 21},
      {"sum 22 above", ftSums, 6, 49, 21, 21, 0, {}, Comb({1, 2, 3, 4, 5, 7}), true, 22},
      {"sum equal to low passes", ftSums, 3, 49, 6, 40, 0, {}, Comb({1, 2, 3}), false, 6},
      {"odd count kept", ftOdd, 6, 49, 0, 0, 0, Set({3}), Comb({1, 2, 3, 4, 5, 6}), false, 3},
      {"odd count not kept", ftOdd, 6, 49, 0, 0, 0, Set({2, 4}), Comb({1, 2, 3, 4, 5, 6}), true, 3},
      {"25 low, 26 high of 49", ftLow, 3, 49, 0, 0, 0, Set({2}), Comb({25, 26, 1}), false, 2},
      {"low of 39 is 1..20", ftLow, 3, 39, 0, 0, 0, Set({1}), Comb({20, 21, 39}), false, 1},
      {"gaps value", ftGap, 6, 49, 0, 9, 0, {}, Comb({1, 2, 3, 10, 20, 30}), false, 2304},
      {"gaps min below low", ftGap, 6, 49, 1, 9, 0, {}, Comb({1, 2, 3, 10, 20, 30}), true, 2304},
      {"gaps max above high", ftGap, 6, 49, 0, 8, 0, {}, Comb({1, 2, 3, 10, 20, 30}), true, 2304},
      {"gaps with a field of 0", ftGap, 6, 0, 1, 20, 0, {}, Comb({1, 3, 5, 7, 9, 11}), false, 257},
      {"neighbours 1 2 49 wrap", ftNeighbors, 3, 49, 0, 0, 0, Set({5}), Comb({1, 2, 49}), false, 5},
      {"neighbours 3+2", ftNeighbors, 6, 49, 0, 0, 0, Set({5}), Comb({3, 4, 10, 11, 12, 30}), true, 6},
      {"neighbours 1 48 49 counts 49 twice", ftNeighbors, 3, 49, 0, 0, 0, Set({2}), Comb({1, 48, 49}), false, 2},
      {"neighbours no wrap in 50", ftNeighbors, 3, 50, 0, 0, 0, Set({1}), Comb({1, 48, 49}), false, 1},
      {"neighbours 6+5 takes 0x7000", ftNeighbors, 10, 49, 0, 0, 0, Set({34}),
       Comb({1, 2, 3, 4, 5, 45, 46, 47, 48, 49}), false, 34},
      {"last digits 3+2", ftLastDig, 6, 49, 0, 0, 0, Set({6}), Comb({1, 11, 21, 5, 15, 9}), false, 6},
      {"first digits 4", ftFirstDig, 6, 49, 0, 0, 0, Set({0}), Comb({1, 2, 3, 9, 15, 33}), true, 13},
      {"multiples 3+2", ftMultiples, 6, 49, 0, 0, 0, Set({6}), Comb({2, 4, 6, 3, 9, 11}), false, 6},
      {"multiples order: 9 before 3", ftMultiples, 6, 49, 0, 0, 0, Set({6}), Comb({2, 4, 6, 9, 3, 11}), true, 5},
      {"unique gaps progression", ftUniqueGaps, 6, 49, 0, 0, 0, {}, Comb({1, 2, 3, 4, 5, 6}), false, 0},
      {"unique gaps all distinct", ftUniqueGaps, 6, 49, 0, 9, 0, {}, Comb({1, 2, 4, 8, 16, 32}), true, 10},
      {"spread", ftSpread, 3, 49, 8, 8, 0, {}, Comb({5, 9, 12}), false, 8},
      {"std dev 1..6", ftStdDev, 6, 49, 2, 2, 0, {}, Comb({1, 2, 3, 4, 5, 6}), false, 2},
      {"std dev pick-9 tie", ftStdDev, 9, 49, 8, 20, 0, {}, Comb({5, 8, 13, 14, 17, 18, 23, 25, 27}), true, 7},
      {"forced at least 1 at most 2", ftForced, 6, 49, 1, 2, 0, Set({1, 2, 3}), Comb({1, 2, 3, 4, 5, 6}), true, 3},
      {"forced empty list counts 0", ftForced, 6, 49, 0, 6, 0, {}, Comb({1, 2, 3, 4, 5, 6}), false, 0},
      {"random 0 percent", ftRandomPct, 6, 49, 0, 0, 0, {}, Comb({1, 2, 3, 4, 5, 6}), false, 0},
      {"random 100 percent", ftRandomPct, 6, 49, 0, 0, 100, {}, Comb({1, 2, 3, 4, 5, 6}), true, 0},
      {"undefined", ftNone, 6, 49, 0, 0, 0, {}, Comb({1, 2, 3, 4, 5, 6}), false, 0},
  };
  // An empty context means no draw history.
  const tFilterContext none;
  for (const tRow& r : rows) {
    tFilterRec f = NewFilterRec(r.kind, r.k, r.m, 0);
    f.Low = static_cast<std::uint16_t>(r.low);
    f.High = static_cast<std::uint16_t>(r.high);
    f.xback = static_cast<std::uint8_t>(r.xback);
    f.Choices = r.choices;
    // FilterRejects takes the record by reference, so LastValue can be read right after the call.
    EXPECT_EQ(FilterRejects(f, r.comb, none), r.omits) << r.name;
    EXPECT_EQ(f.LastValue, r.value) << r.name;
  }
}

TEST(FilterTests, HistoryKinds) {
  test::tTestDraws draws;
  draws.Add({1, 2, 3, 4, 5, 6});
  draws.Add({10, 11, 12, 13, 14, 15});
  const tFilterContext x = draws.Context();
  const tFilterContext none;
  tFilterRec past = NewFilterRec(ftInPast, 6, 49, 0);
  past.High = 2;
  past.LastValue = 77;
  // Three numbers of the first draw exceed High 2, so the combination is omitted. This kind leaves
  // LastValue as it was.
  EXPECT_TRUE(FilterRejects(past, Comb({1, 2, 3, 20, 21, 22}), x));
  EXPECT_EQ(past.LastValue, 77);  // not written
  EXPECT_TRUE(FilterRejects(past, Comb({10, 12, 14, 20, 21, 22}), x));
  past.High = 3;
  EXPECT_FALSE(FilterRejects(past, Comb({1, 2, 3, 20, 21, 22}), x));
  // Only the range counts.
  past.High = 2;
  // With the context narrowed by Context(1, 1), the same combination passes where it failed above.
  EXPECT_FALSE(FilterRejects(past, Comb({10, 12, 14, 20, 21, 22}), draws.Context(1, 1)));

  tFilterRec hit = NewFilterRec(ftMultiHit, 6, 49, 0);
  hit.Choices = Set({7, 30});
  // Both chosen numbers 7 and 30 are in the combination: LastValue is 2, above the default High.
  EXPECT_TRUE(FilterRejects(hit, Comb({1, 7, 9, 30, 40, 41}), x));
  EXPECT_EQ(hit.LastValue, 2);
  EXPECT_FALSE(FilterRejects(hit, Comb({1, 8, 9, 31, 40, 41}), x));
  EXPECT_EQ(hit.LastValue, 0);

  tFilterRec last = NewFilterRec(ftInLastDraw, 6, 49, 0);
  last.Choices = Set({1, 2, 3, 4, 5, 6});
  last.Low = 1;
  last.High = 2;
  // Three shared numbers exceed High 2 and the combination is omitted.
  EXPECT_TRUE(FilterRejects(last, Comb({1, 2, 3, 40, 41, 42}), x));
  EXPECT_EQ(last.LastValue, 3);

  tFilterRec lastX = NewFilterRec(ftInLastX, 6, 49, 0);
  lastX.Choices = Set({1, 2, 3, 10, 11});
  lastX.Low = 2;
  lastX.High = 6;
  // 1 and 11 make 2, inside 2..6. The next combination has only 1, below Low, and is omitted.
  EXPECT_FALSE(FilterRejects(lastX, Comb({1, 11, 30, 40, 41, 42}), x));
  EXPECT_EQ(lastX.LastValue, 2);
  EXPECT_TRUE(FilterRejects(lastX, Comb({1, 20, 30, 40, 41, 42}), x));
  EXPECT_EQ(lastX.LastValue, 1);

  // Without a history kinds 13 to 16 pass everything.
  for (tFiltType kind : {ftInPast, ftInLastX, ftInLastDraw, ftMultiHit}) {
    tFilterRec f = NewFilterRec(kind, 6, 49, 0);
    f.Choices = Set({1, 2, 3});
    f.Low = 5;
    // Low 5 would fail each of these if a history were present.
    EXPECT_FALSE(FilterRejects(f, Comb({1, 2, 3, 4, 5, 6}), none)) << int(kind);
  }
}

TEST(FilterTests, EveryNthCountsTheRunningTested) {
  std::vector<int> kept, omitted;
  tFilterRec keep = NewFilterRec(ftKeepEveryNth, 6, 49, 0);
  keep.xback = 3;
  tFilterRec omit = NewFilterRec(ftOmitEveryNth, 6, 49, 0);
  omit.xback = 3;
  const tFilterContext none;
  for (int i = 1; i <= 10; ++i) {
    // The test sets Tested by hand in place of a run that increments it, so the kept and omitted
    // positions follow Tested alone.
    keep.Tested = i;
    omit.Tested = i;
    if (!FilterRejects(keep, Comb({1, 2, 3, 4, 5, 6}), none)) kept.push_back(i);
    if (FilterRejects(omit, Comb({1, 2, 3, 4, 5, 6}), none)) omitted.push_back(i);
  }
  EXPECT_EQ(kept, (std::vector<int>{3, 6, 9}));
  EXPECT_EQ(omitted, (std::vector<int>{3, 6, 9}));
  keep.xback = 0;
  omit.xback = 0;
  // An N of 0 makes both kinds pass everything.
  EXPECT_FALSE(FilterRejects(keep, Comb({1, 2, 3, 4, 5, 6}), none));
  EXPECT_FALSE(FilterRejects(omit, Comb({1, 2, 3, 4, 5, 6}), none));
}

TEST(FilterTests, RandomReduceDrawsFromTheProgramGenerator) {
  // b has the same seed and replays the values a hands to FilterRejects, one NextBelow(100) per
  // call, with omission whenever the value is below xback 30.
  tLcgRandom a(1234), b(1234);
  SetProgramRandom(&a);
  tFilterRec f = NewFilterRec(ftRandomPct, 6, 49, 0);
  f.xback = 30;
  int omitted = 0;
  for (int i = 0; i < 1000; ++i) {
    const bool expect = b.NextBelow(100) < 30;
    const bool got = FilterRejects(f, Comb({1, 2, 3, 4, 5, 6}), tFilterContext{});
    EXPECT_EQ(got, expect);
    omitted += got;
  }
  // The seam is unset so later tests do not draw from a.
  SetProgramRandom(nullptr);
  // 1000 calls at 30 percent should give about 300 omissions; the bounds allow a spread of 100
  // either way.
  EXPECT_GT(omitted, 200);
  EXPECT_LT(omitted, 400);
}

// Every split of 0 to 10 into at most four groups of 2 or more.
TEST(Patterns, TableMatchesAllSplits) {
  std::set<int> codes;
  std::vector<std::pair<int, int>> byTotal;  // (total, code)
  // The parts are non-increasing (a ≥ b ≥ c ≥ d), so each split is counted once. A part of 0 means
  // the group is absent.
  for (int a = 0; a <= 10; ++a)
    for (int b = 0; b <= a; ++b)
      for (int c = 0; c <= b; ++c)
        for (int d = 0; d <= c; ++d) {
          const int parts[4] = {a, b, c, d};
          bool ok = true;
          int total = 0;
          for (int p : parts) {
            if (p == 1) ok = false;
            total += p;
          }
          if (!ok || total > 10) continue;
          // Each part takes one hex digit, largest first: a split of 3 and 2 is 0x3200.
          const int code = a << 12 | b << 8 | c << 4 | d;
          if (codes.insert(code).second) byTotal.push_back({total, code});
        }
  // 41 splits survive the rule of no part equal to 1 and a total of at most 10.
  ASSERT_EQ(codes.size(), 41u);
  // std::set iterates in ascending order, so kPatternCodes must list the codes sorted ascending.
  EXPECT_TRUE(std::equal(codes.begin(), codes.end(), kPatternCodes.begin()));
  // Rows run by total ascending and, within a total, by code descending, so larger leading parts
  // come first.
  std::sort(byTotal.begin(), byTotal.end(), [](auto x, auto y) { return x.first != y.first ? x.first < y.first : x.second > y.second; });
  for (int row = 0; row < 41; ++row) {
    const int index = kPatternRowToIndex[row];
    EXPECT_EQ(kPatternCodes[index], byTotal[row].second) << row;
    EXPECT_EQ(kPatternIndexToRow[index], row);
    EXPECT_EQ(std::stoi(kPatternNames[row]), byTotal[row].first) << kPatternNames[row];
  }
  for (int k = 3; k <= 10; ++k) {
    const int rows = static_cast<int>(std::count_if(byTotal.begin(), byTotal.end(), [&](auto p) { return p.first <= k; }));
    // kPatternRowsForPick[k - 3] is the number of leading rows whose total fits a pick of k, for k
    // from 3 to 10.
    EXPECT_EQ(kPatternRowsForPick[k - 3], rows);
  }
  EXPECT_EQ(PatternIndex(0x2300), 5);
  EXPECT_EQ(PatternIndex(0x6500), 34);
  EXPECT_EQ(PatternIndex(0xA001), 41);
  EXPECT_EQ(PatternName(6), "5 (3+2)");
  EXPECT_EQ(PatternName(18), "9 (4*3*2)");
  EXPECT_EQ(PatternName(31), "10 (6+2 + 2)");
}

TEST(FilterTexts, Descriptions) {
  ScopedFormatSettings english(test::EnglishFormat());
  tFilterRec f = NewFilterRec(ftForced, 6, 49, 0);
  f.Choices = Set({1, 2, 3, 4, 5, 6, 7, 8});
  f.Low = 1;
  f.High = 6;
  // With High equal to the pick size of 6, the "at most" part is left out.
  EXPECT_EQ(FilterDescription(f), "At Least 1 from list of 8 Nrs");
  f.High = 2;
  EXPECT_EQ(FilterDescription(f), "At Least 1, at most 2 from list of 8 Nrs");
  f.FilterType = ftInLastDraw;
  f.Low = 2;
  f.High = 3;
  EXPECT_EQ(FilterDescription(f), "At Least 2 and at most 3 from Last drawing.");
  f.Low = 0;
  // With Low at 0, the "At Least" part is left out.
  EXPECT_EQ(FilterDescription(f), "And at most 3 from Last drawing.");
  f.FilterType = ftInLastX;
  f.Low = 1;
  f.xback = 10;
  EXPECT_EQ(FilterDescription(f), "At Least 1 and at most 3 from past 10 drawings.");
  f.High = 6;
  EXPECT_EQ(FilterDescription(f), "At Least 1 from past 10 drawings.");

  tFilterRec g = NewFilterRec(ftSums, 6, 49, 0);
  g.Low = 100;
  g.High = 200;
  EXPECT_EQ(FilterDescription(g), "Lowest = 100, Highest = 200");
  g.FilterType = ftGap;
  EXPECT_EQ(FilterDescription(g), "Minimum 100, Maximum 200");
  g.FilterType = ftOdd;
  g.Choices = Set({1, 3});
  EXPECT_EQ(FilterDescription(g), "(01,03) Odd Numbers");
  g.FilterType = ftLow;
  g.Choices.Clear();
  EXPECT_EQ(FilterDescription(g), "() Low Numbers");
  g.FilterType = ftNeighbors;
  g.Choices = Set({0, 6});
  // Choice 0 prints as a bare 0, and choice 6 prints as PatternName(6).
  EXPECT_EQ(FilterDescription(g), "(0,5 (3+2))");
  g.FilterType = ftInPast;
  g.High = 3;
  EXPECT_EQ(FilterDescription(g), "No more than 3 numbers match a past winner.");
  g.FilterType = ftMultiHit;
  g.High = 2;
  g.xback = 10;
  EXPECT_EQ(FilterDescription(g), "At most 2 hits in last 10 drawings.");
  g.FilterType = ftKeepEveryNth;
  g.xback = 3;
  EXPECT_EQ(FilterDescription(g), "Keep only every 3rd combination.");
  g.FilterType = ftOmitEveryNth;
  g.xback = 2;
  EXPECT_EQ(FilterDescription(g), "Omit every 2nd combination.");
  g.FilterType = ftRandomPct;
  g.xback = 10;
  EXPECT_EQ(FilterDescription(g), "Reduce combinations by 10%.");
  g.FilterType = ftNone;
  EXPECT_EQ(FilterDescription(g), "Undefined");
  EXPECT_EQ(FilterTypeName(g), "Undefined");
  const char* const names[] = {"Undefined",
                               "1. Sum of Numbers",
                               "2. Odd/Even Numbers",
                               "3. Low/High Numbers",
                               "4. Low/High Gaps",
                               "5. Neighboring Numbers",
                               "6. Last Digits",
                               "7. First Digits",
                               "8. Multiple Numbers",
                               "9. Unique Gaps",
                               "10. Spread",
                               "11. Standard Deviation",
                               "12. Forced Numbers",
                               "13. In Past Draws",
                               "14. In Last x Draws",
                               "15. In Last Draw",
                               "16. Multi-Hit",
                               "17. Keep Every Nth",
                               "18. Omit Every Nth",
                               "19. Random Reduce"};
  // Kinds 0 to 19 have names, and 20 throws ERangeError.
  for (int kind = 0; kind <= 19; ++kind) EXPECT_EQ(FilterTypeName(kind), names[kind]);
  EXPECT_THROW(FilterTypeName(20), ERangeError);
  // Kinds 12, 15, 17, 18 and 19 are left out of the standard list.
  EXPECT_EQ(StandardFilterTypesText(), "1,2,3,4,5,6,7,8,9,10,11,13,14,16");
  EXPECT_EQ(NumberSetText(Set({0, 7, 99})), "(00,07,99)");
  // A pick of 6 from 49 gives C(49,6) = 13,983,816.
  EXPECT_EQ(FilterCombinations(NewFilterRec(ftSums, 6, 49, 0)), 13983816.0);
}

TEST(FilterTexts, CheckPatternSet) {
  tRecordingDialogs dialogs;
  test::tScopedDialogs dialogsGuard(&dialogs);
  const tNumberSet all = Set({0, 1, 2});
  // Both the empty set and the full set are refused with a message each. A proper subset is
  // accepted silently, which gives two messages in all.
  EXPECT_FALSE(CheckPatternSet(tNumberSet{}, all));
  EXPECT_FALSE(CheckPatternSet(all, all));
  EXPECT_TRUE(CheckPatternSet(Set({1}), all));
  ASSERT_EQ(dialogs.Messages.size(), 2u);
  EXPECT_EQ(dialogs.Messages[0].Text,
            "With no patterns checked, this filter will eliminate all combinations. Please select at least one pattern.");
  EXPECT_EQ(dialogs.Messages[1].Text,
            "If you select every possible pattern, no combinations can be filtered. Please omit at least one pattern.");
}

TEST(FilterRecs, ValidationOfOutsideRecords) {
  tFilterRec f = NewFilterRec(ftSums, 6, 49, 100);
  EXPECT_TRUE(IsValidFilterRec(f));
  std::string why;
  f.FilterType = static_cast<tFiltType>(20);
  EXPECT_FALSE(IsValidFilterRec(f, &why));
  EXPECT_FALSE(why.empty());
  f.FilterType = ftSums;
  f.PickSize = 2;
  // Pick sizes 3 to 25 are accepted, and 2 and 26 are refused.
  EXPECT_FALSE(IsValidFilterRec(f));
  f.PickSize = 26;
  EXPECT_FALSE(IsValidFilterRec(f));
  f.PickSize = 25;
  EXPECT_TRUE(IsValidFilterRec(f));
  f.MaxNumber = 100;
  // The largest number is accepted up to 99, and 100 is refused.
  EXPECT_FALSE(IsValidFilterRec(f));
  // A valid record of pick size 25 is tested without reading past the combination.
  f.MaxNumber = 99;
  tCombination c{};
  // The 25 numbers are distinct and run 99, 96, …, 27, all inside MaxNumber 99.
  for (int i = 0; i < 25; ++i) c[i] = static_cast<std::uint8_t>(99 - 3 * i);
  for (int kind = 1; kind <= 19; ++kind) {
    f.FilterType = static_cast<tFiltType>(kind);
    f.High = 1000;
    // The verdict is not checked; each kind only has to run on a full pick of 25.
    FilterRejects(f, c, tFilterContext{});
  }
}

}  // namespace
}  // namespace tavo
