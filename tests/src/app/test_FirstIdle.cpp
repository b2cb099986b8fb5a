/*
 * Tests the first-idle startup logic. PlanFirstIdle turns one tFirstIdleFacts snapshot into a
 * plan, and a table of cases checks it: whether the plan runs, whether the about box shows,
 * whether internet checks run, and which single follow-up step is chosen. RunFirstIdle is then
 * driven through recording fakes of tStartupChecks and tFirstIdleHost that append to one shared
 * list, so the test asserts the order of the about box, the automatic checks and the chosen step.
 * A last test covers the default StartupChecks object and swapping it with SetStartupChecks.
 */
#include "app/FirstIdle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tavo {
namespace {

// One table row holds the facts given and the plan's expected Runs, ShowAbout, InternetChecks and
// Step.
struct tCase {
  const char* name;
  tFirstIdleFacts facts;
  bool runs, about, checks;
  tFirstIdleStep step;
};

// The baseline has both checks on and a last notice 10 before Today (45400 - 45390), so a case's
// outcome is decided only by the fields it changes.
tFirstIdleFacts Facts() {
  tFirstIdleFacts f;
  f.Today = 45400;
  f.LastNotice = 45390;
  f.CheckVersion = true;
  f.CheckNews = true;
  return f;
}

// Copies the baseline and lets a lambda set just the fields that one case is about.
template <class Change>
tFirstIdleFacts With(Change change) {
  tFirstIdleFacts f = Facts();
  change(f);
  return f;
}

TEST(FirstIdle, PlanTable) {
  // The rows show a precedence. A first run suppresses everything, even a new version. A new
  // version picks What's New whatever LastNotice is. A last notice on Today blocks both the update
  // and message steps. An update wins over a message unless version checks are off. NoSplash
  // overrides ShowSplash.
  const tCase cases[] = {
      {"first run: nothing", With([](auto& f) { f.FirstRun = true; f.ShowSplash = true; f.NewVersion = true; f.UpgradeVersion = "2.0.0.0"; }),
       false, false, false, tFirstIdleStep::None},
      {"nothing found", Facts(), true, false, true, tFirstIdleStep::None},
      {"new build: What's New only", With([](auto& f) { f.NewVersion = true; f.UpgradeVersion = "2.0.0.0"; f.AlertAvailable = true; }),
       true, false, true, tFirstIdleStep::WhatsNew},
      {"new build, last notice today", With([](auto& f) { f.NewVersion = true; f.LastNotice = f.Today; }),
       true, false, true, tFirstIdleStep::WhatsNew},
      {"new build, last notice ahead", With([](auto& f) { f.NewVersion = true; f.LastNotice = f.Today + 5; }),
       true, false, true, tFirstIdleStep::WhatsNew},
      {"last notice today: neither check", With([](auto& f) { f.LastNotice = f.Today; f.UpgradeVersion = "2.0.0.0"; f.AlertAvailable = true; }),
       true, false, true, tFirstIdleStep::None},
      {"update before message", With([](auto& f) { f.UpgradeVersion = "2.0.0.0"; f.AlertAvailable = true; }),
       true, false, true, tFirstIdleStep::UpgradeCheck},
      {"message", With([](auto& f) { f.AlertAvailable = true; }), true, false, true, tFirstIdleStep::AlertMessageCheck},
      {"update checks off: the message", With([](auto& f) { f.CheckVersion = false; f.UpgradeVersion = "2.0.0.0"; f.AlertAvailable = true; }),
       true, false, true, tFirstIdleStep::AlertMessageCheck},
      {"message checks off", With([](auto& f) { f.CheckNews = false; f.AlertAvailable = true; }), true, false, true, tFirstIdleStep::None},
      {"both off: no checks", With([](auto& f) { f.CheckVersion = false; f.CheckNews = false; }), true, false, false, tFirstIdleStep::None},
      {"splash", With([](auto& f) { f.ShowSplash = true; }), true, true, true, tFirstIdleStep::None},
      {"/ns with ShowSplash on: no about box", With([](auto& f) { f.ShowSplash = true; f.NoSplash = true; }),
       true, false, true, tFirstIdleStep::None},
  };
  // Each case's name is streamed into the failure messages, so a failing row names itself.
  for (const tCase& c : cases) {
    const tFirstIdlePlan plan = PlanFirstIdle(c.facts);
    EXPECT_EQ(plan.Runs, c.runs) << c.name;
    EXPECT_EQ(plan.ShowAbout, c.about) << c.name;
    EXPECT_EQ(plan.InternetChecks, c.checks) << c.name;
    EXPECT_EQ(plan.Step, c.step) << c.name;
  }
}

// The getters return the public fields below. The three check actions record a call, tagged
// "(window)" when given a non-null window.
class tRecordingChecks final : public tStartupChecks {
 public:
  bool ShowSplash() override { return splash; }
  bool CheckVersion() override { return version; }
  bool CheckNews() override { return news; }
  std::int32_t LastNotice() override { return lastNotice; }
  bool AutoInternetChecks() override {
    calls.push_back("checks");
    return true;
  }
  std::string UpgradeVersion() override { return upgrade; }
  bool AlertAvailable() override { return alert; }
  bool UpgradeCheck(tBaseMainWindow* w) override {
    calls.push_back(w ? "upgrade(window)" : "upgrade");
    return false;
  }
  void AlertMessageCheck(tBaseMainWindow* w) override { calls.push_back(w ? "alert(window)" : "alert"); }
  bool splash = false, version = true, news = true, alert = false;
  std::int32_t lastNotice = 0;
  std::string upgrade;
  std::vector<std::string> calls;
};

class tRecordingHost final : public tFirstIdleHost {
 public:
  bool Terminating() const override { return terminating; }
  void ShowAboutAsSplash() override { calls->push_back("about"); }
  void ShowWhatsNew() override { calls->push_back("whatsnew"); }
  // Returns its own address reinterpreted. The fake checks only test this pointer for null.
  tBaseMainWindow* MainWindow() override { return reinterpret_cast<tBaseMainWindow*>(this); }
  bool terminating = false;
  // Must point at the checks' list before RunFirstIdle, so that host and checks record into one
  // sequence.
  std::vector<std::string>* calls = nullptr;
};

TEST(FirstIdle, RunsTheChecksBeforeChoosingTheStep) {
  tRecordingChecks checks;
  tRecordingHost host;
  host.calls = &checks.calls;
  checks.splash = true;
  checks.upgrade = "9.0.0.0";
  // Only Today (100) and later NoSplash and NewVersion come from the facts. Splash, versions,
  // notice and alert are read from the checks object.
  tFirstIdleFacts facts;
  facts.Today = 100;
  RunFirstIdle(facts, host, checks);
  // The splash shows the about box, the checks run, and the upgrade string with lastNotice 0 (not
  // Today) picks the upgrade step, passing the main window.
  EXPECT_EQ(checks.calls, (std::vector<std::string>{"about", "checks", "upgrade(window)"}));

  checks.calls.clear();
  checks.lastNotice = 100;  // offered today already
  checks.alert = true;
  RunFirstIdle(facts, host, checks);
  // The alert is available, but the last notice equals Today, so neither step follows the checks.
  EXPECT_EQ(checks.calls, (std::vector<std::string>{"about", "checks"}));

  checks.calls.clear();
  facts.NoSplash = true;
  checks.lastNotice = 0;
  checks.upgrade.clear();
  RunFirstIdle(facts, host, checks);
  // NoSplash hides the about box despite splash being on, and with no upgrade string the message
  // step runs.
  EXPECT_EQ(checks.calls, (std::vector<std::string>{"checks", "alert(window)"}));

  checks.calls.clear();
  facts.NewVersion = true;
  checks.version = checks.news = false;
  RunFirstIdle(facts, host, checks);
  // A new version with both checks off shows only What's New, without even the automatic checks.
  EXPECT_EQ(checks.calls, (std::vector<std::string>{"whatsnew"}));

  checks.calls.clear();
  host.terminating = true;
  RunFirstIdle(facts, host, checks);
  // A terminating host makes RunFirstIdle do nothing at all.
  EXPECT_TRUE(checks.calls.empty());
}

TEST(FirstIdle, TheDefaultChecksAreOffAndSilent) {
  tStartupChecks& checks = StartupChecks();
  EXPECT_FALSE(checks.ShowSplash());
  EXPECT_FALSE(checks.CheckVersion());
  EXPECT_FALSE(checks.CheckNews());
  EXPECT_TRUE(checks.UpgradeVersion().empty());
  tRecordingChecks mine;
  SetStartupChecks(&mine);
  EXPECT_EQ(&StartupChecks(), &mine);
  // Passing null restores a default object instead of keeping the last one set.
  SetStartupChecks(nullptr);
  EXPECT_NE(&StartupChecks(), &mine);
}

}  // namespace
}  // namespace tavo
