/*
 * Tests the dialog model shared by the three thinning filters: keep every Nth, omit every Nth and
 * random percentage. They cover the reduction and resulting-combination texts, the bounds on N,
 * how typed text and spin clicks set N and what the box then shows, captions and help, and the
 * effect on a loaded history. CutRec puts N into xback with a default wheel size of 924. WriteN is
 * the hook the model calls to write N into its box, so tests replace it to see the box text or
 * count the writes.
 */
#include <gtest/gtest.h>

#include "FilterUiTestSupport.h"
#include "ScopedSeams.h"
#include "ScriptedRandom.h"
#include "engine/uWheel.h"
#include "filterui/CutFilterModel.h"
#include "platform/Locale.h"
#include "TestSupport.h"

namespace tavo {
namespace {

using test::EnvWith;
using test::EnvWithout;

tFilterRec CutRec(tFiltType kind, int n, int wheelSize = 924) {
  tFilterRec f = NewFilterRec(kind, 6, 49, wheelSize);
  f.xback = static_cast<std::uint8_t>(n);
  return f;
}

class CutFilter : public ::testing::Test {
 protected:
  ScopedFormatSettings format_{test::EnglishFormat()};
};

TEST_F(CutFilter, ReductionAndResultingCombinations) {
  struct tCase {
    tFiltType kind;
    int n;
    const char* effects;
    const char* left;
  };
  // Keeping every 4th of 924 leaves 231 (a 75% cut); omitting every 4th removes 231 and leaves
  // 693; a random 30% leaves 924 × 0.7 = 646.8, shown rounded as 647.
  const tCase cases[] = {
      {ftKeepEveryNth, 4, "This will reduce the wheel by 75.0%.", "Resulting combinations: 231."},
      {ftOmitEveryNth, 4, "This will reduce the wheel by 25.0%.", "Resulting combinations: 693."},
      {ftRandomPct, 30, "This will reduce the wheel by 30.0%.", "Resulting combinations: 647."},  // 646.8
  };
  for (const tCase& c : cases) {
    tCutFilterModel m(CutRec(c.kind, c.n), EnvWithout());
    m.Open();
    EXPECT_TRUE(m.CombLeftVisible());
    EXPECT_EQ(m.EffectsText(), c.effects);
    EXPECT_EQ(m.CombLeftText(), c.left);
  }
}

TEST_F(CutFilter, ThousandsSeparatorsOfTheLocale) {
  // 13,983,816 / 2 = 6,991,908, written with the English thousands separator.
  tCutFilterModel m(CutRec(ftKeepEveryNth, 2, 13983816), EnvWithout());
  m.Open();
  EXPECT_EQ(m.CombLeftText(), "Resulting combinations: 6,991,908.");
}

TEST_F(CutFilter, NewRecordsStartAtTheLowerBoundWithoutEffect) {
  struct tCase {
    tFiltType kind;
    int n;
    bool okKeeps;
  };
  // Kinds 18 and 19 open at 0, which OK reads as Cancel; kind 17 opens at 1 and is kept.
  const tCase cases[] = {{ftKeepEveryNth, 1, true}, {ftOmitEveryNth, 0, false}, {ftRandomPct, 0, false}};
  for (const tCase& c : cases) {
    // Every record opens with N 0; OkKeeps is given the box text exactly as written from N.
    tCutFilterModel m(CutRec(c.kind, 0), EnvWithout());
    m.Open();
    EXPECT_EQ(m.N(), c.n) << int(c.kind);
    EXPECT_EQ(m.NMin(), c.n);
    EXPECT_EQ(m.EffectsText(), "This setting has no effect.");
    EXPECT_FALSE(m.CombLeftVisible());
    EXPECT_EQ(tCutFilterModel::OkKeeps(std::to_string(m.N())), c.okKeeps);
  }
}

TEST_F(CutFilter, SpinButtonsStayWithinTheBounds) {
  tCutFilterModel m(CutRec(ftKeepEveryNth, 0), EnvWithout());
  m.Open();
  // Down at the lower bound 1 stays at 1.
  m.Down();
  EXPECT_EQ(m.N(), 1);
  m.Up();
  EXPECT_EQ(m.N(), 2);
  tCutFilterModel top(CutRec(ftRandomPct, 100), EnvWithout());
  top.Open();
  // Up at 100 stays at 100; a 100% cut leaves 0 combinations.
  top.Up();
  EXPECT_EQ(top.N(), 100);
  EXPECT_EQ(top.EffectsText(), "This will reduce the wheel by 100.0%.");
  EXPECT_EQ(top.CombLeftText(), "Resulting combinations: 0.");
}

TEST_F(CutFilter, TypedNumberWithinTheBoundsIsTaken) {
  tCutFilterModel m(CutRec(ftOmitEveryNth, 4), EnvWithout());
  int writes = 0;
  // Open writes the box once. Text the box reports while being written is ignored, and a typed
  // value is kept as typed without another write. An empty box leaves N unchanged.
  m.WriteN = [&] {
    ++writes;
    m.TypedChange("77");  // the box reports what the dialog wrote: ignored
  };
  m.Open();
  EXPECT_EQ(writes, 1);
  EXPECT_EQ(m.N(), 4);
  m.TypedChange("10");
  EXPECT_EQ(m.N(), 10);
  EXPECT_EQ(writes, 1);  // the box keeps the typed text
  EXPECT_EQ(m.EffectsText(), "This will reduce the wheel by 10.0%.");
  m.TypedChange("");
  EXPECT_EQ(m.N(), 10);
}

// The box as the user types into it: a number beyond the bounds is taken at the nearer
// bound, which the box then shows (never the digits typed before the last one), so it
// never reads another value than the effect and OK use.
TEST_F(CutFilter, TheBoxShowsTheNThatIsUsed) {
  struct tCase {
    tFiltType kind;
    int n;
    const char* typed;
    int used;
    const char* box;
  };
  // Omit every Nth takes 0 as typed, because its lower bound is 0, while keep every Nth raises 0
  // to 1. The working record's xback always follows the N in use.
  const tCase cases[] = {
      {ftKeepEveryNth, 15, "150", 100, "100"},   // a digit typed after the value
      {ftOmitEveryNth, 15, "150", 100, "100"},
      {ftRandomPct, 15, "150", 100, "100"},
      {ftRandomPct, 14, "104", 100, "100"},      // one typed between the digits
      {ftRandomPct, 1, "999999999999", 100, "100"},
      {ftRandomPct, 30, "35", 35, "35"},
      {ftRandomPct, 30, "100", 100, "100"},
      {ftOmitEveryNth, 4, "0", 0, "0"},
      {ftKeepEveryNth, 3, "0", 1, "1"},  // below the lower bound 1
      {ftKeepEveryNth, 3, "", 3, ""},    // no number yet
  };
  for (const tCase& c : cases) {
    tCutFilterModel m(CutRec(c.kind, c.n), EnvWithout());
    std::string box;
    m.WriteN = [&] { box = std::to_string(m.N()); };
    m.Open();
    box = c.typed;
    m.TypedChange(box);
    EXPECT_EQ(m.N(), c.used) << c.typed;
    EXPECT_EQ(box, c.box) << c.typed;
    EXPECT_EQ(m.Working().xback, c.used) << c.typed;
    EXPECT_EQ(m.BoxEmpty(), *c.typed == 0) << c.typed;
  }
}

// An emptied box: OK adds or changes nothing, and the effect texts say so, for each kind
// and with a history too; a number typed or a spin click brings the effect back.
TEST_F(CutFilter, AnEmptiedBoxShowsNoEffect) {
  for (const tFiltType kind : {ftKeepEveryNth, ftOmitEveryNth, ftRandomPct}) {
    for (const bool history : {false, true}) {
      tCutFilterModel m(CutRec(kind, 4), history ? EnvWith(test::Canada649()) : EnvWithout());
      std::string box;
      m.WriteN = [&] { box = std::to_string(m.N()); };
      m.Open();
      ASSERT_TRUE(m.CombLeftVisible());
      // The effect on past draws shows only when a history is loaded.
      ASSERT_EQ(m.EffectVisible(), history);
      box.clear();
      m.TypedChange(box);
      EXPECT_TRUE(m.BoxEmpty()) << kind;
      EXPECT_EQ(m.EffectsText(), "This setting has no effect.") << kind;
      EXPECT_FALSE(m.CombLeftVisible()) << kind;
      EXPECT_FALSE(m.EffectVisible()) << kind;
      EXPECT_FALSE(tCutFilterModel::OkKeeps(box)) << kind;
      m.TypedChange("5");
      EXPECT_FALSE(m.BoxEmpty());
      EXPECT_EQ(m.N(), 5);
      EXPECT_TRUE(m.CombLeftVisible());
      EXPECT_EQ(m.EffectVisible(), history);
      m.TypedChange("");
      // The emptied box left N at 5, so Up writes 6 and brings the effect back.
      m.Up();
      EXPECT_EQ(box, "6");
      EXPECT_FALSE(m.BoxEmpty());
      EXPECT_NE(m.EffectsText(), "This setting has no effect.");
    }
  }
}

TEST_F(CutFilter, WheelSizeUnknownUsesTheOwnerWheelsTotal) {
  tWheelDef d;
  d.PickSize = 3;
  d.NumberCount = 12;
  d.MaxNumber = 49;
  d.Numbers[0] = 12;
  for (int i = 1; i <= 12; ++i) d.Numbers[i] = static_cast<std::uint8_t>(i);
  tFilteredWheel wheel(d);
  // A record size of 0 makes the model use the owner wheel's total: C(12, 3) = 220, and keeping
  // every 4th leaves 55.
  tFilterRec f = CutRec(ftKeepEveryNth, 4, 0);
  f.Owner = &wheel;
  tCutFilterModel m(f, EnvWithout());
  m.Open();
  EXPECT_EQ(m.StartingSize(), 220);
  EXPECT_EQ(m.CombLeftText(), "Resulting combinations: 55.");
  // Without an owner the record's own size stands.
  tCutFilterModel lone(CutRec(ftKeepEveryNth, 4, 0), EnvWithout());
  lone.Open();
  EXPECT_EQ(lone.CombLeftText(), "Resulting combinations: 0.");
}

TEST_F(CutFilter, TextsAndHelpByKind) {
  struct tCase {
    tFiltType kind;
    const char* caption;
    int help;
    const char* top;
    const char* units;
  };
  // The help contexts step by 5 per kind, the same spacing that FilterHelpContext gives every
  // kind.
  const tCase cases[] = {
      {ftKeepEveryNth, "17. Keep Every Nth Filter", 10680, "Keep Only combinations at evenly spaced intervals of:",
       "combinations"},
      {ftOmitEveryNth, "18. Omit Every Nth Filter", 10685, "Omit combinations at evenly spaced intervals of:",
       "combinations"},
      {ftRandomPct, "19. Random Reduce Filter", 10690, "Omit a random percentage of combinations:", "percent"},
  };
  for (const tCase& c : cases) {
    tCutFilterModel m(CutRec(c.kind, 5), EnvWithout());
    m.Open();
    EXPECT_EQ(m.Caption(), c.caption);
    EXPECT_EQ(m.HelpContext(), c.help);
    EXPECT_EQ(m.TopMsg(), c.top);
    EXPECT_EQ(m.Units(), c.units);
    // None of the thinning kinds has a default setting.
    EXPECT_FALSE(m.HasDefault());
  }
}

TEST_F(CutFilter, EffectOnPastDrawsWithAnyLoadedHistory) {
  // Draws of 5 numbers against a pick-6 record: the thinning kinds still use them.
  std::vector<std::vector<int>> draws;
  for (int i = 0; i < 8; ++i) draws.push_back({1 + i, 10 + i, 20 + i, 30 + i, 40 + i});
  const test::tTestHistory h(test::GameOf(5, 49, draws, "Five Game"));
  tCutFilterModel m(CutRec(ftOmitEveryNth, 4), EnvWith(h));
  m.Open();
  ASSERT_TRUE(m.EffectVisible());
  EXPECT_EQ(m.EffectOnText(), "Effect of this filter on Five Game:");
  // Omitting every 4th of 8 draws omits 2, which is 25.0%.
  EXPECT_EQ(m.WouldOmitText(), "Would omit 25.0% (2/8) of actual drawings.");
  tCutFilterModel none(CutRec(ftOmitEveryNth, 4), EnvWithout());
  none.Open();
  EXPECT_FALSE(none.EffectVisible());
  // Without a history no draw is tested, so HistTested stays 0.
  EXPECT_EQ(none.Working().HistTested, 0);
}

TEST_F(CutFilter, RandomReduceDrawsFromTheGenerator) {
  std::vector<std::vector<int>> draws(10, std::vector<int>{1, 2, 3, 4, 5, 6});
  const test::tTestHistory h(test::GameOf(6, 49, draws));
  // The scripted generator, not real randomness, decides which of the ten identical draws go; at
  // 50% the test expects 5 of 10 omitted.
  test::tScriptedRandom random({0.1, 0.9});
  test::tScopedRandom scoped(&random);
  tFilterDialogEnv env = EnvWith(h);
  tCutFilterModel m(CutRec(ftRandomPct, 50), env);
  m.Open();
  EXPECT_EQ(m.Working().HistTested, 10);
  EXPECT_EQ(m.Working().HistOmitted, 5);
}

}  // namespace
}  // namespace tavo
