#pragma once
// What the main window does at the first idle moment of a run: the about box as a splash,
// the automatic internet checks, then at most one of What's New, the update offer and the
// message check. The switches and checks belong to the base settings' internet checks;
// they are reached through tStartupChecks, whose default answers "off" and does nothing.
#include <cstdint>
#include <string>

namespace tavo {

class tBaseMainWindow;

// The update and message checks of the base settings, as start-up uses them.
class tStartupChecks {
 public:
  virtual ~tStartupChecks() = default;
  // "ShowSplash": the about box as a splash at start.
  virtual bool ShowSplash() { return false; }
  // "CheckVersion" and "CheckNews".
  virtual bool CheckVersion() { return false; }
  virtual bool CheckNews() { return false; }
  // "LastNotice": the day number of the last update offer.
  virtual std::int32_t LastNotice() { return 0; }
  // The internet checks when either check is on; they leave the upgrade version text and
  // the alert flag.
  virtual bool AutoInternetChecks() { return false; }
  // The build text of an upgrade offered to this build, else empty.
  virtual std::string UpgradeVersion() { return {}; }
  // The last internet checks found a new alert message.
  virtual bool AlertAvailable() { return false; }
  // "Check for Software Update" and "Check for Message from Corvanta" with the main window.
  virtual bool UpgradeCheck(tBaseMainWindow* /*mainWindow*/) { return false; }
  virtual void AlertMessageCheck(tBaseMainWindow* /*mainWindow*/) {}
};

// The checks of the program's settings object (Configdata()); nothing while it is null.
class tConfigStartupChecks final : public tStartupChecks {
 public:
  bool ShowSplash() override;
  bool CheckVersion() override;
  bool CheckNews() override;
  std::int32_t LastNotice() override;
  bool AutoInternetChecks() override;
  std::string UpgradeVersion() override;
  bool AlertAvailable() override;
  bool UpgradeCheck(tBaseMainWindow* mainWindow) override;
  void AlertMessageCheck(tBaseMainWindow* mainWindow) override;
};

// The checks in force (the do-nothing default until some are installed).
tStartupChecks& StartupChecks();
// Installs checks (nullptr: the default). The caller keeps ownership.
void SetStartupChecks(tStartupChecks* checks);

// The one step that follows the internet checks.
enum class tFirstIdleStep { None, WhatsNew, UpgradeCheck, AlertMessageCheck };

struct tFirstIdleFacts {
  bool FirstRun = false;     // the program's section was missing at start
  bool NoSplash = false;     // "/ns" on the command line
  bool ShowSplash = false;   // "ShowSplash"
  bool NewVersion = false;   // this build runs for the first time
  std::int32_t Today = 0;
  std::int32_t LastNotice = 0;
  bool CheckVersion = false;
  bool CheckNews = false;
  std::string UpgradeVersion;  // left by the internet checks
  bool AlertAvailable = false;  // left by the internet checks
};

struct tFirstIdlePlan {
  bool Runs = false;        // the first-idle handler is installed at all
  bool ShowAbout = false;   // the about box as a splash
  bool InternetChecks = false;
  tFirstIdleStep Step = tFirstIdleStep::None;
};

// The decision, from the facts after the internet checks.
tFirstIdlePlan PlanFirstIdle(const tFirstIdleFacts& facts);

// What the first idle moment acts on: the main window's side.
class tFirstIdleHost {
 public:
  virtual ~tFirstIdleHost() = default;
  virtual bool Terminating() const = 0;
  virtual void ShowAboutAsSplash() = 0;
  virtual void ShowWhatsNew() = 0;
  virtual tBaseMainWindow* MainWindow() = 0;
};

// Runs the first idle moment: facts holds what start-up knows (the checks' switches are
// read here from the checks); the internet checks fill in their results before the step
// is chosen. Returns the plan that ran.
tFirstIdlePlan RunFirstIdle(tFirstIdleFacts facts, tFirstIdleHost& host, tStartupChecks& checks);

}  // namespace tavo
