// Test Drive through its window, offscreen: the window made, its run (with the program's
// progress window), the grid, the totals and the painting that shows them, beside the
// count alone (the engine made and run over the same drawings on the same threads). The
// wheel is the full pick-6 wheel of 13 numbers (1,716 tickets) over the last 4,000 and
// 20,000 drawings of a daily 6/49 history of 20,000 drawings with one bonus number,
// default prize set. Wall time.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <memory>
#include <random>

#include "BaseDataTestSupport.h"
#include "CheckTestWheels.h"
#include "CvhTestEncoder.h"
#include "check/TestDriveRun.h"
#include "gui/app/fmtdProgress.h"
#include "gui/check/fmTestDrive.h"
#include "gui/common/WindowSeams.h"
#include "history/cvhu.h"
#include "settings/uData.h"

namespace {

using namespace tavo;

constexpr int kHistoryDraws = 20000;

struct tWindowSetup {
  tWindowSetup() {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "bench_TestDriveWindow";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
    env = std::make_unique<test::tSettingsEnv>();
    test::tCvhGame game;
    game.Name = "Daily 6/49";
    game.BonusCount = 1;
    game.Pools.push_back({test::PackDate(1960, 1, 1), 49, 0});
    std::mt19937 gen(20000);
    for (int i = 0; i < kHistoryDraws; ++i) {
      test::tCvhDraw d;
      d.Date = tCvh::DateToPacked(25569.0 + i);  // daily from 1 January 1970
      std::vector<int> numbers = test::RandomNumbers(gen, 7, 0, 49);
      std::shuffle(numbers.begin(), numbers.end(), gen);
      std::sort(numbers.begin(), numbers.begin() + 6);
      for (int k = 0; k < 6; ++k) d.Main.push_back(static_cast<std::uint8_t>(numbers[static_cast<size_t>(k)]));
      d.Bonus.push_back(static_cast<std::uint8_t>(numbers[6]));
      game.Draws.push_back(d);
    }
    const std::string path = env->Hist("daily649.anz");
    test::tCvhEncodeOptions anz;
    anz.Version = 3;
    test::WriteFileBytes(path, test::EncodeCvh(game, anz));
    InitConfig(env->Ini(), nullptr);
    Configdata()->SetHistory(path);
    history = Configdata()->Getcvh();
    windows::RunProgress() = [] { return NewRunProgressWindow(); };
    wheel = test::FullWheel(6, test::Range(13));
    // Fonts, styles and the first windows are made once, outside the timing.
    if (SetRange(100)) {
      TTestDriveForm form(*wheel);
      form.Initialize();
      form.show();
      form.RunNow();
      QApplication::processEvents();
    }
  }

  // The last drawings of the history.
  bool SetRange(int drawings) {
    if (!Configdata()->HistoryLoaded() || history->DrawCount() != kHistoryDraws) return false;
    history->SetFirstDraw(kHistoryDraws - drawings + 1);
    history->SetLastDraw(kHistoryDraws);
    history->SetBonusUsed(1);
    return history->DrawsInRange() == drawings;
  }

  std::unique_ptr<QApplication> app;
  std::unique_ptr<test::tSettingsEnv> env;
  tCvh* history = nullptr;
  std::unique_ptr<tFilteredWheel> wheel;
};

tWindowSetup& Setup() {
  static tWindowSetup* setup = new tWindowSetup;
  return *setup;
}

// state.range(0): the drawings. From the window's creation to its results painted.
void BM_TestDriveWindow(benchmark::State& state) {
  tWindowSetup& s = Setup();
  if (!s.SetRange(static_cast<int>(state.range(0)))) {
    state.SkipWithError("the history did not load");
    return;
  }
  std::int64_t winners = 0;
  for (auto _ : state) {
    auto form = std::make_unique<TTestDriveForm>(*s.wheel);
    form->Initialize();
    form->show();
    form->RunNow();
    QApplication::processEvents();
    winners = static_cast<std::int64_t>(form->Model().Results().Winners.size());
    if (!form->Model().ResultsReady()) state.SkipWithError("no results");
    state.PauseTiming();
    form.reset();
    QApplication::processEvents();
    state.ResumeTiming();
  }
  state.counters["drawings"] = static_cast<double>(state.range(0));
  state.counters["winners"] = static_cast<double>(winners);
}
BENCHMARK(BM_TestDriveWindow)->Arg(4000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

// The count alone: the engine made and run as the window's model does.
void BM_TestDriveCountAlone(benchmark::State& state) {
  tWindowSetup& s = Setup();
  if (!s.SetRange(static_cast<int>(state.range(0)))) {
    state.SkipWithError("the history did not load");
    return;
  }
  tWinSet set;
  Configdata()->LoadWinSet(set);
  tDriveRun run;
  for (auto _ : state) {
    tTestDriveEngine engine(*s.wheel);
    engine.SetThreads(DriveThreads());
    engine.Run(*s.history, s.history->FirstDraw(), s.history->LastDraw(), s.history->BonusUsed(), set, run);
    benchmark::DoNotOptimize(run.Totals[3][0]);
  }
  state.counters["drawings"] = run.Drawings();
  state.counters["winners"] = static_cast<double>(run.Winners.size());
}
BENCHMARK(BM_TestDriveCountAlone)->Arg(4000)->Arg(20000)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
