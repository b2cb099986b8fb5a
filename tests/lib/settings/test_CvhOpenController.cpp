/*
 * Tests tCvhOpenController, the logic behind the history-file dialog, on a temporary folder of
 * game files. Setup chooses the folder and file extension from the offered file, the shared
 * cvcommon.ini settings and the current base data. Fill then builds a tree of regions, states and
 * files and selects a node. Choosing, type-ahead search, favourites, deleting, refreshing,
 * changing folders and running the updater all work on that tree, and switches and favourites are
 * written to the shared settings. The fixture's dialogs record every message and hand back
 * scripted answers.
 */
#include "settings/CvhOpenController.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BaseDataTestSupport.h"
#include "HistoryFolderFixture.h"
#include "core/QorUtilsText.h"
#include "files/cnfigini.h"
#include "settings/uBaseData.h"
#include "settings/uCvcommon.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::WriteFileBytes;

// NJ0542.CVH is written in upper case, yet the tests still find it as nj0542; ny0101 stays out of
// the tree until one-number files are shown.
class CvhOpenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::InstallFolderAbbrev(env.dir.Path() / "docs");
    folder = env.dir.File("hist") + "/";
    test::WriteGame(folder + "ny0649.cvh", test::SmallGame("Lotto", 6, 59));
    test::WriteGame(folder + "ny0536.cvh", test::SmallGame("Take 5", 5, 39));
    test::WriteGame(folder + "NJ0542.CVH", test::SmallGame("Pick 6", 5, 42));
    WriteFileBytes(folder + "pb0569.cvh", test::PowerballBytes());
    WriteFileBytes(folder + "can0649.cvh", test::Canada649Bytes());
    test::WriteGame(folder + "ny0101.cvh", test::SmallGame("Numbers", 6, 59));
  }
  // A test below changes UpdaterHooks(), so TearDown restores it for the tests that follow.
  void TearDown() override { RestoreUpdaterHooks(); }
  // Setup runs before Fill: Setup settles the folder and extension, and Fill builds the tree and
  // selects the node for the file and state.
  std::unique_ptr<tCvhOpenController> Open(const std::string& file, const std::string& state) {
    auto c = std::make_unique<tCvhOpenController>();
    c->Setup(file, state, env.dir.File("data"), "");
    c->Fill(file, state);
    return c;
  }
  // The tree as text: one line per node, indented by its depth.
  std::vector<std::string> Tree(const tCvhOpenController& c) {
    std::vector<std::string> lines;
    // A recursive walk; a file node's line ends with its state in braces, so one file listed under
    // two states shows twice.
    std::function<void(int, int)> walk = [&](int n, int depth) {
      lines.push_back(std::string(2 * depth, ' ') + c.CellText(n, kColLottery) +
                      (c.IsFileNode(n) ? " {" + c.Node(n).State + "}" : ""));
      for (int k : c.Node(n).Children) walk(k, depth + 1);
    };
    for (int r : c.Roots()) walk(r, 0);
    return lines;
  }
  // Shows a node as filename/state, or "-" for a negative index such as the -1 of no match.
  std::string Base(const tCvhOpenController& c, int n) { return n < 0 ? "-" : c.CellText(n, kColFilename) + "/" + c.Node(n).State; }

  test::tSettingsEnv env;
  std::string folder;
};

// A multi-state file appears under its own multi-state region with state m%, and again under each
// member state; ny0101 is absent because one-number files are hidden by default.
TEST_F(CvhOpenTest, TreeOfRegionsStatesAndFiles) {
  auto c = Open(folder + "ny0649.cvh", "ny");
  EXPECT_EQ(c->Folder(), folder);
  EXPECT_EQ(c->Extension(), ".cvh");
  EXPECT_FALSE(c->UpdaterDueAtOnce());
  EXPECT_EQ(c->Caption(), "Select History File - " + env.dir.File("hist"));
  EXPECT_EQ(Tree(*c), (std::vector<std::string>{
                          "USA",
                          "  Multi-State Powerball",
                          "    Powerball {m%}",
                          "  New Jersey",
                          "    Pick 6 {nj}",
                          "    NJ Powerball {nj}",
                          "  New York",
                          "    Take 5 {ny}",
                          "    NY Powerball {ny}",
                          "    Lotto {ny}",
                          "INTERNATIONAL",
                          "  Canada",
                          "    Lotto 6/49 {can}",
                      }));
  EXPECT_EQ(Base(*c, c->SelectedNode()), "ny0649/ny");
  EXPECT_EQ(c->LongestDisplayName(), 40);
  const int can = c->FindFileNode("can0649");
  EXPECT_EQ(c->CellText(can, kColFilename), "can0649");
  EXPECT_EQ(c->CellText(can, kColDrawings), "4,210");
  EXPECT_EQ(c->CellText(can, kColLastDraw), "5/25/2024");
  EXPECT_EQ(c->CellText(c->Roots()[0], kColFilename), "");
  // A file node opens with Select and a region with No File; nothing has been chosen yet, so
  // Cancelled is true.
  EXPECT_EQ(c->OpenCaption(can), "Select");
  EXPECT_EQ(c->OpenCaption(c->Roots()[0]), "No File");
  EXPECT_EQ(c->OpenHint(c->Roots()[0]), "Click to choose \"No History Selected\"");
  EXPECT_TRUE(c->Cancelled());
  // The switches were written back at once.
  tMemIniFile ini(env.dir.File("docs/corvanta/cvcommon.ini"));
  ini.LoadFromFile();
  EXPECT_EQ(ini.ReadString("cvcommon", "show_one_nr_files", "-"), "0");
  EXPECT_EQ(ini.ReadString("cvcommon", "show_dead_files", "-"), "0");
}

// The caption shows the folder as it is kept and used, in its own case.
TEST_F(CvhOpenTest, TheCaptionKeepsTheFolderInItsOwnCase) {
  // The caption shows the folder without its trailing slash, with its mixed case and space intact.
  const std::string mixed = env.dir.File("Lotto History") + "/";
  test::WriteGame(mixed + "ny0649.cvh", test::SmallGame("Lotto", 6, 59));
  auto c = Open(mixed + "ny0649.cvh", "ny");
  EXPECT_EQ(c->Caption(), "Select History File - " + env.dir.File("Lotto History"));
}

TEST_F(CvhOpenTest, SelectionFollowsTheStateOfAMultiStateGame) {
  auto c = Open(folder + "pb0569.cvh", "nj");
  EXPECT_EQ(Base(*c, c->SelectedNode()), "pb0569/nj");
  // A state the file lacks falls to the file's last node, here its New York one.
  c->Fill(folder + "pb0569.cvh", "xx");  // no such state: the last node of the file
  EXPECT_EQ(Base(*c, c->SelectedNode()), "pb0569/ny");
  c->Choose(c->FindFileNode("pb0569", "nj"));
  EXPECT_FALSE(c->Cancelled());
  EXPECT_EQ(c->Result(), folder + "pb0569.cvh;nj");
  // Filling with no file leaves no node selected.
  c->Fill("", "");
  EXPECT_EQ(c->SelectedNode(), -1);
}

TEST_F(CvhOpenTest, ChoosingAFileNoFileOrAMissingFile) {
  auto c = Open(folder + "ny0649.cvh", "ny");
  const int nj = c->FindFileNode("nj0542");
  c->Choose(nj);
  // The result uses the name as it is on disk, NJ0542.CVH, joined to the state by ';'.
  EXPECT_EQ(c->Result(), folder + "NJ0542.CVH;nj");
  EXPECT_FALSE(c->Cancelled());
  // A region stands for no file: the result is empty, yet the dialog is not cancelled.
  c->Choose(c->Roots()[1]);
  EXPECT_EQ(c->Result(), "");
  EXPECT_FALSE(c->Cancelled());
  fs::remove(folder + "NJ0542.CVH");
  // Once the file is gone, choosing it cancels and shows the missing-file message.
  c->Choose(nj);
  EXPECT_TRUE(c->Cancelled());
  EXPECT_EQ(env.dialogs.MessageTexts(), (std::vector<std::string>{kCvhMissingFile}));
}

// Keys are lower-cased and appended, and a digit right after letters is taken with a leading 0, so
// ny6 searches ny06. A key that matches nothing restarts the search with that key alone. If that
// fails too, the text empties and -1 comes back: nyx ends empty, and nyc ends at c.
TEST_F(CvhOpenTest, TypeAheadSearch) {
  auto c = Open(folder + "ny0649.cvh", "ny");
  const struct {
    std::string keys;
    std::string text;    // search text afterwards
    std::string node;    // selected by the last key
  } cases[] = {
      {"n", "n", "nj0542/nj"},
      {"ny", "ny", "ny0536/ny"},
      {"ny6", "ny06", "ny0649/ny"},
      {"ny5", "ny05", "ny0536/ny"},
      {"NYPB", "nypb", "pb0569/ny"},
      {"pb", "pb", "pb0569/m%"},
      {"nyx", "", "-"},
      {"nyc", "c", "can0649/can"},
      {"c6", "", "-"},
      {"can6", "can06", "can0649/can"},
  };
  for (const auto& t : cases) {
    c->SearchClear();
    int last = -2;
    for (char k : t.keys) last = c->SearchKey(k);
    EXPECT_EQ(c->SearchText(), t.text) << t.keys;
    EXPECT_EQ(Base(*c, last), t.node) << t.keys;
  }
  c->SearchClear();
  // The label prompts while the text is empty and shows the text otherwise.
  EXPECT_EQ(c->SearchLabel(), "Type Filename Letters");
  c->SearchKey('n');
  c->SearchKey('y');
  c->SearchBackspace();
  EXPECT_EQ(c->SearchLabel(), "n");
  // A '-' key answers -1 and leaves the text as it was.
  EXPECT_EQ(c->SearchKey('-'), -1);
  EXPECT_EQ(c->SearchText(), "n");
}

// Favourites are kept per file and state, as lines of name, abbreviation, display name and state.
// Adding a region node changes nothing, and a fresh tFavorites reads the two saved entries.
TEST_F(CvhOpenTest, FavoritesFromTheTree) {
  std::vector<tFavoritesSender> notices;
  tFavoritesConnection listen([&](tFavoritesSender s) { notices.push_back(s); });
  auto c = Open(folder + "ny0649.cvh", "ny");
  int changed = 0;
  c->Menu().OnChanged = [&](int) { ++changed; };
  c->AddFavorite(c->FindFileNode("pb0569", "nj"));
  c->AddFavorite(c->FindFileNode("can0649"));
  c->AddFavorite(c->Roots()[0]);  // not a file
  EXPECT_EQ(changed, 2);
  EXPECT_EQ(c->Favorites().Lines(), (std::vector<std::string>{"pb0569 [PB569]<NJ Powerball>{nj}",
                                                              "can0649 [CN649]<Lotto 6/49>{can}"}));
  EXPECT_TRUE(c->IsFavoriteNode(c->FindFileNode("pb0569", "nj")));
  EXPECT_FALSE(c->IsFavoriteNode(c->FindFileNode("pb0569", "ny")));
  EXPECT_FALSE(c->IsFavoriteNode(c->FindFileNode("ny0649")));
  c->FavoritesChanged();
  // Every notice names this program as its sender.
  EXPECT_EQ(notices, (std::vector<tFavoritesSender>{ThisProgramSender(), ThisProgramSender()}));
  EXPECT_EQ(tFavorites().Count(), 2);
  c->RemoveFavorite(c->FindFileNode("can0649"));
  EXPECT_EQ(c->Favorites().Names(), "pb0569");
  c->ClearFavorites();
  EXPECT_EQ(c->Menu().ButtonCount(), 0);
}

// Favourites saved by another tFavorites are read again on OtherProgramChangedFavorites, and the
// new button shows the abbreviation.
TEST_F(CvhOpenTest, AnotherProgramsChangeIsReadAgain) {
  auto c = Open(folder + "ny0649.cvh", "ny");
  EXPECT_EQ(c->Menu().ButtonCount(), 0);
  {
    tFavorites other;
    other.Add("ny0649", "Lotto", "ny", "NY649");
  }
  c->OtherProgramChangedFavorites();
  ASSERT_EQ(c->Menu().ButtonCount(), 1);
  EXPECT_EQ(c->Menu().Buttons()[0].Caption, "NY649");
}

// The answers are Yes to the question, Ok to the failure box, then Yes again. A failed trash move
// leaves both the file and its favourite, while a successful one drops the favourite.
TEST_F(CvhOpenTest, DeletingAFileGoesThroughTheTrash) {
  auto c = Open(folder + "ny0649.cvh", "ny");
  const int ny = c->FindFileNode("ny0649");
  c->AddFavorite(ny);
  std::vector<std::string> trashed;
  c->Trash = [&](const std::string& path) {
    trashed.push_back(path);
    return false;
  };
  env.dialogs.Answers = {tDialogResult::Yes, tDialogResult::Ok, tDialogResult::Yes};  // the failure's box takes one
  EXPECT_FALSE(c->DeleteFile(ny));
  EXPECT_TRUE(fs::exists(folder + "ny0649.cvh"));
  EXPECT_EQ(c->Favorites().Count(), 1);
  ASSERT_EQ(env.dialogs.Messages.size(), 2u);
  EXPECT_NE(env.dialogs.Messages[1].Text.find("could not be moved to the trash"), std::string::npos);
  c->Trash = [&](const std::string& path) {
    trashed.push_back(path);
    fs::rename(path, env.dir.File("trashed.cvh"));
    return true;
  };
  EXPECT_TRUE(c->DeleteFile(ny));
  EXPECT_EQ(trashed, (std::vector<std::string>{folder + "ny0649.cvh", folder + "ny0649.cvh"}));
  EXPECT_EQ(c->Favorites().Count(), 0);
  // NextSibling of the last file in its state gives the one before it; after DetachNode the file
  // can no longer be found and has no sibling.
  const int next = c->NextSibling(ny);
  EXPECT_EQ(Base(*c, next), "pb0569/ny");  // the last of its state: the one before
  c->DetachNode(ny);
  EXPECT_EQ(c->FindFileNode("ny0649"), -1);
  EXPECT_EQ(c->NextSibling(ny), -1);
  // The file's record goes with the next build.
  c->Refresh(next);
  EXPECT_EQ(c->Catalogue()->IndexOf("ny0649"), -1);
}

// Deleting asks first, naming the file and the trash; only Yes moves it.
TEST_F(CvhOpenTest, DeletingAFileAsksFirst) {
  // With no scripted answer, the question's default of No holds; only Yes calls Trash, so it runs
  // once across the three cases.
  auto c = Open(folder + "ny0649.cvh", "ny");
  const int pb = c->FindFileNode("pb0569", "ny");
  c->AddFavorite(pb);
  int trashed = 0;
  c->Trash = [&](const std::string& path) {
    ++trashed;
    fs::rename(path, env.dir.File("trashed.cvh"));
    return true;
  };
  struct tCase {
    std::vector<tDialogResult> answers;  // empty: the question's default
    bool deleted;
  } cases[] = {{{}, false}, {{tDialogResult::No}, false}, {{tDialogResult::Yes}, true}};
  for (const tCase& k : cases) {
    env.dialogs.Messages.clear();
    env.dialogs.Answers = k.answers;
    EXPECT_EQ(c->DeleteFile(pb), k.deleted);
    ASSERT_EQ(env.dialogs.Messages.size(), 1u);
    const tMessageRequest& q = env.dialogs.Messages[0];
    EXPECT_EQ(q.Buttons, tDialogButtons::YesNo);
    EXPECT_EQ(q.Default, tDialogResult::No);
    EXPECT_EQ(q.Text, "Move the history file pb0569.cvh (NY Powerball) to the trash?");
    EXPECT_EQ(q.Detail, "The file goes from " + folder + " to the trash.");
    EXPECT_EQ(fs::exists(folder + "pb0569.cvh"), !k.deleted);
    EXPECT_EQ(c->Favorites().Count(), k.deleted ? 0 : 1);
  }
  EXPECT_EQ(trashed, 1);
}

TEST_F(CvhOpenTest, RefreshRebuildsTheCatalogueKeepingTheFocusedFile) {
  // Refresh rereads the folder, so ca0647, written after opening, appears, and the node passed to
  // Refresh is selected.
  auto c = Open(folder + "ny0649.cvh", "ny");
  test::WriteGame(folder + "ca0647.cvh", test::SmallGame("SuperLotto", 5, 47));
  const int fills = c->FillCount();
  c->Refresh(c->FindFileNode("nj0542"));
  EXPECT_EQ(c->FillCount(), fills + 1);
  EXPECT_EQ(Base(*c, c->SelectedNode()), "nj0542/nj");
  EXPECT_GE(c->FindFileNode("ca0647"), 0);
  // A region has no file, so Refresh falls back to the file given at Fill.
  c->Refresh(c->Roots()[0]);  // no file focused: the caller's file
  EXPECT_EQ(Base(*c, c->SelectedNode()), "ny0649/ny");
  EXPECT_EQ(c->FindFileNode("ny0101"), -1);
  // Toggling one-number files shows ny0101 and keeps the selection, and both toggles are saved in
  // the shared settings.
  c->ToggleOneNrFiles(c->SelectedNode());
  EXPECT_TRUE(c->ShowOneNrFiles());
  EXPECT_GE(c->FindFileNode("ny0101"), 0);
  EXPECT_EQ(Base(*c, c->SelectedNode()), "ny0649/ny");
  c->ToggleDeadFiles();
  EXPECT_TRUE(tCvcommon(false).ShowDeadFiles());
  EXPECT_TRUE(tCvcommon(false).ShowOneNrFiles());
}

TEST_F(CvhOpenTest, FolderPickerTestAndChangingFolders) {
  const std::string other = env.dir.File("other") + "/";
  fs::create_directories(other);
  const std::string anz = env.dir.File("Data/ANZ") + "/";
  fs::create_directories(anz);
  const std::string single = env.dir.File("single") + "/";
  test::WriteGame(single + "ny0649.cvh", test::SmallGame("Lotto", 6, 59));
  const std::string updater = env.dir.File("upd") + "/";
  fs::create_directories(updater);
  WriteFileBytes(updater + "CVHHTTP.EXE", "x");
  const std::string hasAnz = env.dir.File("hasanz") + "/";
  test::WriteGame(hasAnz + "FRA0549.ANZ", test::SmallGame("Loto", 5, 49), 3);
  const struct {
    std::string folder;
    bool ok;
  } cases[] = {{folder, true}, {other, false}, {anz, true}, {single, false}, {updater, true}, {hasAnz, true}, {"", false}};
  for (const auto& t : cases) EXPECT_EQ(tCvhOpenController::IsHistoryFolder(t.folder), t.ok) << t.folder;

  auto c = Open(folder + "ny0649.cvh", "ny");
  c->AddFavorite(c->FindFileNode("ny0649"));
  env.dialogs.FolderAnswers = {other};
  // The picker opens on the current folder, and an answer that is not a history folder makes
  // ChangeFolder return false.
  EXPECT_FALSE(c->ChangeFolder());  // the picker's OK stays off
  ASSERT_EQ(env.dialogs.FolderRequests.size(), 1u);
  EXPECT_EQ(env.dialogs.FolderRequests[0].Caption, "Change History File folder");
  EXPECT_EQ(env.dialogs.FolderRequests[0].Start, folder);
  env.dialogs.FolderAnswers = {env.dir.File("hasanz")};
  // Moving to an .anz folder switches the extension, the menu's folder and its favourites, which
  // were set for hist; coming back restores the favourite and the selected file.
  EXPECT_TRUE(c->ChangeFolder());
  EXPECT_EQ(c->Folder(), hasAnz);
  EXPECT_EQ(c->Extension(), ".anz");
  EXPECT_EQ(c->Menu().Folder(), hasAnz);
  EXPECT_EQ(c->Menu().ButtonCount(), 0);
  EXPECT_EQ(Tree(*c), (std::vector<std::string>{"INTERNATIONAL", "  France", "    Loto {fra}"}));
  EXPECT_EQ(c->Caption(), "Select History File - " + env.dir.File("hasanz"));
  env.dialogs.FolderAnswers = {folder};
  EXPECT_TRUE(c->ChangeFolder());
  EXPECT_EQ(c->Menu().ButtonCount(), 1);
  EXPECT_EQ(Base(*c, c->SelectedNode()), "ny0649/ny");
}

TEST_F(CvhOpenTest, WhereTheDialogLooks) {
  // A current file without an extension: ".anz" when its folder holds two such files.
  const std::string anz = env.dir.File("anz") + "/";
  test::WriteGame(anz + "fra0549.anz", test::SmallGame("Loto", 5, 49), 3);
  test::WriteGame(anz + "fra0649.anz", test::SmallGame("Loto 6", 6, 49), 3);
  WriteFileBytes(anz + "fra0549", "x");
  // Setup alone settles the folder and extension; no Fill is needed for these checks.
  tCvhOpenController a;
  a.Setup(anz + "fra0549", "fra", "", "");
  EXPECT_EQ(a.Extension(), ".anz");
  EXPECT_EQ(a.Folder(), anz);
  // No current file: the shared settings' folder of the kind in use.
  {
    tCvcommon common(false);
    common.SetCvhDir(folder);
  }
  tCvhOpenController b;
  // The offered file is gone, so the folder comes from the shared settings' .cvh folder.
  b.Setup(folder + "gone.cvh", "ny", "", "");
  EXPECT_EQ(b.Folder(), folder);
  EXPECT_EQ(b.Extension(), ".cvh");
  {
    tCvcommon common(false);
    common.SetUseAnzFiles(true);
    common.SetAnzDir(anz);
  }
  tCvhOpenController d;
  // With UseAnzFiles set and nothing offered, the .anz folder is used, and changing folders stays
  // available.
  d.Setup("", "", "", "");
  EXPECT_EQ(d.Folder(), anz);
  EXPECT_EQ(d.Extension(), ".anz");
  EXPECT_FALSE(d.FolderChangeHidden());
}

// After "No File" the main window offers its history folder, Win Check and Test Drive
// nothing; the shared settings may still name a folder that is gone.
TEST_F(CvhOpenTest, AFolderThatIsGoneGivesWayToTheProgramsHistories) {
  {
    tCvcommon common(false);
    common.SetCvhDir(env.dir.File("nz") + "/");
  }
  // The base data is made current so Setup can take its history folder over the shared settings'
  // nz folder, which was never created.
  TBaseData data(env.Ini(), nullptr, "tavo");
  data.SetCvhDir(folder);
  SetCurrentBaseData(&data);
  // An offered folder and no offer both end on hist, which holds enough files that the updater is
  // not due.
  for (const std::string& offered : {folder, std::string()}) {
    tCvhOpenController c;
    c.Setup(offered, "ny", "", "");
    EXPECT_EQ(c.Folder(), folder) << offered;
    EXPECT_EQ(c.Extension(), ".cvh");
    EXPECT_FALSE(c.UpdaterDueAtOnce());
    c.Fill(offered, "ny");
    EXPECT_EQ(c.Caption(), "Select History File - " + env.dir.File("hist"));
    EXPECT_GE(c.FindFileNode("ny0649"), 0);
  }
  // Cleared so later tests do not see this stack object.
  SetCurrentBaseData(nullptr);
}

// The program's own kind of history files decides where the dialog opens when it has no
// file to start from, and the folder is always there: the shared settings name a ".cvh"
// folder that is gone while ".anz" files are in use.
TEST_F(CvhOpenTest, WithoutAFileTheDialogOpensOnAFolderOfTheKindInUse) {
  // nz is never created, and anz is removed before every case.
  const std::string gone = env.dir.File("nz") + "/";
  const std::string anz = env.dir.File("docs") + "/corvanta/anz/";
  {
    tCvcommon common(false);
    common.SetCvhDir(gone);
  }
  TBaseData data(env.Ini(), nullptr, "tavo");
  data.SetCvhDir(folder);
  SetCurrentBaseData(&data);
  struct {
    const char* what;
    bool useAnz;
    std::string offered;
    std::string folder, extension;
  } cases[] = {
      {"anz, its file missing", true, anz + "can0649.anz", anz, ".anz"},
      {"anz, its folder offered", true, "", anz, ".anz"},
      {"anz, nothing offered", true, "", anz, ".anz"},
      {"cvh, its file missing", false, folder + "gone.cvh", folder, ".cvh"},
      {"cvh, nothing offered", false, "", folder, ".cvh"},
  };
  // A non-const reference, because one case fills in its offered folder from the base data.
  for (auto& c : cases) {
    fs::remove_all(anz);
    data.SetUseAnzFiles(c.useAnz);
    if (std::string(c.what) == "anz, its folder offered") {
      // There, and holding no ".anz" file yet.
      fs::create_directories(anz);
      c.offered = data.HistoryDir();
    }
    tCvhOpenController o;
    o.Setup(c.offered, "ny", "", "");
    EXPECT_EQ(o.Folder(), c.folder) << c.what;
    EXPECT_EQ(o.Extension(), c.extension) << c.what;
    // Even after remove_all, the chosen folder exists once Setup returns, while the gone .cvh
    // folder stays missing.
    EXPECT_TRUE(DirectoryExists(o.Folder())) << c.what;
    EXPECT_FALSE(DirectoryExists(gone)) << c.what;
  }
  SetCurrentBaseData(nullptr);
}

TEST_F(CvhOpenTest, AFolderWithFewerThanTwoFilesWantsTheUpdater) {
  // With this folder the updater is due at once; with no updater path given, RunUpdater does not
  // run and reports that in a message box.
  const std::string one = env.dir.File("one") + "/";
  test::WriteGame(one + "ny0649.cvh", test::SmallGame("Lotto", 6, 59));
  test::WriteGame(one + "ny0101.cvh", test::SmallGame("Numbers", 6, 59));
  tCvhOpenController c;
  c.Setup(one + "ny0649.cvh", "ny", "", "");
  EXPECT_TRUE(c.UpdaterDueAtOnce());
  c.Fill(one + "ny0649.cvh", "ny");
  EXPECT_EQ(c.RunUpdater(c.SelectedNode()), tUpdaterRun::NotRun);
  EXPECT_EQ(env.dialogs.Messages.at(0).Caption, "Kestrin not Installed");
  // hist, with its six files, is not due.
  EXPECT_FALSE(Open(folder + "ny0649.cvh", "ny")->UpdaterDueAtOnce());
}

TEST_F(CvhOpenTest, UpdaterRunRereadsTheFolderAndTakesItsFavorites) {
  const std::string exe = folder + "cvhhttp.exe";
  // The updater here is a shell script that writes favourites into cvhhttp.ini and a ran file in
  // the folder passed as $1.
  WriteFileBytes(exe, "#!/bin/sh\nprintf '[cvhhttp]\\r\\nfavorites=ca0647,ny0649\\r\\n' > \"$1/cvhhttp.ini\"\n"
                      "printf 'x' > \"$1/ran\"\n");
  fs::permissions(exe, fs::perms::owner_all);
  WriteFileBytes(folder + "cvhhttp.ini", "[cvhhttp]\r\n");
  UpdaterHooks().Probe = [](const std::vector<std::string>&) { return false; };
  auto c = std::make_unique<tCvhOpenController>();
  c->Setup(folder + "ny0649.cvh", "ny", "", exe);
  // The command line is the updater path and the folder, separated by a space.
  EXPECT_EQ(c->CommandLine(), exe + " " + folder);
  c->Fill(folder + "ny0649.cvh", "ny");
  c->AddFavorite(c->FindFileNode("nj0542"));
  // What the updater would bring: a new file.
  test::WriteGame(folder + "ca0647.cvh", test::SmallGame("SuperLotto", 5, 47));
  // After the run the folder is read again: the updater's favourites follow the held one, the new
  // ca0647 is in the tree, and the node passed stays selected.
  EXPECT_EQ(c->RunUpdater(c->FindFileNode("ny0649")), tUpdaterRun::Done);
  EXPECT_TRUE(fs::exists(folder + "ran"));
  EXPECT_EQ(c->Favorites().Names(), "nj0542,ca0647,ny0649");
  EXPECT_GE(c->FindFileNode("ca0647"), 0);
  EXPECT_EQ(Base(*c, c->SelectedNode()), "ny0649/ny");
  EXPECT_EQ(c->Menu().ButtonCount(), 3);
  // Freed: the names go to the updater's file once more.
  c->Favorites().Delete(0);
  // Destroying the controller writes the remaining names back to cvhhttp.ini.
  c.reset();
  tMemIniFile ini(folder + "cvhhttp.ini");
  ini.LoadFromFile();
  EXPECT_EQ(ini.ReadString("cvhhttp", "favorites", ""), "ca0647,ny0649");
}

// The state follows the last ";" of the answer: a state code holding one is refused where
// it is read, in the abbreviations and in a stored favourite.
TEST_F(CvhOpenTest, AStateNeverHoldsTheSemicolonOfTheAnswer) {
  // Of the states listed for mm, only ny reaches the tree beside m%, and the favourite's state a;b
  // is read as empty.
  WriteFileBytes(env.dir.Path() / "docs/corvanta/abbrev.dat",
                 std::string(test::kFolderAbbrev) + "mm=Multi-State Mega;ny,nj;pa\n");
  test::WriteGame(folder + "mm0570.cvh", test::SmallGame("Mega", 5, 70));
  tCvcommon(false).SetFavorites("|ny0649 [NY649]<Lotto>{a;b}|");
  auto c = Open(folder + "ny0649.cvh", "ny");
  std::vector<std::string> states;
  for (int n : c->FileNodesInOrder()) {
    if (c->CellText(n, kColFilename) != "mm0570") continue;
    c->Choose(n);
    const tHistoryChoice choice = SplitHistoryChoice(c->Result());
    EXPECT_EQ(choice.Path, folder + "mm0570.cvh");
    states.push_back(choice.State);
  }
  EXPECT_EQ(states, (std::vector<std::string>{"m%", "ny"}));
  ASSERT_EQ(c->Menu().ButtonCount(), 1);
  ASSERT_TRUE(c->Menu().ClickButton(0));
  const tHistoryChoice favorite = SplitHistoryChoice(c->Menu().Selected());
  EXPECT_EQ(favorite.Path, folder + "ny0649.cvh");
  EXPECT_EQ(favorite.State, "");
}

// Two files whose names differ only in case: the tree and a favourite open the same one.
TEST_F(CvhOpenTest, TwinNamesOpenOneFileFromTheTreeAndFromAFavorite) {
  // The upper-case twin is written with 3 and the lower-case one with 30 as SmallGame's last
  // argument; both routes choose ny0649.cvh, and its drawings cell shows 30.
  test::WriteGame(folder + "NY0649.CVH", test::SmallGame("Lotto", 6, 59, 3));
  test::WriteGame(folder + "ny0649.cvh", test::SmallGame("Lotto", 6, 59, 30));
  tCvcommon(false).SetFavorites("ny0649 [NY649]<Lotto>{ny}");
  auto c = Open(folder + "ny0649.cvh", "ny");
  c->Choose(c->FindFileNode("ny0649"));
  const tHistoryChoice tree = SplitHistoryChoice(c->Result());
  ASSERT_EQ(c->Menu().ButtonCount(), 1);
  ASSERT_TRUE(c->Menu().ClickButton(0));
  const tHistoryChoice favorite = SplitHistoryChoice(c->Menu().Selected());
  EXPECT_EQ(tree.Path, folder + "ny0649.cvh");
  EXPECT_EQ(favorite.Path, tree.Path);
  EXPECT_EQ(c->CellText(c->FindFileNode("ny0649"), kColDrawings), "30");
}

TEST(CvhOpenController, TheChoiceSplitsAtItsLastSemicolon) {
  struct tCase {
    std::string Result, Path, State;
  };
  // Only the last ';' splits, so one inside the path stays there; with none, the whole text is the
  // path.
  const tCase cases[] = {
      {"C:\\Lotto\\Ohio.cvh;OH", "C:\\Lotto\\Ohio.cvh", "OH"},
      {"C:\\a;b\\Ohio.cvh;OH", "C:\\a;b\\Ohio.cvh", "OH"},
      {"C:\\Lotto\\Ohio.cvh", "C:\\Lotto\\Ohio.cvh", ""},
      {";OH", "", "OH"},
      {"", "", ""},
  };
  for (const tCase& c : cases) {
    const tHistoryChoice choice = SplitHistoryChoice(c.Result);
    EXPECT_EQ(choice.Path, c.Path) << c.Result;
    EXPECT_EQ(choice.State, c.State) << c.Result;
  }
}

}  // namespace
}  // namespace tavo
