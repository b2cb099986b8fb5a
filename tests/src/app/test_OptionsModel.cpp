/*
 * Tests the options model against a fake settings object that serves values from public fields and
 * records each setter call as a "key=value" string, so a test can check exactly what Save wrote
 * and in what order. Before each test the fixture builds a temporary tree of folders and CVH
 * files, points the fake's folders into it and calls Fill, so the model starts from the stored
 * values. Recording dialogs stand in for the folder picker and message boxes. The tests cover
 * per-item change tracking, Save outcomes, which folders the browse dialog accepts, start folders,
 * and a base-data adapter that does not store unchanged folders again.
 */
#include "app/OptionsModel.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BaseDataTestSupport.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "TestSupport.h"
#include "core/QorUtilsText.h"
#include "settings/uBaseData.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// Settings that answer from fields and record every write.
class tFakeSettings final : public tOptionsSettings {
 public:
  bool ShowSplash() override { return splash; }
  bool CheckVersion() override { return upgrades; }
  bool CheckNews() override { return news; }
  bool ShowHints() override { return hints; }
  std::string CvhDir() override { return cvh; }
  std::string AnzDir() override { return anz; }
  std::string DefaultAnzDir() override { return defaultAnz; }
  bool UseAnzFiles() override { return useAnz; }
  bool IsSuite() override { return suite; }
  std::string ExePath() override { return exe; }
  // std::to_string turns a bool into "1" or "0", which is the form the expected write lists use.
  void SetCheckVersion(bool v) override { writes.push_back("CheckVersion=" + std::to_string(v)); }
  void SetCheckNews(bool v) override { writes.push_back("CheckNews=" + std::to_string(v)); }
  void SetShowSplash(bool v) override { writes.push_back("ShowSplash=" + std::to_string(v)); }
  void SetShowHints(bool v) override { writes.push_back("showhints=" + std::to_string(v)); }
  void SetCvhDir(const std::string& f) override { writes.push_back("cvhdir=" + f); }
  void SetAnzDir(const std::string& f) override { writes.push_back("anzdir=" + f); }
  void SetUseAnzFiles(bool v) override { writes.push_back("use_anzfiles=" + std::to_string(v)); }

  // With these defaults, after Fill Messages and UseAnz read false and the other three flags read
  // true.
  bool splash = true, upgrades = true, news = false, hints = true, useAnz = false, suite = false;
  std::string cvh, anz, defaultAnz, exe;
  std::vector<std::string> writes;
};

class OptionsModel : public ::testing::Test {
 protected:
  void SetUp() override {
    // "one" holds a single CVH file and "Two" holds two whose extensions differ in case, for the
    // browse tests. "Hist" and "anz" are the stored folders, and "app" holds the exe path.
    for (const char* d : {"Hist", "anz", "one", "Two", "app"}) fs::create_directories(dir_.Path() / d);
    test::WriteFileBytes(dir_.Path() / "one/a.cvh", "");
    test::WriteFileBytes(dir_.Path() / "Two/A.CVH", "");
    test::WriteFileBytes(dir_.Path() / "Two/b.cvh", "");
    // The stored folders end in "/". After Fill, CvhText shows the folder without that slash and
    // CvhFolder keeps it.
    s_.cvh = dir_.File("Hist") + "/";
    s_.anz = dir_.File("anz") + "/";
    s_.defaultAnz = dir_.File("anz") + "/";
    s_.exe = dir_.File("app/nessatavo");
    // Fill runs only after the fake's fields are set, so the model's baseline, which Changed and
    // SaveEnabled compare against, matches these values.
    m_.Fill();
  }
  test::TempDir dir_;
  tFakeSettings s_;
  // The model is built on s_, which is declared first and so is constructed first.
  tOptionsModel m_{s_};
  tRecordingDialogs dialogs_;
  // Declared after dialogs_, so the guard is destroyed before the recorder it installed.
  test::tScopedDialogs guard_{&dialogs_};
};

TEST_F(OptionsModel, FillShowsTheSettings) {
  EXPECT_TRUE(m_.Splash());
  EXPECT_TRUE(m_.Upgrades());
  EXPECT_FALSE(m_.Messages());
  EXPECT_TRUE(m_.Hints());
  EXPECT_FALSE(m_.UseAnz());
  EXPECT_EQ(m_.CvhText(), dir_.File("Hist"));  // in its own case, no trailing "/"
  EXPECT_EQ(m_.CvhFolder(), dir_.File("Hist") + "/");
  EXPECT_FALSE(m_.SaveEnabled());
}

TEST_F(OptionsModel, NoChangeSavesNothing) {
  EXPECT_EQ(m_.Save(), tOptionsModel::tSaveOutcome::NothingChanged);
  EXPECT_TRUE(s_.writes.empty());
}

TEST_F(OptionsModel, EachItemSetsItsFlagAndUndoingClearsIt) {
  const struct {
    tOptionItem item;
    void (tOptionsModel::*set)(bool);
    bool stored;
  } cases[] = {
      {oiSplash, &tOptionsModel::SetSplash, true},     {oiUpgrades, &tOptionsModel::SetUpgrades, true},
      {oiMessages, &tOptionsModel::SetMessages, false}, {oiHints, &tOptionsModel::SetHints, true},
      {oiUseAnz, &tOptionsModel::SetUseAnz, false},
  };
  // Each case sets the opposite of the stored value and then restores it. Changed is cleared again
  // when the value is restored, so it compares against the filled value rather than acting as a
  // sticky flag.
  for (const auto& c : cases) {
    (m_.*c.set)(!c.stored);
    EXPECT_TRUE(m_.Changed(c.item)) << c.item;
    EXPECT_TRUE(m_.SaveEnabled()) << c.item;
    (m_.*c.set)(c.stored);
    EXPECT_FALSE(m_.Changed(c.item)) << c.item;
    EXPECT_FALSE(m_.SaveEnabled()) << c.item;
  }
}

// Only hints changes, yet Save writes all seven settings in one fixed order: version check, news,
// splash, hints, CVH folder, ANZ folder, ANZ-file use.
TEST_F(OptionsModel, SaveWritesAllSevenInOrder) {
  m_.SetHints(false);
  EXPECT_EQ(m_.Save(), tOptionsModel::tSaveOutcome::Saved);
  EXPECT_EQ(s_.writes, (std::vector<std::string>{"CheckVersion=1", "CheckNews=0", "ShowSplash=1", "showhints=0",
                                                 "cvhdir=" + dir_.File("Hist") + "/", "anzdir=" + dir_.File("anz") + "/",
                                                 "use_anzfiles=0"}));
}

TEST_F(OptionsModel, BrowseOffersOkOnlyForTwoFilesOfTheKind) {
  dialogs_.FolderAnswers = {dir_.File("one")};
  // A picked folder that Accept refuses makes Browse return false and leaves the edit as it was.
  EXPECT_FALSE(m_.Browse(false));  // one file: OK stays disabled
  ASSERT_EQ(dialogs_.FolderRequests.size(), 1u);
  const tFolderRequest& r = dialogs_.FolderRequests[0];
  EXPECT_EQ(r.Caption, "Change history folder for CVH files");
  EXPECT_EQ(r.Start, dir_.File("Hist") + "/");  // "/nz/" is not there: the folder in the edit
  EXPECT_FALSE(r.Accept(dir_.File("one")));
  EXPECT_TRUE(r.Accept(dir_.File("Two")));  // case ignored
  EXPECT_FALSE(r.Accept(dir_.File("anz")));
  EXPECT_EQ(m_.CvhText(), dir_.File("Hist"));

  dialogs_.FolderAnswers = {dir_.File("Two")};
  EXPECT_TRUE(m_.Browse(false));
  EXPECT_EQ(m_.CvhText(), dir_.File("Two") + "/");  // shown as found
  EXPECT_EQ(m_.CvhFolder(), dir_.File("Two") + "/");  // stored as found
  EXPECT_TRUE(m_.Changed(oiCvhDir));
  EXPECT_TRUE(m_.SaveEnabled());
  ASSERT_EQ(m_.Save(), tOptionsModel::tSaveOutcome::Saved);
  // Index 4 is the CVH folder in Save's fixed write order.
  EXPECT_EQ(s_.writes[4], "cvhdir=" + dir_.File("Two") + "/");
}

TEST_F(OptionsModel, CancelledPickerOrTheStartFolderLeavesTheEdit) {
  // No queued answer means the picker reports a cancel.
  EXPECT_FALSE(m_.Browse(false));  // cancelled
  test::WriteFileBytes(dir_.Path() / "Hist/x.cvh", "");
  test::WriteFileBytes(dir_.Path() / "Hist/y.cvh", "");
  dialogs_.FolderAnswers = {dir_.File("Hist")};
  // The start folder now holds two CVH files, yet choosing it is not treated as a change.
  EXPECT_FALSE(m_.Browse(false));  // the start folder itself
  EXPECT_EQ(m_.CvhText(), dir_.File("Hist"));
  EXPECT_FALSE(m_.SaveEnabled());
}

TEST_F(OptionsModel, StartFolders) {
  // true selects the ANZ folder, with its own caption and file mask.
  EXPECT_EQ(m_.BrowseFor(true).Start, dir_.File("anz") + "/");
  EXPECT_EQ(m_.BrowseFor(true).Caption, "Change history folder for ANZ files");
  EXPECT_EQ(m_.BrowseFor(true).Mask, "*.anz");
  fs::create_directories(dir_.Path() / "Suite/NZ/tavo");
  s_.suite = true;
  s_.exe = dir_.File("Suite/NZ/tavo/nessatavo");
  // With suite set, the CVH start folder comes from the exe path: an exe in Suite/NZ/tavo gives
  // Suite/NZ/.
  EXPECT_EQ(m_.BrowseFor(false).Start, dir_.File("Suite/NZ/"));
}

TEST_F(OptionsModel, MissingFolderWritesNothing) {
  dialogs_.FolderAnswers = {dir_.File("Two")};
  ASSERT_TRUE(m_.Browse(false));
  fs::remove_all(dir_.Path() / "Two");
  // Save checks that the folder exists before writing any setting, and the message names the
  // folder with its trailing slash.
  EXPECT_EQ(m_.Save(), tOptionsModel::tSaveOutcome::FolderMissing);
  EXPECT_TRUE(s_.writes.empty());
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Text,
            "The folder " + dir_.File("Two") + "/ does not exist. Please choose another folder.");
}

// Writing back the current folders, even a default that does not exist, raises no error and
// creates no anzdir key. A new folder that does exist is stored and read back.
TEST(BaseDataOptions, UnchangedFoldersAreNotStoredAgain) {
  test::tSettingsEnv env;
  TBaseData data(env.Ini(), nullptr, "tavo");
  tBaseDataOptions options(data);
  const std::string cvh = data.GetCvhDir();  // the default, which need not exist
  options.SetCvhDir(cvh);                    // no error
  options.SetAnzDir(data.AnzDir());
  EXPECT_FALSE(data.KeyExists("nessatavo", "anzdir"));
  fs::create_directories(env.dir.Path() / "Hist2");
  options.SetCvhDir(env.dir.File("Hist2") + "/");
  EXPECT_EQ(data.GetCvhDir(), env.dir.File("Hist2") + "/");
}

}  // namespace
}  // namespace tavo
