/*
 * Builds the outside world a settings object reads, pinned to one temporary tree. tSettingsEnv
 * creates docs, progs, desk, app and hist folders, points the three folder variables at the first
 * three, and installs a program path, command line, fixed clock, recording dialogs, a recording
 * hint host and a versions factory that logs each URL. Its destructor sets those seams back to
 * empty or null, not to whatever was there before. MakeHistory writes a small 6-of-49 history file
 * through the tests' encoder.
 */
#pragma once
// Fixture pieces of the settings-object tests: injected folders, program path, command
// line, clock, locale, dialogs and versions file; small history files.
#include <cstdlib>
#include <optional>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "CvhTestEncoder.h"
#include "FixedClock.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "TestSupport.h"
#include "files/QorUtilsFiles.h"
#include "platform/Clock.h"
#include "platform/CommandLine.h"
#include "platform/Locale.h"
#include "platform/UserDialogs.h"
#include "settings/uBaseData.h"

namespace tavo::test {

class tRecordingHintHost final : public tHintHost {
 public:
  void SetHintsEnabled(bool on) override { Calls.push_back(on ? "on" : "off"); }
  void InstallHintWindow() override { Calls.push_back("install"); }
  // One entry per call in call order: "on" or "off" for SetHintsEnabled, "install" for
  // InstallHintWindow.
  std::vector<std::string> Calls;
};

class tFakeMainWindow final : public tBaseMainWindow {
 public:
  int Left() const override { return l; }
  int Top() const override { return t; }
  int Width() const override { return w; }
  int Height() const override { return h; }
  bool IsMaximized() const override { return false; }
  void SetBounds(int left, int top, int width, int height) override { l = left, t = top, w = width, h = height; }
  void Maximize() override {}
  void CenterOnScreen() override { centred = true; }
  bool IsSizeable() const override { return true; }
  int MinWidth() const override { return 400; }
  int MinHeight() const override { return 300; }
  void SetWidth(int width) override { w = width; }
  tWorkArea WorkArea() const override { return area; }
  // The window's bounds, which only SetBounds and SetWidth change; IsMaximized always answers
  // false and Maximize does nothing, so a test can never see a maximized window.
  int l = 10, t = 10, w = 800, h = 600;
  bool centred = false;
  tWorkArea area{0, 0, 1024, 740};
};

// Everything a settings object reads from outside, pinned to a temporary folder.
class tSettingsEnv {
 public:
  // The clock is fixed at one moment, so every test that reads Now gets the same value.
  tSettingsEnv() : clock_(46000.5), format_(EnglishFormat()) {
    namespace fs = std::filesystem;
    for (const char* d : {"docs", "progs", "desk", "app", "hist"}) fs::create_directories(dir.Path() / d);
    setenv("TAVO_DOCS_DIR", (dir.Path() / "docs").c_str(), 1);
    setenv("TAVO_PROGRAMS_DIR", (dir.Path() / "progs").c_str(), 1);
    setenv("TAVO_DESKTOP_DIR", (dir.Path() / "desk").c_str(), 1);
    SetExe(dir.File("app/nessatavo"));
    SetCommandLineArgs({exe});
    SetClock(&clock_);
    // The guard is an optional so the destructor can end it at a chosen point, before the rest of
    // the teardown.
    dialogsGuard_.emplace(&dialogs);
    SetHintHost(&hints);
    // No versions object is ever made, since the factory returns an empty pointer; tests check
    // versionUrls to see what was asked for.
    SetVersionsFactory([this](const std::string& url) {
      versionUrls.push_back(url);
      return std::shared_ptr<TcvVers>();
    });
  }
  // The body runs before any member is destroyed, so the seams are cleared while clock_, dialogs
  // and hints still exist.
  ~tSettingsEnv() {
    SetVersionsFactory({});
    SetHintHost(nullptr);
    dialogsGuard_.reset();
    SetClock(nullptr);
    SetBaseDataExePath("");
    SetCommandLineArgs({});
  }
  void SetExe(const std::string& path) {
    exe = path;
    SetBaseDataExePath(path);
  }
  // The program path goes first, as in a real command line, so tests pass only the arguments.
  void Args(std::vector<std::string> args) {
    args.insert(args.begin(), exe);
    SetCommandLineArgs(args);
  }
  std::string Ini() const { return TBaseData::IniFilePath("tavo"); }
  std::string Hist(const std::string& name) const { return dir.File("hist/" + name); }

  TempDir dir;
  std::string exe;
  tRecordingDialogs dialogs;
  std::optional<test::tScopedDialogs> dialogsGuard_;
  tRecordingHintHost hints;
  std::vector<std::string> versionUrls;

 private:
  tFixedClock clock_;
  ScopedFormatSettings format_;
};

// A 6-of-49 history of Draws draws, optionally with bonus numbers of the main pool or of
// their own pool, and with the header's first-draw field.
inline std::string MakeHistory(const std::string& path, int draws, int bonus = 0, bool ownPool = false,
                               std::int16_t firstDraw = 0) {
  tCvhGame g;
  g.DrawSize = 6;
  g.MainCount = 6;
  g.BonusCount = bonus;
  if (ownPool) g.GameFlags = 0x40;
  g.FirstDraw = firstDraw;
  // One pool starting 2000-01-01 with 49 numbers; its third field is 10 with ownPool and 0
  // otherwise, matching the bonus range 1 to 10 used below.
  g.Pools.push_back({PackDate(2000, 1, 1), 49, static_cast<std::uint8_t>(ownPool ? 10 : 0)});
  for (int i = 0; i < draws; ++i) {
    tCvhDraw d;
    // For example, i = 0 gives 2000-01-01 and i = 29 gives 2000-02-02; the year only advances
    // every 300 draws.
    d.Date = PackDate(2000 + i / 300, 1 + (i / 28) % 12, 1 + i % 28);
    // Steps of 7 keep the six numbers distinct: for i = 0 they are 1, 8, 15, 22, 29 and 36.
    for (int k = 0; k < 6; ++k) d.Main.push_back(static_cast<std::uint8_t>(1 + (i + k * 7) % 49));
    // In the main pool the offset of 43 keeps bonus numbers clear of the draw's main numbers: for
    // i = 0 the first bonus is 44.
    for (int k = 0; k < bonus; ++k) d.Bonus.push_back(static_cast<std::uint8_t>(ownPool ? 1 + (i + k) % 10 : 1 + (i + 43 + k) % 49));
    g.Draws.push_back(d);
  }
  // Encoded with default options; the path is returned so a call can be used where the file name
  // is needed.
  WriteFileBytes(path, EncodeCvh(g, {}));
  return path;
}

}  // namespace tavo::test
