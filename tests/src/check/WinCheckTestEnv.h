#pragma once
// The settings object of the checking tests, over a temporary folder with small history
// files, and a recording progress window.
#include <memory>
#include <string>
#include <vector>

#include "BaseDataTestSupport.h"
#include "CvhTestEncoder.h"
#include "history/cvhu.h"
#include "platform/RunProgress.h"
#include "settings/uData.h"

namespace tavo::test {

// A 6/49 game of five draws five days apart from 6 January 2020, one bonus number each.
inline tCvhGame SmallGame(int bonus = 1) {
  tCvhGame g;
  g.Name = "Test Lotto";
  g.DrawSize = 6;
  g.MainCount = 6;
  g.BonusCount = bonus;
  g.Pools.push_back({PackDate(2019, 1, 1), 49, 0});
  const int main[5][6] = {{1, 2, 3, 4, 5, 6},
                          {3, 9, 17, 22, 31, 40},
                          {5, 11, 12, 13, 14, 49},
                          {2, 4, 6, 8, 10, 12},
                          {7, 14, 21, 28, 35, 42}};
  const int extra[5][6] = {{44, 45, 46, 47, 48, 49}, {1, 2, 4, 5, 6, 7}, {1, 2, 3, 4, 6, 7},
                           {1, 3, 5, 7, 9, 11}, {1, 2, 3, 4, 5, 6}};
  for (int i = 0; i < 5; ++i) {
    tCvhDraw d;
    d.Date = PackDate(2020, 1, 6 + 5 * i);
    for (int n : main[i]) d.Main.push_back(static_cast<std::uint8_t>(n));
    for (int b = 0; b < bonus; ++b) d.Bonus.push_back(static_cast<std::uint8_t>(extra[i][b]));
    g.Draws.push_back(d);
  }
  return g;
}

// A pick-7 game of the SmallGame's dates, one bonus number.
inline tCvhGame SevenGame() {
  tCvhGame g = SmallGame();
  g.Name = "Seven Lotto";
  g.DrawSize = 7;
  g.MainCount = 7;
  for (tCvhDraw& d : g.Draws) d.Main.push_back(47);
  return g;
}

inline std::string WriteGame(const std::string& path, const tCvhGame& game) {
  WriteFileBytes(path, EncodeCvh(game, {}));
  return path;
}

// The program's settings object over a temporary folder; the history given is current.
class tCheckEnv {
 public:
  explicit tCheckEnv(const tCvhGame* game = nullptr, const std::string& name = "tl.cvh") {
    MakeHistory(env.Hist("aa.cvh"), 3);
    if (game) path = WriteGame(env.Hist(name), *game);
    InitConfig(env.Ini(), nullptr);
    if (game) Config().SetHistory(path);
  }
  ~tCheckEnv() { FreeConfigData(); }
  // The settings object made again, as at the program's start: the pick's last history
  // is opened.
  void Restart() {
    FreeConfigData();
    InitConfig(env.Ini(), nullptr);
  }
  tCheckEnv(const tCheckEnv&) = delete;
  tCheckEnv& operator=(const tCheckEnv&) = delete;

  tConfigdata& Config() { return *Configdata(); }
  tCvh& History() { return *Config().Getcvh(); }

  tSettingsEnv env;
  std::string path;
};

// Records what a check tells its progress window; cancels at the given report.
class tFakeProgress final : public tRunProgress {
 public:
  struct tLog {
    std::string Caption, Label, Range, Lotto;
    int First = 0, Last = 0;
    std::vector<int> Positions;
    int Made = 0;
  };
  explicit tFakeProgress(tLog& log, int cancelAt = 0) : log_(log), cancelAt_(cancelAt) { ++log_.Made; }
  void SetTexts(const std::string& caption, const std::string& label, const std::string& range) override {
    log_.Caption = caption;
    log_.Label = label;
    log_.Range = range;
  }
  void Start(std::int32_t first, std::int32_t last) override {
    log_.First = first;
    log_.Last = last;
  }
  void SetLotto(const std::string& name) override { log_.Lotto = name; }
  bool Progress(std::int32_t position) override {
    log_.Positions.push_back(position);
    cancelled_ = cancelAt_ > 0 && static_cast<int>(log_.Positions.size()) >= cancelAt_;
    return cancelled_;
  }
  bool Pump() override { return cancelled_; }
  bool Cancelled() const override { return cancelled_; }

 private:
  tLog& log_;
  int cancelAt_;
  bool cancelled_ = false;
};

}  // namespace tavo::test
