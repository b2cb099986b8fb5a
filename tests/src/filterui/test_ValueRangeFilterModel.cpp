#include <gtest/gtest.h>

#include <map>

#include "FilterUiTestSupport.h"
#include "ScriptedRandom.h"
#include "TestSupport.h"
#include "filterui/ValueRangeFilterModel.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

using test::tScriptedRandom;

tFilterRec Rec(tFiltType kind, int k, int m) { return NewFilterRec(kind, k, m, 1000); }

std::vector<std::uint32_t> Counts(int size, const std::map<int, std::uint32_t>& values) {
  std::vector<std::uint32_t> c(static_cast<std::size_t>(size), 0);
  for (auto [v, n] : values) c[static_cast<std::size_t>(v)] = n;
  return c;
}

class ValueRange : public ::testing::Test {
 protected:
  ScopedFormatSettings format_{test::EnglishFormat()};
};

TEST_F(ValueRange, GrownWindows) {
  struct tCase {
    const char* what;
    std::map<int, std::uint32_t> values;
    int size, firstTop;
    tValueWindow want;
  };
  const tCase cases[] = {
      // Grows 10, 11, 9, 8 to 7,900; 8 is dropped (|7,000 - 6,900| = 100 < 900).
      {"kind 11",
       {{7, 100}, {8, 1000}, {9, 2000}, {10, 2500}, {11, 2400}, {12, 900}, {13, 1100}},
       100,
       44,
       {9, 11}},
      // Pick 3 unique gaps: takes 1, then 0, and drops 0 again.
      {"kind 9 pick 3", {{0, 2500}, {1, 97500}}, 37, 36, {1, 1}},
      // The mode alone holds more than the target: it grows once all the same, then drops
      // the smaller end.
      {"mode above the target", {{0, 100}, {1, 9000}, {2, 900}}, 100, 99, {1, 1}},
      // Equal counts on both sides: the upper side is taken; |7,000 - 6,000| is not below
      // 1,000, so nothing is dropped.
      {"tie grows upward", {{4, 2000}, {5, 6000}, {6, 2000}}, 100, 99, {5, 6}},
      // The smallest value of the largest count is the mode; the window grows up through
      // the empty values to 5 and drops it again.
      {"first mode", {{2, 5000}, {5, 5000}}, 100, 99, {2, 4}},
      // Every sample at 0: no side to grow to.
      {"all at 0", {{0, 10000}}, 100, 99, {0, 0}},
  };
  for (const tCase& c : cases) {
    const tValueHistogram h(Counts(c.size, c.values), c.firstTop);
    EXPECT_EQ(GrowValueWindow(h), c.want) << c.what;
  }
}

TEST_F(ValueRange, GrowthStopsAtTheEndsOfTheHistogram) {
  // Nothing reaches the target before both ends are taken.
  const std::vector<std::uint32_t> counts = Counts(5, {{0, 10}, {2, 30}, {4, 10}});
  EXPECT_EQ(GrowValueWindow(counts, 4, 1000), (tValueWindow{0, 4}));
  // A top beyond the counters is read as the last counter.
  EXPECT_EQ(GrowValueWindow(counts, 99, 1000), (tValueWindow{0, 4}));
  // No samples: no proposal.
  EXPECT_EQ(GrowValueWindow(Counts(5, {}), 4, 7000), std::nullopt);
  EXPECT_EQ(GrowValueWindow(tValueHistogram(Counts(37, {}), 36)), std::nullopt);
}

TEST_F(ValueRange, TopValueAndShare) {
  const tValueHistogram h(Counts(100, {{6, 500}, {7, 300}, {20, 200}}), 49);
  EXPECT_EQ(h.Top(), 20);
  EXPECT_EQ(h.SampleCount(), 1000u);
  EXPECT_EQ(h.Target(), 700);
  EXPECT_DOUBLE_EQ(h.Share(6, 7), 80.0);
  EXPECT_DOUBLE_EQ(h.Share(8, 7), 0.0);  // high below low
  // A bound read from a file may be far beyond the counters.
  EXPECT_DOUBLE_EQ(h.Share(0, 65535), 100.0);
  EXPECT_DOUBLE_EQ(h.Share(7, 65535), 50.0);
}

TEST_F(ValueRange, ScriptedSamplesGiveKnownProposals) {
  // Every sample is 1-2-3-4-5-6: unique gaps 0, spread 6, deviation 2 (sqrt 3.5).
  struct tCase {
    tFiltType kind;
    std::uint32_t samples;
    int value, top;
    tValueWindow want;
  };
  const tCase cases[] = {
      {ftUniqueGaps, 100000, 0, 0, {0, 0}},
      // Grows once to 5 (no samples), and |70,000 - 100,000| is not below 30,000.
      {ftSpread, 100000, 6, 6, {5, 6}},
      {ftStdDev, 10000, 2, 2, {1, 2}},
  };
  for (const tCase& c : cases) {
    tScriptedRandom random({0.0});
    const auto h = MakeValueHistogram(Rec(c.kind, 6, 49), random);
    EXPECT_EQ(random.Drawn(), c.samples);
    EXPECT_EQ(h->Count(c.value), c.samples) << int(c.kind);
    EXPECT_EQ(h->Top(), c.top);
    tFilterDialogEnv env = test::EnvWithout(49);
    tScriptedRandom again({0.0});
    env.Random = &again;
    tValueRangeFilterModel m(Rec(c.kind, 6, 49), env);
    m.Open();
    EXPECT_EQ(m.Low(), c.want.Low) << int(c.kind);
    EXPECT_EQ(m.High(), c.want.High) << int(c.kind);
    EXPECT_EQ(m.ShareText(), "100.0");
    // The share comes from the histogram: no new samples.
    m.HighDown();
    EXPECT_EQ(again.Drawn(), c.samples);
  }
}

TEST_F(ValueRange, LimitsByKind) {
  struct tCase {
    tFiltType kind;
    int k, m, max;
  };
  const tCase cases[] = {{ftUniqueGaps, 6, 49, 10}, {ftUniqueGaps, 3, 49, 1}, {ftUniqueGaps, 10, 80, 36},
                         {ftSpread, 6, 49, 49},     {ftStdDev, 6, 49, 44},    {ftStdDev, 5, 36, 32}};
  for (const tCase& c : cases) {
    tFilterRec f = Rec(c.kind, c.k, c.m);
    f.Low = 0;
    f.High = 1;
    EXPECT_EQ(ValueLimit(f), c.max);
    tValueRangeFilterModel model(f, test::EnvWithout(c.m));
    model.Open();
    EXPECT_EQ(model.Limits(), UniformRangeLimits(0, c.max));
    for (int i = 0; i < 60; ++i) model.HighUp();
    EXPECT_EQ(model.High(), c.max);
    model.TypedLow("500");
    EXPECT_EQ(model.Low(), c.max);
  }
}

// A stored High beyond the limit opens at the limit (M for the spread); the caller's
// record keeps it until OK copies the working copy back.
TEST_F(ValueRange, AnOversizedStoredHighOpensAtTheLimit) {
  tFilterRec f = Rec(ftSpread, 6, 49);
  f.Low = 30;
  f.High = 65535;
  tValueRangeFilterModel m(f, test::EnvWith(test::Canada649()));
  m.Open();
  EXPECT_EQ(m.High(), 49);
  EXPECT_EQ(m.HighText(), "49");
  EXPECT_EQ(f.High, 65535);
  EXPECT_GT(m.ShareValue(), 50.0);
  EXPECT_LE(m.ShareValue(), 100.0);
  EXPECT_EQ(m.Working().HistTested, test::Canada649().Cvh().DrawsInRange());
  tFilterRec back;
  m.CopyBack(back);
  EXPECT_EQ(back.High, 49);
}

TEST_F(ValueRange, RealSamplesProposeAboutSeventyPercent) {
  for (tFiltType kind : {ftUniqueGaps, ftSpread, ftStdDev}) {
    tValueRangeFilterModel m(Rec(kind, 6, 49), test::EnvWith(test::Canada649()));
    m.Open();
    EXPECT_LE(m.Low(), m.High());
    EXPECT_GT(m.ShareValue(), 55.0) << int(kind);
    EXPECT_LT(m.ShareValue(), 85.0) << int(kind);
    EXPECT_TRUE(m.EffectVisible());
    // Through the statistics a fresh CalcDefaults builds.
    tFilterRec f = Rec(kind, 6, 49);
    tValueRangeFilterModel::CalcDefaults(f, test::EnvWithout(49));
    EXPECT_GT(f.High, 0);
  }
}

}  // namespace
}  // namespace tavo
