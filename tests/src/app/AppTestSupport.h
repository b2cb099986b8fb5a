#pragma once
// Fixture pieces of the application models' tests: a settings object over temporary
// folders, histories made from the real draws of the test data or from small games, a
// generator's reals for chosen integers, and wheel definitions.
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "BaseDataTestSupport.h"
#include "CvhTestEncoder.h"
#include "ScopedSeams.h"
#include "ScriptedRandom.h"
#include "TestSupport.h"
#include "app/SavedWheelsController.h"
#include "engine/uWheel.h"
#include "history/cvhu.h"
#include "platform/Random.h"
#include "settings/uData.h"

namespace tavo::test {

// The real that NextBelow(bound) turns into value.
inline double RealFor(int value, int bound) { return (value + 0.5) / bound; }
inline std::vector<double> Reals(std::initializer_list<int> values, int bound) {
  std::vector<double> r;
  for (int v : values) r.push_back(RealFor(v, bound));
  return r;
}

inline tWheelDef WheelDef(int k, int n, int p, std::initializer_list<int> numbers = {}) {
  tWheelDef d;
  d.PickSize = k;
  d.NumberCount = n;
  d.PowerCount = p;
  int i = 0;
  for (int v : numbers) d.Numbers[static_cast<std::size_t>(++i)] = static_cast<std::uint8_t>(v);
  d.Numbers[0] = static_cast<std::uint8_t>(i);
  return d;
}

// The Canada 6/49 history file, encoded once per test executable.
inline const std::string& Canada649Bytes() {
  static const std::string bytes = EncodeCvh(Canada649Game(TestDataDir()), {});
  return bytes;
}

class tAppEnv {
 public:
  tAppEnv() : config(env.Ini(), nullptr) {}

  // Writes the history file and makes it current.
  void LoadHistory(const std::string& name, const std::string& bytes) {
    const std::string path = env.Hist(name);
    WriteFileBytes(path, bytes);
    config.SetHistory(path);
    ASSERT_TRUE(config.HistoryLoaded()) << name;
  }
  void LoadCanada() { LoadHistory("ca649.cvh", Canada649Bytes()); }
  tCvh& History() { return *config.Getcvh(); }
  std::vector<std::string> Messages() const { return env.dialogs.MessageTexts(); }

  tSettingsEnv env;
  tConfigdata config;
};

// A small game of Pool numbers, MainCount per draw, with Draws draws cycling through the
// field; flags as the header's game flags.
inline tCvhGame SmallGame(int pool, int mainCount, int draws, std::uint8_t flags = 0) {
  tCvhGame g;
  g.Name = "Small Lotto";
  g.DrawSize = mainCount;
  g.MainCount = mainCount;
  g.GameFlags = flags;
  g.Pools.push_back({PackDate(2000, 1, 1), static_cast<std::uint8_t>(pool), 0});
  for (int i = 0; i < draws; ++i) {
    tCvhDraw d;
    d.Date = PackDate(2000 + i / 300, 1 + (i / 28) % 12, 1 + i % 28);
    for (int k = 0; k < mainCount; ++k) d.Main.push_back(static_cast<std::uint8_t>(1 + (i * mainCount + k) % pool));
    g.Draws.push_back(d);
  }
  return g;
}

// A saved-wheels view that shows nothing: for controllers driven without a grid; its
// selected row stays the one it was made with.
class tNoSavedWheelsView final : public tSavedWheelsView {
 public:
  explicit tNoSavedWheelsView(int selectedRow = 0) : selectedRow_(selectedRow) {}
  int SelectedRow() const override { return selectedRow_; }
  void SelectRow(int) override {}
  void Refresh() override {}
  void SetMainPickSize(int) override {}
  void SetBusy(bool) override {}
  void PrintList() override {}

 private:
  int selectedRow_;
};

}  // namespace tavo::test
