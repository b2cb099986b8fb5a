/*
 * Tests for the history updater as seen through fake dialogs and replaceable updater hooks.
 * RunHistoryUpdater is checked from both sides: with no updater it offers the updater's page, and
 * with a script standing in for the updater it polls, pauses and repaints until the probe reports
 * no updater process. The hand-over tests cover the favourites that go to and come back from the
 * updater's cvhhttp.ini. HandOverTest first writes three small history files, so names coming back
 * can be matched against real histories. The updater hooks are restored and the page address
 * cleared after each test, so no test leaks its fakes into the next one.
 */
#include "settings/HistoryUpdater.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BaseDataTestSupport.h"
#include "HistoryFolderFixture.h"
#include "files/cnfigini.h"
#include "history/uStates.h"
#include "history/ucvhlist2.h"
#include "settings/ufavorites.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::WriteFileBytes;

class UpdaterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder = env.dir.File("hist") + "/";
    // A fixed page address lets the dialog text and the opened page be compared exactly; TearDown
    // clears it again.
    SetUpdaterPageUrl("https://example.test/kestrin.htm");
    // Pauses are only recorded and never slept, so even the fifteen-minute wait runs at once and
    // its length can be counted.
    UpdaterHooks().Pause = [this](int ms) { pauses.push_back(ms); };
  }
  void TearDown() override {
    RestoreUpdaterHooks();
    SetUpdaterPageUrl("");
  }
  // An updater that writes its first argument into a file beside it.
  std::string Updater() {
    // The script writes its first argument into ran.txt beside itself, so a test can read back the
    // argument the updater was started with.
    const std::string exe = folder + "hupdater/cvhhttp.exe";
    fs::create_directories(folder + "hupdater");
    WriteFileBytes(exe, "#!/bin/sh\nprintf '%s' \"$1\" > \"$(dirname \"$0\")/ran.txt\"\n");
    // Without the owner execute bit the shell script could not be started as a program.
    fs::permissions(exe, fs::perms::owner_all);
    return exe;
  }

  test::tSettingsEnv env;
  std::string folder;
  std::vector<int> pauses;
};

TEST_F(UpdaterTest, MissingUpdaterOffersItsPage) {
  // Both answers must give the same message; they differ only in whether the page is opened.
  for (tDialogResult answer : {tDialogResult::Ok, tDialogResult::Cancel}) {
    env.dialogs.Messages.clear();
    env.dialogs.Opened.clear();
    env.dialogs.Answers = {answer};
    EXPECT_EQ(RunHistoryUpdater(""), tUpdaterRun::NotRun);
    ASSERT_EQ(env.dialogs.Messages.size(), 1u);
    const tMessageRequest& m = env.dialogs.Messages[0];
    EXPECT_EQ(m.Caption, "Kestrin not Installed");
    EXPECT_EQ(m.Buttons, tDialogButtons::OkCancel);
    EXPECT_EQ(m.Icon, tDialogIcon::Warning);
    // rfind with a start position of 0 only matches at index 0, so this checks that the text
    // begins with the phrase.
    EXPECT_EQ(m.Text.rfind("Kestrin is apparently not installed", 0), 0u);
    // No updater's path: none is named.
    EXPECT_NE(m.Text.find("please unblock it in your protection software"), std::string::npos);
    EXPECT_NE(m.Text.find("The link to it is:\n\n  https://example.test/kestrin.htm\n\nClick OK to go to the Corvanta web site"),
              std::string::npos);
    EXPECT_EQ(env.dialogs.Opened, answer == tDialogResult::Ok ? std::vector<std::string>{"https://example.test/kestrin.htm"}
                                                              : std::vector<std::string>{});
  }
  env.dialogs.Messages.clear();
  // With a path given, the message names that path in place of the general advice.
  RunHistoryUpdater(folder + "cvhhttp.exe");
  EXPECT_NE(env.dialogs.Messages.at(0).Text.find("unblock s" + folder + "cvhhttp.exe in"), std::string::npos);
  // By default the page lies on the maker's site.
  SetUpdaterPageUrl("");
  // Once the address is cleared, the built-in default is used, and it must be an https address.
  EXPECT_EQ(UpdaterPageUrl().rfind("https://", 0), 0u);
}

TEST_F(UpdaterTest, APageNoBrowserOpensIsGivenInABox) {
  env.dialogs.Answers = {tDialogResult::Ok};
  // OpenResult false makes the fake browser fail, which brings up a second box holding the address
  // to copy by hand.
  env.dialogs.OpenResult = false;
  EXPECT_EQ(RunHistoryUpdater(""), tUpdaterRun::NotRun);
  ASSERT_EQ(env.dialogs.Messages.size(), 2u);
  EXPECT_EQ(env.dialogs.Messages[1].Caption, "Kestrin not Installed");
  EXPECT_EQ(env.dialogs.Messages[1].Text,
            "No web browser could be opened. The updater's page is at:\n\n  https://example.test/kestrin.htm");
}

TEST_F(UpdaterTest, RunsTheUpdaterWithItsFolderAsItsArgument) {
  const std::string exe = Updater();
  int probes = 0;
  UpdaterHooks().Probe = [&](const std::vector<std::string>& names) {
    EXPECT_EQ(names, (std::vector<std::string>{"cvhhttp.exe", "kestrinsetup.exe"}));
    // The probe returns true on calls 1 to 3 and false on call 4, so the wait ends after four
    // probes.
    return ++probes <= 3;
  };
  int paints = 0;
  EXPECT_EQ(RunHistoryUpdater(exe, [&] { ++paints; }), tUpdaterRun::Done);
  EXPECT_EQ(ReadFileBytes(folder + "hupdater/ran.txt"), folder + "hupdater/");
  EXPECT_EQ(probes, 4);
  // A pause of 500 ms follows each probe that still finds the updater running, which gives three
  // pauses and one repaint per pause.
  EXPECT_EQ(pauses, (std::vector<int>{500, 500, 500}));
  EXPECT_EQ(paints, 3);
  EXPECT_TRUE(env.dialogs.Messages.empty());
}

TEST_F(UpdaterTest, AnUpdaterThatCannotStartIsReported) {
  const std::string exe = Updater();
  // A Run hook that returns -1 stands for a process that could not be started; the probe must then
  // never be reached.
  UpdaterHooks().Run = [](const std::string&, const std::vector<std::string>&) { return -1; };
  UpdaterHooks().Probe = [](const std::vector<std::string>&) -> bool { ADD_FAILURE() << "no wait"; return false; };
  EXPECT_EQ(RunHistoryUpdater(exe), tUpdaterRun::NotRun);
  ASSERT_EQ(env.dialogs.Messages.size(), 1u);
  EXPECT_NE(env.dialogs.Messages[0].Text.find(exe), std::string::npos);
}

TEST_F(UpdaterTest, AsksAfterFifteenMinutesAndCancelEndsTheProgram) {
  const std::string exe = Updater();
  UpdaterHooks().Run = [](const std::string&, const std::vector<std::string>&) { return 0; };
  int probes = 0;
  UpdaterHooks().Probe = [&](const std::vector<std::string>&) {
    ++probes;
    return true;
  };
  // Retry asks for another kN-poll wait, and Cancel after the second wait ends with Hung.
  env.dialogs.Answers = {tDialogResult::Retry, tDialogResult::Cancel};
  EXPECT_EQ(RunHistoryUpdater(exe), tUpdaterRun::Hung);
  EXPECT_EQ(probes, 2 * kUpdaterPollsPerAsk);
  ASSERT_EQ(env.dialogs.Messages.size(), 2u);
  const tMessageRequest& m = env.dialogs.Messages[0];
  EXPECT_EQ(m.Caption, "Kestrin Problem");
  EXPECT_EQ(m.Buttons, tDialogButtons::RetryCancel);
  EXPECT_EQ(m.Icon, tDialogIcon::Warning);
  EXPECT_NE(m.Text.find("wait up to another 15 minuts"), std::string::npos);
  // Each probe but the last is followed by a pause, so there are 2N probes and 2N-1 pauses.
  EXPECT_EQ(pauses.size(), static_cast<std::size_t>(2 * kUpdaterPollsPerAsk - 1));
}

// ---- Favourites hand-over

class HandOverTest : public UpdaterTest {
 protected:
  void SetUp() override {
    UpdaterTest::SetUp();
    // The updater files live in the history folder itself, beside the history files written below.
    fs::create_directories(folder);
    abbrev.LoadText(test::kFolderAbbrev);
    test::WriteGame(folder + "ny0649.cvh", test::SmallGame("Lotto", 6, 59));
    test::WriteGame(folder + "nj0542.cvh", test::SmallGame("Pick 6", 5, 42));
    test::WriteGame(folder + "can0649.cvh", test::SmallGame("Lotto 6/49", 6, 49));
  }
  std::string Key() {
    tMemIniFile f(folder + "cvhhttp.ini");
    f.LoadFromFile();
    // "<missing>" tells an absent key apart from an empty value.
    return f.ValueExists("cvhhttp", "favorites") ? f.ReadString("cvhhttp", "favorites", "") : "<missing>";
  }
  tStateAbbrev abbrev{tAbbrevLocations{env.dir.File("none/p"), env.dir.File("none")}};
};

TEST_F(HandOverTest, NamesGoToTheUpdatersFileKeepingItsOtherLines) {
  tFavorites f;
  f.Add("ny0649", "Lotto", "ny", "NY649");
  f.Add("nj0542", "Pick 6", "nj", "NJ542");
  // With no cvhhttp.ini the hand-over fails and creates no file; an empty folder fails as well.
  EXPECT_FALSE(HandFavoritesToUpdater(folder, f));
  EXPECT_FALSE(fs::exists(folder + "cvhhttp.ini"));
  EXPECT_FALSE(HandFavoritesToUpdater("", f));
  WriteFileBytes(folder + "cvhhttp.ini", "[cvhhttp]\r\nshow_favorites=1\r\nfavorites=old\r\n\r\n[proxy]\r\nhost=x\r\n");
  EXPECT_TRUE(HandFavoritesToUpdater(folder, f));
  // The names are joined by commas in the order they were added, and the old value is replaced.
  EXPECT_EQ(Key(), "ny0649,nj0542");
  tMemIniFile ini(folder + "cvhhttp.ini");
  ini.LoadFromFile();
  EXPECT_EQ(ini.ReadString("cvhhttp", "show_favorites", ""), "1");
  EXPECT_EQ(ini.ReadString("proxy", "host", ""), "x");
}

// The updater's file is its own: only the one key changes.
TEST_F(HandOverTest, HandingOverKeepsEveryOtherByteOfTheFile) {
  tFavorites f;
  f.Add("ny0649", "Lotto", "ny", "NY649");
  f.Add("nj0542", "Pick 6", "nj", "NJ542");
  const std::string head = "; Kestrin settings\r\nversion 3\r\n\r\n[CvhHttp]\r\n";
  const std::string tail = "\r\n; proxy\r\nshow_favorites=1\r\nshow_favorites=2\r\n\r\n[proxy]\r\nhost = x \r\n";
  WriteFileBytes(folder + "cvhhttp.ini", head + "Favorites = old" + tail);
  EXPECT_TRUE(HandFavoritesToUpdater(folder, f));
  // The section and key match whatever their case, and the key keeps its own spelling and the " ="
  // before its value. Only the value after '=' is replaced, so comments, duplicate keys, the CRLF
  // line ends and the other section stay byte for byte.
  EXPECT_EQ(ReadFileBytes(folder + "cvhhttp.ini"), head + "Favorites =ny0649,nj0542" + tail);
  // Without the key, one line joins the section.
  WriteFileBytes(folder + "cvhhttp.ini", "[cvhhttp]\nx=1\n;end\n[proxy]\n");
  EXPECT_TRUE(HandFavoritesToUpdater(folder, f));
  // The new line goes after the section's last key line and before the comment, and it takes the
  // file's "\n" line ends.
  EXPECT_EQ(ReadFileBytes(folder + "cvhhttp.ini"), "[cvhhttp]\nx=1\nfavorites=ny0649,nj0542\n;end\n[proxy]\n");
}

// A name with its extension is the favourite of its base name.
TEST_F(HandOverTest, TakingBackComparesBaseNames) {
  // The history list of the folder is what names coming back are matched against.
  TCvhList2 list(folder, abbrev, ".cvh", {});
  WriteFileBytes(folder + "cvhhttp.ini", "[cvhhttp]\r\nfavorites=ny0649.cvh,NJ0542.CVH,nj0542,ny0649.2023.cvh,x.y\r\n");
  tFavorites f;
  f.Clear();
  f.Add("ny0649", "Lotto", "ny", "NY649");
  EXPECT_EQ(TakeFavoritesFromUpdater(folder, list, f), tUpdaterFavorites::Merged);
  // Differences of case and extension collapse onto one favourite. Names that match no history
  // file, such as "x.y", are dropped, and each line's details come from the matching history.
  EXPECT_EQ(f.Lines(), (std::vector<std::string>{"ny0649 [NY649]<Lotto>{ny}", "nj0542 [NJ542]<Pick 6>{nj}"}));
}

TEST_F(HandOverTest, TakingBackTable) {
  TCvhList2 list(folder, abbrev, ".cvh", {});
  const struct {
    const char* what;
    const char* file;  // nullptr: no file
    tUpdaterFavorites outcome;
    const char* names;
  } cases[] = {
      {"no file", nullptr, tUpdaterFavorites::NoFile, "ny0649"},
      {"no key", "[cvhhttp]\r\nshow_favorites=\r\n", tUpdaterFavorites::NoKey, "ny0649"},
      {"no section", "[other]\r\nfavorites=nj0542\r\n", tUpdaterFavorites::NoKey, "ny0649"},
      {"empty key", "[cvhhttp]\r\nfavorites=\r\n", tUpdaterFavorites::Cleared, ""},
      {"names", "[cvhhttp]\r\nfavorites= NJ0542 ,ny0649,gone,,can0649\r\n", tUpdaterFavorites::Merged,
       "ny0649,nj0542,can0649"},
  };
  // The file is removed first so that no case sees the file written by the case before it.
  for (const auto& c : cases) {
    fs::remove(folder + "cvhhttp.ini");
    if (c.file) WriteFileBytes(folder + "cvhhttp.ini", c.file);
    tFavorites f;
    f.Clear();
    f.Add("ny0649", "Lotto", "ny", "NY649");
    EXPECT_EQ(TakeFavoritesFromUpdater(folder, list, f), c.outcome) << c.what;
    // The file's name list is padded with spaces, mixed in case, and holds an unknown name and an
    // empty entry. On Merged the favourite already held stays first, and new names follow in the
    // file's order, with the skipped entries left out.
    EXPECT_EQ(f.Names(), c.names) << c.what;
    if (c.outcome == tUpdaterFavorites::Merged) {
      EXPECT_EQ(f.Lines()[1], "nj0542 [NJ542]<Pick 6>{nj}");
      EXPECT_EQ(f.Lines()[2], "can0649 [CN649]<Lotto 6/49>{can}");
    }
  }
}

}  // namespace
}  // namespace tavo
