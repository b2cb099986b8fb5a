#include "check/DrawRangeModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <memory>

#include "CvhTestEncoder.h"
#include "TestSupport.h"
#include "core/DateUtils.h"
#include "history/cvhFormat.h"
#include "history/cvhu.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

// count drawings, one a day from 1 March 2001 (two on each day listed in doubles),
// main numbers 1..6 and a bonus.
test::tCvhGame DailyGame(int count, int bonus, std::vector<test::tCvhPool> pools, std::uint8_t flags = 0,
                         const std::vector<int>& doubles = {}) {
  test::tCvhGame g;
  g.Name = "Range Lotto";
  g.DrawSize = 6;
  g.MainCount = 6;
  g.BonusCount = bonus;
  g.GameFlags = flags;
  g.Pools = std::move(pools);
  int day = 0;
  for (int i = 0; i < count; ++i) {
    test::tCvhDraw d;
    d.Date = AddDaysToPackedDate(test::PackDate(2001, 3, 1), day);
    if (std::find(doubles.begin(), doubles.end(), i + 1) == doubles.end()) ++day;
    for (int n = 1; n <= 6; ++n) d.Main.push_back(static_cast<std::uint8_t>(n));
    for (int b = 0; b < bonus; ++b) d.Bonus.push_back(static_cast<std::uint8_t>(7 + b));
    g.Draws.push_back(d);
  }
  return g;
}

std::unique_ptr<tCvh> Load(const test::tCvhGame& game) {
  auto h = std::make_unique<tCvh>();
  EXPECT_TRUE(h->LoadHistoryFromBytes(test::EncodeCvh(game, {}), "range.cvh"));
  return h;
}

int Day(const tCvh& h, int drawing) { return h.DrawDate(drawing); }

class DrawRange : public ::testing::Test {
 protected:
  ScopedFormatSettings english_{test::EnglishFormat()};
};

// The one rule by which the main window and Test Drive put the dialog's values within
// the history.
TEST(DrawRangeClamp, TableOfCases) {
  struct {
    int draws;
    std::int32_t start, end, wantStart, wantEnd;
  } cases[] = {
      {100, 50, 80, 50, 80},         {100, 150, 200, 100, 100}, {100, 90, 80, 80, 80},
      {100, -30, 80, -30, 80},       {100, -500, 80, -80, 80},  {100, 5, 0, 1, 1},
      {100, INT_MIN, 100, -100, 100}, {100, -1, -7, -1, 1},      {100, 0, 70, 0, 70},
      {100, 1, INT_MAX, 1, 100},     {100, 0, 500, 0, 100},     {100, 5, -3, 1, 1},
      {0, 7, 9, 1, 1},               {0, -4, 9, -1, 1},  // no drawings: the range of one
  };
  for (const auto& t : cases) {
    std::int32_t s = t.start, e = t.end;
    ClampDrawRange(t.draws, s, e);
    EXPECT_EQ(s, t.wantStart) << t.draws << ": " << t.start << "," << t.end;
    EXPECT_EQ(e, t.wantEnd) << t.draws << ": " << t.start << "," << t.end;
  }
}

TEST_F(DrawRange, TheLast500Of1000OpenWithTheFixedRange) {
  auto h = Load(DailyGame(1000, 1, {{test::PackDate(2000, 1, 1), 49, 0}}));
  h->SetFirstDraw(-500);
  h->SetLastDraw(1000);
  tDrawRangeModel m(*h, h->FirstDraw(), h->LastDraw(), false);
  EXPECT_EQ(m.Caption(), "Set Range - Range Lotto");
  EXPECT_TRUE(m.FixedRange());
  EXPECT_EQ(m.FixedCount(), 500);
  EXPECT_EQ(m.Start(), 500);
  EXPECT_FALSE(m.StartEnabled());
  EXPECT_EQ(m.Stop(), 1000);
  EXPECT_EQ(m.FixedMaximum(), 1000);
  EXPECT_EQ(m.StartDate(), Day(*h, 500));
  EXPECT_EQ(m.StopDate(), Day(*h, 1000));
  EXPECT_EQ(m.MinDate(), Day(*h, 1));
  EXPECT_EQ(m.MaxDate(), Day(*h, 1000));
  const auto r = m.Ok();
  EXPECT_EQ(r.Start, -500);
  EXPECT_EQ(r.End, 1000);
  EXPECT_FALSE(r.HideBonus);
}

TEST_F(DrawRange, TwoPoolEntriesGiveTwoRowsAndARowSelectsItsPeriod) {
  // The second pool starts on the day of drawings 40 and 41.
  test::tCvhGame g = DailyGame(100, 1, {{test::PackDate(2000, 1, 1), 49, 0}}, 0, {40});
  g.Pools.push_back({g.Draws[39].Date, 50, 0});
  auto h = Load(g);
  ASSERT_EQ(h->DrawDate(40), h->DrawDate(41));
  h->SetFirstDraw(-30);
  h->SetLastDraw(100);
  tDrawRangeModel m(*h, h->FirstDraw(), h->LastDraw(), false);
  ASSERT_EQ(m.Rows().size(), 2u);
  EXPECT_EQ(m.Rows()[0].First, 1);
  EXPECT_EQ(m.Rows()[0].Last, 39);  // one before the first drawing on the second entry's date
  EXPECT_EQ(m.Rows()[1].First, 40);  // the first drawing on that date
  EXPECT_EQ(m.Rows()[1].Last, 100);
  EXPECT_EQ(m.Rows()[0].DrawRange, "1 to 39");
  EXPECT_EQ(m.Rows()[0].DateRange, h->DrawDateText(1) + " - " + h->DrawDateText(39));
  EXPECT_EQ(m.Rows()[0].NumbersUsed, "6/49 + b");
  EXPECT_EQ(m.Rows()[1].NumbersUsed, "6/50 + b");
  // A row unchecks the fixed range and sets both edits.
  ASSERT_TRUE(m.FixedRange());
  EXPECT_TRUE(m.SelectRow(0));
  EXPECT_FALSE(m.FixedRange());
  EXPECT_TRUE(m.StartEnabled());
  EXPECT_EQ(m.Start(), 1);
  EXPECT_EQ(m.Stop(), 39);
  EXPECT_EQ(m.StartDate(), Day(*h, 1));
  EXPECT_EQ(m.StopDate(), Day(*h, 39));
  EXPECT_FALSE(m.SelectRow(2));
  EXPECT_FALSE(m.SelectRow(-1));
  EXPECT_EQ(m.Ok().Start, 1);
  EXPECT_EQ(m.Ok().End, 39);
}

TEST_F(DrawRange, TheBonusBoxAndTheNumbersUsed) {
  struct {
    int bonus;
    std::uint8_t flags;
    bool visible;
    std::string caption, numbers;
  } cases[] = {{0, 0, false, "", "6/49"},
               {1, 0, true, "Hide Bonus number", "6/49 + b"},
               {2, 0, true, "Hide Bonus numbers", "6/49 + 2b"},
               {1, cvh::kFlagOwnBonusPool, false, "Hide Powerball number", "6/49 + pb 1/26"}};
  for (const auto& c : cases) {
    auto h = Load(DailyGame(20, c.bonus, {{test::PackDate(2000, 1, 1), 49, 26}}, c.flags));
    tDrawRangeModel m(*h, 1, 20, true);
    EXPECT_EQ(m.HideBonusVisible(), c.visible) << c.bonus;
    EXPECT_EQ(m.HideBonusCaption(), c.caption) << c.bonus;
    EXPECT_EQ(m.HideBonus(), c.bonus > 0) << c.bonus;
    ASSERT_EQ(m.Rows().size(), 1u);
    EXPECT_EQ(m.Rows()[0].NumbersUsed, c.numbers) << c.bonus;
  }
}

TEST_F(DrawRange, TheEndNeverPassesTheLastDrawing) {
  auto h = Load(DailyGame(300, 1, {{test::PackDate(2000, 1, 1), 49, 0}}));
  tDrawRangeModel m(*h, 10, 200, false);
  EXPECT_FALSE(m.FixedRange());
  EXPECT_EQ(m.Start(), 10);
  // Typed without the fixed range: above D resets to D.
  m.StopChanged(900);
  EXPECT_EQ(m.Stop(), 300);
  EXPECT_EQ(m.StopDate(), Day(*h, 300));
  // Below the start: the date follows start + 1, the value stays as typed.
  m.StopChanged(5);
  EXPECT_EQ(m.Stop(), 5);
  EXPECT_EQ(m.StopDate(), Day(*h, 11));
  // The value check on leaving the edit.
  EXPECT_EQ(m.ValidateStop(5), 10);     // not above the start: the start
  EXPECT_EQ(m.ValidateStop(400), 300);  // above D: D
  EXPECT_EQ(m.ValidateStop(250), 250);
  // With the fixed range too.
  m.FixedCountClicked();
  EXPECT_TRUE(m.FixedRange());
  m.SetFixedCount(100);
  m.StopChanged(1200);
  EXPECT_EQ(m.Stop(), 300);
  EXPECT_EQ(m.ValidateStop(1200), 300);
  EXPECT_EQ(m.ValidateStop(150), 300);  // not above D - 100, above the start: D
  EXPECT_EQ(m.ValidateStop(250), 250);
  EXPECT_EQ(m.Ok().Start, -100);
  EXPECT_EQ(m.Ok().End, 250);
}

TEST_F(DrawRange, TheStartEditAndThePickers) {
  auto h = Load(DailyGame(60, 1, {{test::PackDate(2000, 1, 1), 49, 0}}));
  tDrawRangeModel m(*h, 10, 50, false);
  m.StartChanged(20);
  EXPECT_EQ(m.Start(), 20);
  EXPECT_EQ(m.StartDate(), Day(*h, 20));
  // Above the end: one below it.
  m.StartChanged(55);
  EXPECT_EQ(m.Start(), 49);
  EXPECT_EQ(m.StartDate(), Day(*h, 49));
  // Negative: kept for OK, the date of drawing 1.
  m.StartChanged(-30);
  EXPECT_EQ(m.Start(), -30);
  EXPECT_EQ(m.StartDate(), Day(*h, 1));
  EXPECT_EQ(m.Ok().Start, -30);
  // Far beyond either end: back to the limit, one below the end or all drawings.
  m.StartChanged(2000);
  EXPECT_EQ(m.Start(), 49);
  m.StartChanged(-2000);
  EXPECT_EQ(m.Start(), -60);
  EXPECT_EQ(m.Ok().Start, -60);
  // 0 is the first drawing.
  m.StartChanged(0);
  EXPECT_EQ(m.Start(), 1);
  EXPECT_EQ(m.StartDate(), Day(*h, 1));
  EXPECT_EQ(m.Ok().Start, 1);
  // A picked date: the drawing of that date; a date after the last drawing: D.
  m.StartDatePicked(Day(*h, 33));
  EXPECT_EQ(m.Start(), 33);
  m.StopDatePicked(Day(*h, 60) + 40);
  EXPECT_EQ(m.Stop(), 60);
  m.StopDatePicked(Day(*h, 1) - 400);
  EXPECT_EQ(m.Stop(), 1);
  // Unchecking the fixed range: the start is the first drawing of the newest pool.
  m.FixedRangeClicked(true);
  EXPECT_FALSE(m.StartEnabled());
  m.FixedRangeClicked(false);
  EXPECT_EQ(m.Start(), 1);
  m.SetHideBonus(true);
  EXPECT_TRUE(m.Ok().HideBonus);
}

TEST_F(DrawRange, APoolEntryNotYetDrawnStaysWithinTheDrawings) {
  test::tCvhGame g = DailyGame(30, 0, {{test::PackDate(2000, 1, 1), 49, 0}});
  g.Pools.push_back({AddDaysToPackedDate(g.Draws.back().Date, 30), 52, 0});
  auto h = Load(g);
  tDrawRangeModel m(*h, 1, 30, false);
  ASSERT_EQ(m.Rows().size(), 2u);
  EXPECT_EQ(m.Rows()[0].Last, 30);
  EXPECT_EQ(m.Rows()[1].First, 30);
  EXPECT_EQ(m.Rows()[1].Last, 30);
  m.FixedRangeClicked(false);
  EXPECT_EQ(m.Start(), 30);
}

TEST_F(DrawRange, TheFieldChangesOfTheRealHistories) {
  struct {
    test::tCvhGame game;
    std::vector<std::string> numbers;
  } cases[] = {{test::Canada649Game(test::TestDataDir()), {"6/49 + b"}},
               {test::LottoMaxGame(test::TestDataDir()), {"7/49 + b", "7/50 + b"}},
               {test::PowerballGame(test::TestDataDir()), {"5/59 + pb 1/39", "5/59 + pb 1/35", "5/69 + pb 1/26"}}};
  for (const auto& c : cases) {
    auto h = Load(c.game);
    tDrawRangeModel m(*h, h->FirstDraw(), h->LastDraw(), false);
    ASSERT_EQ(m.Rows().size(), c.numbers.size()) << c.game.Name;
    std::int32_t next = 1;
    for (size_t i = 0; i < m.Rows().size(); ++i) {
      const tStructureRow& row = m.Rows()[i];
      EXPECT_EQ(row.NumbersUsed, c.numbers[i]) << c.game.Name;
      // The periods follow each other without a gap, within 1..D.
      EXPECT_EQ(row.First, next) << c.game.Name << " row " << i;
      EXPECT_LE(row.First, row.Last) << c.game.Name;
      EXPECT_LE(row.Last, h->DrawCount());
      next = row.Last + 1;
      // The first drawing of a period is the first on its date, on or after the entry.
      EXPECT_GE(h->PackedDrawDate(row.First), PoolEntryDate(h->Header(), static_cast<int>(i)));
    }
    EXPECT_EQ(m.Rows().back().Last, h->DrawCount()) << c.game.Name;
  }
}

}  // namespace
}  // namespace tavo
