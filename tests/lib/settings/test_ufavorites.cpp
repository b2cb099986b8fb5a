/*
 * Tests the favourites list and the model behind its button row. It covers the comma-text helpers,
 * the bar-quoted form stored in cvcommon.ini, text cleaning and the change notifier. It covers
 * tFavorites, which loads, edits and saves the list and may take a first list from registry.ini.
 * It covers tFavMenu, which shows buttons only for favourites whose files lie in the current
 * folder. The fixtures use a temporary settings environment with recording dialogs and a listener
 * that logs every broadcast sender, so tests can check when the other windows are told.
 */
#include "settings/ufavorites.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "BaseDataTestSupport.h"
#include "HistoryFolderFixture.h"
#include "files/cnfigini.h"
#include "settings/FavMenuModel.h"
#include "settings/uCvcommon.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::WriteFileBytes;

// Traced: an item is quoted when it is empty or holds a blank, comma, quote or tab, and an inner
// quote is doubled.
TEST(FavoritesText, CommaTextQuotesWhatNeedsIt) {
  const struct {
    std::vector<std::string> lines;
    const char* text;
  } cases[] = {
      {{}, ""},
      {{"a"}, "a"},
      {{""}, "\"\""},
      {{"a b"}, "\"a b\""},
      {{"a,b"}, "\"a,b\""},
      {{"a\"b"}, "\"a\"\"b\""},
      {{"tab\there"}, "\"tab\there\""},
      {{"x", "y z", ""}, "x,\"y z\","},
      {{"ny0649 [NY649]<Lotto>{ny}", "pb0569 [PB569]<NY Powerball>{ny}"},
       "\"ny0649 [NY649]<Lotto>{ny}\",\"pb0569 [PB569]<NY Powerball>{ny}\""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CommaText(c.lines), c.text);
    // A single empty item is left out of the round trip; every other list must split back to
    // itself.
    if (!(c.lines.size() == 1 && c.lines[0].empty())) {
      EXPECT_EQ(SplitCommaText(c.text), c.lines) << c.text;
    }
  }
  // Unquoted blanks end an item; blanks around items and commas are skipped.
  EXPECT_EQ(SplitCommaText("a b"), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(SplitCommaText("  a ,  \"b c\" "), (std::vector<std::string>{"a", "b c"}));
  // An unclosed quote takes the rest of the text as the item.
  EXPECT_EQ(SplitCommaText("\"open"), (std::vector<std::string>{"open"}));
}

// The stored form wraps each line in bars instead of quotes and joins the lines with commas; an
// empty text gives an empty list.
TEST(FavoritesText, StoredFormUsesBarsForQuotes) {
  const std::vector<std::string> lines{"ny0649 [NY649]<Lotto>{ny}", "can0649 [CN649]<Lotto 6/49>{can}"};
  const std::string text = FavoritesToText(lines);
  EXPECT_EQ(text, "|ny0649 [NY649]<Lotto>{ny}|,|can0649 [CN649]<Lotto 6/49>{can}|");
  EXPECT_EQ(FavoritesFromText(text), lines);
  EXPECT_TRUE(FavoritesFromText("").empty());
}

// Traced: bars, quotes, CR, LF, tab and DEL each become one blank, while [ ] < > { } are dropped.
TEST(FavoritesText, CleanTextTable) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {
      {"NY649", "NY649"}, {"A|B", "A B"}, {"say \"hi\"", "say  hi "}, {"[x]", "x"}, {"<a>{b}", "ab"}, {"Lotto 6/49", "Lotto 6/49"},
      {"NY\r\n649", "NY  649"}, {"a\tb\x7F", "a b "},
  };
  for (const auto& c : cases) EXPECT_EQ(CleanFavoriteText(c.in), c.out) << c.in;
}

TEST(FavoritesNotifierTest, ListenersHearTheSender) {
  tFavoritesNotifier n;
  std::vector<tFavoritesSender> heard;
  int other = 0;
  // Connect returns an id that Disconnect takes later.
  const int a = n.Connect([&](tFavoritesSender s) { heard.push_back(s); });
  int b = 0;
  // b is captured by reference, so the id assigned after Connect is the one removed.
  b = n.Connect([&](tFavoritesSender) {
    ++other;
    n.Disconnect(b);  // a listener may leave while it is told
  });
  n.Broadcast(ThisProgramSender());
  n.Broadcast(&other);
  EXPECT_EQ(heard, (std::vector<tFavoritesSender>{ThisProgramSender(), &other}));
  // The self-removing listener hears only the first broadcast, while the other listener hears
  // both, in order.
  EXPECT_EQ(other, 1);
  n.Disconnect(a);
  EXPECT_EQ(n.ListenerCount(), 0);
  // The message id is non-zero and the same on every call.
  EXPECT_NE(FavoritesChangedMsg(), 0u);
  EXPECT_EQ(FavoritesChangedMsg(), FavoritesChangedMsg());
}

class FavoritesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ini = env.dir.File("docs/corvanta/cvcommon.ini");
    // Each broadcast sender is logged; TearDown drops the connection so the listener stops at the
    // end of each test.
    connection.emplace([this](tFavoritesSender s) { notices.push_back(s); });
  }
  void TearDown() override { connection.reset(); }
  std::string Stored() {
    tMemIniFile f(ini);
    f.LoadFromFile();
    // "<missing>" tells a never-stored list apart from a stored empty one.
    return f.ValueExists("cvcommon", "favorites") ? f.ReadString("cvcommon", "favorites", "") : "<missing>";
  }

  test::tSettingsEnv env;
  std::string ini;
  std::vector<tFavoritesSender> notices;
  std::optional<tFavoritesConnection> connection;
};

TEST_F(FavoritesTest, LinesAndTheirFields) {
  tFavorites f;
  EXPECT_EQ(f.Count(), 0);
  // Add lowercases name and state and trims the title, giving lines of the form "name
  // [caption]<title>{state}".
  f.Add("NY0649", "  Lotto  ", "NY", "NY649");
  f.Add("pb0569", "NY Powerball", "ny", "PB569");
  // A name already in the list, in any case, is not added again.
  f.Add("ny0649", "Other", "nj", "X");  // already there
  ASSERT_EQ(f.Count(), 2);
  EXPECT_EQ(f.Lines()[0], "ny0649 [NY649]<Lotto>{ny}");
  EXPECT_EQ(f.IndexOf("PB0569"), 1);
  // IndexOf matches whole names only, not prefixes.
  EXPECT_EQ(f.IndexOf("pb05"), -1);
  EXPECT_EQ(f.Name(1), "pb0569");
  EXPECT_EQ(f.Names(), "ny0649,pb0569");
  EXPECT_EQ(f.Caption(1), "PB569");
  EXPECT_EQ(f.Title(1), "NY Powerball");
  EXPECT_EQ(f.State(1), "ny");
  f.SetCaption(1, "Power");
  f.SetTitle(1, "Powerball");
  f.SetState(1, "m%");
  EXPECT_EQ(f.Lines()[1], "pb0569 [Power]<Powerball>{m%}");
  // Outside the list: empty texts, nothing changes.
  for (int i : {-1, 2}) {
    EXPECT_EQ(f.Name(i), "");
    EXPECT_EQ(f.Caption(i), "");
    EXPECT_EQ(f.Title(i), "");
    EXPECT_EQ(f.State(i), "");
    f.SetCaption(i, "x");
    f.SetTitle(i, "x");
    f.SetState(i, "x");
    EXPECT_FALSE(f.Delete(i));
  }
  EXPECT_EQ(f.Count(), 2);
  // Remove takes a path with folder and extension and matches its base name; a second remove of
  // the same name fails.
  EXPECT_TRUE(f.Remove("/some/folder/NY0649.CVH"));
  EXPECT_FALSE(f.Remove("ny0649"));
  EXPECT_EQ(f.Names(), "pb0569");
  // Changed stays true because nothing was saved.
  EXPECT_TRUE(f.Changed());
}

TEST_F(FavoritesTest, SaveStoresReadsBackAndTellsTheWindows) {
  {
    tFavorites f;
    f.Add("ny0649", "Lotto", "ny", "NY649");
    // A successful Save clears Changed and broadcasts ThisProgramSender once.
    ASSERT_TRUE(f.Save());
    EXPECT_FALSE(f.Changed());
    EXPECT_EQ(f.Count(), 1);
    EXPECT_EQ(notices, (std::vector<tFavoritesSender>{ThisProgramSender()}));
    // This unsaved add is written by the destructor, which also broadcasts, giving 2 notices in
    // all.
    f.Add("can0649", "Lotto 6/49", "can", "CN649");
  }  // saved when freed
  EXPECT_EQ(Stored(), "|ny0649 [NY649]<Lotto>{ny}|,|can0649 [CN649]<Lotto 6/49>{can}|");
  EXPECT_EQ(notices.size(), 2u);
  tFavorites again;
  EXPECT_EQ(again.Names(), "ny0649,can0649");
  EXPECT_FALSE(again.Changed());
}

// A game name holding a line break and a key=value writes no key of it into the shared
// file, and the favourite keeps its state.
TEST_F(FavoritesTest, CaptionWithABarBracesOrALineBreakKeepsTheOtherFavorites) {
  // Lists the key names of [cvcommon], so a line break in a favourite that wrote its own key would
  // show up as an extra key.
  const auto keys = [this] {
    tMemIniFile f(ini);
    f.LoadFromFile();
    return f.ReadSection("cvcommon");
  };
  { tFavorites made; }  // the shared file as it is before
  std::vector<std::string> expected = keys();
  // The only key the favourites may add is favorites itself.
  expected.push_back("favorites");
  {
    tFavorites f;
    f.Add("ny0649", "Lotto \"big\"", "ny", "A|B");
    f.Add("nj0542", "Pick 6", "nj", "{nj} [x]");
    f.Add("can0649", "Lotto 6/49", "can", "CN649");
    f.SetCaption(2, "C|D");
    // A title holding CRLF and a key=value text.
    f.Add("pa0649", "Lotto\r\nshow_one_nr_files=1", "pa", "PA\n649");
    f.Add("fl0653", "Lotto", "fl", "FL653");
    f.SetCaption(4, "FL\r\nusedby=0");
  }
  EXPECT_EQ(keys(), expected);
  tFavorites f;
  ASSERT_EQ(f.Count(), 5);
  EXPECT_EQ(f.Caption(0), "A B");
  // The quotes around "big" become blanks: "Lotto \"big\"" is read back as "Lotto  big".
  EXPECT_EQ(f.Title(0), "Lotto  big");
  EXPECT_EQ(f.State(1), "nj");
  // The braces and brackets in "{nj} [x]" are dropped, so the caption is "nj x" and the state
  // stays "nj".
  EXPECT_EQ(f.Caption(1), "nj x");
  EXPECT_EQ(f.Caption(2), "C D");
  // The CRLF becomes two blanks, so show_one_nr_files=1 stays inside the title instead of becoming
  // a key.
  EXPECT_EQ(f.Title(3), "Lotto  show_one_nr_files=1");
  EXPECT_EQ(f.Caption(3), "PA 649");
  EXPECT_EQ(f.State(3), "pa");
  EXPECT_EQ(f.Caption(4), "FL  usedby=0");
  EXPECT_EQ(f.State(4), "fl");
}

TEST_F(FavoritesTest, FailedSaveKeepsTheListAndSendsNothing) {
  tFavorites f;
  f.Add("ny0649", "Lotto", "ny", "NY649");
  ASSERT_TRUE(f.Save());
  notices.clear();
  // A read-only file makes the next Save fail.
  fs::permissions(ini, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  f.Add("can0649", "Lotto 6/49", "can", "CN649");
  // A failed Save keeps the unsaved line, leaves Changed set and broadcasts nothing.
  EXPECT_FALSE(f.Save());
  EXPECT_EQ(f.Names(), "ny0649,can0649");
  EXPECT_TRUE(f.Changed());
  EXPECT_TRUE(notices.empty());
  fs::permissions(ini, fs::perms::owner_read | fs::perms::owner_write);
  // With write access restored, the same list saves and one notice follows.
  EXPECT_TRUE(f.Save());
  EXPECT_EQ(notices.size(), 1u);
  EXPECT_EQ(tFavorites().Names(), "ny0649,can0649");
}

TEST_F(FavoritesTest, OldStoreIsReadOnlyWhileNoListWasEverStored) {
  const std::string registry = FavoritesRegistryPath();
  EXPECT_EQ(registry, env.dir.File("docs/corvanta/registry.ini"));
  fs::create_directories(env.dir.File("docs/corvanta"));
  // Seed registry.ini while cvcommon.ini has no favorites key.
  WriteFileBytes(registry, "[software\\corvanta\\favorites]\r\nfavorites=|ny0649 [NY649]<Lotto>{ny}|\r\n");
  {
    tFavorites f;
    EXPECT_EQ(f.Names(), "ny0649");
    // Loading from registry.ini copies the list into cvcommon.ini.
    EXPECT_EQ(Stored(), "|ny0649 [NY649]<Lotto>{ny}|");
    f.Clear();
  }
  // Clear followed by the destructor's save stores an empty list, which from then on blocks
  // reading registry.ini.
  EXPECT_EQ(Stored(), "");
  // The emptied list stays empty; the old store is not taken again, nor written.
  tFavorites f;
  EXPECT_EQ(f.Count(), 0);
  // registry.ini is never written.
  EXPECT_EQ(test::ReadFileBytes(registry), "[software\\corvanta\\favorites]\r\nfavorites=|ny0649 [NY649]<Lotto>{ny}|\r\n");
}

// ---- The button row's model

class FavMenuTest : public FavoritesTest {
 protected:
  void SetUp() override {
    FavoritesTest::SetUp();
    a = env.dir.File("a") + "/";
    b = env.dir.File("b") + "/";
    fs::create_directories(a);
    fs::create_directories(b);
    // Folder a holds ny0649.cvh and an upper-case NJ0542.CVH; folder b holds can0649.cvh and
    // ny0649.cvh, so ny0649 exists in both.
    for (const char* n : {"ny0649.cvh", "NJ0542.CVH"}) test::WriteGame(a + n, test::SmallGame("Lotto", 6, 49));
    for (const char* n : {"can0649.cvh", "ny0649.cvh"}) test::WriteGame(b + n, test::SmallGame("Lotto", 6, 49));
  }
  std::unique_ptr<tFavMenu> Menu(const std::string& folder) {
    auto m = std::make_unique<tFavMenu>(folder, std::make_unique<tFavorites>(), ".cvh",
                                        [](const std::string& s) { return 5 * static_cast<int>(s.size()); });
    m->OnSelect = [this](int i) { selects.push_back(i); };
    m->OnChanged = [this](int i) { changes.push_back(i); };
    return m;
  }
  std::vector<std::string> Captions(const tFavMenu& m) {
    std::vector<std::string> c;
    for (const auto& btn : m.Buttons()) c.push_back(btn.Caption);
    return c;
  }
  std::string a, b;
  std::vector<int> selects, changes;
  tRecordingDialogs& dialogs = env.dialogs;
};

TEST(FavMenuHints, CtrlDigitsOnTheFirstTenButtons) {
  const struct {
    int button;
    const char* hint;
  } cases[] = {
      {0, "Click to select Lotto (Ctrl+1). Right click to remove this favorite or change the label."},
      {8, "Click to select Lotto (Ctrl+9). Right click to remove this favorite or change the label."},
      {9, "Click to select Lotto (Ctrl+0). Right click to remove this favorite or change the label."},
      {10, "Click to select Lotto. Right click to remove this favorite or change the label."},
  };
  // Buttons 0 to 8 show Ctrl+1 to Ctrl+9, button 9 shows Ctrl+0, and later buttons show no key.
  for (const auto& c : cases) EXPECT_EQ(tFavMenu::ButtonHint("Lotto", c.button), c.hint);
}

TEST_F(FavMenuTest, ButtonsForTheFilesOfTheFolderShown) {
  auto m = Menu(a);
  m->AddFavorite("ny0649", "Lotto", "ny", "NY649");
  // A path into another folder fails because the file is not in the folder shown, and a message
  // says so.
  m->AddFavorite(b + "can0649.cvh", "Lotto 6/49", "can", "CN649");  // not in this folder
  EXPECT_EQ(dialogs.MessageTexts(), (std::vector<std::string>{"File can0649 does not exist and therefore cannot be added."}));
  m->AddFavorite("NJ0542", "Pick 6", "nj", "NJ542");
  ASSERT_EQ(Captions(*m), (std::vector<std::string>{"NY649", "NJ542"}));
  // Traced: "NY649" is 5 characters, so it measures 25 and the button is 25 + 18 = 43 wide.
  // Buttons start at 10 and the next starts at 10 + 43.
  EXPECT_EQ(m->Buttons()[0].Left, 10);
  EXPECT_EQ(m->Buttons()[0].Width, 25 + 18);
  EXPECT_EQ(m->Buttons()[1].Left, 10 + 43);
  EXPECT_EQ(m->Buttons()[1].Hint, tFavMenu::ButtonHint("Pick 6", 1));
  // Each successful add reports 0 to OnChanged; the failed add reports nothing.
  EXPECT_EQ(changes, (std::vector<int>{0, 0}));
  // The file as it lies in the folder.
  EXPECT_EQ(m->PathOf("nj0542"), a + "NJ0542.CVH");
  EXPECT_EQ(m->PathOf("/elsewhere/ny0649.anz"), a + "ny0649.cvh");
  EXPECT_EQ(m->PathOf("gone"), a + "gone.cvh");
  EXPECT_EQ(m->PathOf(""), "");
  EXPECT_TRUE(m->ClickButton(1));
  // Selected joins the file's path and the favourite's state with a semicolon.
  EXPECT_EQ(m->Selected(), a + "NJ0542.CVH;nj");
  EXPECT_EQ(selects, (std::vector<int>{1}));
  // A button number past the last button gives false.
  EXPECT_FALSE(m->ClickButton(2));
}

TEST_F(FavMenuTest, AnotherFolderKeepsTheFavoritesOfThisOne) {
  {
    auto m = Menu(a);
    m->AddFavorite("nj0542", "Pick 6", "nj", "NJ542");
    m->AddFavorite("ny0649", "Lotto", "ny", "NY649");
    // After switching folders, favourites stay in the list but get buttons only where their file
    // exists.
    m->SetFolder(b, ".cvh");
    m->AddFavorite("can0649", "Lotto 6/49", "can", "CN649");
    // nj0542 has no file here: no button, but still a favourite.
    EXPECT_EQ(Captions(*m), (std::vector<std::string>{"NY649", "CN649"}));
    EXPECT_EQ(m->Favorites().Count(), 3);
    EXPECT_TRUE(m->ClickButton(0));
    EXPECT_EQ(m->Selected(), b + "ny0649.cvh;ny");
  }
  EXPECT_EQ(tFavorites().Names(), "nj0542,ny0649,can0649");
  auto m = Menu(a);
  EXPECT_EQ(Captions(*m), (std::vector<std::string>{"NJ542", "NY649"}));
  // Ctrl+1 on the first button shown.
  EXPECT_EQ(m->Buttons()[0].Hint, tFavMenu::ButtonHint("Pick 6", 0));
  EXPECT_TRUE(m->ClickButton(0));
  EXPECT_EQ(m->Selected(), a + "NJ0542.CVH;nj");
}

TEST_F(FavMenuTest, AddingAgainAndUnderAnotherState) {
  auto m = Menu(a);
  m->AddFavorite("ny0649", "Lotto", "ny", "NY649");
  // The same name with the same state, in any case, is refused with a message and no change.
  m->AddFavorite("ny0649", "Lotto", "NY", "NY649");
  EXPECT_EQ(dialogs.MessageTexts(), (std::vector<std::string>{"File ny0649 is already a Favorite."}));
  EXPECT_EQ(changes, (std::vector<int>{0}));
  // The same name under another state replaces the title and state but keeps the caption, so
  // "ignored" is not used.
  m->AddFavorite("ny0649", "NJ Lotto", "nj", "ignored");
  EXPECT_EQ(m->Favorites().Lines(), (std::vector<std::string>{"ny0649 [NY649]<NJ Lotto>{nj}"}));
  EXPECT_EQ(changes, (std::vector<int>{0, 0}));
  // With Quiet set, the refusal shows no new message.
  m->Quiet = true;
  m->AddFavorite("ny0649", "NJ Lotto", "nj", "x");
  EXPECT_EQ(dialogs.Messages.size(), 1u);
}

TEST_F(FavMenuTest, RemovingAndTheButtonsPopUpMenu) {
  auto m = Menu(a);
  m->AddFavorite("ny0649", "Lotto", "ny", "NY649");
  m->AddFavorite("nj0542", "Pick 6", "nj", "NJ542");
  changes.clear();
  m->RemoveFavorite("ca0647");
  // Removing a name that is not a favourite only shows a message.
  EXPECT_EQ(dialogs.MessageTexts().back(), "File ca0647 is not a favorite so can't be removed.");
  m->RemoveButtonFavorite(1);
  // A removal reports 1 to OnChanged.
  EXPECT_EQ(changes, (std::vector<int>{1}));
  EXPECT_EQ(m->Favorites().Names(), "ny0649");

  dialogs.InputAnswers = {"My Lotto"};
  m->ChangeButtonCaption(0);
  EXPECT_EQ(dialogs.InputPrompts, (std::vector<std::string>{"New Favorite Caption"}));
  EXPECT_EQ(Captions(*m), (std::vector<std::string>{"My Lotto"}));
  // An empty answer, an answer that cleans down to blanks, and a cancelled prompt with no answer
  // left all keep the caption.
  dialogs.InputAnswers = {""};
  m->ChangeButtonCaption(0);
  dialogs.InputAnswers = {" [] "};
  m->ChangeButtonCaption(0);
  m->ChangeButtonCaption(0);  // cancelled
  EXPECT_EQ(Captions(*m), (std::vector<std::string>{"My Lotto"}));
  EXPECT_EQ(changes, (std::vector<int>{1}));  // a caption is saved with the favourites, unannounced

  // Removing by full path works too and takes away the last button.
  m->RemoveFavorite(a + "ny0649.cvh");
  EXPECT_EQ(m->ButtonCount(), 0);
  m->AddFavorite("ny0649", "Lotto", "ny", "NY649");
  // ClearAll empties both the list and the row.
  m->ClearAll();
  EXPECT_EQ(m->Favorites().Count(), 0);
  EXPECT_EQ(m->ButtonCount(), 0);
}

TEST_F(FavMenuTest, DeletedFileLosesItsButtonAtTheNextRebuild) {
  auto m = Menu(a);
  m->AddFavorite("ny0649", "Lotto", "ny", "NY649");
  fs::remove(a + "ny0649.cvh");
  // The button goes only when Rebuild runs; the favourite itself stays in the list.
  m->Rebuild();
  EXPECT_EQ(m->ButtonCount(), 0);
  EXPECT_EQ(m->Favorites().Count(), 1);
}

}  // namespace
}  // namespace tavo
