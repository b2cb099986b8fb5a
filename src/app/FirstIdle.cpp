#include "app/FirstIdle.h"

namespace tavo {

namespace {
tStartupChecks gNoChecks;
tStartupChecks* gChecks = nullptr;
}  // namespace

tStartupChecks& StartupChecks() { return gChecks ? *gChecks : gNoChecks; }
void SetStartupChecks(tStartupChecks* checks) { gChecks = checks; }

tFirstIdlePlan PlanFirstIdle(const tFirstIdleFacts& f) {
  tFirstIdlePlan plan;
  // On a first run no handler is installed, so nothing of the first idle moment happens.
  if (f.FirstRun) return plan;
  plan.Runs = true;
  plan.ShowAbout = f.ShowSplash && !f.NoSplash;
  plan.InternetChecks = f.CheckVersion || f.CheckNews;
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
  if (facts.FirstRun || host.Terminating()) return {};
  facts.ShowSplash = checks.ShowSplash();
  facts.CheckVersion = checks.CheckVersion();
  facts.CheckNews = checks.CheckNews();
  if (PlanFirstIdle(facts).ShowAbout) host.ShowAboutAsSplash();
  if (facts.CheckVersion || facts.CheckNews) {
    checks.AutoInternetChecks();
    facts.UpgradeVersion = checks.UpgradeVersion();
    facts.AlertAvailable = checks.AlertAvailable();
  }
  facts.LastNotice = checks.LastNotice();
  const tFirstIdlePlan plan = PlanFirstIdle(facts);
  switch (plan.Step) {
    case tFirstIdleStep::WhatsNew: host.ShowWhatsNew(); break;
    case tFirstIdleStep::UpgradeCheck: checks.UpgradeCheck(host.MainWindow()); break;
    case tFirstIdleStep::AlertMessageCheck: checks.AlertMessageCheck(host.MainWindow()); break;
    case tFirstIdleStep::None: break;
  }
  return plan;
}

}  // namespace tavo
