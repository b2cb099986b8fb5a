/*
 * Checks win sets: a bonus-level count and five 32-bit tiers, where bit m of Tiers[b] holds number
 * m at level b. The text form is the level count followed by one bracketed list per level. Parsing
 * is lenient: letters, empty items and values outside 0..31 are skipped, the count is clamped to
 * 0..4, and groups past the fifth are ignored. The tests also cover inclusion and lookup by number
 * and level, counting, equality, and the default sets derived from a pick size.
 */
#include "store/uwinsets.h"

#include <gtest/gtest.h>

#include "core/Errors.h"

namespace tavo {
namespace {

tWinSet FromText(const std::string& text) {
  tWinSet s;
  WinSetFromText(s, text);
  return s;
}

TEST(WinSet, ClearedSetText) {
  tWinSet s;
  s.BonusLevels = 3;
  s.Tiers[2] = 7;
  // Clearing zeroes both the level count and every tier, which prints as a single empty group.
  WinSetClear(s);
  EXPECT_EQ(WinSetToText(s), "0 ()");
  EXPECT_EQ(WinSetCount(s), 0);
}

TEST(WinSet, TextRoundTrips) {
  // Each text is already in the writer's spacing, so parsing and then printing must give it back
  // exactly; in every case here the number of groups is the level count plus one.
  for (const char* text : {"1 (3,4,5,6) (3,4,5)", "0 ()", "2 (4,5) () (2)", "1 (3,4) (0,3)",
                           "4 (0,31) (1) (2) (3) (4)", "0 (3,4,5,6)"})
    EXPECT_EQ(WinSetToText(FromText(text)), text) << text;
}

struct tParseCase {
  const char* text;
  int bonusLevels;
  std::array<std::uint32_t, 5> tiers;
};

TEST(WinSet, ParseTable) {
  // In "  x2 ( 4 , 5 )()(2)" the x is skipped, giving 2 levels; group 0 gets bits 4 and 5 =
  // 0b110000, group 1 nothing, and group 2 bit 2 = 0b100.
  const tParseCase cases[] = {
      {"1 (0,3) (1)", 1, {0b1001, 0b10, 0, 0, 0}},
      {"1 (a,,3) ( ,x)", 1, {0b1000, 0, 0, 0, 0}},      // letters and empty items ignored
      {"0 (3, 32, 99, -1)", 0, {0b1000, 0, 0, 0, 0}},   // out of 0..31 adds nothing
      {"  x2 ( 4 , 5 )()(2)", 2, {0b110000, 0, 0b100, 0, 0}},
      {"0 () () () () () (3)", 0, {0, 0, 0, 0, 0}},      // a sixth group is ignored
      {"9 (3) (4)", 4, {0b1000, 0b10000, 0, 0, 0}},      // bonus levels clamped to 4
      {"-3 (3)", 0, {0b1000, 0, 0, 0, 0}},
      {"", 0, {0, 0, 0, 0, 0}},
      {"2", 2, {0, 0, 0, 0, 0}},
      {"1 (3,4", 1, {0b11000, 0, 0, 0, 0}},              // no closing bracket
  };
  for (const auto& c : cases) {
    const tWinSet s = FromText(c.text);
    EXPECT_EQ(s.BonusLevels, c.bonusLevels) << c.text;
    EXPECT_EQ(s.Tiers, c.tiers) << c.text;
  }
}

TEST(WinSet, ParseReplacesOldTiers) {
  tWinSet s;
  s.Tiers.fill(0xFFFFFFFF);
  // With every bit set beforehand, the parse must overwrite each tier rather than OR into it,
  // leaving only bit 3 = 8.
  WinSetFromText(s, "0 (3)");
  EXPECT_EQ(s.Tiers, (std::array<std::uint32_t, 5>{8, 0, 0, 0, 0}));
}

TEST(WinSet, HasIncludeCountEqual) {
  tWinSet a;
  WinSetInclude(a, 3, 0, true);
  WinSetInclude(a, 31, 4, true);
  WinSetInclude(a, 32, 1, true);  // nothing
  EXPECT_TRUE(WinSetHas(a, 3, 0));
  EXPECT_TRUE(WinSetHas(a, 31, 4));
  EXPECT_FALSE(WinSetHas(a, 3, 5));
  EXPECT_FALSE(WinSetHas(a, 32, 0));
  EXPECT_FALSE(WinSetHas(a, -1, 0));
  // The count is the number of set bits over all tiers: bit 3 of level 0 and bit 31 of level 4
  // make 2, and the out-of-range 32 added nothing.
  EXPECT_EQ(WinSetCount(a), 2);
  // A level outside 0..4 throws, whereas a number outside 0..31 is ignored.
  EXPECT_THROW(WinSetInclude(a, 3, 5, true), ERangeError);
  EXPECT_THROW(WinSetInclude(a, 3, -1, true), ERangeError);

  tWinSet b = a;
  b.BonusLevels = 3;
  // Equality compares tiers only, so differing BonusLevels still compare equal.
  EXPECT_TRUE(WinSetsEqual(a, b));
  WinSetInclude(b, 3, 0, false);
  EXPECT_FALSE(WinSetHas(b, 3, 0));
  EXPECT_FALSE(WinSetsEqual(a, b));
}

TEST(WinSet, ToTextRefusesBonusAboveFour) {
  tWinSet s;
  s.BonusLevels = 5;
  EXPECT_THROW(WinSetToText(s), ERangeError);
}

// Tiers by pick size as ranges [lo, hi] per bonus level; lo > hi means empty.
TEST(WinSet, DefaultRuleTable) {
  struct tRange { int lo, hi; };
  // {1, 0} marks an empty level. For pick 6 with bonus 1, level 0 expects bits 3..6 = 0b1111000
  // and level 1 expects bits 3..5 = 0b111000.
  const std::array<tRange, 5> full[] = {
      /*3*/ {{{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}},
      /*4*/ {{{1, 4}, {1, 0}, {1, 0}, {1, 0}, {1, 0}}},
      /*5*/ {{{2, 5}, {2, 4}, {1, 0}, {1, 0}, {1, 0}}},
      /*6*/ {{{3, 6}, {3, 5}, {3, 4}, {1, 0}, {1, 0}}},
      /*7*/ {{{4, 7}, {4, 6}, {4, 5}, {4, 4}, {1, 0}}},
      /*8*/ {{{5, 8}, {5, 7}, {5, 6}, {5, 5}, {1, 0}}},
      /*9*/ {{{6, 9}, {6, 8}, {6, 7}, {6, 6}, {1, 0}}},
      /*10*/ {{{7, 10}, {7, 9}, {7, 8}, {7, 7}, {1, 0}}},
  };
  for (int k = 3; k <= 10; ++k) {
    for (int bonus = 0; bonus <= 2; ++bonus) {
      tWinSet s;
      DefaultWinSetFor(s, k, bonus);
      EXPECT_EQ(s.BonusLevels, bonus);
      for (int b = 0; b < 5; ++b) {
        std::uint32_t want = 0;
        // Levels above the requested bonus must stay empty even where the table lists a range for
        // them.
        if (b <= bonus)
          for (int m = full[k - 3][b].lo; m <= full[k - 3][b].hi; ++m) want |= 1u << m;
        EXPECT_EQ(s.Tiers[b], want) << "k=" << k << " bonus=" << bonus << " level=" << b;
      }
    }
  }
}

TEST(WinSet, DefaultTexts) {
  tWinSet s;
  DefaultWinSetFor(s, 6, 1);
  EXPECT_EQ(WinSetToText(s), "1 (3,4,5,6) (3,4,5)");
  DefaultWinSetFor(s, 6, 0);
  EXPECT_EQ(WinSetToText(s), "0 (3,4,5,6)");
  DefaultWinSetFor(s, 7, 9);  // a history with many bonus numbers
  // Bonus 9 is clamped to 4 levels, and level 4 of pick 7 has no winning counts, so it prints as
  // ().
  EXPECT_EQ(WinSetToText(s), "4 (4,5,6,7) (4,5,6) (4,5) (4) ()");
}

}  // namespace
}  // namespace tavo
