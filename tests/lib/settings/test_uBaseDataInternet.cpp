// The base settings object's contacts with the maker's site: the switches, the internet
// checks, the update offer, the message check and remote support, with the real versions
// object against a local HTTPS server and the real shared settings file.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "AlertFileWriter.h"
#include "BaseDataTestSupport.h"
#include "WebTestServer.h"
#include "core/DateUtils.h"
#include "core/Format.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "platform/MessagePump.h"
#include "settings/uBaseData.h"
#include "settings/uCvcommon.h"
#include "web/AlertMessages.h"
#include "web/uCVvers.h"
#include "web/uEligible.h"
#include "web/uWWW.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::tSettingsEnv;

// The day as the alert entries write it (m/d/yyyy).
std::string Mdy(int day) {
  int y = 0, m = 0, d = 0;
  DecodeDate(day, y, m, d);
  return Format("%d/%d/%d", {m, d, y});
}

// Notice and viewer: the notice answers from a script, the viewer saves with the real
// viewer rules.
class tScriptedAlertWindows final : public tAlertWindows {
 public:
  struct tNotice {
    std::string Caption, Subject;
    int Priority;
  };
  bool ShowNotice(const std::string& windowCaption, const std::string& subject, bool& dontShowAgain,
                  int priority) override {
    Notices.push_back({windowCaption, subject, priority});
    dontShowAgain = DontShowAgain;
    return ShowNow;
  }
  void ViewAlerts(const std::string& name, const std::string& text, const std::string&, std::string& newest) override {
    Viewed.push_back(name + ":" + text);
    tAlertViewerModel model;
    model.Setup(name, text);
    newest = model.Newest();
  }
  bool ShowNow = true;
  bool DontShowAgain = false;
  std::vector<tNotice> Notices;
  std::vector<std::string> Viewed;
};

class BaseDataInternet : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    server_ = new test::tHttpsTestServer();
    ASSERT_TRUE(server_->Running());
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    SetDefaultCaBundle(server_->CaBundle());
    SetMakerSiteHost(server_->Host());
    SetVersionsFactory({});  // the real versions object
    places_.ProgramPath = env_.exe;
    places_.DriveRoot = env_.dir.File("root");
    SetInventoryPlaces(&places_);
    SetAlertWindows(&windows_);
    today_ = Today();
    for (const auto& f : {"exes/cvvers.dat", "exes/tavo_setup.exe", "exes/teamviewer11.exe", "alerts/first.dat"})
      fs::remove(server_->Root() / f);
    Serve("tavo=1.0.0.0,99.0.0.1,x,tavo_setup.exe", "first=" + Mdy(today_ - 1) + ",10,\"Hello, Tavo users!!\",t,,");
    server_->Put("exes/tavo_setup.exe", std::string(3000, 'i'));
    server_->Put("alerts/first.dat", PackAlertFile("{\\rtf1 Hello \\b all}"));
    server_->ClearRequests();
  }
  void TearDown() override {
    SetAlertWindows(nullptr);
    SetInventoryPlaces(nullptr);
    SetMakerSiteHost("");
    SetDefaultCaBundle("");
    SetDefaultWebDeadlineMs(kWebDeadlineMs);
  }
  // Serves a versions file with one upgrade entry and one alert entry (either may be empty).
  void Serve(const std::string& upgrade, const std::string& alert) const {
    server_->Put("exes/cvvers.dat", PackVersionsFile("[upgrade=exes]\r\n" + upgrade + "\r\n[other]\r\n[alerts=alerts]\r\n" +
                                                     alert + "\r\n[List]\r\nTavo\r\n"));
  }
  int VersionRequests() const { return server_->CountRequests("/exes/cvvers.dat"); }
  std::string Docs(const std::string& rest) const { return env_.dir.File("docs/" + rest); }
  // [messagelog] of the real shared settings file.
  std::string Handled(const std::string& name) {
    tCvcommon shared(false, env_.exe);
    return shared.ReadString("messagelog", name, "");
  }

  static test::tHttpsTestServer* server_;
  tSettingsEnv env_;
  tInventoryPlaces places_;
  tScriptedAlertWindows windows_;
  int today_ = 0;
  test::tFakeMainWindow window_;
};
test::tHttpsTestServer* BaseDataInternet::server_ = nullptr;

TEST_F(BaseDataInternet, SwitchesAndTheirKeys) {
  {
    TBaseData d(env_.Ini(), nullptr, "tavo");
    EXPECT_TRUE(d.CheckVersion());
    EXPECT_TRUE(d.CheckNews());
    EXPECT_FALSE(d.ShowSplash());
    EXPECT_TRUE(d.ShowHints());
    EXPECT_EQ(d.LastNotice(), 0);
    // Always stored, even at their defaults.
    d.SetCheckVersion(true);
    d.SetCheckNews(false);
    d.SetShowSplash(true);
    EXPECT_EQ(d.GetString("nessatavo", "CheckVersion", ""), "1");
    EXPECT_EQ(d.GetString("nessatavo", "CheckNews", ""), "0");
    EXPECT_EQ(d.GetString("nessatavo", "ShowSplash", ""), "1");
    env_.hints.Calls.clear();
    d.SetShowHints(false);
    EXPECT_EQ(d.GetString("nessatavo", "showhints", ""), "0");
    EXPECT_EQ(env_.hints.Calls, (std::vector<std::string>{"off"}));  // at once
    d.SetLastNotice(45000);
    EXPECT_EQ(d.GetInteger("nessatavo", "LastNotice", 0), 45000);
    d.SetLastNotice(0);
    EXPECT_FALSE(d.KeyExists("nessatavo", "LastNotice"));
  }
  // A stored "off" holds from the start; "/ns" reads the splash off.
  env_.hints.Calls.clear();
  env_.Args({"/NS"});
  {
    TBaseData d(env_.Ini(), nullptr, "tavo");
    EXPECT_EQ(env_.hints.Calls, (std::vector<std::string>{"off", "install", "off"}));
    EXPECT_FALSE(d.ShowHints());
    EXPECT_FALSE(d.ShowSplash());
    EXPECT_TRUE(d.GetBool("nessatavo", "ShowSplash", false));
    d.SetShowHints(true);
    EXPECT_FALSE(d.KeyExists("nessatavo", "showhints"));  // removed when on
  }
}

TEST_F(BaseDataInternet, BothChecksOffMakeNoRequest) {
  TBaseData d(env_.Ini(), nullptr, "tavo");
  EXPECT_EQ(d.Versions(), nullptr);
  d.SetCheckVersion(false);
  d.SetCheckNews(false);
  EXPECT_FALSE(d.AutoInternetChecks());
  EXPECT_EQ(d.Versions(), nullptr);
  EXPECT_TRUE(server_->Requests().empty());
  d.SetCheckNews(true);
  EXPECT_TRUE(d.AutoInternetChecks());
  EXPECT_EQ(VersionRequests(), 1);
  EXPECT_TRUE(d.VersionsLoaded());
  EXPECT_TRUE(d.AlertAvailable());
  EXPECT_EQ(d.UpgradeVersion(), "99.0.0.1");
  // Checked again later the same day: the copy of today serves.
  EXPECT_TRUE(d.InternetChecks());
  EXPECT_EQ(VersionRequests(), 1);
}

TEST_F(BaseDataInternet, AnOfflineStartTriesOnce) {
  fs::remove(server_->Root() / "exes/cvvers.dat");
  TBaseData d(env_.Ini(), nullptr, "tavo");
  test::TempDir logDir;
  InitLog(logDir.File("tavo.ini"), true);
  EXPECT_FALSE(d.AutoInternetChecks());
  LogEnabled = false;
  const std::string log = test::ReadFileBytes(logDir.File("tavo.log"));
  LogFileName.clear();
  EXPECT_EQ(VersionRequests(), 1);
  EXPECT_FALSE(d.AlertAvailable());
  EXPECT_EQ(d.UpgradeVersion(), "");
  EXPECT_NE(log.find("cvVers.done [No Access]"), std::string::npos) << log;
  // A later check tries again.
  EXPECT_FALSE(d.InternetChecks());
  EXPECT_EQ(VersionRequests(), 2);
}

TEST(UpgradeOffer, TableOfVersions) {
  const struct {
    const char *running, *lowest, *offered, *result;
  } cases[] = {
      {"1.0.0.1", "1.0.0.2", "2.0.0.0", ""},         // the lowest is above the running build
      {"1.0.0.1", "1.0.0.1", "1.0.0.5", "1.0.0.5"},  // equal to the lowest, offered higher
      {"1.0.0.1", "1.0.0.0", "1.0.0.1", ""},         // offered equal: nothing new
      {"1.33.0.0", "1.0.0.0", "2.1.0.0", "2.1.0.0"},
      {"2.1.0.0", "1.0.0.0", "1.33.0.0", ""},
      {"1.0.0.1", "1.0.0.0", "", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(OfferedUpgrade(c.running, c.lowest, c.offered), c.result) << c.running << " " << c.offered;
}

TEST_F(BaseDataInternet, UpdateOfferedAndInstalled) {
  TBaseData d(env_.Ini(), nullptr, "tavo");
  env_.dialogs.Answers = {tDialogResult::Yes};
  EXPECT_TRUE(d.UpgradeCheck(&window_));
  EXPECT_EQ(VersionRequests(), 1);  // made and fetched once, not fetched again at once
  ASSERT_EQ(env_.dialogs.Messages.size(), 1u);
  const tMessageRequest& q = env_.dialogs.Messages[0];
  EXPECT_EQ(q.Caption, "Update Available");
  EXPECT_EQ(q.Buttons, tDialogButtons::YesNo);
  EXPECT_EQ(q.Text, "A new version of " + AppTitle() +
                        " is available for a free update. The new version is build number 99.0.0.1.\n\nNOTE: If you "
                        "have had problems with past updates, please turn off your anti-virus program, then continue "
                        "with the update or say NO to this update; close this program; and re-install from our web "
                        "site: " +
                        server_->Host() + "/fastlinks.htm.\n\nInstall the new version now?");
  EXPECT_EQ(d.LastNotice(), today_);
  EXPECT_EQ(d.LastUpdateDay(), today_);
  ASSERT_EQ(env_.dialogs.Started.size(), 1u);
  EXPECT_EQ(env_.dialogs.Started[0].Program, Docs("corvanta/tavo_setup.exe"));

  // Declined: nothing is fetched, the offer's day is stored all the same.
  env_.dialogs.Messages.clear();
  env_.dialogs.Answers = {tDialogResult::No};
  d.SetLastNotice(0);
  server_->ClearRequests();
  EXPECT_FALSE(d.UpgradeCheck(&window_));
  EXPECT_EQ(VersionRequests(), 1);  // the menu's check forces a fresh copy
  EXPECT_EQ(server_->CountRequests("/exes/tavo_setup.exe"), 0);
  EXPECT_EQ(d.LastNotice(), today_);
}

// At start-up the step after the automatic checks (the update offer or the message check)
// runs on the versions file they fetched just before; the menu's checks fetch a fresh copy.
TEST_F(BaseDataInternet, TheStepAfterTheAutomaticChecksFetchesNothingAgain) {
  const struct {
    const char* name;
    std::function<void(TBaseData&, bool)> step;
  } cases[] = {
      {"the update offer", [&](TBaseData& d, bool refresh) {
         env_.dialogs.Answers = {tDialogResult::No};
         d.UpgradeCheck(&window_, refresh);
       }},
      {"the message check", [&](TBaseData& d, bool refresh) { d.AlertMessageCheck(&window_, refresh); }},
  };
  for (const auto& c : cases) {
    fs::remove(Docs("corvanta/cvvers.dat"));  // no cache: the automatic checks fetch
    server_->ClearRequests();
    TBaseData d(env_.Ini(), nullptr, "tavo");
    EXPECT_TRUE(d.AutoInternetChecks()) << c.name;
    c.step(d, false);
    EXPECT_EQ(VersionRequests(), 1) << c.name;
    c.step(d, true);  // as the menu runs it
    EXPECT_EQ(VersionRequests(), 2) << c.name;
  }
}

TEST_F(BaseDataInternet, UpToDateOffersAReinstall) {
  Serve("tavo=1.0.0.0," + ExeVersionText() + ",x,tavo_setup.exe", "");
  TBaseData d(env_.Ini(), nullptr, "tavo");
  env_.dialogs.Answers = {tDialogResult::Yes};
  EXPECT_FALSE(d.UpgradeCheck(&window_));
  ASSERT_EQ(env_.dialogs.Messages.size(), 1u);
  EXPECT_EQ(env_.dialogs.Messages[0].Caption, "Re-Install Available");
  EXPECT_EQ(env_.dialogs.Messages[0].Text,
            "You are up to date at version " + ExeVersionText() + ".\r\rIf you need to re-install, click YES");
  ASSERT_EQ(env_.dialogs.Started.size(), 1u);  // re-installed
  EXPECT_EQ(d.LastNotice(), 0);
  // The automatic check offers no re-install.
  TBaseData again(env_.Ini(), nullptr, "tavo");
  env_.dialogs.Messages.clear();
  EXPECT_FALSE(again.UpgradeCheck(nullptr));
  EXPECT_TRUE(again.VersionsLoaded());
  EXPECT_TRUE(env_.dialogs.Messages.empty());
}

TEST_F(BaseDataInternet, UpdateCheckWithoutTheSite) {
  fs::remove(server_->Root() / "exes/cvvers.dat");
  TBaseData d(env_.Ini(), nullptr, "tavo");
  EXPECT_FALSE(d.UpgradeCheck(nullptr));
  EXPECT_TRUE(env_.dialogs.Messages.empty());  // the automatic check stays silent
  EXPECT_FALSE(d.UpgradeCheck(&window_));
  ASSERT_EQ(env_.dialogs.Messages.size(), 1u);
  EXPECT_EQ(env_.dialogs.Messages[0].Text,
            "Unable to access the Internet or the Corvanta web site. Please try again later. If this problem "
            "persists please contact Corvanta by phone or email.");
}

TEST_F(BaseDataInternet, MessageShownNowIsSavedAndMarked) {
  TBaseData d(env_.Ini(), nullptr, "tavo");
  d.AlertMessageCheck(nullptr);
  ASSERT_EQ(windows_.Notices.size(), 1u);
  EXPECT_EQ(windows_.Notices[0].Caption, "NEW MESSAGE FROM CORVANTA");
  EXPECT_EQ(windows_.Notices[0].Subject, "Hello, Tavo users!");
  EXPECT_EQ(windows_.Notices[0].Priority, 2);
  EXPECT_EQ(windows_.Viewed, (std::vector<std::string>{"first:{\\rtf1 Hello \\b all}"}));
  EXPECT_EQ(test::ReadFileBytes(Docs("corvanta/alerts/first.rtf")), "{\\rtf1 Hello \\b all}");
  EXPECT_EQ(Handled("first"), std::to_string(today_) + ",1,Hello, Tavo users!!");
  // The handled state lives in the shared settings file that every reader sees.
  EXPECT_NE(test::ReadFileBytes(Docs("corvanta/cvcommon.ini")).find("[messagelog]"), std::string::npos);
  EXPECT_FALSE(fs::exists(Docs("corvanta/CVCommon.ini")));
  // Handled: not offered again.
  windows_.Notices.clear();
  d.AlertMessageCheck(nullptr);
  EXPECT_TRUE(windows_.Notices.empty());
  EXPECT_FALSE(d.AlertAvailable());
}

TEST_F(BaseDataInternet, ShowLaterLeavesItUnmarked) {
  TBaseData d(env_.Ini(), nullptr, "tavo");
  windows_.ShowNow = false;
  d.AlertMessageCheck(nullptr);
  EXPECT_EQ(windows_.Notices.size(), 1u);
  EXPECT_TRUE(windows_.Viewed.empty());
  EXPECT_EQ(Handled("first"), "");
  EXPECT_EQ(server_->CountRequests("/alerts/first.dat"), 0);
}

TEST_F(BaseDataInternet, CloseBoxWithTheBoxTickedMarksIt) {
  TBaseData d(env_.Ini(), nullptr, "tavo");
  windows_.ShowNow = false;
  windows_.DontShowAgain = true;
  d.AlertMessageCheck(nullptr);
  EXPECT_TRUE(windows_.Viewed.empty());
  EXPECT_EQ(Handled("first"), std::to_string(today_) + ",1,Hello, Tavo users!!");
}

TEST_F(BaseDataInternet, MissingOrDamagedAlertFileLeavesItUnmarked) {
  for (const std::string& served : {std::string(), std::string("too short"),
                                    ScrambleAlertBytes(std::string(60, 'z'))}) {
    if (served.empty())
      fs::remove(server_->Root() / "alerts/first.dat");
    else
      server_->Put("alerts/first.dat", served);
    TBaseData d(env_.Ini(), nullptr, "tavo");
    env_.dialogs.Messages.clear();
    windows_.Viewed.clear();
    d.AlertMessageCheck(nullptr);
    EXPECT_TRUE(windows_.Viewed.empty());
    EXPECT_EQ(Handled("first"), "");
    ASSERT_EQ(env_.dialogs.Messages.size(), 1u);
    EXPECT_EQ(env_.dialogs.Messages[0].Text,
              "The message from Corvanta could not be downloaded. Please try again later.");
  }
  // Not downloaded, but the user asked not to see it again.
  windows_.DontShowAgain = true;
  TBaseData d(env_.Ini(), nullptr, "tavo");
  d.AlertMessageCheck(nullptr);
  EXPECT_EQ(Handled("first"), std::to_string(today_) + ",1,Hello, Tavo users!!");
}

// A site that sends the head and then one byte at a time counts, at the deadline, as a
// site that cannot be reached: the automatic checks say nothing, the menu's the usual.
TEST_F(BaseDataInternet, ASiteThatDripsIsOutOfReachAtTheDeadline) {
  test::tHttpsTestServer drip(0.02, 0.5);
  ASSERT_TRUE(drip.Running());
  drip.Put("exes/cvvers.dat", test::ReadFileBytes(server_->Root() / "exes/cvvers.dat"));
  SetMakerSiteHost(drip.Host());
  SetDefaultCaBundle(drip.CaBundle());
  SetDefaultWebDeadlineMs(1000);
  struct tCase {
    const char* name;
    std::function<void(TBaseData&)> check;
    std::string message;  // the start of the one box shown, or empty for none
  };
  const tCase cases[] = {
      {"automatic", [](TBaseData& d) { EXPECT_FALSE(d.AutoInternetChecks()); }, ""},
      {"update from the menu", [&](TBaseData& d) { EXPECT_FALSE(d.UpgradeCheck(&window_)); },
       "Unable to access the Internet or the Corvanta web site. Please try again later."},
      {"message from the menu", [&](TBaseData& d) { d.AlertMessageCheck(&window_); },
       "Unable to access the Internet or the Corvanta web site. If you are sure"},
  };
  for (const tCase& c : cases) {
    env_.dialogs.Messages.clear();
    fs::remove(Docs("corvanta/cvvers.dat"));
    const auto start = std::chrono::steady_clock::now();
    TBaseData d(env_.Ini(), nullptr, "tavo");
    c.check(d);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 20.0)
        << c.name;  // only a hang guard
    EXPECT_FALSE(d.VersionsLoaded()) << c.name;
    if (c.message.empty()) {
      EXPECT_TRUE(env_.dialogs.Messages.empty()) << c.name;
    } else {
      ASSERT_EQ(env_.dialogs.Messages.size(), 1u) << c.name;
      EXPECT_EQ(env_.dialogs.Messages[0].Text.rfind(c.message, 0), 0u) << env_.dialogs.Messages[0].Text;
    }
  }
  EXPECT_GE(drip.CountRequests("/exes/cvvers.dat"), 3);
}

// The user's cancel of a fetch (Esc or the close box while it waits, Cancel in the
// download window) ends the whole operation: a check then says and offers nothing, also
// from a copy kept on disk; a download says "Download Cancelled!" and fetches no more.
TEST_F(BaseDataInternet, ACancelEndsTheWholeOperation) {
  test::tHttpsTestServer drip(0.02, 0.5);
  ASSERT_TRUE(drip.Running());
  const std::string upgrade = "tavo=1.0.0.0,99.0.0.1,x,tavo_setup.exe";
  const std::string alert = "first=" + Mdy(today_ - 1) + ",10,\"Hello, Tavo users!!\",t,,";
  const std::string support = MakerAddresses().RemoteSupportPath;
  struct tRestore {
    std::string path;
    ~tRestore() {
      SetWebWaitFactory(nullptr);
      MakerAddresses().RemoteSupportPath = path;
    }
  } restore{support};
  enum class tRun { AutoChecks, UpdateFromMenu, MessageFromMenu, RemoteSupport };
  struct tCase {
    const char* name;
    tRun run;
    const char* upgradeFolder;  // of the installer on the site
    const char* supportPath;
    bool versionsDrip;  // the versions file comes from the dripping site
    int cacheAgeDays;   // of the copy on disk; -1 for none
    std::set<int> cancel;  // the requests (from 1) that the user cancels
    std::vector<std::string> boxes;  // the texts shown, in order
    const char* slowPath;  // the cancelled transfer's path: its size asked, its data cut
  };
  const tCase cases[] = {
      {"automatic checks, yesterday's copy", tRun::AutoChecks, "exes", "", true, 1, {1}, {}, ""},
      {"update check, no copy", tRun::UpdateFromMenu, "exes", "", true, -1, {1}, {}, ""},
      {"update check, today's copy", tRun::UpdateFromMenu, "exes", "", true, 0, {1}, {}, ""},
      {"message check, no copy", tRun::MessageFromMenu, "exes", "", true, -1, {1}, {}, ""},
      {"message check, today's copy", tRun::MessageFromMenu, "exes", "", true, 0, {1}, {}, ""},
      {"installer's size", tRun::UpdateFromMenu, "stall", "", false, -1, {2}, {"Update Available", "Download Cancelled!"},
       "/stall/tavo_setup.exe"},
      {"installer's download", tRun::UpdateFromMenu, "drip/exes", "", false, -1, {3},
       {"Update Available", "Download Cancelled!"}, "/drip/exes/tavo_setup.exe"},
      {"remote support's size", tRun::RemoteSupport, "exes", "/stall/teamviewer11.exe", false, -1, {2},
       {"Download Cancelled!"}, "/stall/teamviewer11.exe"},
      {"remote support's download", tRun::RemoteSupport, "exes", "/drip/exes/teamviewer11.exe", false, -1, {3},
       {"Download Cancelled!"}, "/drip/exes/teamviewer11.exe"},
  };
  server_->Put("exes/teamviewer11.exe", std::string(2500, 't'));
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Docs("corvanta"));
    server_->Put("exes/cvvers.dat",
                 PackVersionsFile(std::string("[upgrade=") + c.upgradeFolder + "]\r\n" + upgrade +
                                  "\r\n[other]\r\n[alerts=alerts]\r\n" + alert + "\r\n[List]\r\nTavo\r\n"));
    drip.Put("exes/cvvers.dat", test::ReadFileBytes(server_->Root() / "exes/cvvers.dat"));
    SetMakerSiteHost(server_->Host());
    SetDefaultCaBundle(server_->CaBundle());
    if (c.cacheAgeDays >= 0) {
      TBaseData warm(env_.Ini(), nullptr, "tavo");
      ASSERT_TRUE(warm.AutoInternetChecks());
      // Dated at noon of the settings clock's day, or of the day before.
      const auto noon = std::chrono::sys_seconds(
          std::chrono::seconds(static_cast<long long>((today_ - c.cacheAgeDays - 25569) * 86400LL + 43200)));
      fs::last_write_time(Docs("corvanta/cvvers.dat"), std::chrono::file_clock::from_sys(noon));
    }
    if (c.versionsDrip) {
      SetMakerSiteHost(drip.Host());
      SetDefaultCaBundle(drip.CaBundle());
    }
    MakerAddresses().RemoteSupportPath = *c.supportPath ? c.supportPath : support;
    int requests = 0;
    SetWebWaitFactory([&requests, &c] {
      const int n = ++requests;
      return NewMessagePump([&c, n] { return c.cancel.count(n) > 0; });
    });
    server_->ClearRequests();
    env_.dialogs.Messages.clear();
    env_.dialogs.Started.clear();
    env_.dialogs.Answers = {tDialogResult::Yes};
    windows_.Notices.clear();
    const auto start = std::chrono::steady_clock::now();
    TBaseData d(env_.Ini(), nullptr, "tavo");
    switch (c.run) {
      case tRun::AutoChecks: EXPECT_FALSE(d.AutoInternetChecks()); break;
      case tRun::UpdateFromMenu: EXPECT_FALSE(d.UpgradeCheck(&window_)); break;
      case tRun::MessageFromMenu: d.AlertMessageCheck(&window_); break;
      case tRun::RemoteSupport: d.RunTeamviewer(); break;
    }
    SetWebWaitFactory(nullptr);
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 10.0);  // hang guard
    std::vector<std::string> boxes;
    for (const tMessageRequest& m : env_.dialogs.Messages)
      boxes.push_back(m.Caption == "Update Available" ? m.Caption : m.Text);
    EXPECT_EQ(boxes, c.boxes);
    if (!env_.dialogs.Messages.empty() && env_.dialogs.Messages.back().Text == "Download Cancelled!") {
      EXPECT_EQ(env_.dialogs.Messages.back().Detail, "");  // no request to report it
    }
    // Nothing offered, started or fetched after the cancel.
    if (c.boxes.empty()) {
      EXPECT_TRUE(d.UpgradeVersion().empty());
      EXPECT_FALSE(d.AlertAvailable());
    }
    EXPECT_TRUE(windows_.Notices.empty());
    EXPECT_TRUE(env_.dialogs.Started.empty());
    EXPECT_EQ(requests, *c.cancel.rbegin());
    // A stalled size check is the one request there; a dripping download follows its size.
    // The cancelled request itself may end before the site has seen it (a busy machine).
    if (*c.slowPath) {
      EXPECT_LE(server_->CountRequests(c.slowPath), std::string(c.slowPath).rfind("/stall/", 0) == 0 ? 1 : 2);
    }
    EXPECT_FALSE(fs::exists(Docs("corvanta/tavo_setup.exe")));
    EXPECT_FALSE(fs::exists(Docs("corvanta/teamviewer11.exe")));
  }
  fs::remove(server_->Root() / "exes/teamviewer11.exe");
}

// How a download of the installer or the remote-support program ends is said in its own
// words: the user's cancel is no failure (an information box, nothing to report), a site
// that sends too slowly is no fault of the program (try later, nothing to report), and
// only another failure asks for a report to the maker.
TEST_F(BaseDataInternet, ADownloadsEndIsSaidInItsOwnWords) {
  const std::string support = MakerAddresses().RemoteSupportPath;
  struct tRestore {
    std::string path;
    ~tRestore() {
      SetWebWaitFactory(nullptr);
      SetDefaultWebRateWindowMs(kWebRateWindowMs);
      MakerAddresses().RemoteSupportPath = path;
    }
  } restore{support};
  server_->Put("exes/teamviewer11.exe", std::string(2500, 't'));
  const std::string reportAsked = "Please report this problem by e-mail";
  struct tCase {
    const char* name;
    bool installer;        // else the remote-support program
    const char* folder;    // where the site keeps it
    bool cancel;           // the user cancels the download (the third request)
    const char* caption;
    tDialogIcon icon;
    std::string text;
    std::string detail;    // its beginning
  };
  const tCase cases[] = {
      {"installer cancelled", true, "drip/exes", true, "Update Cancelled", tDialogIcon::Information,
       "Download Cancelled!", ""},
      {"installer sent too slowly", true, "drip/exes", false, "Update Failed", tDialogIcon::Error,
       TooSlowText("tavo_setup.exe"), "Please try again later."},
      {"installer cut short", true, "short/exes", false, "Update Failed", tDialogIcon::Error,
       "Download of file failed.", reportAsked},
      {"remote support cancelled", false, "drip/exes", true, "", tDialogIcon::Information, "Download Cancelled!", ""},
      {"remote support sent too slowly", false, "drip/exes", false, "", tDialogIcon::Warning,
       TooSlowText("teamviewer11.exe"), "Please try again later."},
  };
  SetDefaultWebRateWindowMs(1000);
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(Docs("corvanta"));
    server_->Put("exes/cvvers.dat",
                 PackVersionsFile(std::string("[upgrade=") + (c.installer ? c.folder : "exes") +
                                  "]\r\ntavo=1.0.0.0,99.0.0.1,x,tavo_setup.exe\r\n[other]\r\n[alerts=alerts]\r\n\r\n"
                                  "[List]\r\nTavo\r\n"));
    MakerAddresses().RemoteSupportPath = c.installer ? support : "/" + std::string(c.folder) + "/teamviewer11.exe";
    int requests = 0;
    SetWebWaitFactory([&requests, &c] {
      const int n = ++requests;
      return NewMessagePump([&c, n] { return c.cancel && n == 3; });
    });
    env_.dialogs.Messages.clear();
    env_.dialogs.Answers = {tDialogResult::Yes};
    TBaseData d(env_.Ini(), nullptr, "tavo");
    if (c.installer)
      EXPECT_FALSE(d.UpgradeCheck(&window_));
    else
      d.RunTeamviewer();
    SetWebWaitFactory(nullptr);
    ASSERT_FALSE(env_.dialogs.Messages.empty());
    const tMessageRequest& box = env_.dialogs.Messages.back();
    EXPECT_EQ(box.Caption, c.caption);
    EXPECT_EQ(box.Icon, c.icon);
    EXPECT_EQ(box.Text, c.text);
    if (c.detail.empty()) {
      EXPECT_EQ(box.Detail, "");
    } else {
      EXPECT_EQ(box.Detail.substr(0, c.detail.size()), c.detail) << box.Detail;
    }
    EXPECT_TRUE(env_.dialogs.Started.empty());
  }
  fs::remove(server_->Root() / "exes/teamviewer11.exe");
}

TEST_F(BaseDataInternet, MessageCheckFromTheMenuTellsWhatItFound) {
  Serve("", "");
  TBaseData d(env_.Ini(), nullptr, "tavo");
  d.AlertMessageCheck(nullptr);
  EXPECT_TRUE(env_.dialogs.Messages.empty());
  d.AlertMessageCheck(&window_);
  ASSERT_EQ(env_.dialogs.Messages.size(), 1u);
  EXPECT_EQ(env_.dialogs.Messages[0].Caption, "Check for Message from Corvanta");
  EXPECT_EQ(env_.dialogs.Messages[0].Text,
            "The Corvanta web site was checked and there are no new messages from Corvanta.");

  fs::remove(server_->Root() / "exes/cvvers.dat");
  TBaseData offline(env_.Ini(), nullptr, "tavo");
  fs::remove(Docs("corvanta/cvvers.dat"));
  env_.dialogs.Messages.clear();
  offline.AlertMessageCheck(nullptr);
  EXPECT_TRUE(env_.dialogs.Messages.empty());
  offline.AlertMessageCheck(&window_);
  ASSERT_EQ(env_.dialogs.Messages.size(), 1u);
  EXPECT_EQ(env_.dialogs.Messages[0].Text,
            "Unable to access the Internet or the Corvanta web site. If you are sure you are connected to the "
            "Internet please try again later. If this problem persists please advise Corvanta of this problem via "
            "email.");
}

TEST_F(BaseDataInternet, RemoteSupportFoundOnDisk) {
  fs::create_directories(Docs("corvanta"));
  test::WriteFileBytes(Docs("corvanta/TeamViewer11.exe"), "tv");
  TBaseData d(env_.Ini(), nullptr, "tavo");
  d.RunTeamviewer();
  EXPECT_TRUE(server_->Requests().empty());
  ASSERT_EQ(env_.dialogs.Started.size(), 1u);
  EXPECT_EQ(env_.dialogs.Started[0].Program, Docs("corvanta/TeamViewer11.exe"));
  EXPECT_TRUE(env_.dialogs.Started[0].Args.empty());
  EXPECT_TRUE(env_.dialogs.Messages.empty());
}

TEST_F(BaseDataInternet, RemoteSupportDownloaded) {
  server_->Put("exes/teamviewer11.exe", std::string(2500, 't'));
  TBaseData d(env_.Ini(), nullptr, "tavo");
  d.RunTeamviewer();
  const std::string saved = Docs("corvanta/teamviewer11.exe");
  EXPECT_EQ(test::ReadFileBytes(saved), std::string(2500, 't'));
  struct stat st {};
  ASSERT_EQ(stat(saved.c_str(), &st), 0);
  EXPECT_TRUE(st.st_mode & S_IXUSR);
  ASSERT_EQ(env_.dialogs.Started.size(), 1u);
  EXPECT_EQ(env_.dialogs.Started[0].Program, saved);
  EXPECT_TRUE(env_.dialogs.Messages.empty());
}

TEST_F(BaseDataInternet, RemoteSupportThatCannotBeHadOrStarted) {
  const std::string warning =
      "Unable to locate or download teamviewer executable.\r\nTry turning off your anti-virus then try this again.";
  {
    TBaseData d(env_.Ini(), nullptr, "tavo");
    d.RunTeamviewer();  // absent from the site too
    EXPECT_TRUE(env_.dialogs.Started.empty());
    ASSERT_EQ(env_.dialogs.Messages.size(), 1u);
    EXPECT_EQ(env_.dialogs.Messages[0].Text, warning);
    EXPECT_EQ(env_.dialogs.Messages[0].Icon, tDialogIcon::Warning);
    EXPECT_FALSE(fs::exists(Docs("corvanta/teamviewer11.exe")));
  }
  // Found, but it does not start.
  test::WriteFileBytes(Docs("corvanta/teamviewer11.exe"), "tv");
  env_.dialogs.Messages.clear();
  env_.dialogs.StartResult = false;
  TBaseData d(env_.Ini(), nullptr, "tavo");
  d.RunTeamviewer();
  ASSERT_EQ(env_.dialogs.Messages.size(), 1u);
  EXPECT_EQ(env_.dialogs.Messages[0].Text, warning);
}

}  // namespace
}  // namespace tavo
