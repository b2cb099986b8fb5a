/*
 * Tests the pick-numbers model's fill commands, each picked by a tag from 0 to 8, along with the
 * hit and recency rankings those fills use. Each test builds a filtered wheel and a
 * tPickNumbersModel over the shared app config. Where needed it first loads a history and sets
 * number groups on it, and it scripts or seeds the random source through a scoped guard. It then
 * calls Fill and checks the picks, slot order, draws used and messages shown. History fills need a
 * loaded history whose range matches the model's LOW and HIGH settings, and the group fills also
 * need groups on that history.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "AppTestSupport.h"
#include "app/PickNumbersModel.h"
#include "history/uNumberGroups.h"

namespace tavo {
namespace {

using test::RealFor;
using test::Reals;
using test::tAppEnv;
using test::tScriptedRandom;
using test::WheelDef;

// Scans 0..99 in ascending order, so the result comes out sorted and compares directly with sorted
// expected vectors.
std::vector<int> Picks(const tPickNumbersModel& m) {
  std::vector<int> v;
  for (int n = 0; n <= 99; ++n)
    if (m.Picked(n)) v.push_back(n);
  return v;
}

// Groups for the loaded history: set F, set X and per-number values.
void SetGroups(tCvh& history, std::initializer_list<int> f, std::initializer_list<int> x,
               const std::vector<std::pair<int, int>>& values = {}) {
  tNumberGroups g;
  // The groups are stamped with the loaded history's last drawing, narrowed to 16 bits.
  g.Check = static_cast<std::uint16_t>(history.LastDraw());
  for (int n : f) g.SetF.Include(n);
  for (int n : x) g.SetX.Include(n);
  for (const auto& [n, v] : values) g.Values[n] = static_cast<std::uint8_t>(v);
  SetNumberGroups(history, g);
  // ASSERT_TRUE inside a void helper returns only from this helper; the calling test goes on after
  // a failure.
  ASSERT_TRUE(HasNumberGroups(history));
}

const std::string kMismatchHead =
    "History fill options require that both the LOW and HIGH range settings match the selected history file. ";
const std::string kMismatchTail = " Please change the range if you want to use these fill options.";

class NumberFillsTest : public ::testing::Test {
 protected:
  tAppEnv app_;
};

// Ranking vectors hold 0 at position 0 and again past the count, so the ranked numbers sit at
// positions 1..count.
TEST(FillRankings, HitsAndRecencyWithTheirTies) {
  std::array<std::int32_t, 101> hits{};
  hits[1] = 5, hits[2] = 9, hits[3] = 12, hits[4] = 9, hits[5] = 12, hits[6] = 1;
  const tNumberRanking most = RankByHits(hits, 6, true);
  // Hits 12,12,9,9,5,1 rank 3,5,2,4,1,6, and the lower number goes first on a tie.
  EXPECT_EQ(std::vector<int>(most.begin(), most.begin() + 8), (std::vector<int>{0, 3, 5, 2, 4, 1, 6, 0}));
  const tNumberRanking least = RankByHits(hits, 6, false);
  // Least hits also breaks ties by the lower number (2 before 4, 3 before 5), so this is not the
  // reverse of the list above.
  EXPECT_EQ(std::vector<int>(least.begin(), least.begin() + 8), (std::vector<int>{0, 6, 1, 2, 4, 3, 5, 0}));

  std::array<std::int32_t, 100> gaps{};
  gaps[1] = 3, gaps[2] = 0, gaps[3] = 20, gaps[4] = 3, gaps[5] = 20, gaps[6] = 7;
  const tNumberRanking recent = RankByRecency(gaps, 6, true);
  // Gaps 0,3,3,7,20,20 rank 2,1,4,6,3,5, with the lower number first on a tie.
  EXPECT_EQ(std::vector<int>(recent.begin(), recent.begin() + 8), (std::vector<int>{0, 2, 1, 4, 6, 3, 5, 0}));
  const tNumberRanking oldest = RankByRecency(gaps, 6, false);
  // The oldest ranking is the exact reverse of the recent one, ties included: 5 comes before 3,
  // and 4 before 1.
  EXPECT_EQ(std::vector<int>(oldest.begin(), oldest.begin() + 8), (std::vector<int>{0, 5, 3, 6, 4, 1, 2, 0}));
  // Counts that need more than 32 bits as keys still rank.
  hits[1] = 2000000000;
  EXPECT_EQ(RankByHits(hits, 6, true)[1], 1);
}

TEST_F(NumberFillsTest, MenuItemsAndTheirVisibility) {
  EXPECT_STREQ(kFillItems[0].Caption, "&Balanced Random");
  EXPECT_STREQ(kFillItems[6].Caption, "&Special Mix");
  EXPECT_STREQ(kFillItems[5].Hint, "Selects numbers that have skipped the most drawings.");
  EXPECT_STREQ(kFillItems[8].Caption, "P* Corvanta Picks (Not Balanced)");
  // A fresh model is built on each call, so visibility reflects the history and groups loaded at
  // that moment.
  auto visible = [&] {
    tFilteredWheel wheel(WheelDef(6, 8, 0));
    tPickNumbersModel m(wheel, app_.config);
    std::vector<int> tags;
    for (const tFillItem& item : kFillItems)
      if (m.FillVisible(item.Tag)) tags.push_back(item.Tag);
    return tags;
  };
  // With no history only tags 0 and 1 show; a loaded history adds 2..6, and groups on it add 7 and
  // 8.
  EXPECT_EQ(visible(), (std::vector<int>{0, 1}));
  app_.LoadCanada();
  EXPECT_EQ(visible(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  SetGroups(app_.History(), {7}, {});
  EXPECT_EQ(visible(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(NumberFillsTest, HistoryFillsNeedTheHistorysRange) {
  app_.LoadCanada();
  SetGroups(app_.History(), {7}, {});
  struct {
    int low, high;
    const char* middle;
  } cases[] = {{1, 40, "The HIGH range setting does not match."},
               {2, 49, "The LOW range setting does not match."},
               {2, 40, "The LOW and HIGH range settings do not match."}};
  for (const auto& c : cases) {
    for (int tag : {2, 3, 4, 5, 6, 8}) {
      // Cleared on every pass so that each check sees only the message from its own Fill.
      app_.env.dialogs.Messages.clear();
      tFilteredWheel wheel(WheelDef(6, 8, 0));
      tPickNumbersModel m(wheel, app_.config);
      // The callback sets the new bounds through its reference arguments and returns true to
      // accept them.
      m.ChangeRange([&](std::int32_t& low, std::int32_t& high, std::int32_t, std::int32_t) {
        low = c.low;
        high = c.high;
        return true;
      });
      m.Fill(tag);
      EXPECT_EQ(m.Filled(), 0) << tag;
      EXPECT_EQ(app_.Messages(), std::vector<std::string>{kMismatchHead + c.middle + kMismatchTail}) << tag;
    }
  }
}

// Unlike a range mismatch, a missing history leaves every history fill empty without any message.
TEST_F(NumberFillsTest, HistoryFillsWithoutAHistoryDoNothingSilently) {
  tFilteredWheel wheel(WheelDef(6, 8, 0));
  tPickNumbersModel m(wheel, app_.config);
  for (int tag = 2; tag <= 8; ++tag) m.Fill(tag);
  EXPECT_EQ(m.Filled(), 0);
  EXPECT_TRUE(app_.Messages().empty());
}

// When the wheel size equals the range size, every fill has to take all 49 numbers, and the slots
// come out in ascending order at both ends.
TEST_F(NumberFillsTest, AWheelOfTheWholeRangeTakesEveryNumber) {
  app_.LoadCanada();
  SetGroups(app_.History(), {7}, {});
  tLcgRandom random(7);
  test::tScopedRandom guard(&random);
  std::vector<int> all;
  for (int n = 1; n <= 49; ++n) all.push_back(n);
  for (int tag = 0; tag <= 8; ++tag) {
    tFilteredWheel wheel(WheelDef(6, 49, 0));
    tPickNumbersModel m(wheel, app_.config);
    m.Fill(tag);
    EXPECT_EQ(Picks(m), all) << tag;
    EXPECT_EQ(m.Slot(1), 1) << tag;
    EXPECT_EQ(m.Slot(49), 49) << tag;
  }
}

TEST_F(NumberFillsTest, RandomFillsFromTheGenerator) {
  // 5, 5 again (drawn anew), 1, 49, 21, 10, 34, 41.
  tScriptedRandom random(Reals({4, 4, 0, 48, 20, 9, 33, 40}, 49));
  test::tScopedRandom guard(&random);
  tFilteredWheel wheel(WheelDef(6, 7, 1));
  tPickNumbersModel m(wheel, app_.config);
  m.Fill(1);
  // Slot 1 takes the first draw, 5, before the other slots are filled.
  EXPECT_EQ(m.Slot(1), 5);  // the power slot first
  EXPECT_EQ(Picks(m), (std::vector<int>{1, 5, 10, 21, 34, 41, 49}));
  // Eight draws for seven picks: the repeated 5 costs one extra draw.
  EXPECT_EQ(random.Drawn(), 8u);
}

TEST_F(NumberFillsTest, ASecondPressStartsAgainFromEmptySlots) {
  {
    tScriptedRandom random(Reals({0, 1, 2, 3, 4, 5, 10, 11, 12, 13, 14, 15}, 49));
    test::tScopedRandom guard(&random);
    tFilteredWheel wheel(WheelDef(6, 6 + 1, 0));
    tPickNumbersModel m(wheel, app_.config);
    // The hand-added 40 is gone after the second press, which shows that a fill discards earlier
    // picks.
    m.Add(40);
    m.Fill(1);
    EXPECT_EQ(Picks(m), (std::vector<int>{1, 2, 3, 4, 5, 6, 40}));
    m.Fill(1);
    EXPECT_EQ(Picks(m), (std::vector<int>{1, 11, 12, 13, 14, 15, 16}));  // the script starts over
  }
  {
    // The balanced fill: the same script gives the same picks, since the first half of
    // the slots is free again.
    tScriptedRandom random(Reals({0, 2, 4, 6, 1, 6}, 49));
    test::tScopedRandom guard(&random);
    app_.config.SetHighRange(5, 49);
    tFilteredWheel wheel(WheelDef(5, 6, 0));
    tPickNumbersModel m(wheel, app_.config);
    ASSERT_EQ(m.High(), 49);
    m.Fill(0);
    const std::vector<int> first = Picks(m);
    m.Fill(0);
    EXPECT_EQ(Picks(m), first);
  }
}

TEST_F(NumberFillsTest, BalancedRandomPassesOverNumbersThatTipTheBalance) {
  // "randombalance" 1: tolerance 2. The first three numbers are free (1, 3, 5: odd, low);
  // then 7 and the low numbers are passed over until 26; then 2; then 25.
  tScriptedRandom random(Reals({0, 2, 4, 6, 1, 6}, 49));
  test::tScopedRandom guard(&random);
  ASSERT_EQ(app_.config.RandomBalance(), 1);
  app_.config.SetHighRange(5, 49);
  tFilteredWheel wheel(WheelDef(5, 6, 0));
  tPickNumbersModel m(wheel, app_.config);
  m.Fill(0);
  EXPECT_EQ(Picks(m), (std::vector<int>{1, 2, 3, 5, 25, 26}));
  EXPECT_EQ(m.OddEvenText(), "O / E: 4 / 2");
  EXPECT_EQ(m.LowHighText(), "L / H: 4 / 2");
  // Six draws give six picks, so a number that is passed over is replaced by stepping onward, not
  // by another draw.
  EXPECT_EQ(random.Drawn(), 6u);
}

TEST_F(NumberFillsTest, MostAndLeastHittingFollowTheHits) {
  app_.LoadCanada();
  for (bool most : {true, false}) {
    tFilteredWheel wheel(WheelDef(6, 10, 0));
    tPickNumbersModel m(wheel, app_.config);
    std::vector<int> order;
    for (int n = 1; n <= 49; ++n) order.push_back(n);
    // A stable sort over 1..49 keeps the lower number first on a tie, matching RankByHits, so the
    // top ten are known exactly.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      return most ? m.Hits()[a] > m.Hits()[b] : m.Hits()[a] < m.Hits()[b];
    });
    std::vector<int> expected(order.begin(), order.begin() + 10);
    std::sort(expected.begin(), expected.end());
    m.Fill(most ? 2 : 3);
    EXPECT_EQ(Picks(m), expected) << most;
  }
}

TEST_F(NumberFillsTest, MostRecentAndOldestFollowTheGaps) {
  app_.LoadCanada();
  for (bool recent : {true, false}) {
    tFilteredWheel wheel(WheelDef(6, 9, 0));
    tPickNumbersModel m(wheel, app_.config);
    const tNumberRanking ranking = RankByRecency(m.Gaps(), 49, recent);
    m.Fill(recent ? 4 : 5);
    // Nine picks come from ranking positions 1..9.
    std::vector<int> expected(ranking.begin() + 1, ranking.begin() + 10);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Picks(m), expected) << recent;
    // By the gaps: no number left out was seen more recently (or, for the oldest, longer
    // ago) than the last one taken.
    const int edge = m.Gaps()[static_cast<std::size_t>(ranking[9])];
    for (int n = 1; n <= 49; ++n) {
      if (m.Picked(n)) continue;
      const int gap = m.Gaps()[static_cast<std::size_t>(n)];
      if (recent) {
        EXPECT_GE(gap, edge) << n;
      } else {
        EXPECT_LE(gap, edge) << n;
      }
    }
  }
}

TEST_F(NumberFillsTest, RecencyOfAGameFromZeroTakesZeroFirst) {
  // A low range of 0 matches the history flagged lowest-zero, so no mismatch message shows and 0
  // can rank.
  app_.config.SetLowRange(0);
  app_.LoadHistory("zero.cvh", test::EncodeCvh(test::SmallGame(39, 5, 200, cvh::kFlagLowestZero), {}));
  ASSERT_EQ(app_.History().LowestIsZero(), 1);
  tFilteredWheel wheel(WheelDef(5, 6, 0));
  tPickNumbersModel m(wheel, app_.config);
  ASSERT_EQ(m.Low(), 0);
  ASSERT_EQ(m.High(), 39);
  m.Fill(4);
  EXPECT_TRUE(app_.Messages().empty());
  EXPECT_EQ(m.Slot(1), 0);
  EXPECT_TRUE(m.Picked(0));
  // Six picks from a wheel of six numbers: the fill completed.
  EXPECT_EQ(m.Filled(), 6);
}

TEST_F(NumberFillsTest, SpecialMixTakesFromEachThirdOfTheRanking) {
  app_.LoadCanada();
  // Thirds of 17 positions; the script gives the positions 1 to 4, 18 to 21 and 35.
  tScriptedRandom random(Reals({0, 1, 2, 3, 0, 1, 2, 3, 0}, 17));
  test::tScopedRandom guard(&random);
  tFilteredWheel wheel(WheelDef(6, 9, 0));
  tPickNumbersModel m(wheel, app_.config);
  const tNumberRanking ranking = RankByHits(m.Hits(), 49, true);
  m.Fill(6);
  std::vector<int> expected;
  // Nine draws give nine distinct picks, none repeated.
  for (int pos : {1, 2, 3, 4, 18, 19, 20, 21, 35}) expected.push_back(ranking[static_cast<std::size_t>(pos)]);
  std::sort(expected.begin(), expected.end());
  EXPECT_EQ(Picks(m), expected);
  EXPECT_EQ(random.Drawn(), 9u);
}

TEST_F(NumberFillsTest, SpecialMixStopsAfterItsAttempts) {
  app_.LoadCanada();
  tScriptedRandom random(Reals({0}, 17));  // always the first position of the third
  test::tScopedRandom guard(&random);
  tFilteredWheel wheel(WheelDef(6, 9, 0));
  tPickNumbersModel m(wheel, app_.config);
  const tNumberRanking ranking = RankByHits(m.Hits(), 49, true);
  m.Fill(6);
  EXPECT_EQ(Picks(m), std::vector<int>{ranking[1]});
  // Each draw hits the same, already-taken number, so the fill gives up after 100000 draws holding
  // one pick.
  EXPECT_EQ(random.Drawn(), 100000u);
}

TEST_F(NumberFillsTest, GroupFillWithoutBalanceFollowsTheGroupRanking) {
  app_.LoadCanada();
  tCvh& h = app_.History();
  // Number 1 has the top value but sits in set X, so it is never taken; 40 and 41 carry values and
  // end up picked.
  SetGroups(h, {7, 11}, {1, 2}, {{40, 30}, {41, 20}, {1, 90}});
  tFilteredWheel wheel(WheelDef(6, 8, 0));
  tPickNumbersModel m(wheel, app_.config);
  m.Fill(8);
  std::set<int> expected = {7, 11};
  // The expected picks start from set F and take ranked numbers in order, skipping set X, until
  // eight are held.
  for (int pos = 1; expected.size() < 8; ++pos) {
    const int n = h.RankedNumbers()[static_cast<std::size_t>(pos)];
    if (n != 1 && n != 2) expected.insert(n);
  }
  EXPECT_EQ(Picks(m), std::vector<int>(expected.begin(), expected.end()));
  EXPECT_TRUE(m.Picked(40));
  EXPECT_TRUE(m.Picked(41));
}

TEST_F(NumberFillsTest, BalancedGroupFillKeepsSetXOutAndBalances) {
  app_.LoadCanada();
  SetGroups(app_.History(), {7, 11}, {1, 2, 3});
  tFilteredWheel wheel(WheelDef(6, 12, 0));
  tPickNumbersModel m(wheel, app_.config);
  m.Fill(7);
  EXPECT_TRUE(m.Full());
  EXPECT_TRUE(m.Picked(7));
  EXPECT_TRUE(m.Picked(11));
  for (int n : {1, 2, 3}) EXPECT_FALSE(m.Picked(n)) << n;
  // Half the wheel is 6: a number is taken while its parity and its side hold fewer than
  // 8, so none ends with more than 8.
  const int odd = m.OddCount(), low = m.LowCount();
  EXPECT_LE(odd, 8);
  EXPECT_LE(12 - odd, 8);
  EXPECT_LE(low, 8);
  EXPECT_LE(12 - low, 8);
}

TEST_F(NumberFillsTest, BalancedGroupFillCountsOnlyTheNumbersItAdded) {
  app_.LoadCanada();
  // The best-ranked numbers lie above the dialog's range 1..30 and are refused; were they
  // counted, every odd number would look unbalanced and the fill would take evens only.
  std::vector<std::pair<int, int>> values;
  for (int n = 31; n <= 49; ++n) values.push_back({n, 200});
  SetGroups(app_.History(), {}, {}, values);
  tFilteredWheel wheel(WheelDef(6, 8, 0));
  tPickNumbersModel m(wheel, app_.config);
  m.ChangeRange([](std::int32_t& low, std::int32_t& high, std::int32_t, std::int32_t) {
    low = 1;
    high = 30;
    return true;
  });
  m.Fill(7);
  EXPECT_TRUE(m.Full());
  // Half of 8 is 4, so with the same margin the odd count must stay between 2 and 6.
  EXPECT_GE(m.OddCount(), 2);
  EXPECT_LE(m.OddCount(), 6);
}

TEST_F(NumberFillsTest, EveryFillEndsWhenTooFewNumbersAreLeft) {
  app_.LoadCanada();
  SetGroups(app_.History(), {7}, {1, 2});
  tLcgRandom random(11);
  test::tScopedRandom guard(&random);
  // A 60-number wheel under a 49-number history: the range holds only 49 numbers.
  const int expected[] = {49, 49, 49, 49, 49, 49, 49, 47, 47};
  for (int tag = 0; tag <= 8; ++tag) {
    tFilteredWheel wheel(WheelDef(6, 60, 0));
    tPickNumbersModel m(wheel, app_.config);
    ASSERT_EQ(m.RangeCount(), 49);
    m.Fill(tag);
    EXPECT_EQ(m.Filled(), expected[tag]) << tag;
    // A second press adds nothing and ends too.
    m.Fill(tag);
    EXPECT_EQ(m.Filled(), expected[tag]) << tag;
  }
}

TEST_F(NumberFillsTest, RandomFillsEndInARangeFromZero) {
  tLcgRandom random(3);
  test::tScopedRandom guard(&random);
  struct {
    int tag, filled;
  } cases[] = {{1, 9}, {0, 10}};  // the plain draw never gives the range's top number
  for (const auto& c : cases) {
    tFilteredWheel wheel(WheelDef(6, 12, 0));
    tPickNumbersModel m(wheel, app_.config);
    m.ChangeRange([](std::int32_t& low, std::int32_t& high, std::int32_t, std::int32_t) {
      low = 0;
      high = 9;
      return true;
    });
    m.Fill(c.tag);
    EXPECT_EQ(m.Filled(), c.filled) << c.tag;
    EXPECT_EQ(m.Picked(9), c.tag == 0) << c.tag;
  }
}

}  // namespace
}  // namespace tavo
