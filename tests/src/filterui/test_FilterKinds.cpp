#include <gtest/gtest.h>

#include "BaseDataTestSupport.h"
#include "FilterUiTestSupport.h"
#include "core/Errors.h"
#include "engine/uEngineSettings.h"
#include "filterui/FilterKinds.h"
#include "settings/uData.h"

namespace tavo {
namespace {

class FilterKinds : public ::testing::Test {
 protected:
  void TearDown() override { RestoreFilterKindEntries(); }
};

TEST_F(FilterKinds, BuiltInProposals) {
  for (int kind = 1; kind <= 19; ++kind) {
    const bool has = kind <= 11 || kind == 13 || kind == 14 || kind == 16;
    EXPECT_EQ(HasFilterDefaults(kind), has) << kind;
    EXPECT_FALSE(HasFilterDialog(kind)) << kind;
  }
  EXPECT_FALSE(HasFilterDefaults(0));
  EXPECT_FALSE(HasFilterDefaults(20));
  EXPECT_THROW(FilterKindEntry(20), ERangeError);
}

TEST_F(FilterKinds, CalcDefaultsThroughTheRegistry) {
  tFilterRec odd = NewFilterRec(ftOdd, 6, 49, 1000);
  EXPECT_TRUE(CalcFilterDefaults(odd, test::EnvWithout(49)));
  EXPECT_EQ(test::Members(odd.Choices), (std::vector<int>{2, 3, 4}));
  tFilterRec sums = NewFilterRec(ftSums, 5, 14, 1000);
  EXPECT_TRUE(CalcFilterDefaults(sums, test::EnvWithout(14)));
  EXPECT_EQ(sums.Low, 31);
  EXPECT_EQ(sums.High, 43);
  tFilterRec cut = NewFilterRec(ftKeepEveryNth, 6, 49, 1000);
  const tFilterRec before = cut;
  EXPECT_FALSE(CalcFilterDefaults(cut, test::EnvWithout(49)));
  EXPECT_EQ(cut, before);
}

TEST_F(FilterKinds, ExecuteIsTheRegisteredWindowOrNothing) {
  tFilterRec f = NewFilterRec(ftRandomPct, 6, 49, 1000);
  EXPECT_FALSE(ExecuteFilterDialog(f, test::EnvWithout(49)));
  int calls = 0;
  FilterKindEntry(ftRandomPct).Execute = [&](tFilterRec& r, const tFilterDialogEnv& env) {
    ++calls;
    r.xback = static_cast<std::uint8_t>(env.HighestNumber);
    return true;
  };
  EXPECT_TRUE(ExecuteFilterDialog(f, test::EnvWithout(49)));
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(f.xback, 49);
  tFilterRec none = NewFilterRec(ftNone, 6, 49, 1000);
  EXPECT_FALSE(ExecuteFilterDialog(none, test::EnvWithout(49)));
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
  env = ProgramFilterDialogEnv();
  SetEngineSettings(nullptr);
  EXPECT_TRUE(env.HistoryLoaded());
  EXPECT_EQ(env.HighestNumber, 39);
  EXPECT_EQ(env.DrawsInRange(), 1);
  // The program's entry with its own environment.
  tFilterRec f = NewFilterRec(ftLow, 5, 39, 1000);
  EXPECT_TRUE(CalcFilterDefaults(f));
  EXPECT_FALSE(f.Choices.Empty());
}

TEST_F(FilterKinds, ProgramEnvironmentTakesTheNumberRangeOfTheSettings) {
  test::tSettingsEnv settings;
  InitConfig(settings.Ini(), nullptr);
  Configdata()->SetLowRange(0);
  Configdata()->SetHighRange(6, 56);
  const tFilterDialogEnv env = ProgramFilterDialogEnv();
  FreeConfigData();
  EXPECT_EQ(env.LowRange, 0);
  EXPECT_EQ(env.HighRange(6), 56);
  EXPECT_EQ(env.HighRange(3), 99);
  EXPECT_EQ(env.HighRange(12), 80);  // pick sizes above 10 use that of 10
}

}  // namespace
}  // namespace tavo
