/*
 * Checks tTestDriveModel, the model behind the test-drive window, against a fake lottery
 * environment. Each test builds a tCheckEnv around a test game, makes a wheel with FullWheel or
 * KeptWheel, and wraps it in a tDrive that installs a recording fake progress window before
 * calling Initialize. Activate runs the drive; the test then reads texts, grid cells, hints and
 * totals, and often compares them with test::PlainTestDrive run over the same wheel, range, bonus
 * flag and prize set. Dialog answers and shown messages go through env.env.dialogs, so a test
 * clears Messages just before the step whose messages it checks.
 */
#include "check/TestDriveModel.h"

#include <gtest/gtest.h>

#include "CheckTestWheels.h"
#include "PlainTestDrive.h"
#include "WinCheckTestEnv.h"
#include "check/DrawRangeModel.h"
#include "core/DateUtils.h"
#include "core/Format.h"
#include "core/Lottery.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"

namespace tavo {
namespace {

using test::FullWheel;
using test::KeptWheel;
using test::Range;
using test::tCheckEnv;
using test::tFakeProgress;

// Uppercases only the bytes 'a' to 'z' and leaves every other byte as it is, so a file name can be
// made to differ from the original in case alone.
std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// Stores a prize-set text under kWinCheckSection, keyed by the lowercase base name of the config's
// current history file, so the model reads it as that history's prize set.
void SetPrize(tConfigdata& config, const std::string& text) {
  config.WriteStringDef(kWinCheckSection, BaseNameLower(config.Getcvh()->FileName()), text, "");
}

// A model with a recording progress window.
struct tDrive {
  // The progress maker is set before Initialize so every progress window the model makes records
  // into log; cancelAt is captured by value and stays fixed for this drive.
  tDrive(tFilteredWheel& wheel, tConfigdata& config, int cancelAt = 0) : model(wheel, config) {
    model.SetProgressMaker([this, cancelAt] { return std::make_unique<tFakeProgress>(log, cancelAt); });
    model.Initialize();
  }
  // Declared before model, so it is constructed first and destroyed last, and the progress lambda
  // never writes into a log that no longer exists.
  tFakeProgress::tLog log;
  tTestDriveModel model;
};

// Draws where a full wheel of 1..7 has 5 matches in some and fewer in others.
test::tCvhGame FindGame() {
  // Keeps the small game's other settings but replaces its drawings with the eight below.
  test::tCvhGame g = test::SmallGame(0);
  g.Draws.clear();
  // Against a wheel of 1 to 7: drawings 1 and 4 hold five of its numbers, drawing 6 holds six (so
  // some of its combinations match five), drawing 8 holds four, drawing 3 holds three, and
  // drawings 2, 5 and 7 hold none.
  const int main[8][6] = {{1, 2, 3, 4, 5, 40},   {20, 21, 22, 23, 24, 25}, {1, 2, 3, 30, 31, 32},
                          {2, 3, 4, 5, 6, 41},   {20, 21, 22, 23, 24, 26}, {1, 2, 3, 4, 5, 6},
                          {10, 11, 12, 13, 14, 15}, {1, 2, 3, 4, 30, 31}};
  for (int i = 0; i < 8; ++i) {
    test::tCvhDraw d;
    // One drawing per consecutive day, in the order of the table; only main numbers are set.
    d.Date = test::PackDate(2020, 2, 1 + i);
    for (int n : main[i]) d.Main.push_back(static_cast<std::uint8_t>(n));
    g.Draws.push_back(d);
  }
  return g;
}

TEST(TestDriveModel, TextsOfTheWindow) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto full = FullWheel(6, Range(8));
  tDrive drive(*full, env.Config());
  tTestDriveModel& m = drive.model;
  // Eight numbers wheeled in sixes give C(8,6) = 28 combinations, the count in the text.
  EXPECT_EQ(m.SystemText(), "Pick-6 Full Wheel 66008 in 28 combinations.");
  EXPECT_EQ(m.YourNumbersText(), "Your 8 Wheeled Numbers:");
  EXPECT_EQ(m.SavedRefText(), "(Not Saved)");
  EXPECT_EQ(m.HistoryText(), "Test Lotto");
  EXPECT_EQ(m.HelpContext(), 10250);
  // The small game's range covers five drawings, the same 1 to 5 the progress log reports in the
  // next test.
  EXPECT_EQ(m.TotalCaption(), "Total  (5 draws)");
  EXPECT_TRUE(m.RangeVisible());
  EXPECT_TRUE(m.BonusVisible());
  EXPECT_EQ(m.RangeHint(),
            "Range is 5 drawings, draw #1 to #5 (01/06/2020 to 01/26/2020).  Click to change. Bonus numbers are being "
            "included.");
  EXPECT_EQ(m.BonusCaption(), "B+");
  EXPECT_EQ(m.BonusHint(), "Bonus numbers are INCLUDED. Click to exclude them.");
  EXPECT_EQ(m.BonusMenuCaption(), "Click to EXCLUDE Bonus numbers.");

  // A filter of type ftSums makes the wheel a filtered one; its system text then names the
  // filtered wheel, counts 3 combinations and has no closing full stop.
  auto filtered = KeptWheel(6, {9, 1, 2, 3, 4, 5, 6, 7}, {1, 2, 3}, 1);
  tFilterRec filter{};
  filter.FilterType = ftSums;
  filtered->AssignLoaded(filtered->Definition(), {filter}, {1, 2, 3});
  tDrive other(*filtered, env.Config());
  EXPECT_EQ(other.model.SystemText(), "Pick-6 Filtered Wheel 66008-1 in 3 combinations");
  // The heading keeps the wheel's own order, so 9 comes first; each number but the last carries a
  // trailing "-".
  const std::vector<tDriveHeadingNumber> numbers = other.model.HeadingNumbers();
  ASSERT_EQ(numbers.size(), 8u);
  EXPECT_EQ(numbers[0], (tDriveHeadingNumber{"09-", true}));
  EXPECT_EQ(numbers[1], (tDriveHeadingNumber{"01-", false}));
  EXPECT_EQ(numbers[7], (tDriveHeadingNumber{"07", false}));
}

// The saved name in the caption: a name the store cut to its 50 characters loses the
// blank the cut left and ends in "…"; a shorter name shows as it is.
TEST(TestDriveModel, ASavedNameCutByTheStoreEndsInAnEllipsis) {
  // English format settings keep DateToStr and the model's date text the same.
  ScopedFormatSettings english(test::EnglishFormat());
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  struct tCase {
    std::string name, shown;
  } cases[] = {
      {"{can0649} Weekend syndicate numbers picked by the ", "{can0649} Weekend syndicate numbers picked by the\x85"},
      {std::string(50, 'W'), std::string(50, 'W') + "\x85"},
      {"{can0649} Office crew", "{can0649} Office crew"},
      {"", ""},
  };
  for (const tCase& c : cases) {
    auto wheel = FullWheel(6, Range(8));
    // A saved index and date make the text read "(Saved: ..." instead of "(Not Saved)".
    wheel->SetSavedIndex(3);
    wheel->SetSavedDate(45000);
    wheel->SetName(c.name);
    tDrive drive(*wheel, env.Config());
    const std::string text = drive.model.SavedRefText();
    const std::string date = DateToStr(45000);
    EXPECT_EQ(text, "(Saved: " + date + (c.shown.empty() ? "" : " Ref: " + c.shown) + ")") << c.name;
  }
}

TEST(TestDriveModel, ARunGivesTheTextsGridAndTotalsOfThePlainLoop) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(12));
  tDrive drive(*wheel, env.Config());
  tTestDriveModel& m = drive.model;
  // Before the first run: one blank row, no hint, totals "-".
  EXPECT_EQ(m.GridRowCount(), 1);
  EXPECT_EQ(m.GridText(0, 1), "");
  EXPECT_FALSE(m.RowEntry(1));
  for (const tDriveTotalRow& row : m.TotalRows()) EXPECT_EQ(row.Total, "-");

  // Activate returns true when it runs; the log shows exactly one progress window, reporting
  // drawings 1 to 5 in order.
  EXPECT_TRUE(m.Activate());
  EXPECT_EQ(drive.log.Made, 1);
  EXPECT_EQ(drive.log.First, 1);
  EXPECT_EQ(drive.log.Last, 5);
  EXPECT_EQ(drive.log.Lotto, "Test Lotto");
  EXPECT_EQ(drive.log.Positions, (std::vector<int>{1, 2, 3, 4, 5}));
  tWinSet set;
  env.Config().LoadWinSet(set);
  // The plain loop over drawings 1 to 5 with bonus numbers included and the config's prize set is
  // the reference for totals and texts.
  const tDriveRun plain = test::PlainTestDrive(*wheel, env.History(), 1, 5, 1, set);
  EXPECT_EQ(m.Results().Totals, plain.Totals);
  EXPECT_EQ(m.Results().Texts, plain.Texts);
  // Drawings 1 (1..6 + 44), 3 (5-11-12 of the wheel) and 4 (2-4-6-8-10-12 + 1) win.
  EXPECT_EQ(m.Results().Winners, (std::vector<std::int32_t>{0, 2, 3}));
  EXPECT_EQ(m.Results().Texts[0], "1-6# 36-5# 225-4# 400-3# ");

  // Winners only: the winning drawings.
  EXPECT_EQ(m.GridRowCount(), 3);
  // GridText takes column then row: column 0 is the draw number, 1 the date, 2 the match text; row
  // 0 and rows past the count give "".
  EXPECT_EQ(m.GridText(0, 1), "1");
  EXPECT_EQ(m.GridText(1, 1), "01/06/2020");
  EXPECT_EQ(m.GridText(2, 1), plain.Texts[0]);
  EXPECT_EQ(m.GridText(0, 2), "3");
  EXPECT_EQ(m.GridText(0, 3), "4");
  EXPECT_EQ(m.GridText(0, 4), "");  // beyond the rows
  EXPECT_EQ(m.GridText(0, 0), "");  // the heading row is the view's
  // Every drawing.
  m.SetOnlyWinners(false);
  EXPECT_EQ(m.GridRowCount(), 5);
  // With every drawing shown, row 2 is drawing 2, which won nothing and shows "---".
  EXPECT_EQ(m.GridText(2, 2), "---");
  EXPECT_EQ(m.GridText(0, 5), "5");
  EXPECT_EQ(m.GridText(0, 6), "");
  // A row past the five drawings maps to no drawing; row 5 maps to drawing 5.
  EXPECT_FALSE(m.RowDrawing(6));
  EXPECT_EQ(*m.RowDrawing(5), 5);
}

TEST(TestDriveModel, WinnersOnlyWithNoWinnerShowsOneEmptyRowAndPrintingRefuses) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  // No number from 30 up appears in the wins this wheel needs, so the run finds no winner at all.
  auto wheel = FullWheel(6, {30, 33, 34, 36, 37, 38, 39});
  tDrive drive(*wheel, env.Config());
  tTestDriveModel& m = drive.model;
  m.Activate();
  EXPECT_TRUE(m.Results().Winners.empty());
  EXPECT_EQ(m.GridRowCount(), 1);
  EXPECT_FALSE(m.RowEntry(1));
  EXPECT_EQ(m.GridText(2, 1), "");
  EXPECT_EQ(m.GridHint(1, 1), "");
  EXPECT_EQ(m.ShowWinnersCaption(1), "No winners to show for this draw");
  int opened = 0;
  // ShowWinners refuses a row without winners and never calls the callback.
  EXPECT_FALSE(m.ShowWinners(1, [&](tFilteredWheel&, std::int32_t) { ++opened; }));
  EXPECT_EQ(opened, 0);
  // Clearing first leaves only the message the print refusal shows.
  env.env.dialogs.Messages.clear();
  EXPECT_FALSE(m.PrintAllowed());
  EXPECT_EQ(env.env.dialogs.MessageTexts(), (std::vector<std::string>{kNoDrawingsMatchText}));
  EXPECT_EQ(m.TotalsLine(), "No matches");
  // All drawings may still print.
  m.SetOnlyWinners(false);
  EXPECT_TRUE(m.PrintAllowed());
  // The five print entries are the five drawings of the range.
  EXPECT_EQ(m.PrintEntries().size(), 5u);
}

TEST(TestDriveModel, HintsAndPopupCaptions) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(12));
  tDrive drive(*wheel, env.Config());
  tTestDriveModel& m = drive.model;
  m.Activate();
  // The hint shows the drawing's numbers, the wheel's own in bold and the others plain, then a
  // carriage return and the double-click hint.
  EXPECT_EQ(m.GridHint(1, 1),
            "<font size=\"11\">1 01/06/2020 <b>01</b>-<b>02</b>-<b>03</b>-<b>04</b>-<b>05</b>-<b>06</b>  44  "
            "</font>\rDouble-Click row to see winners");
  EXPECT_EQ(m.GridHint(0, 1), "");  // "Draw #" has none
  EXPECT_EQ(m.GridHint(2, 9), "");
  EXPECT_EQ(m.ShowWinnersCaption(0), "Nothing to show for the column headings row");
  EXPECT_EQ(m.ShowWinnersCaption(1), "Click to show Winners for draw 1");
  m.SetOnlyWinners(false);
  EXPECT_EQ(m.ShowWinnersCaption(2), "No winners to show for this draw");
  EXPECT_EQ(m.ShowWinnersCaption(4), "Click to show Winners for draw 4");
  std::vector<int> opened;
  const tWinCheckFn winCheck = [&](tFilteredWheel&, std::int32_t d) { opened.push_back(d); };
  // The callback runs only for a row whose drawing has winners; the heading row, a non-winning row
  // and a row past the grid all return false.
  EXPECT_TRUE(m.ShowWinners(4, winCheck));
  EXPECT_FALSE(m.ShowWinners(2, winCheck));
  EXPECT_FALSE(m.ShowWinners(0, winCheck));
  EXPECT_FALSE(m.ShowWinners(99, winCheck));
  EXPECT_EQ(opened, (std::vector<int>{4}));
  // Without bonus numbers in use the hint shows none.
  env.History().SetBonusUsed(0);
  EXPECT_EQ(m.BonusMenuCaption(), "Click to INCLUDE Bonus numbers.");
  EXPECT_EQ(m.BonusCaption(), "B-");
  EXPECT_EQ(m.BonusHint(), "Bonus numbers are EXCLUDED. Click to include them.");
}

TEST(TestDriveModel, TheTotalsPanelShowsEveryCategoryOfTheSetAndTotalsAbove32BitsInFull) {
  // The full 6/49 wheel (by formula) over the real draws: (1, 0) wins some 5.8 million
  // tickets a drawing.
  const test::tCvhGame game = test::Canada649Game(test::TestDataDir());
  // A real history file, with a prize set of 0, 1 and 2 matches and no bonus levels, and bonus
  // numbers off.
  tCheckEnv env(&game, "can0649.cvh");
  SetPrize(env.Config(), "0 (0,1,2) ()");
  env.History().SetBonusUsed(0);
  auto wheel = FullWheel(6, Range(49));
  tDrive drive(*wheel, env.Config());
  tTestDriveModel& m = drive.model;
  m.Activate();
  const std::int64_t d = env.History().DrawsInRange();
  // For each drawing, a full 49 wheel holds 6 * C(43,5) = 6 * 962598 = 5775588 combinations
  // matching exactly one number: one of the six drawn times five of the 43 undrawn.
  const std::uint64_t ones = static_cast<std::uint64_t>(d) * 6 * Combinations(43, 5);
  // Over enough drawings this passes 2^32, so the check really needs 64-bit totals.
  ASSERT_GT(ones, std::uint64_t{1} << 32);
  // Totals is indexed by matched count then bonus level; [1][0] is one match without bonus.
  EXPECT_EQ(m.Results().Totals[1][0], ones);
  const std::vector<tDriveTotalRow> rows = m.TotalRows();
  ASSERT_EQ(rows.size(), 3u);
  // Rows run from most matches down to none, one row per category of the set.
  EXPECT_EQ(rows[0].Category, "2");
  EXPECT_EQ(rows[1].Category, "1");
  EXPECT_EQ(rows[1].Total, Format("%.0n", {ones}));
  EXPECT_EQ(rows[2].Category, "0");
  EXPECT_EQ(m.TotalsLine(), Format("%d-2# %d-1# %d-0#", {m.Results().Totals[2][0], ones, m.Results().Totals[0][0]}));
}

TEST(TestDriveModel, TotalsPanelAndTotalsLineWithBonusLevels) {
  test::tCvhGame game = test::SmallGame(2);
  tCheckEnv env(&game);
  // Categories 3 to 6 plain, 3 and 5 with one bonus, 4 with two: the panel lists the plain ones
  // first, then the bonus ones in the set's order.
  SetPrize(env.Config(), "2 (3,4,5,6) (3,5) (4)");
  auto wheel = FullWheel(6, Range(12));
  tDrive drive(*wheel, env.Config());
  tTestDriveModel& m = drive.model;
  m.Activate();
  std::vector<std::string> categories;
  for (const auto& row : m.TotalRows()) categories.push_back(row.Category);
  EXPECT_EQ(categories, (std::vector<std::string>{"6", "5", "4", "3", "5 + 1b", "3 + 1b", "4 + 2b"}));
  const tDriveTotals& t = m.Results().Totals;
  std::string line;
  // Builds the expected line from 6 down: for each count, first its bonus entries, then its plain
  // "#" entry, each followed by a blank; pop_back drops the final blank.
  for (int mm = 6; mm >= 0; --mm) {
    if (mm == 5 || mm == 3)
      if (t[mm][1]) line += Format("%d-%d+b ", {t[mm][1], mm});
    if (mm == 4 && t[4][2]) line += Format("%d-%d+%db ", {t[4][2], 4, 2});
    if (mm >= 3 && t[mm][0]) line += Format("%d-%d# ", {t[mm][0], mm});
  }
  line.pop_back();
  EXPECT_EQ(m.TotalsLine(), line);
  // Makes sure the two-bonus category won at least once, so its "+2b" form is really tested.
  EXPECT_NE(line.find("+2b"), std::string::npos);
}

TEST(TestDriveModel, NothingChangedRunsNotAgainButTheBonusSwitchDoes) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(12));
  tDrive drive(*wheel, env.Config());
  tTestDriveModel& m = drive.model;
  EXPECT_TRUE(m.Activate());
  // Back from Win Check: nothing changed.
  EXPECT_FALSE(m.Activate());
  EXPECT_EQ(drive.log.Made, 1);
  // The same file under a name differing in case only.
  env.History().SetFileName(Upper(env.History().FileName()));
  EXPECT_FALSE(m.Activate());
  EXPECT_EQ(drive.log.Made, 1);
  // The range changed (by Win Check's history dialog, say).
  env.History().SetFirstDraw(2);
  EXPECT_TRUE(m.Activate());
  EXPECT_EQ(drive.log.Made, 2);
  EXPECT_EQ(m.TotalCaption(), "Total  (4 draws)");
  // The bonus switch always runs, twice over.
  m.ToggleBonus();
  EXPECT_EQ(drive.log.Made, 3);
  EXPECT_EQ(env.History().BonusUsed(), 0);
  EXPECT_EQ(m.Results().Bonus, 0);
  m.ToggleBonus();
  EXPECT_EQ(drive.log.Made, 4);
  EXPECT_EQ(env.History().BonusUsed(), 1);
  // Win Check set the bonus numbers in use from its prize set: the grid and totals follow
  // the button's new state.
  env.History().SetBonusUsed(0);
  EXPECT_TRUE(m.Activate());
  EXPECT_EQ(drive.log.Made, 5);
  EXPECT_EQ(m.Results().Bonus, 0);
  EXPECT_EQ(m.BonusCaption(), "B-");
  EXPECT_FALSE(m.Activate());
}

TEST(TestDriveModel, FindMatchAndFindNext) {
  const test::tCvhGame game = FindGame();
  tCheckEnv env(&game);
  // Prizes for 3 to 6 matches without bonus, so FindGame's five-match drawings are 1, 4 and 6.
  SetPrize(env.Config(), "0 (3,4,5,6) ()");
  auto wheel = FullWheel(6, Range(7));
  tDrive drive(*wheel, env.Config());
  tTestDriveModel& m = drive.model;
  m.Activate();
  m.SetOnlyWinners(false);
  // Five matches in drawings 1, 4, 6 (rows 1, 4, 6).
  auto& dialogs = env.env.dialogs;
  dialogs.InputAnswers = {"5"};
  // The prompt answer "5" becomes the search text "-5#"; from row 3 the first later row with five
  // matches is 4.
  auto found = m.FindMatch(3);
  EXPECT_EQ(dialogs.InputPrompts, (std::vector<std::string>{kFindPrompt}));
  EXPECT_EQ(m.FindText(), "-5#");
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, 4);
  found = m.FindNext(*found);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, 6);
  // Wraps to row 1.
  found = m.FindNext(*found);
  ASSERT_TRUE(found);
  EXPECT_EQ(*found, 1);
  // Stops before the start row (3) and reports.
  dialogs.Messages.clear();
  // From row 1 the search reaches start row 3 again without a new match, returns nothing and shows
  // the not-found message.
  EXPECT_FALSE(m.FindNext(*found));
  EXPECT_EQ(dialogs.MessageTexts(), (std::vector<std::string>{"-5# not found."}));
  // Cancelled or zero: nothing.
  dialogs.InputAnswers = {};
  // An empty answer list acts as a cancelled prompt, clearing the search text; an answer of "0"
  // finds nothing.
  EXPECT_FALSE(m.FindMatch(1));
  EXPECT_EQ(m.FindText(), "");
  dialogs.InputAnswers = {"0"};
  EXPECT_FALSE(m.FindMatch(1));
}

TEST(TestDriveModel, FindNextEndsWhenItsStartRowIsGone) {
  const test::tCvhGame game = FindGame();
  tCheckEnv env(&game);
  SetPrize(env.Config(), "0 (3,4,5,6) ()");
  auto wheel = FullWheel(6, Range(7));
  tDrive drive(*wheel, env.Config());
  tTestDriveModel& m = drive.model;
  m.Activate();
  m.SetOnlyWinners(false);
  env.env.dialogs.InputAnswers = {"6"};
  // From start row 8 of eight the search wraps and finds six matches at row 6.
  ASSERT_EQ(m.FindMatch(8), std::optional<std::int64_t>(6));
  // The start row 8 is gone after the switch to winners only (5 rows): the search ends.
  m.SetOnlyWinners(true);
  env.env.dialogs.Messages.clear();
  EXPECT_FALSE(m.FindNext(4));
  EXPECT_EQ(env.env.dialogs.MessageTexts(), (std::vector<std::string>{"-6# not found."}));
}

// A history file that holds no drawing is loaded but gives nothing to drive: the user
// is told so, once, instead of being asked for a history.
TEST(TestDriveModel, AHistoryWithoutDrawingsSaysSo) {
  test::tCvhGame game = test::SmallGame();
  // Without drawings the history still loads, as the next asserts require.
  game.Draws.clear();
  tCheckEnv env(&game);
  ASSERT_TRUE(env.History().IsLoaded());
  ASSERT_EQ(env.History().DrawCount(), 0);
  auto wheel = FullWheel(6, Range(12));
  tDrive drive(*wheel, env.Config());
  // Neither Activate runs; the no-drawings message shows only once and no progress window is made.
  EXPECT_FALSE(drive.model.Activate());
  EXPECT_FALSE(drive.model.Activate());
  EXPECT_EQ(env.env.dialogs.MessageTexts(), (std::vector<std::string>{kNoDrawingsText}));
  EXPECT_EQ(drive.log.Made, 0);
}

TEST(TestDriveModel, WithoutAHistoryTheMessageComesOnceAndNothingIsRead) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(12));
  tDrive drive(*wheel, env.Config());
  tTestDriveModel& m = drive.model;
  m.Activate();
  // An empty history path stands for no file.
  env.Config().SetHistory("");  // "No File"
  auto& dialogs = env.env.dialogs;
  dialogs.Messages.clear();
  // Both Activates return false and only one message shows, so the box closing and reactivating
  // the window does not repeat it.
  EXPECT_FALSE(m.Activate());
  EXPECT_FALSE(m.Activate());  // closing the box activates the window again
  EXPECT_EQ(dialogs.MessageTexts(), (std::vector<std::string>{kNoHistorySelectedText}));
  EXPECT_EQ(m.GridRowCount(), 1);
  EXPECT_EQ(m.GridText(0, 1), "");
  for (const tDriveTotalRow& row : m.TotalRows()) EXPECT_EQ(row.Total, "-");
  EXPECT_EQ(m.HistoryText(), kNoLottoSelectedText);
  EXPECT_FALSE(m.RangeVisible());
  EXPECT_FALSE(m.BonusVisible());
  EXPECT_EQ(m.RangeHint(), "");
  int asked = 0;
  // With no history the range dialog is never offered and the bonus switch makes no run.
  m.ChangeRange([&](tCvh&, std::int32_t&, std::int32_t&, bool&) { return ++asked > 0; });
  m.ToggleBonus();
  EXPECT_EQ(asked, 0);
  EXPECT_EQ(drive.log.Made, 1);
  // A history again: the message may come again later.
  env.Config().SetHistory(env.path);
  // Having a history again resets the once-only message, so clearing the history later shows it a
  // second time.
  EXPECT_TRUE(m.Activate());
  env.Config().SetHistory("");
  m.Activate();
  EXPECT_EQ(dialogs.MessageTexts().size(), 2u);
}

TEST(TestDriveModel, TheRangeDialogsValuesAreAppliedWithinTheHistory) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(12));
  tDrive drive(*wheel, env.Config());
  tTestDriveModel& m = drive.model;
  m.Activate();
  struct {
    std::int32_t start, end;
    int first, last, lastN;
  } cases[] = {{2, 4, 2, 4, 0}, {3, 99, 3, 5, 0}, {9, 3, 3, 3, 0}, {-3, 5, 3, 5, 3}, {-40, 4, 1, 4, 4}, {0, 5, 1, 4, 4}};
  for (const auto& c : cases) {
    bool passedHide = true;
    // The callback gets the history's current first drawing as start, and hide set false while
    // bonus numbers are in use.
    m.ChangeRange([&](tCvh& h, std::int32_t& start, std::int32_t& end, bool& hide) {
      EXPECT_EQ(start, h.FirstDraw());
      passedHide = hide;
      start = c.start;
      end = c.end;
      return true;
    });
    EXPECT_FALSE(passedHide);  // bonus numbers are in use
    EXPECT_EQ(env.History().FirstDraw(), c.first) << c.start;
    EXPECT_EQ(env.History().LastDraw(), c.last) << c.start;
    EXPECT_EQ(env.History().LastDrawsCount(), c.lastN) << c.start;
  }
  // The hide box changed on OK: applied like the bonus switch, with a run.
  const int made = drive.log.Made;
  // Setting hide on OK turns the bonus numbers off with exactly one run.
  m.ChangeRange([](tCvh&, std::int32_t& start, std::int32_t& end, bool& hide) {
    start = 0;
    end = 0;
    hide = true;
    return true;
  });
  EXPECT_EQ(env.History().BonusUsed(), 0);
  EXPECT_EQ(drive.log.Made, made + 1);
  bool passedHide = false;
  // A cancelled dialog changes nothing and runs nothing, though hide was offered as true.
  m.ChangeRange([&](tCvh&, std::int32_t&, std::int32_t&, bool& hide) {
    passedHide = hide;
    return false;
  });
  EXPECT_TRUE(passedHide);
  EXPECT_EQ(drive.log.Made, made + 1);
}

TEST(TestDriveModel, ChangeHistorySplitsAtTheLastSemicolonAndNoFileShowsOneMessage) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  const test::tCvhGame other = FindGame();
  // A file name holding a semicolon tests that the result is split at the last one, not the first.
  const std::string otherPath = test::WriteGame(env.env.Hist("Other;One.cvh"), other);
  auto wheel = FullWheel(6, Range(12));
  tDrive drive(*wheel, env.Config());
  tTestDriveModel& m = drive.model;
  m.Activate();
  std::string offered;
  m.ChangeHistory([&](const std::string& current, const std::string&, const std::string&, const std::string&,
                      std::string& result) {
    offered = current;
    // The part after the last semicolon, "NY", is stored as the config's last state; the path
    // before it becomes the history and a run follows over FindGame's 8 drawings.
    result = otherPath + ";NY";
    return true;
  });
  EXPECT_EQ(LowerCase(offered), LowerCase(env.path));
  EXPECT_EQ(env.History().FileName(), otherPath);
  EXPECT_EQ(env.Config().LastState(), "NY");
  EXPECT_EQ(drive.log.Made, 2);
  EXPECT_EQ(m.Results().Drawings(), 8);
  // The offered file again: no run.
  m.ChangeHistory([&](const std::string& current, const std::string&, const std::string&, const std::string&,
                      std::string& result) {
    // Choosing the file already offered makes no run.
    result = current + ";NY";
    return true;
  });
  EXPECT_EQ(drive.log.Made, 2);
  // "No File": no history, one message, nothing read.
  env.env.dialogs.Messages.clear();
  m.ChangeHistory([&](const std::string&, const std::string&, const std::string&, const std::string&,
                      std::string& result) {
    // An empty path before the semicolon means no file: no history, one message on the next
    // Activate.
    result = ";NY";
    return true;
  });
  m.Activate();
  EXPECT_EQ(env.env.dialogs.MessageTexts(), (std::vector<std::string>{kNoHistorySelectedText}));
  EXPECT_EQ(m.HistoryText(), kNoLottoSelectedText);
}

// Collects the category names of the totals panel in their shown order.
std::vector<std::string> Categories(const tTestDriveModel& m) {
  std::vector<std::string> out;
  for (const tDriveTotalRow& row : m.TotalRows()) out.push_back(row.Category);
  return out;
}

// Mended: when the history changes under the window (Win Check's history box behind it,
// or its own), the run counts under that history's prizes, not the previous lottery's.
TEST(TestDriveModel, AnotherHistoryCountsUnderItsOwnPrizes) {
  const test::tCvhGame game = test::SmallGame();
  const test::tCvhGame seven = test::SevenGame();
  struct {
    bool ownDialog;
    // An empty stored text leaves the seven history on its default prize set.
    std::string stored;  // the other history's prize set in the settings; empty: default
    std::vector<std::string> categories;
  } cases[] = {
      {false, "", {"6", "5", "4", "6 + 1b", "5 + 1b", "4 + 1b"}},  // pick-7 default
      {true, "", {"6", "5", "4", "6 + 1b", "5 + 1b", "4 + 1b"}},
      {false, "0 (5,6)", {"6", "5"}},
      {true, "1 (6) (4)", {"6", "4 + 1b"}},
  };
  for (const auto& c : cases) {
    tCheckEnv env(&game);
    const std::string sevenPath = test::WriteGame(env.env.Hist("seven.cvh"), seven);
    if (!c.stored.empty()) env.Config().WriteStringDef(kWinCheckSection, "seven", c.stored, "");
    auto wheel = FullWheel(6, Range(12));
    tDrive drive(*wheel, env.Config());
    tTestDriveModel& m = drive.model;
    ASSERT_TRUE(m.Activate());
    // Before the switch the categories are the small game's own.
    ASSERT_EQ(Categories(m), (std::vector<std::string>{"6", "5", "4", "3", "5 + 1b", "4 + 1b", "3 + 1b"}));
    // Either the model's own history dialog or a history set in the config followed by Activate
    // must count under the new history's prizes.
    if (c.ownDialog) {
      m.ChangeHistory([&](const std::string&, const std::string&, const std::string&, const std::string&,
                          std::string& result) {
        result = sevenPath + ";";
        return true;
      });
    } else {
      env.Config().SetHistory(sevenPath);  // as Win Check's history box does
      EXPECT_TRUE(m.Activate());
    }
    ASSERT_EQ(env.History().FileName(), sevenPath);
    EXPECT_EQ(drive.log.Made, 2) << c.stored;
    EXPECT_EQ(Categories(m), c.categories) << c.stored;
    tWinSet set;
    env.Config().LoadWinSet(set);
    // The model's prize set must equal the set the config loads for the new history.
    EXPECT_TRUE(WinSetsEqual(m.PrizeSet(), set)) << c.stored;
    const tDriveRun plain = test::PlainTestDrive(*wheel, env.History(), 1, 5, env.History().BonusUsed(), set);
    EXPECT_EQ(m.Results().Totals, plain.Totals) << c.stored;
    EXPECT_EQ(m.Results().Texts, plain.Texts) << c.stored;
    // Back to nothing changed: no run.
    EXPECT_FALSE(m.Activate());
  }
}

TEST(TestDriveModel, PrizeSettingsRunOnlyWhenTheCategoriesChange) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(12));
  tDrive drive(*wheel, env.Config());
  tTestDriveModel& m = drive.model;
  m.Activate();
  bool historyMode = false;
  // The bonus count alone: no run, the bonus numbers in use stay.
  m.PrizeSettings([&](bool mode, tWinSet& set) {
    historyMode = mode;
    set.BonusLevels = 0;
    return true;
  });
  EXPECT_TRUE(historyMode);
  EXPECT_EQ(drive.log.Made, 1);
  EXPECT_EQ(env.History().BonusUsed(), 1);
  // New categories: stored for the history, bonus numbers as the set says, a run.
  m.PrizeSettings([](bool, tWinSet& set) {
    // A set with only the 2-match category is stored under the history's key as "0 (2)", turns the
    // bonus numbers off and runs once.
    WinSetClear(set);
    set.BonusLevels = 0;
    WinSetInclude(set, 2, 0, true);
    return true;
  });
  EXPECT_EQ(drive.log.Made, 2);
  EXPECT_EQ(env.History().BonusUsed(), 0);
  EXPECT_EQ(env.Config().GetString(kWinCheckSection, "tl", ""), "0 (2)");
  EXPECT_EQ(m.TotalRows().size(), 1u);
  // Cancelled: nothing.
  m.PrizeSettings([](bool, tWinSet&) { return false; });
  EXPECT_EQ(drive.log.Made, 2);
}

TEST(TestDriveModel, ACancelledRunKeepsThePreviousResultsAndClosesTheWindow) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(12));
  tTestDriveModel m(*wheel, env.Config());
  tFakeProgress::tLog log;
  int cancelAt = 0;
  // Capturing cancelAt by reference lets the test make a later run's progress window cancel.
  m.SetProgressMaker([&] { return std::make_unique<tFakeProgress>(log, cancelAt); });
  std::vector<bool> busy;
  // Each busy call must agree with Running, so the handler sees the running state already
  // switched.
  m.SetBusyHandler([&](bool on) {
    busy.push_back(on);
    EXPECT_EQ(m.Running(), on);
  });
  m.Initialize();
  m.Activate();
  const tDriveRun before = m.Results();
  EXPECT_FALSE(m.CloseRequested());
  cancelAt = 2;
  // This run is cancelled at step 2: the earlier results stay, and the model asks for the window
  // to close.
  m.ToggleBonus();
  EXPECT_TRUE(m.Cancelled());
  EXPECT_TRUE(m.CloseRequested());
  EXPECT_EQ(m.Results().Texts, before.Texts);
  EXPECT_TRUE(m.ResultsReady());
  EXPECT_FALSE(m.Running());
  // Two runs, each switching busy on and then off, the cancelled one included.
  EXPECT_EQ(busy, (std::vector<bool>{true, false, true, false}));
}

}  // namespace
}  // namespace tavo
