// The number-range dialog's model: limits and labels after each change, texts that are
// not numbers, and the result of OK.
#include <gtest/gtest.h>

#include "filterui/NumRangeModel.h"

namespace tavo {
namespace {

struct tLimits {
  int low, high, lowMax, highMin;
  const char* lowest;
  const char* highest;
};

void ExpectLimits(const tNumRangeModel& m, const tLimits& want, const char* name) {
  EXPECT_EQ(m.Low(), want.low) << name;
  EXPECT_EQ(m.High(), want.high) << name;
  EXPECT_EQ(m.LowMin(), 0) << name;
  EXPECT_EQ(m.LowMax(), want.lowMax) << name;
  EXPECT_EQ(m.HighMin(), want.highMin) << name;
  EXPECT_EQ(m.LowestLabel(), want.lowest) << name;
  EXPECT_EQ(m.HighestLabel(), want.highest) << name;
}

TEST(NumRangeModel, Opening) {
  struct tCase {
    const char* name;
    int low, high, maxNumber, minCount;
    tLimits want;
  } cases[] = {
      {"1 to 49", 1, 49, 99, 12, {1, 49, 36, 12, "(0 to 36)", "(12 to 99)"}},
      {"50 to 99 unchanged", 50, 99, 99, 12, {50, 99, 86, 61, "(0 to 86)", "(61 to 99)"}},
      {"high above the greatest allowed", 1, 60, 49, 6, {1, 49, 42, 6, "(0 to 42)", "(6 to 49)"}},
      {"low above its limit", 45, 49, 49, 6, {42, 49, 42, 49, "(0 to 42)", "(49 to 49)"}},
      {"low limit at least 1", 0, 10, 99, 12, {0, 10, 1, 11, "(0 to 1)", "(11 to 99)"}},
      // The high box's lowest value never passes the greatest number allowed.
      {"large count, high low", 90, 99, 99, 50, {48, 99, 48, 99, "(0 to 48)", "(99 to 99)"}},
      {"count above the field", 10, 49, 49, 80, {1, 49, 1, 49, "(0 to 1)", "(49 to 49)"}},
  };
  for (const tCase& c : cases) ExpectLimits(tNumRangeModel(c.low, c.high, c.maxNumber, c.minCount), c.want, c.name);
}

TEST(NumRangeModel, Changes) {
  tNumRangeModel m(1, 49, 99, 12);
  EXPECT_TRUE(m.Change("5", "60"));
  ExpectLimits(m, {5, 60, 47, 16, "(0 to 47)", "(16 to 99)"}, "5 to 60");
  EXPECT_TRUE(m.Change("5", "150"));  // raised above the greatest number allowed
  ExpectLimits(m, {5, 99, 86, 16, "(0 to 86)", "(16 to 99)"}, "150");
  // While a box holds something else than digits, nothing changes.
  for (auto [low, high] : {std::pair{"5", "4a"}, std::pair{"", "60"}, std::pair{"-1", "60"}, std::pair{"5", " 60"}}) {
    EXPECT_FALSE(m.Change(low, high)) << low << "|" << high;
    ExpectLimits(m, {5, 99, 86, 16, "(0 to 86)", "(16 to 99)"}, high);
  }
  EXPECT_TRUE(m.Change("95", "99"));
  ExpectLimits(m, {86, 99, 86, 99, "(0 to 86)", "(99 to 99)"}, "95");
}

TEST(NumRangeModel, Ok) {
  const tNumRangeModel m(1, 49, 49, 12);
  std::int32_t low = 1, high = 49;
  EXPECT_TRUE(m.Accept(3, 40, low, high));
  EXPECT_EQ(low, 3);
  EXPECT_EQ(high, 40);
  // A range of fewer numbers than needed is refused: nothing changes.
  EXPECT_FALSE(m.Accept(40, 45, low, high));
  EXPECT_EQ(low, 3);
  EXPECT_EQ(high, 40);
  // Never a high above the greatest number allowed or a low below 0.
  EXPECT_TRUE(m.Accept(-5, 120, low, high));
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, 49);
  EXPECT_TRUE(m.Accept(38, 49, low, high));  // exactly 12
  EXPECT_FALSE(m.Accept(39, 49, low, high));
  EXPECT_FALSE(tNumRangeModel(10, 49, 49, 80).Accept(0, 49, low, high));
}

}  // namespace
}  // namespace tavo
