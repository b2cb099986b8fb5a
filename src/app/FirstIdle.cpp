/*
 * Decides and carries out what happens at the first idle moment of a run. PlanFirstIdle is a pure
 * choice from the facts; RunFirstIdle fills those facts from a tStartupChecks in a fixed order:
 * switches first, then the splash, then the internet checks and their results, then the last
 * notice day, and plans again before acting. The checks in force sit behind a process-wide pointer
 * that falls back to a do-nothing instance.
 */
#include "app/FirstIdle.h"

#include "settings/uData.h"

namespace tavo {

namespace {
tStartupChecks gNoChecks;
tStartupChecks* gChecks = nullptr;
}  // namespace

// The installed object is not owned here; it must outlive every use through this accessor.
tStartupChecks& StartupChecks() { return gChecks ? *gChecks : gNoChecks; }
void SetStartupChecks(tStartupChecks* checks) { gChecks = checks; }

tFirstIdlePlan PlanFirstIdle(const tFirstIdleFacts& f) {
  tFirstIdlePlan plan;
  // On a first run no handler is installed, so nothing of the first idle moment happens.
  if (f.FirstRun) return plan;
  plan.Runs = true;
  plan.ShowAbout = f.ShowSplash && !f.NoSplash;
  plan.InternetChecks = f.CheckVersion || f.CheckNews;
  // What's New wins over both offers; the update offer wins over the message check, and either is
  // offered only once Today is past LastNotice.
  if (f.NewVersion) {
    plan.Step = tFirstIdleStep::WhatsNew;
  } else if (f.Today > f.LastNotice) {
    if (f.CheckVersion && !f.UpgradeVersion.empty())
      plan.Step = tFirstIdleStep::UpgradeCheck;
    else if (f.CheckNews && f.AlertAvailable)
      plan.Step = tFirstIdleStep::AlertMessageCheck;
  }
  return plan;
}

tFirstIdlePlan RunFirstIdle(tFirstIdleFacts facts, tFirstIdleHost& host, tStartupChecks& checks) {
  // facts is taken by value, so the caller's copy keeps its values.
  if (facts.FirstRun || host.Terminating()) return {};
  facts.ShowSplash = checks.ShowSplash();
  facts.CheckVersion = checks.CheckVersion();
  facts.CheckNews = checks.CheckNews();
  // Planned here only for ShowAbout, which does not depend on the check results, so the splash
  // appears before the internet checks run.
  if (PlanFirstIdle(facts).ShowAbout) host.ShowAboutAsSplash();
  if (facts.CheckVersion || facts.CheckNews) {
    checks.AutoInternetChecks();
    facts.UpgradeVersion = checks.UpgradeVersion();
    facts.AlertAvailable = checks.AlertAvailable();
  }
  facts.LastNotice = checks.LastNotice();
  // The second plan sees UpgradeVersion, AlertAvailable and LastNotice: Today 100, LastNotice 90,
  // CheckVersion on and a non-empty upgrade text give UpgradeCheck.
  const tFirstIdlePlan plan = PlanFirstIdle(facts);
  switch (plan.Step) {
    case tFirstIdleStep::WhatsNew: host.ShowWhatsNew(); break;
    case tFirstIdleStep::UpgradeCheck: checks.UpgradeCheck(host.MainWindow()); break;
    case tFirstIdleStep::AlertMessageCheck: checks.AlertMessageCheck(host.MainWindow()); break;
    case tFirstIdleStep::None: break;
  }
  return plan;
}

// Each override answers false, 0 or empty while Configdata() is null.
bool tConfigStartupChecks::ShowSplash() { return Configdata() && Configdata()->ShowSplash(); }
bool tConfigStartupChecks::CheckVersion() { return Configdata() && Configdata()->CheckVersion(); }
bool tConfigStartupChecks::CheckNews() { return Configdata() && Configdata()->CheckNews(); }
std::int32_t tConfigStartupChecks::LastNotice() { return Configdata() ? Configdata()->LastNotice() : 0; }
bool tConfigStartupChecks::AutoInternetChecks() { return Configdata() && Configdata()->AutoInternetChecks(); }
std::string tConfigStartupChecks::UpgradeVersion() { return Configdata() ? Configdata()->UpgradeVersion() : std::string(); }
bool tConfigStartupChecks::AlertAvailable() { return Configdata() && Configdata()->AlertAvailable(); }
// The step after the automatic checks runs on the versions file they fetched just before:
// it is not fetched again.
bool tConfigStartupChecks::UpgradeCheck(tBaseMainWindow* mainWindow) {
  return Configdata() && Configdata()->UpgradeCheck(mainWindow, false);
}
void tConfigStartupChecks::AlertMessageCheck(tBaseMainWindow* mainWindow) {
  if (Configdata()) Configdata()->AlertMessageCheck(mainWindow, false);
}

}  // namespace tavo
