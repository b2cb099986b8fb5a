/*
 * Tests the filter-kind registry and the dialog models that open stored filter records. One test
 * checks that the forced-numbers, value-range and cut models trim out-of-limit values on Open and
 * leave the caller's copy alone. Others check which kinds have proposals, and that
 * CalcFilterDefaults and ExecuteFilterDialog go through the registry entries. The last two build
 * the program's dialog environment from engine settings or from config data. Tests replace
 * entries, so the fixture restores them after each test.
 */
#include <gtest/gtest.h>

#include "BaseDataTestSupport.h"
#include "FilterUiTestSupport.h"
#include "core/Errors.h"
#include "engine/uEngineSettings.h"
#include "filterui/CutFilterModel.h"
#include "filterui/FilterKinds.h"
#include "filterui/ForceNumbersModel.h"
#include "filterui/ValueRangeFilterModel.h"
#include "settings/uData.h"

namespace tavo {
namespace {

class FilterKinds : public ::testing::Test {
 protected:
  // ExecuteIsTheRegisteredWindowOrNothing replaces an entry's Execute; restoring here keeps that
  // scripted dialog out of every later test.
  void TearDown() override { RestoreFilterKindEntries(); }
};

// Values from a saved wheel or a filter file beyond what the kind's dialog allows: the
// dialog opens with them cut into its limits, as its boxes cut what the user types; the
// caller's record changes only on OK.
TEST_F(FilterKinds, StoredValuesBeyondTheLimitsAreCutWhenTheDialogOpens) {
  // Builds a record on a 6/49 wheel of 924 combinations and casts the stored values to the
  // record's field widths.
  const auto record = [](tFiltType kind, int low, int high, int xback, std::initializer_list<int> choices = {}) {
    tFilterRec f = NewFilterRec(kind, 6, 49, 924);
    f.Low = static_cast<std::uint16_t>(low);
    f.High = static_cast<std::uint16_t>(high);
    f.xback = static_cast<std::uint8_t>(xback);
    for (int c : choices) f.Choices.Include(c);
    return f;
  };
  struct tCase {
    tFilterRec stored;
    tFilterRec opened;
  };
  // With k = 6 and M = 49 the limits are (6 - 1)(6 - 2) / 2 = 10 unique gaps, a spread of 49 and a
  // deviation of 49 - 6 + 1 = 44. Rows already inside the limits open unchanged, and forced
  // numbers above 49 are dropped.
  const tCase cases[] = {
      {record(ftKeepEveryNth, 0, 0, 150), record(ftKeepEveryNth, 0, 0, 100)},
      {record(ftOmitEveryNth, 0, 0, 255), record(ftOmitEveryNth, 0, 0, 100)},
      {record(ftRandomPct, 0, 0, 150), record(ftRandomPct, 0, 0, 100)},
      {record(ftRandomPct, 0, 0, 40), record(ftRandomPct, 0, 0, 40)},
      {record(ftUniqueGaps, 3, 50, 0), record(ftUniqueGaps, 3, 10, 0)},  // (k - 1)(k - 2) / 2
      {record(ftSpread, 60, 300, 0), record(ftSpread, 49, 49, 0)},       // M
      {record(ftStdDev, 5, 500, 0), record(ftStdDev, 5, 44, 0)},         // M - k + 1
      {record(ftSpread, 20, 40, 0), record(ftSpread, 20, 40, 0)},
      {record(ftForced, 1, 2, 0, {1, 5, 100, 103}), record(ftForced, 1, 2, 0, {1, 5})},
  };
  const tFilterDialogEnv env = test::EnvWithout(49);
  for (const tCase& c : cases) {
    const auto open = [&](auto& model) {
      model.Open();
      const tFilterRec& w = model.Working();
      EXPECT_EQ(w.Low, c.opened.Low) << int(c.stored.FilterType);
      EXPECT_EQ(w.High, c.opened.High) << int(c.stored.FilterType);
      EXPECT_EQ(w.xback, c.opened.xback) << int(c.stored.FilterType);
      EXPECT_EQ(w.Choices, c.opened.Choices) << int(c.stored.FilterType);
    };
    // A copy goes to the model; the check after the switch shows that Open changed only the
    // model's working record.
    const tFilterRec caller = c.stored;
    // The kind chooses the model: forced numbers, the three value-range kinds, or the cut model
    // for every-Nth and random kinds.
    switch (c.stored.FilterType) {
      case ftForced: {
        tForceNumbersModel m(caller, env);
        open(m);
        break;
      }
      case ftUniqueGaps:
      case ftSpread:
      case ftStdDev: {
        tValueRangeFilterModel m(caller, env);
        open(m);
        break;
      }
      default: {
        tCutFilterModel m(caller, env);
        open(m);
        // Random Reduce of 100 at most: no negative count.
        if (c.stored.FilterType == ftRandomPct && c.stored.xback > 100) {
          EXPECT_EQ(m.CombLeftText(), "Resulting combinations: 0.");
        }
        break;
      }
    }
    EXPECT_EQ(caller, c.stored);
  }
}

TEST_F(FilterKinds, BuiltInProposals) {
  // Kinds 1 to 11, 13, 14 and 16 have proposals; with the entries as restored, no kind has a
  // dialog.
  for (int kind = 1; kind <= 19; ++kind) {
    const bool has = kind <= 11 || kind == 13 || kind == 14 || kind == 16;
    EXPECT_EQ(HasFilterDefaults(kind), has) << kind;
    EXPECT_FALSE(HasFilterDialog(kind)) << kind;
  }
  EXPECT_FALSE(HasFilterDefaults(0));
  EXPECT_FALSE(HasFilterDefaults(20));
  // Out of range, HasFilterDefaults answers false, but FilterKindEntry throws.
  EXPECT_THROW(FilterKindEntry(20), ERangeError);
}

TEST_F(FilterKinds, CalcDefaultsThroughTheRegistry) {
  tFilterRec odd = NewFilterRec(ftOdd, 6, 49, 1000);
  EXPECT_TRUE(CalcFilterDefaults(odd, test::EnvWithout(49)));
  EXPECT_EQ(test::Members(odd.Choices), (std::vector<int>{2, 3, 4}));
  tFilterRec sums = NewFilterRec(ftSums, 5, 14, 1000);
  EXPECT_TRUE(CalcFilterDefaults(sums, test::EnvWithout(14)));
  // A 5/14 game gets a sums proposal of 31 to 43.
  EXPECT_EQ(sums.Low, 31);
  EXPECT_EQ(sums.High, 43);
  tFilterRec cut = NewFilterRec(ftKeepEveryNth, 6, 49, 1000);
  const tFilterRec before = cut;
  // Keep every Nth has no proposal: the call answers false and leaves the record as it was.
  EXPECT_FALSE(CalcFilterDefaults(cut, test::EnvWithout(49)));
  EXPECT_EQ(cut, before);
}

TEST_F(FilterKinds, ExecuteIsTheRegisteredWindowOrNothing) {
  tFilterRec f = NewFilterRec(ftRandomPct, 6, 49, 1000);
  EXPECT_FALSE(ExecuteFilterDialog(f, test::EnvWithout(49)));
  int calls = 0;
  // The replacement writes the environment's highest number into xback, which shows the
  // environment reached it: 49.
  FilterKindEntry(ftRandomPct).Execute = [&](tFilterRec& r, const tFilterDialogEnv& env) {
    ++calls;
    r.xback = static_cast<std::uint8_t>(env.HighestNumber);
    return true;
  };
  EXPECT_TRUE(ExecuteFilterDialog(f, test::EnvWithout(49)));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(f.xback, 49);
  tFilterRec none = NewFilterRec(ftNone, 6, 49, 1000);
  // ftNone runs no dialog, so the call answers false.
  EXPECT_FALSE(ExecuteFilterDialog(none, test::EnvWithout(49)));
  // After the restore the replaced dialog is gone and the built-in proposals remain.
  RestoreFilterKindEntries();
  EXPECT_FALSE(HasFilterDialog(ftRandomPct));
  EXPECT_TRUE(HasFilterDefaults(ftSums));
}

TEST_F(FilterKinds, ProgramEnvironmentWithoutASettingsObject) {
  // No settings object: the engine settings' history and its pool size.
  tFilterDialogEnv env = ProgramFilterDialogEnv();
  EXPECT_FALSE(env.HistoryLoaded());
  EXPECT_EQ(env.HighestNumber, 49);
  EXPECT_EQ(env.Sums, nullptr);
  const test::tTestHistory history(test::GameOf(5, 39, {{1, 2, 3, 4, 5}}));
  SetEngineSettings(history.Settings());
  // The environment is taken before the settings are cleared, so it keeps the 5/39 game and its
  // one draw.
  env = ProgramFilterDialogEnv();
  SetEngineSettings(nullptr);
  EXPECT_TRUE(env.HistoryLoaded());
  EXPECT_EQ(env.HighestNumber, 39);
  EXPECT_EQ(env.DrawsInRange(), 1);
  // The program's entry with its own environment.
  tFilterRec f = NewFilterRec(ftLow, 5, 39, 1000);
  // The overload without an environment uses the program's own and still proposes for ftLow.
  EXPECT_TRUE(CalcFilterDefaults(f));
  EXPECT_FALSE(f.Choices.Empty());
}

TEST_F(FilterKinds, ProgramEnvironmentTakesTheNumberRangeOfTheSettings) {
  test::tSettingsEnv settings;
  InitConfig(settings.Ini(), nullptr);
  Configdata()->SetLowRange(0);
  Configdata()->SetHighRange(6, 56);
  // The environment is read while the config data exists; the values stay after FreeConfigData.
  const tFilterDialogEnv env = ProgramFilterDialogEnv();
  FreeConfigData();
  EXPECT_EQ(env.LowRange, 0);
  EXPECT_EQ(env.HighRange(6), 56);
  EXPECT_EQ(env.HighRange(3), 99);
  EXPECT_EQ(env.HighRange(12), 80);  // pick sizes above 10 use that of 10
}

}  // namespace
}  // namespace tavo
