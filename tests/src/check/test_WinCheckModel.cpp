/*
 * Exercises the win-check model against small test histories and wheels built in memory. Each test
 * makes a tCheckEnv holding a config, a history and recording dialogs, builds a full or kept
 * wheel, constructs a tWinCheckModel on it, and calls Initialize with a drawing (0 for the newest)
 * and then Start before reading captions, the winner list, the grid and the memo. User actions are
 * driven through model calls. Lambdas stand in for the history, prize and number-pad dialogs, and
 * a fake progress window logs the check and can cancel it. Two tests recompute every result with a
 * plain ticket-by-ticket loop and require equal lists and memos.
 */
#include "check/WinCheckModel.h"

#include <gtest/gtest.h>

#include <cctype>
#include <random>
#include <sstream>

#include "CheckTestWheels.h"
#include "PlainWinCheck.h"
#include "WinCheckTestEnv.h"
#include "core/Format.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "store/uSavedWheels.h"
#include "store/uWheelStream.h"

namespace tavo {
namespace {

using test::FullWheel;
using test::KeptWheel;
using test::Range;
using test::tCheckEnv;

using tLines = std::vector<std::string>;

// Stores the prize-set text in the win-check section under the lower-cased base name of the
// current history file, as the set kept for that history; the empty string is passed along as the
// default.
void SetPrize(tConfigdata& config, const std::string& text) {
  config.WriteStringDef(kWinCheckSection, BaseNameLower(config.Getcvh()->FileName()), text, "");
}

// The typed numbers as the user types them into the edits.
void TypeNumbers(tWinCheckModel& model, const std::string& main, const std::string& bonus = "") {
  // Main edit first, then bonus; the bonus text defaults to empty, so a call with main numbers
  // only also clears any bonus typed before.
  model.EditChanged(kMainEdit, main);
  model.EditChanged(kBonusEdit, bonus);
}

// History mode is chosen only when every wheel number fits the history's pool: 49 stays in it,
// while 50, or a higher power number listed first, sends the model to typed mode.
TEST(WinCheckModel, TheModeFollowsTheHistoryAndTheWheelsHighestNumber) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  env.Restart();  // the pick's history opened at start
  // Restart reopens the pick's history, so the config reports it opened before any model is built.
  ASSERT_TRUE(env.Config().PickHistoryOpened());
  struct {
    std::vector<int> numbers;
    int power;
    bool history;
  } cases[] = {{Range(10), 0, true},
               {{1, 2, 3, 4, 5, 6, 49}, 0, true},
               {{1, 2, 3, 4, 5, 6, 50}, 0, false},  // above the pool
               {{52, 1, 2, 3, 4, 5, 6}, 1, false}};  // a power number stands first and is higher
  for (const auto& c : cases) {
    auto wheel = FullWheel(6, c.numbers, c.power, 60);
    tWinCheckModel model(*wheel, env.Config());
    model.Initialize(0);
    // A failing case is labelled by its last number, which differs between the cases.
    EXPECT_EQ(model.HistoryMode(), c.history) << c.numbers.back();
    EXPECT_TRUE(model.EnterNumbersVisible());
    // The caption names the mode a click switches to, so it reads "Check Your Numbers" in history
    // mode and "Check History" in typed mode.
    EXPECT_EQ(model.EnterNumbersCaption(), c.history ? "Check Your Numbers" : "Check History");
  }
  // Without a history: typed mode, and no way back to history mode.
  env.Config().SetHistory("");
  auto wheel = FullWheel(6, Range(10));
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(0);
  EXPECT_FALSE(model.HistoryMode());
  EXPECT_FALSE(model.EnterNumbersVisible());
  EXPECT_EQ(model.HistoryText(), kNoLottoSelectedText);
}

// Mended: "Check History" shows in typed mode whenever a history with draws is loaded,
// however it became current: opened at start, or made current in the run (the first
// run's histories, a saved wheel's history, a history box), also for a wheel that opened
// in typed mode; and it leads back to the drawing.
TEST(WinCheckModel, CheckHistoryShowsInTypedModeWheneverAHistoryIsLoaded) {
  const test::tCvhGame game = test::SmallGame();
  struct {
    const char* name;
    bool restart;  // the pick's history opened at start
    bool clear;    // no history, as a saved wheel that names none leaves it
    std::vector<int> numbers;
    bool visible;
  } cases[] = {
      {"opened at start", true, false, Range(8), true},
      {"made current in the run", false, false, Range(8), true},
      {"above the pool, made current in the run", false, false, {1, 2, 3, 4, 5, 50}, true},
      {"no history", false, true, Range(8), false},
      {"no history after a start with one", true, true, Range(8), false},
  };
  // A fresh env per case, so a cleared or restarted history never carries into the next case.
  for (const auto& c : cases) {
    tCheckEnv env(&game);
    if (c.restart) env.Restart();
    // The env loads the history even without Restart, so the cases differ only in how it became
    // current.
    ASSERT_TRUE(env.Config().HistoryLoaded()) << c.name;
    if (c.clear) env.History().Clear();
    auto wheel = FullWheel(6, c.numbers, 0, 60);
    tWinCheckModel model(*wheel, env.Config());
    model.Initialize(0);
    model.Start();
    // Forces typed mode whichever mode Initialize chose, including the case with 50 where it is
    // already typed.
    if (model.HistoryMode()) model.ToggleMode();
    ASSERT_FALSE(model.HistoryMode()) << c.name;
    EXPECT_EQ(model.EnterNumbersVisible(), c.visible) << c.name;
    // The caption is checked even where the button is hidden: typed mode always names history
    // mode.
    EXPECT_EQ(model.EnterNumbersCaption(), "Check History") << c.name;
    if (!c.visible) continue;
    model.ToggleMode();
    EXPECT_TRUE(model.HistoryMode()) << c.name;
    // Toggling back lands on the newest drawing, draw 5, with its six main numbers.
    EXPECT_EQ(model.DrawNumber(), 5) << c.name;
    EXPECT_EQ(model.MainNumbers().size(), 6u) << c.name;
  }
}

TEST(WinCheckModel, TextsOfTheWindow) {
  // Fixes English formatting for the test's scope, so captions and counts compare as literal
  // texts.
  ScopedFormatSettings english(test::EnglishFormat());
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(8));
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(0);
  // 28 combinations is 8 choose 6, a full wheel of pick 6 over the eight numbers 1 to 8.
  EXPECT_EQ(model.Caption(), "Win Checking Full Wheel 66008 in 28 combinations");
  EXPECT_EQ(model.YourNumbersText(), "Your 8 numbers:");
  EXPECT_EQ(model.SavedRefText(), "[Not Saved]");
  EXPECT_EQ(model.HistoryText(), "Test Lotto");
  // The help context depends on the mode: one value in history mode, another once ToggleMode
  // switches to typed mode.
  EXPECT_EQ(model.HelpContext(), 10500);
  model.ToggleMode();
  EXPECT_EQ(model.HelpContext(), 10525);
  EXPECT_EQ(model.EnterNumbersHint(), "Use selected history file to check for winners.");
  // "0/0" counts the typed main and bonus numbers, none yet in a fresh typed mode.
  EXPECT_EQ(model.NumCountText(), "0/0");
  model.ToggleMode();
  EXPECT_EQ(model.EnterNumbersHint(), "Enter your own numbers to check for winners.");
}

TEST(WinCheckModel, DrawingNavigation) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  tCvh& h = env.History();
  auto wheel = FullWheel(6, Range(8));
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(0);  // draw 0: the newest
  // Start runs the first check and reports success; navigation is read only after it.
  ASSERT_TRUE(model.Start());
  EXPECT_EQ(model.DrawNumber(), 5);
  // Draw 5 is the newest drawing of the small game, so there is nothing above it and SpinUp
  // reports false.
  EXPECT_FALSE(model.CanSpinUp());
  EXPECT_FALSE(model.SpinUp());
  EXPECT_EQ(model.MinDate(), h.DrawDate(1));
  // The upper date bound is one day past the newest drawing's date.
  EXPECT_EQ(model.MaxDate(), h.DrawDate(5) + 1);
  EXPECT_EQ(model.CurrentDate(), h.DrawDate(5));

  // The range's first drawing is 3: down from there goes to the range's last.
  h.SetFirstDraw(3);
  // With the range set to draws 3 to 4, spinning down from 5 gives 4, then 3, then wraps to 4, the
  // range's last.
  h.SetLastDraw(4);
  EXPECT_TRUE(model.SpinDown());
  EXPECT_EQ(model.DrawNumber(), 4);
  EXPECT_TRUE(model.SpinDown());
  EXPECT_EQ(model.DrawNumber(), 3);
  EXPECT_TRUE(model.SpinDown());
  EXPECT_EQ(model.DrawNumber(), 4);
  // Draw 4's main numbers are the even numbers 2 to 12.
  EXPECT_EQ(model.MainNumbers(), (std::vector<std::uint8_t>{2, 4, 6, 8, 10, 12}));
  // Up goes on to the draw count.
  EXPECT_TRUE(model.SpinUp());
  EXPECT_EQ(model.DrawNumber(), 5);

  // A date outside the range's drawings is ignored; one inside finds its drawing, or
  // the first after it.
  EXPECT_FALSE(model.TakeCalendarDate(h.DrawDate(1)));
  EXPECT_FALSE(model.TakeCalendarDate(h.DrawDate(5)));
  EXPECT_EQ(model.DrawNumber(), 5);
  EXPECT_TRUE(model.TakeCalendarDate(h.DrawDate(3)));
  EXPECT_EQ(model.DrawNumber(), 3);
  // A date between drawings selects the next one: two days after draw 3 yields draw 4.
  EXPECT_TRUE(model.TakeCalendarDate(h.DrawDate(3) + 2));
  EXPECT_EQ(model.DrawNumber(), 4);

  // Draw 1 cannot go down.
  h.SetFirstDraw(1);
  h.SetLastDraw(5);
  tWinCheckModel first(*wheel, env.Config());
  // Initialize with 1 opens draw 1 itself; only 0 means the newest.
  first.Initialize(1);
  ASSERT_TRUE(first.Start());
  EXPECT_EQ(first.DrawNumber(), 1);
  EXPECT_FALSE(first.CanSpinDown());
}

TEST(WinCheckModel, MemoOfADrawingWithABonusNumber) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(8));
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(1);  // 1-2-3-4-5-6 and the bonus 44
  ASSERT_TRUE(model.Start());
  // All 28 tickets win. One holds 1 to 6, 12 hold five of them (6 ways, times 7 or 8), and 15 hold
  // four (6 choose 4, with both 7 and 8); the bonus 44 is not in the wheel.
  EXPECT_EQ(model.MemoLines(), (tLines{"You Matched:", " 6 of 6 Numbers", " 0 of 1 Bonus Numbers", "", "Matches",
                                       "   6 + 0 Bonus:     1", "   5 + 0 Bonus:    12", "   4 + 0 Bonus:    15",
                                       "   3 + 0 Bonus:     -", "   5 + 1 Bonus:     -", "   4 + 1 Bonus:     -",
                                       "   3 + 1 Bonus:     -", "", "Winning Tickets:", "    28 of    28"}));
  EXPECT_EQ(model.MainMatched(), 6);
  EXPECT_EQ(model.BonusMatched(), 0);
  EXPECT_EQ(model.PowerMatched(), 0);
  // One row more than the 28 winners.
  EXPECT_EQ(model.GridRowCount(), 29);
}

TEST(WinCheckModel, MemoOfTypedNumbersWithAPowerNumberAndNoBonus) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  // Pick 5 with the power number 40 listed first; the memo's total shows 15 tickets.
  auto wheel = FullWheel(5, {40, 1, 2, 3, 4, 5, 6}, 1);
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(0);
  ASSERT_TRUE(model.Start());
  model.ToggleMode();
  ASSERT_FALSE(model.HistoryMode());
  // Typed mode shows no memo until a check has run.
  EXPECT_TRUE(model.MemoLines().empty());
  TypeNumbers(model, "01-02-03-40-44-45");
  // CheckNow gets the length of the main text, 17 for six two-digit numbers and five dashes, as do
  // the other typed checks.
  ASSERT_TRUE(model.CheckNow(17));
  // Categories 4 and 3 add up to 3 + 9 = 12 winners of 15, and the typed 40 matches the power
  // number.
  EXPECT_EQ(model.MemoLines(), (tLines{"You Matched:", " 4 of 6 Numbers", " 1 of 1 Power Numbers", "", "Matches",
                                       "   5:     -", "   4:     3", "   3:     9", "", "Winning Tickets:",
                                       "    12 of    15"}));
  EXPECT_EQ(model.PowerMatched(), 1);
  EXPECT_EQ(model.Entry().Text[kMainEdit], "01-02-03-40-44-45");
  // Fewer than ten winners keep the grid's rows.
  EXPECT_EQ(model.GridRowCount(), 13);
  TypeNumbers(model, "40-01-02-44-45-46");
  ASSERT_TRUE(model.CheckNow(17));
  // The second check finds 6 winners, fewer than ten, and the grid keeps the 13 rows of the first
  // check.
  EXPECT_EQ(model.List().Count(), 6);
  EXPECT_EQ(model.GridRowCount(), 13);
}

TEST(WinCheckModel, ATicketWithThreeAndTheBonusUnderThreeWithoutBonusCountsThere) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  // One bonus level: without the bonus, 3 to 6 matches win; with it, only 4 and 5.
  SetPrize(env.Config(), "1 (3,4,5,6) (4,5)");
  auto wheel = FullWheel(6, {1, 3, 9, 17, 20, 21, 23});
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(2);  // 3-9-17-22-31-40, bonus 1
  ASSERT_TRUE(model.Start());
  // Seven numbers in picks of six make 7 tickets; the four that hold 3, 9 and 17 win with 3
  // matches.
  ASSERT_EQ(model.List().Count(), 4);
  // Three of those also hold the bonus 1, yet "3 + bonus" is not a tier, so each counts under 3
  // without bonus.
  EXPECT_EQ(model.List().CountOf(3, 1), 0);
  EXPECT_EQ(model.List().CountOf(3, 0), 4);
  // Column 2 holds a row's match text and column 3 its numbers, with the bonus marked in another
  // colour and matched numbers in bold.
  EXPECT_EQ(model.GridText(2, 1), "3");
  EXPECT_EQ(model.GridText(3, 1),
            "<font color=\"clblue\"><B>01</font></b>-<b>03</b>-<b>09</b>-<b>17</b>-<font color=\"clblack\">20</font>-"
            "<font color=\"clblack\">21</font>");
  EXPECT_EQ(model.GridText(2, 4), "3");
  const tLines& memo = model.MemoLines();
  EXPECT_NE(std::find(memo.begin(), memo.end(), "   3 + 0 Bonus:     4"), memo.end());
}

// A ticket is listed exactly when a category of the prize set in use counts it, in one
// category, and the memo's categories add up to the winners: over prize sets, bonus
// numbers typed and used, with and without a history, counted ticket by ticket.
TEST(WinCheckModel, EveryWinnerIsCountedInOneCategoryOfThePrizeSet) {
  ScopedFormatSettings english(test::EnglishFormat());
  const test::tCvhGame game = test::SmallGame();
  struct tCase {
    const char* name;
    bool history;
    const char* prize;  // typed mode: the set chosen in Prize Settings; null: as loaded
    int k;
    std::vector<int> numbers;
    const char* main;
    const char* bonus;
    // How many bonus numbers the check ends up using.
    std::size_t bonusUsed;
  } cases[] = {
      {"no history, the default set, a bonus typed", false, nullptr, 4, Range(10), "01-02-03-11", "04", 0},
      {"a tier without bonus only", false, "1 (3,4) (4)", 4, Range(10), "01-02-03-11", "04", 1},
      {"tiers with and without bonus", false, "1 (2,3) (2,3)", 4, Range(10), "01-02-03-11", "04", 1},
      {"two bonus levels, the first empty", false, "2 (3) () (2)", 5, Range(11), "01-02-03-11", "04-05", 2},
      {"tiers beyond the bonus numbers in use", false, "0 (2) (3)", 4, Range(10), "01-02-03-11", "04", 0},
      {"more bonus numbers typed than in use", false, "1 (3) (3)", 4, Range(10), "01-02-03", "04-05-06", 1},
      {"a drawing's bonus number", true, nullptr, 6, {1, 3, 9, 17, 20, 21, 23}, nullptr, nullptr, 1},
  };
  for (const tCase& c : cases) {
    // A null game gives an env with no history, so those cases run in typed mode.
    tCheckEnv env(c.history ? &game : nullptr);
    // The pick size follows the case's k, so the pick's defaults fit the wheel.
    env.Config().SetPickSize(c.k);
    // In history mode, the set comes from the one stored for the history.
    if (c.history) SetPrize(env.Config(), "1 (3,4,5,6) (4,5)");
    auto wheel = FullWheel(c.k, c.numbers);
    tWinCheckModel model(*wheel, env.Config());
    model.Initialize(2);
    ASSERT_TRUE(model.Start()) << c.name;
    ASSERT_EQ(model.HistoryMode(), c.history) << c.name;
    if (!c.history) {
      if (c.prize)
        model.PrizeSettings([&](bool, tWinSet& set) {
          WinSetFromText(set, c.prize);
          return true;
        });
      TypeNumbers(model, c.main, c.bonus);
      ASSERT_TRUE(model.CheckNow(static_cast<int>(std::string(c.main).size()))) << c.name;
    }
    const tWinSet& set = model.PrizeSet();
    const tWinList& list = model.List();
    const std::vector<std::uint8_t>& main = model.MainNumbers();
    const std::vector<std::uint8_t>& bonus = model.BonusNumbers();
    // Bonus numbers in use are capped by the set's bonus levels: in one case three are typed but
    // only one is used.
    EXPECT_EQ(bonus.size(), c.bonusUsed) << c.name;
    EXPECT_LE(bonus.size(), set.BonusLevels) << c.name;
    // Ticket by ticket: listed, in order, under the category that counts it.
    std::vector<tWinEntry> expected;
    tWheelReader reader(*wheel);
    tCombination t{};
    // Tickets are numbered from 1 to CombinationCount, the indices the list entries record.
    for (std::int64_t i = 1; i <= wheel->CombinationCount(); ++i) {
      reader.GetCombination(t, i);
      const int m = CommonNumbers(t.data(), c.k, main.data(), static_cast<int>(main.size()));
      const int b = CommonNumbers(t.data(), c.k, bonus.data(), static_cast<int>(bonus.size()));
      // A ticket with bonus matches goes under its (m, b) tier if the set has one; otherwise it
      // falls back to (m, 0), and with neither it is not listed.
      if (b > 0 && WinSetHas(set, m, b))
        expected.push_back({static_cast<std::int32_t>(i), static_cast<std::uint16_t>(m), static_cast<std::uint16_t>(b)});
      else if (WinSetHas(set, m, 0))
        expected.push_back({static_cast<std::int32_t>(i), static_cast<std::uint16_t>(m), 0});
    }
    // Items compare in order, so the list must also be ordered by ticket index.
    EXPECT_EQ(list.Items(), expected) << c.name;
    // The grid says " + b" only of a ticket counted with its bonus.
    for (std::size_t r = 0; r < list.Items().size(); ++r)
      EXPECT_EQ(model.GridText(2, static_cast<std::int64_t>(r) + 1).find("+ b") != std::string::npos,
                list.Items()[r].Bonus != 0)
          << c.name << ", row " << r + 1;
    // The memo's categories add up to its winning tickets.
    std::int64_t categories = 0;
    bool inMatches = false;
    std::string total;
    // Lines from "Matches" to the next blank line are categories; each ends in its count after the
    // last space, or in "-" when empty, which adds nothing.
    for (std::size_t i = 0; i < model.MemoLines().size(); ++i) {
      const std::string& line = model.MemoLines()[i];
      if (line == "Matches") inMatches = true;
      else if (line.empty()) inMatches = false;
      else if (inMatches && line.back() != '-') categories += std::stoll(line.substr(line.rfind(' ') + 1));
      // The line after "Winning Tickets:" holds the winners and the total.
      if (line == "Winning Tickets:") total = model.MemoLines()[i + 1];
    }
    EXPECT_EQ(categories, list.Count()) << c.name;
    // Format pads both counts to five places behind an empty prefix, as in "   175 of   210".
    EXPECT_EQ(total, Format("%s %5.0n of %5.0n", {"", list.Count(), wheel->CombinationCount()})) << c.name;
  }
  // The figures of the report: pick 4, 01 to 10, 01-02-03-11 with the bonus 04.
  tCheckEnv env;
  // This env has no history, so the check runs in typed mode without a toggle.
  env.Config().SetPickSize(4);
  auto wheel = FullWheel(4, Range(10));
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(0);
  ASSERT_TRUE(model.Start());
  TypeNumbers(model, "01-02-03-11", "04");
  ASSERT_TRUE(model.CheckNow(11));
  // There are 10 choose 4 = 210 tickets. 1, 2 and 3 are in the wheel and 11 is not, so the best
  // match is 3 of 4. 3 matches come in 1 x 7 = 7 tickets, 2 in 3 x 21 = 63 and 1 in 3 x 35 = 105,
  // for 175 winners; the typed 04 goes unused, so no bonus line shows.
  EXPECT_EQ(model.MemoLines(), (tLines{"You Matched:", " 3 of 4 Numbers", "", "Matches", "   4:     -", "   3:     7",
                                       "   2:    63", "   1:   105", "", "Winning Tickets:", "   175 of   210"}));
}

TEST(WinCheckModel, NoWinners) {
  ScopedFormatSettings english(test::EnglishFormat());
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  // 12 numbers from 30 to 41 make 924 tickets; only 35 is drawn, one match, below every tier of
  // the set.
  auto wheel = FullWheel(6, Range(12, 30));  // 30..41 against 7-14-21-28-35-42
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(0);
  ASSERT_TRUE(model.Start());
  EXPECT_EQ(model.List().Count(), 0);
  // With no winners, row 1 of the numbers column carries the no-tickets text.
  EXPECT_EQ(model.GridText(3, 1), kNoTicketsMatched);
  EXPECT_EQ(model.MemoLines().back(), "     0 of   924");
}

// Pick 6 of 1..20 with sums 115..185 (above any such sum) and odd/even {2, 3, 4}: none
// pass. Written to a stream, read back, saved in the store and loaded again, the wheel
// still holds no ticket.
TEST(WinCheckModel, AWheelInWhichNothingPassedStaysEmptyOnceSavedAndLoaded) {
  ScopedFormatSettings english(test::EnglishFormat());
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto made = FullWheel(6, Range(20));
  // The largest sum of six numbers from 1 to 20 is 15 + 16 + ... + 20 = 105, so a low limit of 115
  // rejects every ticket.
  tFilterRec sums = NewFilterRec(ftSums, 6, 49, made->Total());
  sums.Low = 115;
  sums.High = 185;
  tFilterRec odd = NewFilterRec(ftOdd, 6, 49, made->Total());
  // The odd/even filter adds its own choices; the sums filter alone already empties the wheel.
  for (int c : {2, 3, 4}) odd.Choices.Include(c);
  made->AddFilter(sums);
  made->AddFilter(odd);
  made->ApplyFilters({}, tFilterContext{}, 1000000);
  ASSERT_EQ(made->CombinationCount(), 0);

  std::stringstream stream;
  // Read back into a different wheel of 12 numbers, so a pass shows the load replaces its
  // contents, the count of 0 included.
  SaveToStream(*made, stream);
  auto read = FullWheel(6, Range(12));
  ASSERT_TRUE(LoadFromStream(*read, stream));
  EXPECT_EQ(read->CombinationCount(), 0);
  EXPECT_EQ(read->Title(), "Filtered Wheel 66020 in 0 combinations");
  EXPECT_EQ(BinaryFileName(*read), "6200-0F.bsw");

  test::TempDir dir;
  // A store in a temporary folder; the wheel just saved is entry 0.
  tSavedWheels store(dir.File("nessatavo.sw"));
  ASSERT_TRUE(store.SaveWheel(*read));
  EXPECT_EQ(store.CombinationCount(0), 0);  // the saved-wheels grid's count
  auto loaded = FullWheel(6, Range(12));
  ASSERT_TRUE(store.LoadWheel(*loaded, 0));
  EXPECT_EQ(loaded->CombinationCount(), 0);
  EXPECT_EQ(loaded->Title(), "Filtered Wheel 66020 in 0 combinations");

  tWinCheckModel model(*loaded, env.Config());
  model.Initialize(0);
  ASSERT_TRUE(model.Start());
  // A model on the empty wheel still starts: zero tickets, no winners, and a total of 0 of 0.
  EXPECT_EQ(model.TicketCount(), 0);
  EXPECT_EQ(model.List().Count(), 0);
  EXPECT_EQ(model.GridText(3, 1), kNoTicketsMatched);
  EXPECT_EQ(model.MemoLines().back(), "     0 of     0");
}

TEST(WinCheckModel, TheVerificationBeforeATypedCheck) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(8));
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(0);
  model.Start();
  model.ToggleMode();
  tRecordingDialogs& dialogs = env.env.dialogs;
  // With nothing typed, CheckNow refuses, shows one message and leaves the memo empty.
  EXPECT_FALSE(model.CheckNow(0));
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  EXPECT_EQ(dialogs.Messages[0].Text, kNoNumbersEnteredText);
  EXPECT_TRUE(model.MemoLines().empty());

  TypeNumbers(model, "01-02-3");
  // Recorded answers go to the next questions in order; No to the verify question cancels the
  // check.
  dialogs.Answers = {tDialogResult::No};
  EXPECT_FALSE(model.CheckNow(7));
  ASSERT_EQ(dialogs.Messages.size(), 2u);
  EXPECT_EQ(dialogs.Messages[1].Text,
            "You have only entered 3 numbers to check but your wheel has 6 numbers in each combination. Win Check "
            "anyway?");
  EXPECT_EQ(dialogs.Messages[1].Caption, "Verify Checking");
  EXPECT_EQ(dialogs.Messages[1].Buttons, tDialogButtons::YesNo);
  EXPECT_EQ(dialogs.Messages[1].Icon, tDialogIcon::Warning);
  EXPECT_TRUE(model.MemoLines().empty());
  // Check Now first completes the one-digit number as Enter would.
  EXPECT_EQ(model.Entry().Text[kMainEdit], "01-02-03");

  TypeNumbers(model, "07");
  // Yes goes on with a single typed number, and the message uses the singular "number".
  dialogs.Answers = {tDialogResult::Yes};
  EXPECT_TRUE(model.CheckNow(2));
  EXPECT_EQ(dialogs.Messages.back().Text,
            "You have only entered 1 number to check but your wheel has 6 numbers in each combination. Win Check "
            "anyway?");
  // 07 is among the wheel's 1 to 8, so one of one matches.
  EXPECT_EQ(model.MemoLines()[1], " 1 of 1 Numbers");
}

TEST(WinCheckModel, TheHeadingShowsTheDrawnNumbers) {
  test::tCvhGame game = test::SmallGame();
  // Draw 5's first bonus number becomes 8, a wheel number.
  game.Draws[4].Bonus[0] = 8;
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, {7, 8, 9, 14, 15, 21, 22});
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(0);  // 7-14-21-28-35-42 and the bonus 8
  ASSERT_TRUE(model.Start());
  const std::vector<tHeadingNumber> wheelNumbers = model.HeadingWheelNumbers();
  ASSERT_EQ(wheelNumbers.size(), 7u);
  // Wheel numbers are highlighted when drawn as main or bonus: 07 is a main number, 08 the bonus,
  // 09 neither; each carries a dash except the last.
  EXPECT_EQ(wheelNumbers[0], (tHeadingNumber{"07-", true}));
  EXPECT_EQ(wheelNumbers[1], (tHeadingNumber{"08-", true}));
  EXPECT_EQ(wheelNumbers[2], (tHeadingNumber{"09-", false}));
  EXPECT_EQ(wheelNumbers[6], (tHeadingNumber{"22", false}));
  const std::vector<tHeadingNumber> drawn = model.HeadingDrawNumbers();
  ASSERT_EQ(drawn.size(), 7u);
  EXPECT_EQ(drawn[0], (tHeadingNumber{"07-", true}));
  // Drawn numbers are highlighted when they are in the wheel; 28 is not.
  EXPECT_EQ(drawn[3], (tHeadingNumber{"28-", false}));
  EXPECT_EQ(drawn[5], (tHeadingNumber{"42 ", false}));  // a blank after the last main number
  EXPECT_EQ(drawn[6], (tHeadingNumber{"08 ", true}));
  // Typed mode has no drawing: no drawn row and no highlight on wheel numbers.
  model.ToggleMode();
  EXPECT_TRUE(model.HeadingDrawNumbers().empty());
  EXPECT_FALSE(model.HeadingWheelNumbers()[0].Highlight);
}

// Mended: at most 4 bonus numbers take part, whatever the history holds in use.
TEST(WinCheckModel, AtMostFourBonusNumbersTakePart) {
  const test::tCvhGame game = test::SmallGame(6);
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(8, 40));
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(1);
  ASSERT_TRUE(model.Start());
  // Bonus numbers in use are raised to 6 after the start, and the recheck reads them again.
  env.History().SetBonusUsed(6);
  ASSERT_TRUE(model.RecheckDrawing(1));
  // Only four of the drawing's bonus numbers, 44 to 47, take part.
  EXPECT_EQ(model.BonusNumbers(), (std::vector<std::uint8_t>{44, 45, 46, 47}));
}

TEST(WinCheckModel, BonusNumbersOfTheirOwnPoolAreNotUsedInHistoryMode) {
  test::tCvhGame game = test::SmallGame();
  game.GameFlags = 0x40;
  game.Pools[0].MaxBonus = 10;
  // Every drawing's bonus is 7, inside the wheel of 1 to 8, so any use of it would show in the
  // bonus list.
  for (auto& d : game.Draws) d.Bonus[0] = 7;
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(8));
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(1);
  ASSERT_TRUE(model.Start());
  // Neither the model nor the history keeps a bonus number in use.
  EXPECT_TRUE(model.BonusNumbers().empty());
  EXPECT_EQ(env.History().BonusUsed(), 0);
}

TEST(WinCheckModel, ChangingTheHistory) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  test::tCvhGame other = test::SmallGame(0);
  other.Name = "Other Lotto";
  // The other game ends one drawing earlier than the current one.
  other.Draws.pop_back();
  // A ";" in the file name: the result is split at its last ";".
  const std::string otherPath = test::WriteGame(env.env.Hist("Other;1.cvh"), other);
  auto wheel = FullWheel(6, Range(8));
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(2);
  ASSERT_TRUE(model.Start());

  // The dialog gets the pick's last history lower-cased, the state, the folders.
  std::vector<std::string> offered;
  std::string answer;
  bool choose = true;
  // The lambda records the current name, state and data folder and answers with "path;state"; the
  // fourth argument is ignored.
  auto select = [&](const std::string& current, const std::string& state, const std::string& dataDir,
                    const std::string&, std::string& result) {
    offered = {current, state, dataDir};
    result = answer;
    return choose;
  };
  // The same file again (other case): nothing changes.
  std::string upper = env.path;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The upper-cased path names the loaded file when compared regardless of case, so nothing
  // changes and its state "on" is not stored.
  answer = upper + ";on";
  model.ChangeHistory(select);
  EXPECT_EQ(offered[0], LowerCase(env.path));
  EXPECT_EQ(offered[2], env.Config().DataDir());
  EXPECT_EQ(model.DrawNumber(), 2);
  EXPECT_NE(env.Config().LastState(), "on");

  // Another file: its path keeps its case, the state after the last ";" is kept, the
  // newest drawing is checked and the prize set loses the bonus level.
  answer = otherPath + ";ny";
  model.ChangeHistory(select);
  ASSERT_TRUE(env.Config().HistoryLoaded());
  EXPECT_EQ(env.History().FileName(), otherPath);
  EXPECT_EQ(env.Config().LastState(), "ny");
  EXPECT_EQ(model.HistoryText(), "Other Lotto");
  // With its last drawing dropped, the other game's newest is draw 4.
  EXPECT_EQ(model.DrawNumber(), 4);
  EXPECT_EQ(model.MainNumbers(), (std::vector<std::uint8_t>{2, 4, 6, 8, 10, 12}));
  // The other game's set has no bonus level.
  EXPECT_EQ(model.PrizeSet().BonusLevels, 0);
  EXPECT_TRUE(model.HistoryMode());

  // "No File": no history, typed mode, and history mode is not offered.
  answer = "";
  model.ChangeHistory(select);
  EXPECT_FALSE(env.Config().HistoryLoaded());
  EXPECT_FALSE(model.HistoryMode());
  EXPECT_FALSE(model.EnterNumbersVisible());
  EXPECT_EQ(model.HistoryText(), kNoLottoSelectedText);
}

// Mended: one drawing gives one answer whichever way Win Check came to its history:
// opened on it, its history box switched to it, or the pick's last history reloaded
// behind a cancelled box. Each history is checked under the prize set stored for it, else
// its default, never under the set of the lottery before.
TEST(WinCheckModel, AHistoryIsCheckedUnderItsOwnPrizesWhicheverWayItCame) {
  struct tCase {
    const char* name;
    std::string storedA, storedB;  // empty: the default
    const test::tCvhGame* b;       // null: "No File"
    const char* prizeB;
  };
  const test::tCvhGame seven = test::SevenGame();
  const test::tCvhGame noBonus = test::SmallGame(0);
  const tCase cases[] = {
      {"to a pick-7 game's default", "1 (3) (3)", "", &seven, "1 (4,5,6,7) (4,5,6)"},
      {"to a pick-7 game's stored set", "", "1 (6) (4)", &seven, "1 (6) (4)"},
      {"to a game without bonus numbers", "1 (6) (5)", "0 (4,5)", &noBonus, "0 (4,5)"},
      {"to no history: the pick's default", "1 (5) (4)", "", nullptr, "0 (3,4,5,6)"},
  };
  const test::tCvhGame a = test::SmallGame();
  // The three ways a history can become current for the model.
  enum tWay { kOpenedOnB, kSwitchedToB, kReloadedBehindTheBox };
  struct tAnswer {
    std::string prize;
    int bonusUsed = 0;
    tWinCounts counts{};
    std::int64_t winners = 0;
    tLines memo;
    std::vector<std::uint8_t> main, bonus;
  };
  for (const tCase& c : cases) {
    std::vector<tAnswer> answers;
    for (tWay way : {kOpenedOnB, kSwitchedToB, kReloadedBehindTheBox}) {
      // Without history b there is no pick's last history to reload behind the box.
      if (!c.b && way == kReloadedBehindTheBox) continue;
      tCheckEnv env(&a);
      const std::string pathB = c.b ? test::WriteGame(env.env.Hist("bb.cvh"), *c.b) : std::string();
      // Stored sets go under base-name keys: "bb" matches bb.cvh, and "tl" holds the set for
      // history a.
      if (!c.storedA.empty()) env.Config().WriteStringDef(kWinCheckSection, "tl", c.storedA, "");
      if (!c.storedB.empty()) env.Config().WriteStringDef(kWinCheckSection, "bb", c.storedB, "");
      if (way == kOpenedOnB) env.Config().SetHistory(pathB);
      if (way == kReloadedBehindTheBox) {
        // B is recorded as the pick's last history while a is loaded again as current, with all
        // its bonus numbers in use.
        env.Config().SetHistory(pathB);  // the pick's last history
        ASSERT_TRUE(env.History().LoadHistory(env.path)) << c.name;
        env.History().SetBonusUsed(env.History().BonusCount());
      }
      // The newest drawing's numbers, its bonus number (1) and 47 among them.
      auto wheel = FullWheel(6, {1, 2, 7, 14, 21, 28, 35, 42, 47, 49});
      tWinCheckModel model(*wheel, env.Config());
      model.Initialize(0);
      model.Start();
      if (way == kSwitchedToB) {
        // The chosen path, with an empty state after the ";".
        model.ChangeHistory([&](auto&&, auto&&, auto&&, auto&&, std::string& result) {
          result = pathB + ";";
          return true;
        });
      }
      // A cancelled box makes the model reload the pick's last history, b.
      if (way == kReloadedBehindTheBox) model.ChangeHistory([](auto&&...) { return false; });
      ASSERT_EQ(model.HistoryText(), c.b ? c.b->Name : kNoLottoSelectedText) << c.name << ", way " << way;
      // Every way must yield b's own set: the one stored for it, else its default, never a's.
      EXPECT_EQ(WinSetToText(model.PrizeSet()), c.prizeB) << c.name << ", way " << way;
      tAnswer got{WinSetToText(model.PrizeSet()), env.History().BonusUsed(), model.Counts(), model.List().Count(),
                  model.MemoLines(), model.MainNumbers(), model.BonusNumbers()};
      // Without a history there is no drawing to check.
      if (!answers.empty() && c.b) {
        const tAnswer& first = answers.front();
        EXPECT_EQ(got.bonusUsed, first.bonusUsed) << c.name << ", way " << way;
        EXPECT_EQ(got.winners, first.winners) << c.name << ", way " << way;
        EXPECT_EQ(got.memo, first.memo) << c.name << ", way " << way;
        EXPECT_EQ(got.main, first.main) << c.name << ", way " << way;
        EXPECT_EQ(got.bonus, first.bonus) << c.name << ", way " << way;
        EXPECT_TRUE(got.counts == first.counts) << c.name << ", way " << way;
      }
      if (c.b) {
        // The wheel holds the newest drawing's numbers, so every way with a history finds winners.
        EXPECT_GT(got.winners, 0) << c.name << ", way " << way;
      }
      answers.push_back(got);
    }
  }
}

// Mended: the history is read again after the dialog, whatever it returned; the look-up
// of the pick's last history may itself have cleared it.
TEST(WinCheckModel, AHistoryClearedBehindTheDialogEndsHistoryMode) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(8));
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(0);
  ASSERT_TRUE(model.Start());
  // Pick 5 has no last history, so the look-up behind the cancelled dialog clears the current one.
  env.Config().SetPickSize(5);  // no last history for pick 5
  model.ChangeHistory([](auto&&...) { return false; });
  EXPECT_FALSE(env.Config().HistoryLoaded());
  EXPECT_FALSE(model.HistoryMode());
  EXPECT_FALSE(model.EnterNumbersVisible());
  // An empty entry counts as a cancelled dialog.
  model.ChangeHistory({});
  EXPECT_FALSE(model.HistoryMode());
}

// Mended: a history reloaded behind a cancelled dialog keeps the draw number in its range.
TEST(WinCheckModel, AHistoryReloadedBehindTheDialogClampsTheDrawNumber) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  test::tCvhGame other = test::SmallGame();
  // Four drawings, one fewer than the current history's five.
  other.Draws.resize(4);
  const std::string otherPath = test::WriteGame(env.env.Hist("other.cvh"), other);
  env.Config().SetHistory(otherPath);  // the pick's last history
  ASSERT_TRUE(env.History().LoadHistory(env.path));  // while another one is current
  auto wheel = FullWheel(6, Range(8));
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(0);
  ASSERT_TRUE(model.Start());
  ASSERT_EQ(model.DrawNumber(), 5);
  // Cancelling reloads the other history; draw 5 no longer exists there, so the draw number drops
  // to its newest, 4.
  model.ChangeHistory([](auto&&...) { return false; });
  EXPECT_EQ(env.History().FileName(), otherPath);
  EXPECT_EQ(model.DrawNumber(), 4);
  EXPECT_EQ(model.MainNumbers(), (std::vector<std::uint8_t>{2, 4, 6, 8, 10, 12}));
}

// Mended: with no current name the chosen file is taken (an empty name is in every
// text, but it equals no base name).
TEST(WinCheckModel, AFileChosenWithoutACurrentHistoryIsTaken) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(8));
  env.Config().SetPickSize(5);
  // Pick 5 has no history of its own, so opening it leaves none loaded.
  env.Config().OpenPickHistory();
  ASSERT_FALSE(env.Config().HistoryLoaded());
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(0);
  ASSERT_TRUE(model.Start());
  ASSERT_FALSE(model.HistoryMode());
  std::string offered = "?";
  model.ChangeHistory([&](const std::string& current, auto&&, auto&&, auto&&, std::string& result) {
    offered = current;
    result = env.path + ";";
    return true;
  });
  // An empty current name is offered, and the chosen path is still taken.
  EXPECT_EQ(offered, "");
  EXPECT_TRUE(env.Config().HistoryLoaded());
  EXPECT_EQ(model.DrawNumber(), 5);
  // Still typed mode, and history mode is offered now that a history is loaded.
  EXPECT_FALSE(model.HistoryMode());
  EXPECT_TRUE(model.EnterNumbersVisible());
}

TEST(WinCheckModel, PrizeSettingsReplaceTheSetOnOkOnly) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(8));
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(1);
  ASSERT_TRUE(model.Start());
  ASSERT_EQ(model.List().Count(), 28);
  bool asked = false;
  // The model is in history mode, so the callback gets true; it changes the set but returns false,
  // as Cancel would.
  model.PrizeSettings([&](bool historyMode, tWinSet& set) {
    asked = historyMode;
    WinSetFromText(set, "0 (5)");
    return false;
  });
  EXPECT_TRUE(asked);
  // The default set and the 28 winners survive the cancel.
  EXPECT_EQ(WinSetToText(model.PrizeSet()), "1 (3,4,5,6) (3,4,5)");
  EXPECT_EQ(model.List().Count(), 28);
  model.PrizeSettings([&](bool, tWinSet& set) {
    WinSetFromText(set, "0 (5,6)");
    return true;
  });
  EXPECT_EQ(WinSetToText(model.PrizeSet()), "0 (5,6)");
  EXPECT_EQ(env.History().BonusUsed(), 0);
  // "0 (5,6)" has no bonus level, so none is used; 12 tickets with five matches plus the one with
  // six make 13.
  EXPECT_EQ(model.List().Count(), 13);
  EXPECT_TRUE(model.BonusNumbers().empty());
  // Win Check does not store the set.
  EXPECT_FALSE(env.Config().KeyExists(kWinCheckSection, "tl"));
}

TEST(WinCheckModel, TheNumberPadFillsTheEdits) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(8));
  tWinCheckModel model(*wheel, env.Config());
  model.Initialize(0);
  model.ToggleMode();
  // Numbers are included out of order.
  model.NumberPad([](tNumberSet& main, tNumberSet& bonus) {
    main.Include(12);
    main.Include(3);
    bonus.Include(40);
    return true;
  });
  // The pad's sets come back sorted and two-digit, and the count text reads 2 main and 1 bonus.
  EXPECT_EQ(model.Entry().Text[kMainEdit], "03-12");
  EXPECT_EQ(model.Entry().Text[kBonusEdit], "40");
  EXPECT_EQ(model.NumCountText(), "2/1");
  model.NumberPad([](tNumberSet& main, tNumberSet&) {
    main.Clear();
    return false;
  });
  // Returning false leaves the edits as they were, though the callback cleared its set.
  EXPECT_EQ(model.Entry().Text[kMainEdit], "03-12");
}

TEST(WinCheckModel, ACancelledCheckChangesNothing) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  auto wheel = FullWheel(6, Range(35));  // 1,623,160 tickets
  tWinCheckModel model(*wheel, env.Config());
  test::tFakeProgress::tLog log;
  int cancelAt = 0;
  // Each window made writes to the shared log; the lambda reads cancelAt each time it makes a
  // window.
  model.SetProgressMaker([&] { return std::make_unique<test::tFakeProgress>(log, cancelAt); });
  std::vector<bool> busy;
  // Records each busy on and off in order.
  model.SetBusyHandler([&](bool on) { busy.push_back(on); });
  model.Initialize(3);
  ASSERT_TRUE(model.Start());
  EXPECT_EQ(log.Caption, "Win Check");
  EXPECT_EQ(log.Label, "Checking Ticket:");
  EXPECT_EQ(log.First, 1);
  EXPECT_EQ(log.Last, 1623160);
  EXPECT_EQ(log.Lotto, "Test Lotto");
  // A check of 1,623,160 tickets reports at least ten positions.
  EXPECT_GE(log.Positions.size(), 10u);
  // One busy on and one off around the first check.
  EXPECT_EQ(busy, (std::vector<bool>{true, false}));
  const tLines memo = model.MemoLines();
  const std::int64_t winners = model.List().Count();
  const std::vector<std::uint8_t> numbers = model.MainNumbers();

  // With cancelAt set, the next check is cancelled: SpinDown fails, and the drawing, memo, winners
  // and numbers stay those of draw 3.
  cancelAt = 2;
  EXPECT_FALSE(model.SpinDown());
  EXPECT_EQ(model.DrawNumber(), 3);
  EXPECT_EQ(model.MemoLines(), memo);
  EXPECT_EQ(model.List().Count(), winners);
  EXPECT_EQ(model.MainNumbers(), numbers);
  // The cancelled check still adds a busy on and off, ending off.
  EXPECT_EQ(busy.size(), 4u);
  EXPECT_FALSE(busy.back());
  EXPECT_EQ(log.Made, 2);
}

TEST(WinCheckModel, SmallChecksRunWithoutTheProgressWindow) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  // 20 choose 6 = 38,760 tickets are checked without any progress window being made.
  auto wheel = FullWheel(6, Range(20));
  tWinCheckModel model(*wheel, env.Config());
  test::tFakeProgress::tLog log;
  model.SetProgressMaker([&] { return std::make_unique<test::tFakeProgress>(log); });
  model.Initialize(0);
  ASSERT_TRUE(model.Start());
  EXPECT_EQ(log.Made, 0);
}

TEST(WinCheckModel, RealCanadaDrawsAgreeWithThePlainLoop) {
  const test::tCvhGame game = test::Canada649Game(test::TestDataDir());
  tCheckEnv env(&game, "can649.cvh");
  ASSERT_TRUE(env.Config().HistoryLoaded());
  const int draws = env.History().DrawCount();
  ASSERT_GT(draws, 4000);
  // A fixed seed makes the numbers and the steps repeat on every run.
  std::mt19937 gen(649);
  const std::vector<int> numbers = test::RandomNumbers(gen, 14, 0, 49);
  auto full = FullWheel(6, numbers);
  auto kept = KeptWheel(6, numbers, test::RandomOrdinals(gen, 6, 14, 0, 0.3));
  // A full wheel and a kept wheel over the same 14 numbers.
  for (tFilteredWheel* wheel : {full.get(), kept.get()}) {
    tWinCheckModel model(*wheel, env.Config());
    model.Initialize(0);
    ASSERT_TRUE(model.Start());
    ASSERT_TRUE(model.HistoryMode());
    for (int step = 0; step < 40; ++step) {
      const std::vector<std::uint8_t> main = model.MainNumbers();
      ASSERT_EQ(main.size(), 6u);
      // This history has one bonus number in use.
      ASSERT_EQ(model.BonusNumbers().size(), 1u);
      tWinList plain;
      test::PlainWinCheck(*wheel, main, model.BonusNumbers(), model.PrizeSet(), plain);
      EXPECT_EQ(model.List().Items(), plain.Items()) << model.DrawNumber();
      EXPECT_EQ(model.MemoLines(), test::PlainMemo(*wheel, main, model.BonusNumbers(), model.PrizeSet(), plain));
      // Each step goes back 1 to 100 drawings; 40 steps cover at most 4000, so starting at the
      // newest of over 4000 drawings never passes draw 1.
      ASSERT_TRUE(model.RecheckDrawing(model.DrawNumber() - 1 - static_cast<int>(gen() % 100)));
    }
  }
}

TEST(WinCheckModel, TypedChecksAgreeWithThePlainLoop) {
  const test::tCvhGame game = test::SmallGame();
  tCheckEnv env(&game);
  std::mt19937 gen(11);
  for (int round = 0; round < 20; ++round) {
    // k cycles through 3 to 8; a power number is used on rounds 1, 5, 9 and so on.
    const int k = 3 + round % 6;
    const int p = round % 4 == 1 ? 1 : 0;
    const std::vector<int> numbers = test::RandomNumbers(gen, k + 5, p, 49);
    // Odd rounds use a full wheel, even rounds a kept one.
    auto wheel = round % 2 ? FullWheel(k, numbers, p) : KeptWheel(k, numbers, test::RandomOrdinals(gen, k, k + 5, p, 0.4), p);
    tWinCheckModel model(*wheel, env.Config());
    model.Initialize(0);
    model.Start();
    if (model.HistoryMode()) model.ToggleMode();
    std::vector<int> pool = Range(49);
    std::shuffle(pool.begin(), pool.end(), gen);
    std::string main, bonus;
    std::vector<std::uint8_t> m, b;
    // k + 1 main numbers from the front of the shuffled pool.
    for (int i = 0; i < k + 1; ++i) {
      main += (i ? "-" : "") + TwoDigits(pool[static_cast<size_t>(i)]);
      m.push_back(static_cast<std::uint8_t>(pool[static_cast<size_t>(i)]));
    }
    // 0 to 2 bonus numbers from index 30 on, apart from the at most nine main numbers at the
    // front.
    for (int i = 0; i < round % 3; ++i) {
      bonus += (i ? "-" : "") + TwoDigits(pool[static_cast<size_t>(30 + i)]);
      b.push_back(static_cast<std::uint8_t>(pool[static_cast<size_t>(30 + i)]));
    }
    TypeNumbers(model, main, bonus);
    ASSERT_TRUE(model.CheckNow(static_cast<int>(main.size())));
    tWinList plain;
    test::PlainWinCheck(*wheel, m, b, model.PrizeSet(), plain);
    EXPECT_EQ(model.List().Items(), plain.Items()) << round;
    EXPECT_EQ(model.MemoLines(), test::PlainMemo(*wheel, m, b, model.PrizeSet(), plain)) << round;
  }
}

TEST(WinCheckModel, PickerDateFormatUsesQtLetters) {
  // The month letter m becomes M, and the given separator replaces "/"; day and year letters stay.
  EXPECT_EQ(PickerDateFormat("m/d/yyyy", '/'), "M/d/yyyy");
  EXPECT_EQ(PickerDateFormat("dd/mm/yyyy", '.'), "dd.MM.yyyy");
  // Only "/" is replaced, so dashes stay.
  EXPECT_EQ(PickerDateFormat("yyyy-mm-dd", '/'), "yyyy-MM-dd");
  // Quoted text stays as written, and mmmm becomes MMMM.
  EXPECT_EQ(PickerDateFormat("d 'de' mmmm", '/'), "d 'de' MMMM");
}

}  // namespace
}  // namespace tavo
