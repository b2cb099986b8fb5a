/*
 * Tests the model behind the winning-category settings grid. It is built from a history-mode flag,
 * a starting prize set and the config. Its grid has a header row, one row per match count and one
 * column per bonus level after the label column. The spin sets how many bonus levels there are.
 * Accept checks the boxes and, in history mode only, writes them to kWinCheckSection. The Boxes
 * helper rebuilds a set from the checked cells, so each test can compare the grid with a set's
 * text form.
 */
#include "check/WinSettingsModel.h"

#include <gtest/gtest.h>

#include "WinCheckTestEnv.h"

namespace tavo {
namespace {

using test::tCheckEnv;

// Parses the text form into a fresh set to seed the model.
tWinSet SetFrom(const std::string& text) {
  tWinSet set;
  WinSetFromText(set, text);
  return set;
}

// The checked boxes as a set (the spin's bonus count first).
std::string Boxes(const tWinSettingsModel& m) {
  tWinSet set;
  // Column 0 holds the labels and column 1 the no-bonus case, so three columns give one bonus
  // level.
  set.BonusLevels = static_cast<std::uint8_t>(m.ColCount() - 2);
  for (int row = 1; row < m.RowCount(); ++row)
    for (int col = 1; col < m.ColCount(); ++col)
      if (m.Checked(col, row)) WinSetInclude(set, m.MainOfRow(row), col - 1, true);
  return WinSetToText(set);
}

TEST(WinSettingsModel, APickSixLotteryWithOneBonusNumber) {
  const test::tCvhGame game = test::SmallGame(1);
  tCheckEnv env(&game);
  tWinSettingsModel m(true, SetFrom("1 (3,4,5,6) (5)"), env.Config());
  EXPECT_EQ(m.LottoName(), "Test Lotto");
  // A header row plus the match counts 6 down to 0.
  EXPECT_EQ(m.RowCount(), 8);
  EXPECT_EQ(m.ColCount(), 3);
  EXPECT_TRUE(m.SpinVisible());
  EXPECT_EQ(m.SpinMax(), 1);
  EXPECT_EQ(m.SpinValue(), 1);
  EXPECT_EQ(m.Cell(0, 0), "Match");
  EXPECT_EQ(m.Cell(1, 0), "No Bonus");
  EXPECT_EQ(m.Cell(2, 0), "1 Bonus");
  EXPECT_EQ(m.Cell(0, 1), "6");
  EXPECT_EQ(m.Cell(1, 1), "6");
  EXPECT_EQ(m.Cell(2, 1), "6 + 1 bonus");
  EXPECT_EQ(m.Cell(2, 7), "0 + 1 bonus");
  EXPECT_FALSE(m.HasCheck(0, 1));
  EXPECT_FALSE(m.HasCheck(1, 0));
  EXPECT_TRUE(m.HasCheck(2, 7));
  // Round trip: the boxes checked from the starting set read back as the same text.
  EXPECT_EQ(Boxes(m), "1 (3,4,5,6) (5)");
  EXPECT_TRUE(m.Checked(2, 2));  // 5 + 1 bonus
}

TEST(WinSettingsModel, ALotteryWithoutBonusNumbersHidesTheSpinEdit) {
  const test::tCvhGame game = test::SmallGame(0);
  tCheckEnv env(&game);
  tWinSettingsModel m(true, SetFrom("1 (3,4,5,6) (5)"), env.Config());
  EXPECT_FALSE(m.SpinVisible());
  EXPECT_EQ(m.ColCount(), 2);
  EXPECT_EQ(m.Set().BonusLevels, 0);
}

TEST(WinSettingsModel, RaisingTheSpinAddsAnEmptyColumnAndDropsChangedBoxes) {
  const test::tCvhGame game = test::SmallGame(1);
  tCheckEnv env(&game);
  tWinSettingsModel m(false, SetFrom("1 (3,4,5,6) (5)"), env.Config());
  // Outside history mode the spin offers 4 bonus levels, though the game has one bonus number.
  EXPECT_EQ(m.SpinMax(), 4);
  m.SetChecked(1, 1, false);
  m.SetSpinValue(2);
  EXPECT_EQ(m.ColCount(), 4);
  EXPECT_EQ(m.Cell(3, 0), "2 Bonus");
  // The box unchecked before is back: raising the spin rebuilds the grid from the set, and the new
  // level-2 column is empty.
  EXPECT_EQ(Boxes(m), "2 (3,4,5,6) (5) ()");
  m.SetSpinValue(9);
  // A value above SpinMax is clamped to it.
  EXPECT_EQ(m.SpinValue(), 4);
}

TEST(WinSettingsModel, DefaultsOfTheCurrentPickSize) {
  const test::tCvhGame game = test::SmallGame(1);
  tCheckEnv env(&game);
  tWinSettingsModel m(true, SetFrom("0 (6)"), env.Config());
  m.Defaults();
  // Defaults replaces the starting "0 (6)" with the pick size's categories, and the boxes and spin
  // follow.
  EXPECT_EQ(WinSetToText(m.Set()), "1 (3,4,5,6) (3,4,5)");
  EXPECT_EQ(Boxes(m), "1 (3,4,5,6) (3,4,5)");
  EXPECT_EQ(m.SpinValue(), 1);
}

TEST(WinSettingsModel, OutsideHistoryModeTheRowsFollowThePickSize) {
  const test::tCvhGame game = test::SmallGame(1);
  tCheckEnv env(&game);
  env.Config().SetPickSize(5);
  tWinSettingsModel m(false, SetFrom("0 (2,3)"), env.Config());
  EXPECT_EQ(m.LottoName(), "Default for Pick-5 Wheels");
  // Pick size 5 gives the header plus the match counts 5 down to 0.
  EXPECT_EQ(m.RowCount(), 7);
  EXPECT_EQ(m.Cell(0, 1), "5");
}

TEST(WinSettingsModel, ADrawSizeAboveTenShowsTenDownToZero) {
  test::tCvhGame game = test::SmallGame(0);
  game.DrawSize = 12;
  game.MainCount = 12;
  for (auto& d : game.Draws) {
    d.Main.clear();
    for (int n = 1; n <= 12; ++n) d.Main.push_back(static_cast<std::uint8_t>(n + 20));
  }
  tCheckEnv env(&game);
  ASSERT_TRUE(env.Config().HistoryLoaded());
  tWinSettingsModel m(true, SetFrom("0 (8)"), env.Config());
  // Twelve drawn numbers still give the header plus the counts 10 down to 0.
  EXPECT_EQ(m.RowCount(), 12);
  EXPECT_EQ(m.Cell(0, 1), "10");
}

// Mended: the spin's maximum and the lowered bonus count stay within 0..4 whatever the
// history's header says.
TEST(WinSettingsModel, AHeaderWithMoreThanFourBonusNumbersOffersFour) {
  const test::tCvhGame game = test::SmallGame(6);
  tCheckEnv env(&game);
  // The game's header claims six bonus numbers, and the model caps them at four.
  tWinSettingsModel m(true, SetFrom("4 (3,4,5,6) (3) (3) (3) (3)"), env.Config());
  EXPECT_EQ(m.SpinMax(), 4);
  EXPECT_EQ(m.SpinValue(), 4);
  EXPECT_EQ(m.ColCount(), 6);
  m.SetSpinValue(6);
  EXPECT_EQ(m.Set().BonusLevels, 4);
  ASSERT_TRUE(m.Accept());
  // A set with the capped four levels converts to text.
  EXPECT_NO_THROW(WinSetToText(m.Set()));
}

// Mended: an empty set is refused before anything is stored.
TEST(WinSettingsModel, OkWithNoBoxCheckedIsRefusedAndStoresNothing) {
  const test::tCvhGame game = test::SmallGame(1);
  tCheckEnv env(&game);
  // Stores a value beforehand so the test can show that a refused Accept leaves it alone.
  env.Config().WriteStringDef(kWinCheckSection, "tl", "1 (6) (5)", "");
  tWinSettingsModel m(true, SetFrom("1 (6) (5)"), env.Config());
  m.SetChecked(1, 1, false);
  m.SetChecked(2, 2, false);
  // With both checked boxes cleared no prize is left, so Accept shows one message and returns
  // false.
  EXPECT_FALSE(m.Accept());
  ASSERT_EQ(env.env.dialogs.Messages.size(), 1u);
  EXPECT_EQ(env.env.dialogs.Messages[0].Text, kNoPrizeCheckedText);
  EXPECT_EQ(env.Config().GetString(kWinCheckSection, "tl", ""), "1 (6) (5)");
  // The model's own set keeps its old value too.
  EXPECT_EQ(WinSetToText(m.Set()), "1 (6) (5)");
  m.SetChecked(1, 2, true);
  EXPECT_TRUE(m.Accept());
  // Only "match 5, no bonus" is checked now; level 1 is stored as the empty "()".
  EXPECT_EQ(env.Config().GetString(kWinCheckSection, "tl", ""), "1 (5) ()");
}

TEST(WinSettingsModel, TheDefaultCategoriesRemoveTheHistorysKey) {
  const test::tCvhGame game = test::SmallGame(1);
  tCheckEnv env(&game);
  env.Config().WriteStringDef(kWinCheckSection, "tl", "1 (6) (5)", "");
  tWinSettingsModel m(true, SetFrom("1 (6) (5)"), env.Config());
  m.Defaults();
  ASSERT_TRUE(m.Accept());
  // Accepting the default categories deletes the stored key instead of writing it.
  EXPECT_FALSE(env.Config().KeyExists(kWinCheckSection, "tl"));
}

// Mended: OK leaves the settings' current section as it was, and typed mode stores
// nothing.
TEST(WinSettingsModel, OkKeepsTheCurrentSection) {
  const test::tCvhGame game = test::SmallGame(1);
  tCheckEnv env(&game);
  for (bool history : {true, false}) {
    // Opens another section first, so the check can see whether Accept restores it.
    env.Config().OpenSection("FilterSets");
    tWinSettingsModel m(history, SetFrom("1 (4,5,6) (5)"), env.Config());
    ASSERT_TRUE(m.Accept());
    EXPECT_EQ(env.Config().CurrentSection, "FilterSets");
    // Only history mode writes the key; it is deleted so the next pass starts clean.
    EXPECT_EQ(env.Config().KeyExists(kWinCheckSection, "tl"), history);
    env.Config().DeleteKey(kWinCheckSection, "tl");
  }
  // No history loaded: nothing is stored under an empty key.
  env.Config().SetHistory("");
  tWinSettingsModel m(true, SetFrom("0 (4,5,6)"), env.Config());
  EXPECT_FALSE(m.SpinVisible());
  EXPECT_EQ(m.RowCount(), 2);
  m.SetChecked(1, 1, true);
  ASSERT_TRUE(m.Accept());
  // With no history name, Accept succeeds and the section stays empty.
  EXPECT_TRUE(env.Config().ReadSection(kWinCheckSection).empty());
}

}  // namespace
}  // namespace tavo
