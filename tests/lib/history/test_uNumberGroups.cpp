#include "history/uNumberGroups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "history/cvhFormat.h"
#include "history/cvhu.h"

namespace tavo {
namespace {

std::vector<int> Members(const tNumberSet& s) {
  std::vector<int> out;
  for (int n = 0; n < 104; ++n)
    if (s.Has(n)) out.push_back(n);
  return out;
}

// An unpacked version-2 history of main-only draws of `pick` numbers out of `pool`,
// one draw a day from 2024-01-01; draws are given oldest first.
std::string MakeHistory(int pool, const std::vector<std::vector<int>>& draws, std::vector<int> weights = {}) {
  const int pick = static_cast<int>(draws.front().size());
  tCvhHeader h{};
  h[0] = 'C';
  h[1] = 'V';
  h[2] = 'H';
  h[3] = 2;
  cvh::Put16(h, cvh::kDrawCount, static_cast<std::uint16_t>(draws.size()));
  const tPackedDate base = MakePackedDate(2023, 12, 31);
  cvh::Put16(h, cvh::kBaseDate, base);
  h[cvh::kGameName] = 4;
  std::copy_n("Test", 4, h.begin() + cvh::kGameName + 1);
  h[cvh::kDrawSize] = static_cast<std::uint8_t>(pick);
  h[cvh::kMainCount] = static_cast<std::uint8_t>(pick);
  h[cvh::kPoolCount] = 1;
  cvh::Put16(h, cvh::kPoolEntries, MakePackedDate(2000, 1, 1));
  h[cvh::kPoolEntries + 2] = static_cast<std::uint8_t>(pool);
  for (std::size_t k = 0; k < weights.size(); ++k) h[cvh::kGroupWeights + k] = static_cast<std::uint8_t>(weights[k]);
  std::string records;
  tPackedDate date = base;
  for (const auto& d : draws) {
    date = AddDaysToPackedDate(date, 1);
    records += static_cast<char>(date & 0xFF);
    records += static_cast<char>(date >> 8);
    records += '\0';
    for (int n : d) records += static_cast<char>(n);
  }
  cvh::Put16(h, cvh::kLastDrawDate, date);
  cvh::Put16(h, cvh::kPackedSizeLow, static_cast<std::uint16_t>(records.size()));
  return std::string(h.begin(), h.end()) + records;
}

tCvh Load(const std::string& bytes) {
  tCvh h;
  EXPECT_TRUE(h.LoadHistoryFromBytes(bytes, "/tmp/tt0310.cvh"));
  return h;
}

TEST(ParseNumberGroups, Table) {
  struct tCase {
    const char* text;
    int first;
    int check;
    int slot;  // 1..7 set k, 9 F, 10 X
    std::vector<int> members;
  } cases[] = {
      {"", 0, 0, 1, {}},
      {"5,120;3:1,2,3;", 5, 120, 1, {1, 2, 3}},
      {"1,0;3:1,2,3;", 1, 0, 1, {1, 2, 3}},            // check 0: no groups, the set is still read
      {"1,9;3:0,5,100,99;", 1, 9, 1, {5, 99}},         // 0 and 100 are no members
      {"1,9;3:1,2;3:7,8;", 1, 9, 1, {7, 8}},           // a later entry replaces the set
      {"1,9;c:4,5;", 1, 9, 6, {}},                     // lower-case code ignored
      {"1,9;C:4,5;", 1, 9, 6, {4, 5}},
      {"1,9;D:6;", 1, 9, 7, {6}},
      {"1,9;7:11;", 1, 9, 5, {11}},
      {"1,9;Q:4,5;F:12,13;", 1, 9, 9, {12, 13}},       // unknown code skipped
      {"1,9;X:44;", 1, 9, 10, {44}},
      {"1,70000;3:4;", 1, 70000 & 0xFFFF, 1, {4}},     // kept to 16 bits
      {"1,9;3:1 2,x,-4,;", 1, 9, 1, {1}},              // wrong separators: "1 2" reads as 1
      {"1,9;3:99999999999,3;", 1, 9, 1, {3}},          // huge number ignored
      {"garbage", 0, 0, 1, {}},
      {"4,9;;:3;34:5;3", 4, 9, 1, {}},                 // empty and odd codes, entry without ":"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    tNumberGroups g;
    g.Values[3] = 9;  // the record is zeroed first
    EXPECT_EQ(ParseNumberGroups(g, c.text), c.first);
    EXPECT_EQ(g.Check, c.check);
    EXPECT_EQ(g.Values[3], 0);
    const tNumberSet& s = c.slot <= 7 ? g.Sets[c.slot - 1] : (c.slot == 9 ? g.SetF : g.SetX);
    EXPECT_EQ(Members(s), c.members);
  }
}

TEST(ParseNumberGroups, Values) {
  tNumberGroups g;
  ParseNumberGroups(g, "1,5;U:7|20,9,11|,0|3,100|4,12|256,13|-1,14|255;");
  EXPECT_EQ(g.Values[7], 20);
  EXPECT_EQ(g.Values[9], 1);   // no bar
  EXPECT_EQ(g.Values[11], 1);  // nothing after the bar
  EXPECT_EQ(g.Values[0], 3);
  EXPECT_EQ(g.Values[12], 0);  // value out of range
  EXPECT_EQ(g.Values[13], 0);
  EXPECT_EQ(g.Values[14], 255);
  for (int k = 0; k < 7; ++k) EXPECT_TRUE(g.Sets[k].Empty());
}

TEST(NumberGroups, CheckZeroGivesNoGroups) {
  tCvh h = Load(MakeHistory(10, {{1, 2, 3}, {4, 5, 6}}));
  tNumberGroups g;
  ParseNumberGroups(g, "1,0;3:1,2,3;F:5;");
  SetNumberGroups(h, g);
  EXPECT_FALSE(HasNumberGroups(h));
  EXPECT_EQ(h.RankedNumbers()[0], 0);
  ParseNumberGroups(g, "1,2;F:5;X:6,7;");
  SetNumberGroups(h, g);
  EXPECT_TRUE(HasNumberGroups(h));
  EXPECT_EQ(Members(GetGroupF(h)), std::vector<int>{5});
  EXPECT_EQ(Members(GetGroupX(h)), (std::vector<int>{6, 7}));
  EXPECT_EQ(GetNumberGroups(h).Check, 2);
}

TEST(NumberGroups, DrawsSinceSeen) {
  // Oldest first: draw 1 .. draw 4.
  tCvh h = Load(MakeHistory(8, {{1, 2, 3}, {4, 5, 6}, {1, 7, 2}, {3, 4, 1}}));
  std::array<std::int32_t, 100> gaps{};
  DrawsSinceSeen(h, 4, gaps);
  EXPECT_EQ(gaps[1], 0);
  EXPECT_EQ(gaps[3], 0);
  EXPECT_EQ(gaps[4], 0);
  EXPECT_EQ(gaps[2], 1);
  EXPECT_EQ(gaps[7], 1);
  EXPECT_EQ(gaps[5], 2);
  EXPECT_EQ(gaps[6], 2);
  EXPECT_EQ(gaps[8], 4);  // never drawn: draws 1 to 4
  EXPECT_EQ(gaps[9], 0);  // beyond the field
  DrawsSinceSeen(h, 2, gaps);
  EXPECT_EQ(gaps[4], 0);
  EXPECT_EQ(gaps[1], 1);
  EXPECT_EQ(gaps[7], 2);
  DrawsSinceSeen(h, 5, gaps);  // outside the range
  for (int n = 0; n < 100; ++n) EXPECT_EQ(gaps[n], 0);

  std::array<std::int32_t, 101> counts{};
  CountFrequencies(h, counts, 1, 4);
  EXPECT_EQ(counts[0], 12);
  EXPECT_EQ(counts[1], 3);
  EXPECT_EQ(counts[8], 0);
  CountFrequencies(h, counts, 3, 4);
  EXPECT_EQ(counts[0], 6);
  EXPECT_EQ(counts[4], 1);
  CountFrequencies(h, counts, 4, 3);
  EXPECT_EQ(counts[0], 0);
}

// Ranking input over ten numbers with everything equal unless a test changes it.
struct tRankFixture {
  tNumberGroups groups;
  std::array<std::int32_t, 101> freq{};
  std::array<std::int32_t, 100> gaps{};
  tRankInput in;
  tRankFixture() {
    groups.Check = 1;
    for (int n = 1; n <= 10; ++n) {
      freq[n] = 5;
      gaps[n] = 3;
    }
    in.Groups = &groups;
    in.Weights = {1, 1, 1, 1, 1, 1, 1};
    in.Freq = freq.data();
    in.Gaps = gaps.data();
    in.PoolSize = 10;
    in.Highest = 10;
    in.DrawCount = 30;
  }
  std::vector<int> Order() {
    const tRankedNumbers r = RankNumbers(in);
    return std::vector<int>(r.begin() + 1, r.begin() + 1 + r[0]);
  }
};

TEST(RankNumbers, EqualScoresLowerNumberFirst) {
  tRankFixture f;
  EXPECT_EQ(f.Order(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
}

TEST(RankNumbers, GapThenFrequency) {
  tRankFixture f;
  f.gaps[9] = 0;   // drawn in the last draw
  f.gaps[8] = 1;   // in the draw before, but drawn most often
  f.freq[8] = 9;
  f.freq[4] = 6;   // same gap as the others, drawn more often
  const auto order = f.Order();
  EXPECT_EQ(order[0], 9);
  EXPECT_EQ(order[1], 8);
  EXPECT_EQ(order[2], 4);
  EXPECT_EQ(order[3], 1);
}

TEST(RankNumbers, ScoreFirstAndSetXLast) {
  tRankFixture f;
  f.groups.Sets[0].Include(10);      // weight 1
  f.groups.Values[7] = 3;
  f.groups.SetF.Include(6);          // score 100
  f.groups.SetX.Include(2);          // score -1
  // The X number is drawn in the last draw and most often; number 5 (score 0) was never
  // drawn in a long time and has the fewest hits. As written the X number's gap and
  // frequency terms reach 100 and carry into the score digit.
  f.gaps[2] = 0;
  f.freq[2] = 200;
  f.gaps[5] = 150;
  f.freq[5] = 0;
  f.in.DrawCount = 300;
  const auto order = f.Order();
  EXPECT_EQ(order[0], 6);
  EXPECT_EQ(order[1], 7);
  EXPECT_EQ(order[2], 10);
  EXPECT_EQ(order.back(), 2);
  EXPECT_EQ(order[order.size() - 2], 5);
}

TEST(RankNumbers, FrequencyTermAboveHighMinus100) {
  tRankFixture f;
  // Hits from 80 to 250: the least counted is 150, so 150 and 80 score the same term 0
  // and the lower number decides; 151 beats them.
  f.freq[1] = 80;
  f.freq[2] = 150;
  f.freq[3] = 151;
  f.freq[4] = 250;
  for (int n = 5; n <= 10; ++n) f.freq[n] = 100;
  f.in.DrawCount = 1000;
  const auto order = f.Order();
  EXPECT_EQ(order[0], 4);
  EXPECT_EQ(order[1], 3);
  EXPECT_EQ(order[2], 1);
  EXPECT_EQ(order[3], 2);
}

TEST(RankNumbers, ExtraPlacesHold100AndHighestIsCapped) {
  tRankFixture f;
  f.in.Highest = 12;
  tRankedNumbers r = RankNumbers(f.in);
  EXPECT_EQ(r[0], 12);
  EXPECT_EQ(r[10], 10);
  EXPECT_EQ(r[11], 100);
  EXPECT_EQ(r[12], 100);

  f.in.Highest = 120;
  f.in.PoolSize = 120;
  r = RankNumbers(f.in);
  EXPECT_EQ(r[0], 99);  // the ranked array holds 99 numbers at most
  std::vector<int> sorted(r.begin() + 1, r.end());
  std::sort(sorted.begin(), sorted.end());
  for (int i = 0; i < 99; ++i) EXPECT_EQ(sorted[i], i + 1);

  f.groups.Check = 0;
  r = RankNumbers(f.in);
  EXPECT_EQ(r[0], 0);
}

TEST(NumberGroups, SetNumberGroupsRanksTheHistory) {
  // Weights 5 for set 1, 0 for the others.
  tCvh h = Load(MakeHistory(6, {{1, 2, 3}, {4, 5, 6}, {1, 2, 4}, {2, 3, 5}}, {5, 0, 0, 0, 0, 0, 0, 0}));
  tNumberGroups g;
  ParseNumberGroups(g, "1,4;3:6;X:2;U:1|3;");
  SetNumberGroups(h, g);
  const auto& r = h.RankedNumbers();
  ASSERT_EQ(r[0], 6);
  // 6: score 5; 1: score 3; then score 0 by gap: 3 and 5 (gap 0), 4 (gap 1); 2 is in X.
  EXPECT_EQ((std::vector<int>(r.begin() + 1, r.begin() + 7)), (std::vector<int>{6, 1, 3, 5, 4, 2}));
}

}  // namespace
}  // namespace tavo
