/*
 * Tests tConfigdata, the settings object built from an ini path and an optional main window. The
 * tests cover the defaults and keys a fresh file gets, range checks on stored values, the autoname
 * number and its Yes/No question, and export and backup paths. They also cover win sets, pick
 * histories, temporary histories, print settings, and what happens to settings or saved-wheels
 * files that cannot be read. Each test builds a tSettingsEnv, which holds a scratch directory, the
 * ini path, scripted dialog answers and command-line arguments. Tests that inspect the file on
 * disk read it after an inner scope has destroyed the tConfigdata.
 */
#include "settings/uData.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "BaseDataTestSupport.h"
#include "files/cnfigini.h"
#include "history/cvhu.h"
#include "store/SavedWheelsFormat.h"
#include "store/uSavedWheels.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::MakeHistory;
using test::tSettingsEnv;

// Reads the file as raw bytes, so the checks see the CRLF line ends and quoting exactly as
// written.
std::string IniText(const tSettingsEnv& env) { return test::ReadFileBytes(env.Ini()); }

TEST(Configdata, FreshSettingsGiveTheDefaultsAndTheKeysAfterExit) {
  tSettingsEnv env;
  test::tFakeMainWindow window;
  {
    // With a fresh file, construction gives the fake main window a width of 775.
    tConfigdata c(env.Ini(), &window);
    EXPECT_EQ(window.w, 775);
    EXPECT_EQ(c.PickSize(), 6);
    const int expected[] = {99, 99, 39, 49, 49, 49, 49, 80};
    // The table is indexed from pick 3, so pick 6 reads expected[3], which is 49.
    for (int k = 3; k <= 10; ++k) EXPECT_EQ(c.HighRange(k), expected[k - 3]) << k;
    // Pick 12 lies past the table and gets the same 80 as pick 10.
    EXPECT_EQ(c.HighRange(12), 80);
    EXPECT_EQ(c.HighestNumber(), 49);
    EXPECT_EQ(c.MaxWheel(), 1000000);
    EXPECT_FALSE(c.HistoryLoaded());
    EXPECT_EQ(c.NextAutoName(), "SW-1");
    ASSERT_NE(c.SavedWheels(), nullptr);
    EXPECT_EQ(c.SavedWheelsPath(), env.dir.File("app/nessatavo.sw"));
    ASSERT_NE(c.SumsDb(), nullptr);
    EXPECT_EQ(c.RandomBalance(), 1);
    EXPECT_EQ(c.PrnTitleFont(), DefaultPrnTitleFont);
    EXPECT_EQ(c.Logo(true), nullptr);  // no loader installed
    // Another section current at the end (as the filter manager leaves it).
    c.OpenSection("FilterSets");
  }
  // The file is read only after the destructor has run, and FilterSets was left as the current
  // section.
  const std::string ini = IniText(env);
  EXPECT_NE(ini.find("MaxWheel=1000000\r\n"), std::string::npos);
  EXPECT_NE(ini.find("SWAutoName=1\r\n"), std::string::npos);
  EXPECT_NE(ini.find("SWPattern=\"SW-\"\r\n"), std::string::npos);
  EXPECT_NE(ini.find("randombalance=1\r\n"), std::string::npos);
  // Neither key is written for a fresh file.
  EXPECT_EQ(ini.find("LastBetsize"), std::string::npos);
  EXPECT_EQ(ini.find("HighRanges"), std::string::npos);
  // Eight empty slots, one per pick size from 3 to 10; a later test puts pick 6 in the fourth
  // slot.
  EXPECT_NE(ini.find("LastCvhList=,,,,,,,\r\n"), std::string::npos);
  // Every program key is in the program's section.
  EXPECT_EQ(ini.find("[nessatavo]"), 0u);
  // No second '[' after the first character means there is no other section header.
  EXPECT_EQ(ini.find("[", 1), std::string::npos);
  // The first run's keys lead the section.
  EXPECT_EQ(ini.find("[nessatavo]\r\nlastversion="), 0u) << ini;
  const auto program = ini.find("\r\nprogramdir=");
  const auto form = ini.find("\r\nMainForm=");
  ASSERT_NE(program, std::string::npos);
  ASSERT_NE(form, std::string::npos);
  EXPECT_LT(program, form);
  EXPECT_LT(form, ini.find("\r\nhwfontname="));
}

// A bet of "12" clamps to 10 and a bet of "2" falls back to 6. A MaxWheel of "0" or "-5" becomes
// 1, while "2500" is kept.
TEST(Configdata, StoredPickSizeAndMaxWheelAreKeptInRange) {
  struct {
    const char* bet;
    int pick;
    const char* maxWheel;
    std::int64_t max;
  } cases[] = {{"12", 10, "0", 1}, {"2", 6, "-5", 1}, {"5", 5, "2500", 2500}};
  for (const auto& c : cases) {
    tSettingsEnv env;
    test::WriteFileBytes(env.Ini(), std::string("[nessatavo]\r\nLastBetsize=") + c.bet + "\r\nMaxWheel=" + c.maxWheel +
                                        "\r\n\r\n");
    {
      tConfigdata d(env.Ini(), nullptr);
      EXPECT_EQ(d.PickSize(), c.pick) << c.bet;
      EXPECT_EQ(d.MaxWheel(), c.max) << c.maxWheel;
    }
    const std::string ini = IniText(env);
    // LastBetsize is in the file after exit exactly when the resulting pick is not 6, so the "2"
    // case leaves no key.
    EXPECT_EQ(ini.find("LastBetsize=") != std::string::npos, c.pick != 6) << ini;
  }
}

TEST(Configdata, CheckAutoNumberAsksAndSetsTheNumber) {
  tSettingsEnv env;
  tConfigdata c(env.Ini(), nullptr);
  // With the number at 3 the next autoname uses 4, as the question below shows.
  c.SetSWNumber(3);
  env.dialogs.Answers = {tDialogResult::Yes};
  c.CheckAutoNumber("SW-12");
  ASSERT_EQ(env.dialogs.Messages.size(), 1u);
  EXPECT_EQ(env.dialogs.Messages[0].Text, "Do you want to change the last autonumber from 4 to 12?");
  EXPECT_EQ(env.dialogs.Messages[0].Caption, "Change Number for Autoname");
  EXPECT_EQ(env.dialogs.Messages[0].Buttons, tDialogButtons::YesNo);
  // Answering Yes for "SW-12" stores 11, one less, so that the next name is SW-12.
  EXPECT_EQ(c.SWNumber(), 11);
  EXPECT_EQ(c.NextAutoName(), "SW-12");
  // The expected next number, a name without the pattern, or No: nothing changes.
  c.CheckAutoNumber("SW-12");
  c.CheckAutoNumber("my wheel");
  // Neither call asked anything: one matched the expected next number and the other lacks the
  // pattern.
  EXPECT_EQ(env.dialogs.Messages.size(), 1u);
  env.dialogs.Answers = {tDialogResult::No};
  c.CheckAutoNumber("SW-40");
  // The No answer was still asked, which makes the second message, but the number stays 11.
  EXPECT_EQ(c.SWNumber(), 11);
  // An empty pattern never matches.
  c.SetSWPattern("");
  EXPECT_EQ(c.SWPattern(), "");
  c.CheckAutoNumber("7");
  // "7" under an empty pattern asks nothing, so the count stays at 2.
  EXPECT_EQ(env.dialogs.Messages.size(), 2u);
  c.SetSWAutoName(false);
  EXPECT_EQ(c.NextAutoName(), "");
}

TEST(Configdata, ExportAndBackupPathsHaveOneSeparator) {
  tSettingsEnv env;
  tConfigdata c(env.Ini(), nullptr);
  const std::string def = env.dir.File("docs/corvanta/tavo/");
  EXPECT_EQ(c.ExportDir(), def);
  EXPECT_EQ(c.BackupFile(), def + "nessatavo.swbak");
  // Trailing separators are dropped when stored. The getter adds exactly one back.
  c.SetExportDir(env.dir.File("out//"));
  EXPECT_EQ(c.GetString("nessatavo", "ExportDir", ""), env.dir.File("out"));
  EXPECT_EQ(c.ExportDir(), env.dir.File("out/"));
  // The backup folder follows the export folder until it is set on its own.
  EXPECT_EQ(c.BackupDir(), env.dir.File("out/"));
  c.SetBackupFile(env.dir.File("bak/wheels.swbak"));
  EXPECT_EQ(c.BackupFile(), env.dir.File("bak/wheels.swbak"));
  c.SetBackupDir(env.dir.File("bak2"));
  // Setting the folder keeps the backup file's name and replaces only its directory.
  EXPECT_EQ(c.BackupFile(), env.dir.File("bak2/wheels.swbak"));
}

TEST(Configdata, WinSetsAndHistories) {
  tSettingsEnv env;
  MakeHistory(env.Hist("aa.cvh"), 3);
  const std::string pa = MakeHistory(env.Hist("pa.cvh"), 40, 1);
  tConfigdata c(env.Ini(), nullptr);
  c.SetHistory(pa);
  ASSERT_TRUE(c.HistoryLoaded());
  EXPECT_EQ(c.PickSize(), 6);
  // The entry is the history's base name, a bar, then the state, which is empty here.
  EXPECT_EQ(c.LastCvhEntry(6), "pa|");
  EXPECT_EQ(c.HighRange(6), 49);
  tWinSet def;
  c.DefaultWinSet(def);
  EXPECT_EQ(def.BonusLevels, 1);
  // A stored set equal to the default is removed.
  c.WriteStringDef(kWinCheckSection, "pa", WinSetToText(def), "");
  tWinSet set;
  c.LoadWinSet(set);
  EXPECT_TRUE(WinSetsEqual(set, def));
  EXPECT_FALSE(c.KeyExists(kWinCheckSection, "pa"));
  WinSetInclude(set, 2, 0, true);
  c.SaveWinSet(set, 0);
  EXPECT_EQ(c.GetString(kWinCheckSection, "pa", ""), WinSetToText(set));
  tWinSet back;
  c.LoadWinSet(back);
  EXPECT_TRUE(WinSetsEqual(back, set));
  // Saving a set equal to the default removes the key again.
  c.SaveWinSet(def, 0);
  EXPECT_FALSE(c.KeyExists(kWinCheckSection, "pa"));
  // Pick history: no entry for pick 5 leaves no history loaded.
  c.SetPickSize(5);
  EXPECT_EQ(c.OpenPickHistory(), "");
  EXPECT_FALSE(c.HistoryLoaded());
  c.SetPickSize(6);
  EXPECT_EQ(c.OpenPickHistory(), pa);
  EXPECT_TRUE(c.HistoryLoaded());
}

TEST(Configdata, LastHistoryOfThePickSizeIsOpenedAtStart) {
  tSettingsEnv env;
  MakeHistory(env.Hist("aa.cvh"), 3);
  const std::string pa = MakeHistory(env.Hist("pa.cvh"), 40);
  {
    tConfigdata c(env.Ini(), nullptr);
    c.SetHistory(pa);
    c.SetPickSize(6);
  }
  // Pick 6 is the fourth slot (6 - 3), and a new start opens that history.
  EXPECT_NE(IniText(env).find("LastCvhList=,,,pa|,,,,\r\n"), std::string::npos);
  tConfigdata c(env.Ini(), nullptr);
  EXPECT_TRUE(c.PickHistoryOpened());
  EXPECT_TRUE(c.HistoryLoaded());
  EXPECT_EQ(c.Getcvh()->FileName(), pa);
}

// The state a history was chosen with (a file listed under several states) is the one
// marked at every later start, also when the entry was stored without it.
TEST(Configdata, TheStateChosenWithAHistoryOutlastsRestarts) {
  struct tCase {
    const char* stored;  // LastCvhList as the last exit left it
    const char* entry;   // pick 6's entry at every start after
  } cases[] = {{",,,pa|ny,,,,", "pa|ny"}, {",,,pa,,,,", "pa"}};
  for (const tCase& k : cases) {
    tSettingsEnv env;
    MakeHistory(env.Hist("aa.cvh"), 3);
    const std::string pa = MakeHistory(env.Hist("pa.cvh"), 40);
    {
      tConfigdata c(env.Ini(), nullptr);
      c.SetLastState("ny");
      c.SetHistory(pa);
      c.SetPickSize(6);
    }
    std::string ini = IniText(env);
    const std::size_t at = ini.find("LastCvhList=");
    ASSERT_NE(at, std::string::npos);
    // Replaces only the LastCvhList line, keeping the CRLF that ends it.
    ini.replace(at, ini.find("\r\n", at) - at, std::string("LastCvhList=") + k.stored);
    test::WriteFileBytes(env.Ini(), ini);
    // Three starts in a row check that neither the state nor the entry drifts from one start to
    // the next.
    for (int start = 1; start <= 3; ++start) {
      tConfigdata c(env.Ini(), nullptr);
      c.SetPickSize(6);
      ASSERT_TRUE(c.PickHistoryOpened()) << k.stored;
      EXPECT_EQ(c.LastState(), "ny") << k.stored << " start " << start;
      EXPECT_EQ(c.LastCvhEntry(6), k.entry) << k.stored << " start " << start;
    }
  }
}

// The '$' in the file's own name is what counts; a '$' only in the folder leaves the file alone.
TEST(Configdata, ATemporaryHistoryIsDeletedAtTheEndAndNothingElse) {
  tSettingsEnv env;
  fs::create_directories(env.dir.Path() / "hist/co$py");
  const std::string temp = MakeHistory(env.Hist("pa$.cvh"), 20);
  const std::string kept = MakeHistory(env.Hist("co$py/ny.cvh"), 20);
  env.Args({"/a*=" + temp});
  {
    tConfigdata c(env.Ini(), nullptr);
    EXPECT_TRUE(c.HistoryLoaded());
  }
  EXPECT_FALSE(fs::exists(temp));
  env.Args({"/a*=" + kept});
  { tConfigdata c(env.Ini(), nullptr); }
  EXPECT_TRUE(fs::exists(kept));
}

TEST(Configdata, PrintSettingsStoreOnlyChanges) {
  tSettingsEnv env;
  // Every loaded PrinterID reads "Office"; the source is cleared at the end so that later tests do
  // not see it.
  SetCurrentPrinterNameSource([] { return std::string("Office"); });
  tConfigdata c(env.Ini(), nullptr);
  tPrintSettings s;
  c.LoadPrintSettings(s);
  EXPECT_EQ(s.PrinterID, "Office");
  s.Portrait = false;
  s.HorzLines = 0;
  c.SavePrintSettings(s);
  // Only the printer and the two changed values are stored, in that order.
  EXPECT_EQ(c.ReadSection(kPrinterSection), (std::vector<std::string>{"PrinterID", "Portrait", "HorzLines"}));
  tPrintSettings back;
  c.LoadPrintSettings(back);
  EXPECT_EQ(back, s);
  SetCurrentPrinterNameSource({});
}

// ---- Files that cannot be read

// The settings file and the saved-wheels file follow one rule whatever their size: one the
// program cannot read is kept beside it byte for byte, a message names both, and the program
// goes on with a new file of its own, which reads back.
TEST(Configdata, AFileThatCannotBeReadIsKeptBesideItWhateverItsSize) {
  // Two cases exceed the ini cap and three fill the saved-wheels file with zeros. Each case uses
  // its own environment.
  constexpr std::uint64_t kGiB = 1ull << 30;
  const std::string settingsHead = "[nessatavo]\r\nMaxWheel=123456\r\n";
  struct tCase {
    const char* What;
    bool Settings;  // else the saved-wheels file
    std::string Head;
    std::uint64_t Size;
  } cases[] = {
      {"settings one byte over its cap", true, settingsHead, kIniFileLimit.MaxBytes + 1},
      {"settings of 10 GiB", true, settingsHead, 10 * kGiB},
      {"saved wheels of 4 KiB of zeros", false, "", 4096},
      {"saved wheels of 1 GiB of zeros", false, "", kGiB},
      {"saved wheels of 10 GiB of zeros", false, "", 10 * kGiB},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.What);
    test::tSettingsEnv env;
    const std::string path = c.Settings ? env.Ini() : env.dir.File("app/nessatavo.sw");
    ASSERT_TRUE(test::WriteSparseFile(path, c.Head, c.Size)) << path;
    // Taken before opening, so the kept copy can be compared with the original bytes.
    const std::string head = test::FileHead(path, 64);
    {
      tConfigdata config(env.Ini(), nullptr);
      if (c.Settings) {
        // The MaxWheel=123456 in the unreadable file is not applied; the default remains.
        EXPECT_EQ(config.MaxWheel(), 1000000);
      }
    }
    const std::string kept = path + ".bad";
    ASSERT_TRUE(fs::exists(kept));
    EXPECT_EQ(fs::file_size(kept), c.Size);
    EXPECT_EQ(test::FileHead(kept, 64), head);
    bool named = false;
    for (const tMessageRequest& m : env.dialogs.Messages) {
      const std::string said = m.Text + "\n" + m.Detail;
      // One message must name the original path followed by a space, and also the kept ".bad"
      // path, in either its text or its detail.
      named = named || (said.find(path + " ") != std::string::npos && said.find(kept) != std::string::npos);
    }
    EXPECT_TRUE(named) << testing::PrintToString(env.dialogs.MessageTexts());
    // The program's own new file, small, and read at the next start.
    ASSERT_TRUE(fs::is_regular_file(path));
    // The replacement file must be small, whatever the size of the file that was set aside.
    EXPECT_LT(fs::file_size(path), 64u * 1024);
    env.dialogs.Messages.clear();
    {
      tConfigdata again(env.Ini(), nullptr);
      EXPECT_TRUE(again.SavedWheels()->Ok());
    }
    EXPECT_TRUE(env.dialogs.Messages.empty()) << testing::PrintToString(env.dialogs.MessageTexts());
    // A clean second start asks nothing and sets nothing further aside.
    EXPECT_FALSE(fs::exists(path + ".2.bad"));
  }
}

// Where the unreadable settings file cannot be moved aside it is left as it is: the
// program says so and never writes over it.
TEST(Configdata, AnUnreadableSettingsFileThatCannotBeMovedIsNeverWrittenOver) {
  test::tSettingsEnv env;
  ASSERT_TRUE(test::WriteSparseFile(env.Ini(), "[nessatavo]\r\nMaxWheel=123456\r\n", kIniFileLimit.MaxBytes + 1));
  // A kept name for every number: no name is free.
  test::WriteFileBytes(env.Ini() + ".bad", "x");
  // Together with ".bad", every name from ".2.bad" to ".999.bad" is taken.
  for (int n = 2; n < 1000; ++n) test::WriteFileBytes(env.Ini() + "." + std::to_string(n) + ".bad", "x");
  {
    tConfigdata config(env.Ini(), nullptr);
    // A change followed by an explicit save would write the file if anything did.
    config.SetExportDir(env.dir.File("elsewhere"));
    config.Save();
  }
  // Size and first bytes are unchanged, so nothing was written over the file.
  EXPECT_EQ(fs::file_size(env.Ini()), kIniFileLimit.MaxBytes + 1);
  EXPECT_EQ(test::FileHead(env.Ini(), 16), "[nessatavo]\r\nMax");
  ASSERT_FALSE(env.dialogs.Messages.empty());
  EXPECT_NE(env.dialogs.Messages[0].Text.find(env.Ini()), std::string::npos);
  EXPECT_NE(env.dialogs.Messages[0].Detail.find("left as it is"), std::string::npos);
}

TEST(Configdata, InitConfigInstallsTheEngineSettings) {
  tSettingsEnv env;
  InitConfig(env.Ini(), nullptr);
  ASSERT_NE(Configdata(), nullptr);
  // The engine settings are the same object as the installed configuration, seen through its base
  // type.
  EXPECT_EQ(&EngineSettings(), static_cast<const tEngineSettings*>(Configdata()));
  FreeConfigData();
  EXPECT_EQ(Configdata(), nullptr);
  // After the configuration is freed, the engine settings still answer, with the default MaxWheel.
  EXPECT_EQ(EngineSettings().MaxWheel(), 1000000);
}

}  // namespace
}  // namespace tavo
