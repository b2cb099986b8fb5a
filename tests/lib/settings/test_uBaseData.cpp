/*
 * Tests TBaseData, the program's settings object built over an ini file, in a fake settings
 * environment that records dialogs, hint calls and opened pages. The tests cover where that ini
 * file is placed and how a first run seeds it. They also cover how a write failure at the end of a
 * run reaches its owner, and how the command line, the stored draw ranges and the folder keys
 * choose and open a history. Further tests check window placement on the work area, suite
 * installations, number groups, help lookup and the last-state key. Most tests build a TBaseData
 * and then read back what it wrote, through its getters or the ini keys.
 */
#include "settings/uBaseData.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "../files/FilesTestSupport.h"
#include "BaseDataTestSupport.h"
#include "history/cvhu.h"
#include "history/uNumberGroups.h"
#include "settings/uCvcommon.h"
#include "web/uWWW.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::MakeHistory;
using test::tSettingsEnv;

// Returns the key names of a section in the order they are stored, which lets the first-run test
// check how the keys are laid out.
std::vector<std::string> Keys(const TBaseData& d, const std::string& section) { return d.ReadSection(section); }

TEST(IniFilePath, FolderRules) {
  tSettingsEnv env;
  const auto& root = env.dir.Path();
  const std::string docs = (root / "docs").string() + "/";
  // Below the installation prefix, or in the root folder: the shared folder.
  EXPECT_EQ(TBaseData::IniFilePathFor("tavo", (root / "progs/bin/nessatavo").string()),
            docs + "corvanta/tavo/nessatavo.ini");
  // An executable directly in the root folder also takes the shared documents folder.
  EXPECT_EQ(TBaseData::IniFilePathFor("tavo", "/nessatavo"), docs + "corvanta/tavo/nessatavo.ini");
  // A suite installation: the suite's "nz" folder.
  fs::create_directories(root / "suite/nz/prog");
  // The presence of nzmenu.exe in the folder above marks a suite installation.
  test::WriteFileBytes(root / "suite/nzmenu.exe", "x");
  EXPECT_EQ(TBaseData::IniFilePathFor("tavo", (root / "suite/nz/prog/nessatavo").string()),
            (root / "suite/nz/tavo/nessatavo.ini").string());
  // One history file beside the program: beside it; two or more: its sub-folder.
  fs::create_directories(root / "one");
  MakeHistory((root / "one/pa.cvh").string(), 5);
  EXPECT_EQ(TBaseData::IniFilePathFor("tavo", (root / "one/nessatavo").string()), (root / "one/nessatavo.ini").string());
  // The second history file switches the ini path from beside the program into its sub-folder.
  MakeHistory((root / "one/NY.CVH").string(), 5);
  EXPECT_EQ(TBaseData::IniFilePathFor("tavo", (root / "one/nessatavo").string()),
            (root / "one/tavo/nessatavo.ini").string());
  EXPECT_EQ(env.Ini(), env.dir.File("app/nessatavo.ini"));
}

TEST(BaseData, FirstRunSeedsTheSectionAndANewBuildIsDetectedOnce) {
  tSettingsEnv env;
  test::tFakeMainWindow window;
  {
    // The block ends with the object destroyed, so the second construction below reads a file that
    // has already been written.
    TBaseData d(env.Ini(), &window, "tavo");
    EXPECT_TRUE(d.FirstRun());
    EXPECT_TRUE(window.centred);
    EXPECT_TRUE(d.NewVersionInstalled());
    const auto keys = Keys(d, "nessatavo");
    ASSERT_GE(keys.size(), 3u);
    EXPECT_EQ(keys[0], "lastversion");
    EXPECT_EQ(keys[1], "programdir");
    EXPECT_EQ(keys[2], "MainForm");
    EXPECT_EQ(d.GetString("nessatavo", "lastversion", ""), ExeVersionText());
    // The hint keys land in the program's section even before it is current.
    EXPECT_EQ(d.GetString("nessatavo", "hwfontname", ""), "segoui");
    EXPECT_EQ(d.GetString("nessatavo", "hwfontsize", ""), "13");
    EXPECT_EQ(d.GetString("nessatavo", "hwfontcolor", ""), "White");
    EXPECT_EQ(d.GetString("nessatavo", "hwhintcolor", ""), "Blue");
    EXPECT_EQ(d.CurrentSection, "nessatavo");
  }
  // These are the hint calls made while the object is built and torn down, in order.
  EXPECT_EQ(env.hints.Calls, (std::vector<std::string>{"off", "install", "on", "off"}));
  TBaseData again(env.Ini(), &window, "tavo");
  EXPECT_FALSE(again.FirstRun());
  // The stored lastversion now matches the running build, so a new build is reported only on the
  // first run.
  EXPECT_FALSE(again.NewVersionInstalled());
  EXPECT_EQ(HintSettings().Pause, 1000);
  EXPECT_EQ(HintSettings().HidePause, 20000);
}

// The settings of a run that cannot be written at its end (a full disk): the end itself
// shows nothing and leaves the old file whole; the owner that asked learns why and tells
// the user once. A read-only file is left alone without a word.
TEST(BaseData, SettingsNotWrittenAtTheEndAreToldByTheOwnerOnce) {
  tSettingsEnv env;
  { TBaseData d(env.Ini(), nullptr, "tavo"); }
  const std::string before = test::ReadFileBytes(env.Ini());
  ASSERT_FALSE(before.empty());
  env.dialogs.Messages.clear();
  tReplaceResult last;
  last.Ok = true;
  {
    // The limit leaves 64 bytes of slack, so the 200-character value below forces the write to
    // fail with EFBIG.
    test::ScopedFileSizeLimit full(before.size() + 64);
    TBaseData d(env.Ini(), nullptr, "tavo");
    d.ReportEndTo(&last);
    d.WriteStringDef("nessatavo", "lasthistory", std::string(200, 'x'), "");
  }
  // The failed write at destruction leaves the old bytes whole and shows no dialog; the failure is
  // only reported into last.
  EXPECT_EQ(test::ReadFileBytes(env.Ini()), before);
  EXPECT_TRUE(env.dialogs.Messages.empty());
  EXPECT_FALSE(last.Ok);
  TellSettingsNotWritten(env.Ini(), last);
  ASSERT_EQ(env.dialogs.Messages.size(), 1u);
  const tMessageRequest& m = env.dialogs.Messages[0];
  EXPECT_EQ(m.Text, "The settings could not be written to " + env.Ini() + ": writing failed (" + std::strerror(EFBIG) + ").");
  EXPECT_EQ(m.Detail, "The settings changed while the program ran are lost; the settings file has been left as it was.");
  EXPECT_EQ(m.Icon, tDialogIcon::Error);

  env.dialogs.Messages.clear();
  // With a read-only file the result's stage is Locked, and TellSettingsNotWritten stays silent
  // for that stage.
  test::MakeReadOnly(env.Ini());
  last.Ok = true;
  {
    TBaseData d(env.Ini(), nullptr, "tavo");
    d.ReportEndTo(&last);
    d.WriteStringDef("nessatavo", "lasthistory", "ny0649", "");
  }
  EXPECT_EQ(test::ReadFileBytes(env.Ini()), before);
  EXPECT_EQ(last.Stage, tReplaceResult::tStage::Locked);
  TellSettingsNotWritten(env.Ini(), last);
  EXPECT_TRUE(env.dialogs.Messages.empty());
}

TEST(BaseData, StoredHintSettingsAreKeptAndRead) {
  tSettingsEnv env;
  test::WriteFileBytes(env.Ini(), "[nessatavo]\r\nhwfontname=Arial\r\nhwhintcolor=$00FF00\r\nhwfontcolor=Nonsuch\r\n"
                                  "hintpause=250\r\nhintduration=5000\r\n\r\n");
  TBaseData d(env.Ini(), nullptr, "tavo");
  EXPECT_EQ(HintSettings().FontName, "Arial");
  // A value starting with "$" is read as hexadecimal, so "$00FF00" gives 0x00FF00.
  EXPECT_EQ(HintSettings().Color, 0x00FF00u);
  EXPECT_EQ(HintSettings().FontColor, 0u);  // an unknown name gives black
  // hintpause and hintduration are the stored keys behind Pause and HidePause.
  EXPECT_EQ(HintSettings().Pause, 250);
  EXPECT_EQ(HintSettings().HidePause, 5000);
  EXPECT_FALSE(d.KeyExists("nessatavo", "hwfontsize"));  // not rewritten
}

TEST(BaseData, VersionsObjectComesFromTheFactoryWithTheSiteAddressOnFirstNeed) {
  tSettingsEnv env;
  TBaseData d(env.Ini(), nullptr, "tavo");
  // No versions URL is asked for until InternetChecks needs one.
  EXPECT_TRUE(env.versionUrls.empty());  // not made at start
  EXPECT_FALSE(d.InternetChecks());
  ASSERT_EQ(env.versionUrls.size(), 1u);
  EXPECT_EQ(env.versionUrls[0], MakerSiteHost() + "/exes/cvvers.dat");
  EXPECT_EQ(d.VersionsAddress(), env.versionUrls[0]);
  EXPECT_EQ(d.Versions(), nullptr);
  EXPECT_EQ(d.HelpFile(), "");
}

TEST(BaseData, CommandLineHistoryWithRangeAndBonusOptions) {
  tSettingsEnv env;
  const std::string pa = MakeHistory(env.Hist("pa.cvh"), 300, 1);
  MakeHistory(env.Hist("ny.cvh"), 10);
  // "pa$.cvh" does not exist: "pa.cvh" is opened, and it is no temporary copy.
  env.Args({"/A*=" + env.Hist("pa$.cvh"), "S=100", "e=200"});
  {
    TBaseData d(env.Ini(), nullptr, "tavo");
    EXPECT_TRUE(d.CommandLineHistoryOpened());
    EXPECT_EQ(d.CurrentHistoryPath(), pa);
    EXPECT_EQ(d.CommandLineFirst(), 100);
    EXPECT_EQ(d.CommandLineLast(), 200);
    EXPECT_TRUE(d.CommandLineBonus());
    EXPECT_FALSE(d.TemporaryHistory());
    EXPECT_FALSE(d.NoSplash());
    // The stored range holds the first draw, the file's 300 draws and the bonus flag, while
    // CommandLineLast still reports 200.
    EXPECT_EQ(d.GetString("pa", "cvhrange", ""), "100,300,1");
    EXPECT_EQ(d.GetString("nessatavo", "lasthistory", ""), "pa");
  }
  // /NS turns off the splash, and "b-" turns the bonus numbers off.
  env.Args({"/NS", "/a*=" + pa, "b-"});
  {
    TBaseData d(env.Ini(), nullptr, "tavo");
    EXPECT_TRUE(d.NoSplash());
    EXPECT_FALSE(d.CommandLineBonus());
    // Start 1 is the header's own, but the bonus numbers are left out: remembered.
    EXPECT_EQ(d.GetString("pa", "cvhrange", ""), "1,300,0");
    ASSERT_TRUE(d.CvhOpen(pa));
    EXPECT_EQ(d.Getcvh()->BonusUsed(), 0);
  }
}

TEST(BaseData, OnlyADollarInTheFilesOwnNameMarksATemporaryCopy) {
  tSettingsEnv env;
  fs::create_directories(env.dir.Path() / "hist/te$t");
  const std::string own = MakeHistory(env.Hist("pa$1.cvh"), 20);
  const std::string inFolder = MakeHistory(env.Hist("te$t/NY.cvh"), 20);
  const std::string notHistory = env.Hist("bad$.cvh");
  test::WriteFileBytes(notHistory, "no history here");
  struct Case {
    std::string path;
    bool temporary;
  } cases[] = {{own, true}, {inFolder, false}, {notHistory, false}};
  for (const auto& c : cases) {
    env.Args({"/a*=" + c.path});
    TBaseData d(env.Ini(), nullptr, "tavo");
    EXPECT_EQ(d.CurrentHistoryPath(), c.path);  // the named file keeps its case
    EXPECT_EQ(d.TemporaryHistory(), c.temporary) << c.path;
  }
}

TEST(BaseData, RangeCases) {
  tSettingsEnv env;
  const std::string plain = MakeHistory(env.Hist("plain.cvh"), 50);
  const std::string started = MakeHistory(env.Hist("started.cvh"), 50, 0, false, 5);
  TBaseData d(env.Ini(), nullptr, "tavo");
  // The header's own start without bonus numbers stores nothing.
  ASSERT_TRUE(d.CvhOpen(plain));
  // A start of 1 is the file's own start, so nothing needs storing.
  d.SaveCvhRange(plain, 1, false);
  EXPECT_FALSE(d.KeyExists("plain", "cvhrange"));
  d.SaveCvhRange(plain, 10, false);
  // The stored range is the start, the history's 50 draws and bonus 0, and it is used when the
  // file is next opened.
  EXPECT_EQ(d.GetString("plain", "cvhrange", ""), "10,50,0");
  ASSERT_TRUE(d.CvhOpen(plain));
  EXPECT_EQ(d.Getcvh()->FirstDraw(), 10);
  // Bonus numbers of their own pool are not in use after a load, whatever the flag: the
  // header's start stores nothing. The main pool's left out is remembered.
  const std::string own = MakeHistory(env.Hist("own.cvh"), 50, 1, true);
  ASSERT_TRUE(d.CvhOpen(own));
  d.SaveCvhRange(own, 1, true);
  EXPECT_FALSE(d.KeyExists("own", "cvhrange"));
  d.SaveCvhRange(own, 1, false);
  EXPECT_FALSE(d.KeyExists("own", "cvhrange"));
  const std::string shared = MakeHistory(env.Hist("shared.cvh"), 50, 1);
  ASSERT_TRUE(d.CvhOpen(shared));
  d.SaveCvhRange(shared, 1, false);
  EXPECT_EQ(d.GetString("shared", "cvhrange", ""), "1,50,0");
  ASSERT_TRUE(d.CvhOpen(plain));
  // A stored last draw below the first is removed.
  d.WriteStringDef("plain", "cvhrange", "300,200,0", "");
  ASSERT_TRUE(d.CvhOpen(plain));
  EXPECT_FALSE(d.KeyExists("plain", "cvhrange"));
  EXPECT_EQ(d.Getcvh()->FirstDraw(), 1);
  // The older start key equal to the file's own start is removed; another one is used.
  d.WriteIntegerDef("started", "rangestart", 5, 0);
  ASSERT_TRUE(d.CvhOpen(started));
  EXPECT_FALSE(d.KeyExists("started", "rangestart"));
  d.WriteIntegerDef("started", "rangestart", 7, 0);
  ASSERT_TRUE(d.CvhOpen(started));
  EXPECT_EQ(d.Getcvh()->FirstDraw(), 7);
  EXPECT_TRUE(d.KeyExists("started", "rangestart"));
  // A hand-edited start at the integer limit still opens the history.
  d.WriteStringDef("plain", "cvhrange", "-2147483648,50,0", "");
  ASSERT_TRUE(d.CvhOpen(plain));
  EXPECT_EQ(d.Getcvh()->FirstDraw(), 1);
  // INT_MIN is written as -2147483647 - 1 because the literal 2147483648 does not fit in an int
  // before it is negated.
  d.WriteIntegerDef("started", "rangestart", -2147483647 - 1, 0);
  ASSERT_TRUE(d.CvhOpen(started));
  EXPECT_EQ(d.Getcvh()->FirstDraw(), 1);
}

TEST(BaseData, HistoryFolderRules) {
  tSettingsEnv env;
  const auto& root = env.dir.Path();
  fs::create_directories(root / "lots/anz");
  MakeHistory((root / "lots/a.cvh").string(), 3);
  MakeHistory((root / "lots/b.cvh").string(), 3);
  // The stored folder points into "anz", a sub-folder that holds no history files.
  test::WriteFileBytes(env.Ini(), "[nessatavo]\r\ncvhdir=" + (root / "lots/anz/").string() + "\r\n\r\n");
  TBaseData d(env.Ini(), nullptr, "tavo");
  // Cut before "anz", where the history files lie.
  EXPECT_EQ(d.GetCvhDir(), (root / "lots/").string());
  EXPECT_EQ(d.HistoryFolder(), (root / "lots/").string());
  try {
    // The folder does not exist, so SetCvhDir throws EConfig; the message shows the path with a
    // trailing slash added.
    d.SetCvhDir((root / "missing").string());
    FAIL() << "no error";
  } catch (const EConfig& e) {
    EXPECT_EQ(std::string(e.what()),
              "Attempt to set cvh directory to non-existent folder " + (root / "missing/").string() + ".");
  }
  // The ".anz" kind is recognised whatever the case of its extension.
  fs::create_directories(root / "a2");
  // Choosing an .ANZ file switches to anz mode, takes the file's folder as AnzDir and stores its
  // base name in lower case.
  d.SetLastHistory((root / "a2/PA.ANZ").string());
  EXPECT_TRUE(d.UseAnzFiles());
  EXPECT_EQ(d.HistoryExt(), ".anz");
  EXPECT_EQ(d.AnzDir(), (root / "a2/").string());
  EXPECT_EQ(d.GetString("nessatavo", "lasthistory", ""), "pa");
  d.SetLastHistory("ny.cvh");
  EXPECT_FALSE(d.UseAnzFiles());
}

TEST(BaseData, SelectHistoryKeepsTheCaseOnDisk) {
  tSettingsEnv env;
  MakeHistory(env.Hist("a.cvh"), 3);
  const std::string big = MakeHistory(env.Hist("PA.cvh"), 30);
  TBaseData d(env.Ini(), nullptr, "tavo");
  // The argument may be a quoted path followed by other text; only the quoted path is taken.
  EXPECT_TRUE(d.SelectHistory("\"" + big + "\" /x"));
  EXPECT_EQ(d.LastHistoryPath(), big);
  EXPECT_EQ(d.Getcvh()->FileName(), big);
  // The base name is stored in lower case, while the path keeps the case it has on disk.
  EXPECT_EQ(d.HistoryBaseName(), "pa");
  EXPECT_FALSE(d.SelectHistory(""));
  // A missing file selects nothing: the loaded history keeps its name.
  EXPECT_FALSE(d.SelectHistory(env.Hist("gone.cvh")));
  EXPECT_EQ(d.Getcvh()->FileName(), big);
  EXPECT_EQ(d.GetString("nessatavo", "lasthistory", ""), "pa");
}

TEST(BaseData, UpdaterFromADesktopLinkNeedsTheExactFileName) {
  tSettingsEnv env;
  const auto& root = env.dir.Path();
  fs::create_directories(root / "tools");
  test::WriteFileBytes(root / "tools/notcvhhttp.exe", "x");
  test::WriteFileBytes(root / "tools/cvhhttp.exe", "x");
  // This Exec line names notcvhhttp.exe, which only ends in the updater's name and is not taken as
  // the updater.
  test::WriteFileBytes(root / "desk/a.desktop",
                       "[Desktop Entry]\nType=Application\nExec=" + (root / "tools/notcvhhttp.exe").string() + "\n");
  {
    TBaseData d(env.Ini(), nullptr, "tavo");
    EXPECT_EQ(d.CvhUpdaterPath(), "");
  }
  test::WriteFileBytes(root / "desk/b.desktop",
                       "[Desktop Entry]\nType=Application\nExec=" + (root / "tools/cvhhttp.exe").string() + "\n");
  TBaseData d(env.Ini(), nullptr, "tavo");
  EXPECT_EQ(d.CvhUpdaterPath(), (root / "tools/cvhhttp.exe").string());
}

TEST(BaseData, FixDateFormat) {
  struct {
    const char* in;
    const char* out;
  } cases[] = {{"d/m/yyyy", "dd/mm/yyyy"}, {"M/d/yyyy", "mm/dd/yyyy"}, {"dd-mmm-yy", "dd-mm-yy"},
               {"yyyy-mm-dd", "yyyy-mm-dd"}};
  for (const auto& c : cases) EXPECT_EQ(FixedDateFormat(c.in), c.out) << c.in;
  tSettingsEnv env;
  tFormatSettings f = test::EnglishFormat();
  f.ShortDateFormat = "d/m/yyyy";
  ScopedFormatSettings scoped(f);
  // Building TBaseData applies the same fix to the process-wide short date format.
  TBaseData d(env.Ini(), nullptr, "tavo");
  EXPECT_EQ(FormatSettings().ShortDateFormat, "dd/mm/yyyy");
}

TEST(BaseData, PlacementShrinksToTheWorkArea) {
  tSettingsEnv env;
  // The stored placement starts off the left edge at -20 and is 1500 by 900, larger than the 1024
  // by 740 area, so it is clamped to fill the area from 0,0.
  test::WriteFileBytes(env.Ini(), "[nessatavo]\r\nMainForm=-20,5,1500,900,0\r\n\r\n");
  test::tFakeMainWindow window;
  window.area = {0, 0, 1024, 740};
  TBaseData d(env.Ini(), &window, "tavo");
  EXPECT_EQ(window.l, 0);
  EXPECT_EQ(window.t, 0);
  EXPECT_EQ(window.w, 1024);
  EXPECT_EQ(window.h, 740);
  int l = 0, t = 600, w = 100, h = 100;
  // The area is given as left, top, width and height. The size is raised to the 400 by 300
  // minimum, and the area's bottom is 30 + 710 = 740, so the top becomes 740 - 300 = 440.
  FitToWorkArea(l, t, w, h, 400, 300, {0, 30, 1024, 710});
  EXPECT_EQ(w, 400);
  EXPECT_EQ(h, 300);
  EXPECT_EQ(t, 440);  // the bottom edge stays inside the work area
}

// A window's frame, title bar included, on the work area (1024 x 710 below a 30-pixel
// panel) at every edge.
TEST(BaseData, TheFrameStaysOnTheWorkArea) {
  struct {
    const char* what;
    int l, t, w, h;      // the frame
    int el, et, ew, eh;  // where it ends
  } cases[] = {
      {"title bar above the top", 0, -20, 800, 600, 0, 30, 800, 600},
      {"under the panel", 100, 10, 800, 600, 100, 30, 800, 600},
      {"past the bottom", 100, 400, 800, 600, 100, 140, 800, 600},
      {"taller than the area", 100, 0, 800, 900, 100, 30, 800, 710},
      {"left of the area", -8, 50, 800, 600, 0, 50, 800, 600},
      {"past the right edge", 400, 50, 800, 600, 224, 50, 800, 600},
      {"wider than the area", 100, 50, 1200, 600, 0, 50, 1024, 600},
      {"on the area", 10, 40, 800, 600, 10, 40, 800, 600},
  };
  // For example, "past the right edge" has 400 + 800 = 1200 > 1024, so left becomes 1024 - 800 =
  // 224, and "past the bottom" gives 740 - 600 = 140.
  for (const auto& c : cases) {
    int l = c.l, t = c.t, w = c.w, h = c.h;
    FitFrameToWorkArea(l, t, w, h, 400, 300, {0, 30, 1024, 710});
    EXPECT_EQ(std::vector<int>({l, t, w, h}), std::vector<int>({c.el, c.et, c.ew, c.eh})) << c.what;
  }
}

}  // namespace
}  // namespace tavo

namespace tavo {
namespace {

TEST(BaseData, SuiteInstallationRecordsAMoveAndUsesTheSuiteFolders) {
  test::tSettingsEnv env;
  const auto& root = env.dir.Path();
  fs::create_directories(root / "suite/nz/tavo");
  test::WriteFileBytes(root / "suite/nzmenu.exe", "x");
  env.SetExe((root / "suite/nz/tavo/nessatavo").string());
  const std::string ini = env.Ini();
  EXPECT_EQ(ini, (root / "suite/nz/tavo/nessatavo.ini").string());
  // The stored programdir differs from the folder the program now runs from, which counts as a
  // move.
  test::WriteFileBytes(ini, "[nessatavo]\r\nprogramdir=/old/place/\r\n\r\n");
  TBaseData d(ini, nullptr, "tavo");
  EXPECT_TRUE(d.IsSuite());
  EXPECT_EQ(d.GetString("nessatavo", "programdir", ""), (root / "suite/nz/tavo/").string());
  EXPECT_EQ(d.GetString("nessatavo", "progwasdir", ""), "/old/place/");
  // The move is recorded as the old folder in progwasdir and today's date in progmoved.
  EXPECT_EQ(d.GetInteger("nessatavo", "progmoved", 0), Today());
  // In a suite the history folder is the suite's "nz" folder, and the anz folder lies below it.
  EXPECT_EQ(d.GetCvhDir(), (root / "suite/nz/").string());
  EXPECT_EQ(d.AnzDir(), (root / "suite/nz/anz/").string());
  EXPECT_EQ(d.DefaultAnzDir(), (root / "suite/nz/anz/").string());
}

TEST(BaseData, NumberGroupsAreTakenOnlyWhenTheyFitTheHistory) {
  test::tSettingsEnv env;
  test::MakeHistory(env.Hist("aa.cvh"), 3);
  const std::string pa = test::MakeHistory(env.Hist("pa.cvh"), 40);
  TBaseData d(env.Ini(), nullptr, "tavo");
  ASSERT_TRUE(d.CvhOpen(pa));
  // The group is kept when it ends at draw 40, which fits the 40-draw history.
  d.Cvcommon()->WriteString("pa", "scoreboard", "1,40;3:1,2,3");
  d.LoadNumberGroups(false);
  EXPECT_TRUE(HasNumberGroups(*d.Getcvh()));
  d.Cvcommon()->WriteString("pa", "scoreboard", "1,39;3:1,2,3");
  d.LoadNumberGroups(false);
  // Ending at 39 does not fit, so the groups are dropped and the stored scoreboard is erased as
  // well.
  EXPECT_FALSE(HasNumberGroups(*d.Getcvh()));
  EXPECT_EQ(d.Cvcommon()->ReadScoreboard("pa"), "");
}

// Without a help file the first topic asked for in a run says so, by its name or else its
// number; later ones, and a topic the program opens by itself, go to the log only.
TEST(BaseData, WithoutAHelpFileTheFirstTopicAskedForSaysSo) {
  test::tSettingsEnv env;
  {
    TBaseData d(env.Ini(), nullptr, "tavo");
    ASSERT_EQ(d.HelpFile(), "");
    // A false third argument marks a topic the program opens by itself, so this call shows no
    // message.
    d.ShowHelp(10950, "See What's New", false);
    EXPECT_TRUE(env.dialogs.Messages.empty());
    d.ShowHelp(10700, "Quick Steps to Make a Wheel");
    d.ShowHelp(10000, "Help Contents");
    // Only the first topic asked for in a run shows a box; these later calls show nothing.
    d.ShowHelp(10200);
    ASSERT_EQ(env.dialogs.Messages.size(), 1u);
    EXPECT_EQ(env.dialogs.Messages[0].Text,
              "No help file is installed with this program, so \"Quick Steps to Make a Wheel\" cannot be shown.");
  }
  TBaseData next(env.Ini(), nullptr, "tavo");
  // A new object starts a new run, so the box appears again, giving the topic's number because no
  // name was passed.
  next.ShowHelp(10200);
  ASSERT_EQ(env.dialogs.Messages.size(), 2u);
  EXPECT_EQ(env.dialogs.Messages[1].Text, "No help file is installed with this program, so help topic 10200 cannot be shown.");
  EXPECT_TRUE(env.dialogs.Opened.empty());
}

TEST(BaseData, LastStateAndHelpFile) {
  test::tSettingsEnv env;
  // The help file is found beside the program, under the program's name with the .chm extension.
  test::WriteFileBytes(env.dir.Path() / "app/nessatavo.chm", "help");
  TBaseData d(env.Ini(), nullptr, "tavo");
  EXPECT_EQ(d.HelpFile(), env.dir.File("app/nessatavo.chm"));
  d.ShowHelp(1200);
  ASSERT_EQ(env.dialogs.Opened.size(), 1u);
  EXPECT_EQ(env.dialogs.Opened[0], d.HelpFile());
  struct {
    const char* in;
    const char* stored;
  } cases[] = {{"NY", "NY"}, {"pa|NY", "NY"}, {"|NY", "|NY"}, {"a|b|ON", "ON"}};
  for (const auto& c : cases) {
    d.SetLastState(c.in);
    EXPECT_EQ(d.GetString("nessatavo", "laststate", ""), c.stored) << c.in;
  }
  d.WriteStringDef("nessatavo", "laststate", "us|NY", "");
  // Reading "us|NY" back gives the part up to and including the '|'.
  EXPECT_EQ(d.LastState(), "us|");
}

}  // namespace
}  // namespace tavo
