/*
 * Checks that a first start writes the carried history files into the documents' cvh folder,
 * points the settings there and opens one, and that later starts only add files a failed write
 * left out. Carried() encodes the test data's default histories once, the same way the build does.
 * It records for each file the draws kept, the draws in the source list and the last date. Each
 * block builds tConfigdata over the same temporary settings file, so what one block saved is read
 * by the next. A result's Installed, Written, Failed and Opened show what each call did.
 */
#include "app/DefaultHistories.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "../../lib/files/FilesTestSupport.h"
#include "BaseDataTestSupport.h"
#include "CvhTestEncoder.h"
#include "history/cvhu.h"
#include "settings/uData.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// Files holds what is installed, Draws what each file holds, CsvDraws the full source list, and
// LastDates the date of that list's last draw.
struct tCarried {
  std::vector<tEmbeddedHistory> Files;
  std::map<std::string, std::size_t> Draws;  // name -> draws written
  std::map<std::string, std::size_t> CsvDraws;
  std::map<std::string, tPackedDate> LastDates;  // of the list
};

// The files the build makes, made the same way.
const tCarried& Carried() {
  // Built on first use and kept for the whole executable, so every test shares one encoding.
  static const tCarried carried = [] {
    tCarried c;
    for (const test::tDefaultHistory& h : test::DefaultHistories(test::TestDataDir())) {
      std::size_t kept = 0;
      const std::string name = h.BaseName + ".cvh";
      // kept receives the number of draws the encoder wrote, which is smaller than the list only
      // when the list is too long for one file.
      c.Files.push_back({name, test::EncodeCvhFile(h.Game, &kept)});
      c.Draws[name] = kept;
      c.CsvDraws[name] = h.Game.Draws.size();
      c.LastDates[name] = h.Game.Draws.back().Date;
    }
    return c;
  }();
  return carried;
}

class DefaultHistoriesTest : public ::testing::Test {
 protected:
  // Gives the folder of the installed files with a trailing separator, so file names can be
  // appended directly.
  std::string Folder() const { return env_.dir.File("docs/corvanta/cvh/"); }
  test::tSettingsEnv env_;
};

TEST_F(DefaultHistoriesTest, AFreshUserGetsRealLotteries) {
  const tCarried& carried = Carried();
  ASSERT_GE(carried.Files.size(), 3u);
  {
    tConfigdata config(env_.Ini(), nullptr);
    EXPECT_FALSE(config.HistoryLoaded());
    // With no history loaded and no folder set, every carried file is written, the folder becomes
    // the settings' history folder and a history is opened.
    const tDefaultHistoryResult r = InstallDefaultHistories(config, carried.Files);
    EXPECT_TRUE(r.Installed);
    EXPECT_EQ(r.Written.size(), carried.Files.size());
    EXPECT_TRUE(r.Opened);
    EXPECT_EQ(config.GetCvhDir(), Folder());
    ASSERT_TRUE(config.HistoryLoaded());
    EXPECT_EQ(config.History()->GameName(), "Lotto 6/49");
    EXPECT_EQ(config.PickSize(), 6);
    EXPECT_EQ(config.HighestNumber(), 49);
  }
  // Each file reads back with its draws: all of its list, but for a list longer than a
  // ".cvh" file holds, which keeps its newest draws.
  for (const tEmbeddedHistory& file : carried.Files) {
    tCvh h;
    ASSERT_TRUE(h.LoadHistory(Folder() + file.FileName)) << file.FileName;
    // Each file's draw count and newest date match what was recorded, so a list that was cut lost
    // its oldest draws, not its newest.
    EXPECT_EQ(static_cast<std::size_t>(h.DrawCount()), carried.Draws.at(file.FileName)) << file.FileName;
    EXPECT_EQ(h.PackedDrawDate(h.DrawCount()), carried.LastDates.at(file.FileName)) << file.FileName;
  }
  // These six lists fit whole into their files.
  for (const char* name : {"can0649.cvh", "pb0569.cvh", "mm0570.cvh", "can0750.cvh", "ny0539.cvh", "ny0560.cvh"})
    EXPECT_EQ(carried.Draws.at(name), carried.CsvDraws.at(name)) << name;
  // The one long list has 13896 draws, more than a file holds, and more than 5000 of them are
  // kept.
  EXPECT_EQ(carried.CsvDraws.at("ny1080.cvh"), 13896u);
  EXPECT_GT(carried.Draws.at("ny1080.cvh"), 5000u);
  tCvh pick10;
  ASSERT_TRUE(pick10.LoadHistory(Folder() + "ny1080.cvh"));
  EXPECT_EQ(pick10.MainCount(), 20);
  EXPECT_EQ(pick10.DrawSize(), 10);
  EXPECT_EQ(pick10.PoolSize(), 80);
  tCvh powerball;
  ASSERT_TRUE(powerball.LoadHistory(Folder() + "pb0569.cvh"));
  EXPECT_TRUE(powerball.HasSeparateBonus());
  EXPECT_EQ(powerball.PoolSize(), 69);

  // A second start changes nothing.
  const auto stamp = fs::last_write_time(Folder() + "can0649.cvh");
  {
    tConfigdata config(env_.Ini(), nullptr);
    EXPECT_TRUE(config.HistoryLoaded());
    const tDefaultHistoryResult r = InstallDefaultHistories(config, carried.Files);
    // A second start finds a history loaded and writes nothing, and the file's write time is
    // unchanged.
    EXPECT_FALSE(r.Installed);
    EXPECT_TRUE(r.Written.empty());
    EXPECT_EQ(config.GetCvhDir(), Folder());
  }
  EXPECT_EQ(fs::last_write_time(Folder() + "can0649.cvh"), stamp);
}

TEST_F(DefaultHistoriesTest, AFolderWithHistoryFilesIsLeftAlone) {
  test::MakeHistory(env_.Hist("mine1.cvh"), 30);
  test::MakeHistory(env_.Hist("mine2.cvh"), 30);
  // The settings point to another folder holding the user's own histories, so the default folder
  // is not even made.
  test::WriteFileBytes(env_.Ini(), "[nessatavo]\r\ncvhdir=" + env_.dir.File("hist/") + "\r\nlasthistory=mine1\r\n");
  tConfigdata config(env_.Ini(), nullptr);
  const tDefaultHistoryResult r = InstallDefaultHistories(config, Carried().Files);
  EXPECT_FALSE(r.Installed);
  EXPECT_FALSE(fs::exists(Folder()));
  EXPECT_EQ(config.GetCvhDir(), env_.dir.File("hist/"));
}

TEST_F(DefaultHistoriesTest, NothingIsOverwrittenAndALoadedHistoryStays) {
  fs::create_directories(Folder());
  // A file of the same name already in the default folder is kept as it is, so one fewer file is
  // written, and the user's loaded history is not replaced.
  test::WriteFileBytes(Folder() + "can0649.cvh", "mine");
  test::MakeHistory(env_.Hist("mine1.cvh"), 30);
  tConfigdata config(env_.Ini(), nullptr);
  config.SetHistory(env_.Hist("mine1.cvh"));
  ASSERT_TRUE(config.HistoryLoaded());
  const tDefaultHistoryResult r = InstallDefaultHistories(config, Carried().Files);
  EXPECT_TRUE(r.Installed);
  EXPECT_EQ(r.Written.size(), Carried().Files.size() - 1);
  EXPECT_FALSE(r.Opened);
  EXPECT_EQ(test::ReadFileBytes(Folder() + "can0649.cvh"), "mine");
  EXPECT_EQ(config.History()->GetBaseName(), "mine1");
}

// A disk that fills during the first start: the user learns which histories are missing,
// and a later start writes them, leaving the ones that are there as they are.
TEST_F(DefaultHistoriesTest, HistoriesAFullDiskKeptOutComeAtALaterStart) {
  const tCarried& carried = Carried();
  std::vector<std::size_t> sizes;
  for (const tEmbeddedHistory& file : carried.Files) sizes.push_back(file.Bytes.size());
  std::sort(sizes.begin(), sizes.end());
  // The median file size is the limit: every file above it fails to write, and at least two files
  // fit.
  const std::size_t limit = sizes[sizes.size() / 2];
  std::vector<std::string> big;
  for (const tEmbeddedHistory& file : carried.Files)
    if (file.Bytes.size() > limit) big.push_back(file.FileName);
  ASSERT_FALSE(big.empty());
  ASSERT_GE(carried.Files.size() - big.size(), 2u);
  {
    tConfigdata config(env_.Ini(), nullptr);
    tDefaultHistoryResult r;
    {
      // The size limit holds only inside this block, so the second start runs without it.
      test::ScopedFileSizeLimit full(limit);
      r = InstallDefaultHistories(config, carried.Files);
    }
    EXPECT_TRUE(r.Installed);
    EXPECT_EQ(r.Failed, big);
    EXPECT_EQ(r.Written.size() + big.size(), carried.Files.size());
    ASSERT_EQ(env_.dialogs.Messages.size(), 1u);
    const tMessageRequest& said = env_.dialogs.Messages[0];
    EXPECT_EQ(said.Icon, tDialogIcon::Warning);
    // The warning names the folder without its trailing separator, followed by ": ", and then each
    // missing file.
    EXPECT_NE(said.Text.find(Folder().substr(0, Folder().size() - 1) + ": "), std::string::npos) << said.Text;
    for (const std::string& name : big) EXPECT_NE(said.Text.find(name), std::string::npos) << said.Text;
    EXPECT_NE(said.Detail.find("next time"), std::string::npos) << said.Detail;
    for (const std::string& name : big) EXPECT_FALSE(fs::exists(Folder() + name)) << name;
  }
  // Nothing a killed or failed write left is there, and a history of the folder that the
  // user changed is kept.
  EXPECT_EQ(static_cast<std::size_t>(std::distance(fs::directory_iterator(Folder()), fs::directory_iterator())),
            carried.Files.size() - big.size());
  std::string mine;
  for (const tEmbeddedHistory& file : carried.Files)
    if (std::find(big.begin(), big.end(), file.FileName) == big.end()) mine = file.FileName;
  // One written file is overwritten, so the second start must be seen to leave it alone.
  test::WriteFileBytes(Folder() + mine, "mine");
  {
    tConfigdata config(env_.Ini(), nullptr);
    EXPECT_EQ(config.GetCvhDir(), Folder());
    const tDefaultHistoryResult r = InstallDefaultHistories(config, carried.Files);
    EXPECT_FALSE(r.Installed);
    // The second start writes exactly the files the limit kept out, in the same order, and shows
    // no new box, since the count stays at 1.
    EXPECT_EQ(r.Written, big);
    EXPECT_TRUE(r.Failed.empty());
    EXPECT_EQ(env_.dialogs.Messages.size(), 1u);
    // The user's choice of history stays.
    EXPECT_FALSE(r.Opened);
  }
  for (const tEmbeddedHistory& file : carried.Files) {
    if (file.FileName == mine) continue;
    EXPECT_EQ(test::ReadFileBytes(Folder() + file.FileName), file.Bytes) << file.FileName;
  }
  EXPECT_EQ(test::ReadFileBytes(Folder() + mine), "mine");
}

// Only what a full disk kept out comes back: a carried history the user deleted stays
// deleted at the next start.
TEST_F(DefaultHistoriesTest, ACarriedHistoryTheUserDeletedStaysDeleted) {
  {
    tConfigdata config(env_.Ini(), nullptr);
    // A full first install.
    ASSERT_TRUE(InstallDefaultHistories(config, Carried().Files).Installed);
  }
  ASSERT_TRUE(fs::remove(Folder() + "ny1080.cvh"));
  tConfigdata config(env_.Ini(), nullptr);
  const tDefaultHistoryResult r = InstallDefaultHistories(config, Carried().Files);
  // A file the user removed is not written back, because only files a failed write left out are
  // retried.
  EXPECT_TRUE(r.Written.empty());
  EXPECT_FALSE(fs::exists(Folder() + "ny1080.cvh"));
}

TEST_F(DefaultHistoriesTest, NotWithAnzFilesInUse) {
  // With use_anzfiles set, nothing is installed and the folder is not made.
  test::WriteFileBytes(env_.Ini(), "[nessatavo]\r\nuse_anzfiles=1\r\n");
  tConfigdata config(env_.Ini(), nullptr);
  EXPECT_FALSE(InstallDefaultHistories(config, Carried().Files).Installed);
  EXPECT_FALSE(fs::exists(Folder()));
}

}  // namespace
}  // namespace tavo
