/*
 * Tests the alert-message helpers: caption priority and subject, the styled priority line, the
 * alerts-folder rule, and tAlertViewerModel. The viewer saves a message under its lowercased name,
 * lists the saved .rtf files by day and then name, navigates them, splits off a parameter tail and
 * deletes through the trash. The fixture points TAVO_DOCS_DIR and XDG_DATA_HOME into a temp
 * folder, fixes the clock and the English date format, and records dialogs instead of showing
 * them.
 */
#include "web/AlertMessages.h"

#include <gtest/gtest.h>

#include <utime.h>

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>

#include "FixedClock.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "TestSupport.h"
#include "core/DateUtils.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// Only trailing "!" counts: one gives priority 1 and stays in the subject, two give 2 and one of
// them is dropped; an empty caption gets a fixed subject.
TEST(AlertNotice, PriorityAndSubjectOfTheCaption) {
  const struct {
    const char* caption;
    int priority;
    const char* subject;
  } cases[] = {
      {"Hi", 0, "Hi"},
      {"Hi!", 1, "Hi!"},
      {"Hi!!", 2, "Hi!"},
      {"!! Urgent", 2, "!! Urgent"},  // only a closing "!" is dropped
      {"A! b!", 1, "A! b!"},
      {"", 0, "Message from Corvanta"},
  };
  for (const auto& c : cases) {
    std::string subject;
    EXPECT_EQ(AlertPriority(c.caption, subject), c.priority) << c.caption;
    EXPECT_EQ(subject, c.subject) << c.caption;
  }
}

// 0 is routine, 1 important, and any other value, negatives included, is urgent.
TEST(AlertNotice, PriorityLines) {
  const tNoticeLine routine = NoticePriorityLine(0);
  EXPECT_EQ(routine.Text, "This is a routine message.");
  EXPECT_EQ(routine.PointSize, 9);
  EXPECT_EQ(routine.Rgb, 0x808080u);
  EXPECT_TRUE(routine.Italic);
  const tNoticeLine important = NoticePriorityLine(1);
  EXPECT_EQ(important.Text, "This is an important message!");
  EXPECT_EQ(important.PointSize, 12);
  EXPECT_FALSE(important.Bold || important.Italic);
  for (int p : {2, 7, -1}) {
    const tNoticeLine urgent = NoticePriorityLine(p);
    EXPECT_EQ(urgent.Text, "This is an urgent message!") << p;
    EXPECT_EQ(urgent.Rgb, 0x000080u);
    EXPECT_TRUE(urgent.Bold);
  }
}

// With no nzmenu.exe above the program, the folder is under the docs folder; with one, alerts sits
// beside the program's parent folder, keeping that path's case, except for nzmenu.exe itself,
// which gets "nz" in lower case.
TEST(AlertsFolder, FollowsTheSuiteRule) {
  test::TempDir dir;
  setenv("TAVO_DOCS_DIR", dir.File("Docs").c_str(), 1);
  EXPECT_EQ(AlertsFolderFor(dir.File("app/nessatavo")), dir.File("Docs") + "/corvanta/alerts/");
  fs::create_directories(dir.Path() / "Suite/NZ/tavo");
  test::WriteFileBytes(dir.Path() / "Suite/nzmenu.exe", "");
  EXPECT_EQ(AlertsFolderFor(dir.File("Suite/NZ/tavo/nessatavo")), dir.File("Suite/NZ/alerts/"));  // case kept
  EXPECT_EQ(AlertsFolderFor(dir.File("Suite/nzmenu.exe")), dir.File("Suite/nz/alerts/"));
  // Unset so later tests do not inherit the docs folder.
  unsetenv("TAVO_DOCS_DIR");
}

class AlertViewer : public ::testing::Test {
 protected:
  // Noon on 1 March 2024, half a day past the date.
  AlertViewer() : format_(test::EnglishFormat()), clock_(EncodeDate(2024, 3, 1) + 0.5) {}
  void SetUp() override {
    setenv("TAVO_DOCS_DIR", dir_.File("docs").c_str(), 1);
    fs::create_directories(dir_.Path() / "share");
    // Keeps the XDG data folder inside the temp dir too, so nothing the tests do reaches the
    // user's own.
    setenv("XDG_DATA_HOME", dir_.File("share").c_str(), 1);
    folder_ = dir_.Path() / "docs" / "corvanta" / "alerts";
  }
  void TearDown() override {
    unsetenv("TAVO_DOCS_DIR");
    unsetenv("XDG_DATA_HOME");
  }
  // A saved message dated the day.
  void Saved(const std::string& name, const std::string& text, int y, int m, int d) {
    fs::create_directories(folder_);
    test::WriteFileBytes(folder_ / name, text);
    // Noon local time keeps the day from shifting, and tm_isdst = -1 lets mktime decide daylight
    // saving; the viewer orders by this modification time.
    std::tm local{};
    local.tm_year = y - 1900;
    local.tm_mon = m - 1;
    local.tm_mday = d;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const utimbuf times{std::mktime(&local), std::mktime(&local)};
    ASSERT_EQ(utime((folder_ / name).c_str(), &times), 0);
  }
  std::string Program() const { return dir_.File("app/nessatavo"); }

  // Members are built in this order, so each guard is made after the object it points to and
  // destroyed before it.
  test::TempDir dir_;
  ScopedFormatSettings format_;
  tFixedClock clock_;
  test::tScopedClock clockGuard_{&clock_};
  tRecordingDialogs dialogs_;
  test::tScopedDialogs dialogsGuard_{&dialogs_};
  fs::path folder_;
};

// "News" is saved as news.rtf, the only file, so Prev and Next are both off.
TEST_F(AlertViewer, NewsSavedIntoAnEmptyFolderIsShownAlone) {
  tAlertViewerModel m(Program());
  m.Setup("News", "{\\rtf1 Hello}");
  EXPECT_EQ(m.Folder(), folder_.string() + "/");
  EXPECT_EQ(m.SavedFile(), folder_.string() + "/news.rtf");
  EXPECT_EQ(test::ReadFileBytes(folder_ / "news.rtf"), "{\\rtf1 Hello}");
  ASSERT_EQ(m.List().size(), 1u);
  EXPECT_EQ(m.Index(), 0);
  EXPECT_FALSE(m.PrevEnabled());
  EXPECT_FALSE(m.NextEnabled());
  EXPECT_TRUE(m.DeleteEnabled());
  const tAlertPage page = m.Page();
  EXPECT_TRUE(page.Found);
  EXPECT_EQ(page.Rtf, "{\\rtf1 Hello}");
  EXPECT_EQ(page.Caption.substr(0, 13), "Message news,");
  EXPECT_EQ(page.DeleteHint, "Delete this message file (news.rtf will be recycled).");
  EXPECT_EQ(m.Newest(), "news.rtf");
}

// The text after "|Parameters|" is split at commas and its last field "c" becomes the tag, shown
// after the m/d/y date.
TEST_F(AlertViewer, ParameterTailGivesTheTag) {
  Saved("Promo.RTF", "{\\rtf1 Text}|Parameters|a,b,c", 2024, 2, 3);
  tAlertViewerModel m(Program());
  m.Setup("", "");
  const tAlertPage page = m.Page();
  EXPECT_EQ(page.Rtf, "{\\rtf1 Text}");
  EXPECT_EQ(page.Tag, "c");
  EXPECT_EQ(page.Caption, "Message promo, 2/3/2024 c");
}

// notes.txt is not listed; a.rtf comes before b.rtf on the same day; the index starts at the
// newest (3), and two Prevs reach 1, "A".
TEST_F(AlertViewer, OrderedByDayThenNameAndNavigated) {
  Saved("b.rtf", "B", 2024, 2, 1);
  Saved("a.rtf", "A", 2024, 2, 1);
  Saved("old.rtf", "O", 2023, 12, 31);
  Saved("new.rtf", "N", 2024, 2, 20);
  Saved("notes.txt", "T", 2024, 2, 21);
  tAlertViewerModel m(Program());
  m.Setup("", "");
  std::vector<std::string> names;
  for (const auto& s : m.List()) names.push_back(s.FileName);
  EXPECT_EQ(names, (std::vector<std::string>{"old.rtf", "a.rtf", "b.rtf", "new.rtf"}));
  EXPECT_EQ(m.Index(), 3);  // the newest
  EXPECT_TRUE(m.PrevEnabled());
  EXPECT_FALSE(m.NextEnabled());
  m.Prev();
  m.Prev();
  EXPECT_EQ(m.Page().Rtf, "A");
  m.Next();
  EXPECT_EQ(m.Page().Rtf, "B");
}

// With no match the index is -1, so Next moves to 0, the oldest.
TEST_F(AlertViewer, NameMatchingNoFileShowsNothingFound) {
  Saved("one.rtf", "1", 2024, 2, 1);
  Saved("two.rtf", "2", 2024, 2, 2);
  tAlertViewerModel m(Program());
  m.Setup("Nosuch", "");
  EXPECT_EQ(m.Index(), -1);
  EXPECT_FALSE(m.Page().Found);
  EXPECT_FALSE(m.PrevEnabled());
  EXPECT_TRUE(m.NextEnabled());
  m.Next();
  EXPECT_EQ(m.Page().Rtf, "1");  // the oldest
  // The name is matched ignoring case.
  tAlertViewerModel again(Program());
  again.Setup("TWO", "");
  EXPECT_EQ(again.Index(), 1);
}

// After deleting the last file, Newest() is empty and Delete is off.
TEST_F(AlertViewer, DeletingTheOnlyMessage) {
  Saved("only.rtf", "x", 2024, 2, 1);
  tAlertViewerModel m(Program());
  m.Setup("", "");
  ASSERT_TRUE(m.DeleteCurrent());
  EXPECT_FALSE(fs::exists(folder_ / "only.rtf"));
  EXPECT_TRUE(m.List().empty());
  EXPECT_EQ(m.Index(), -1);
  EXPECT_FALSE(m.Page().Found);
  EXPECT_FALSE(m.DeleteEnabled());
  EXPECT_EQ(m.Newest(), "");
}

// A failed move to the trash shows exactly one dialog and leaves the list unchanged.
TEST_F(AlertViewer, DeleteThatTheTrashRefusesKeepsTheEntry) {
  Saved("kept.rtf", "x", 2024, 2, 1);
  tAlertViewerModel m(Program());
  m.Setup("", "");
  fs::remove(folder_ / "kept.rtf");  // gone behind the viewer's back: the trash cannot take it
  EXPECT_FALSE(m.DeleteCurrent());
  EXPECT_EQ(m.List().size(), 1u);
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Text, "The message file kept.rtf could not be moved to the trash.");
}

// A name with a path part saves nothing, not even the base name one folder up.
TEST_F(AlertViewer, NameThatIsNoPlainFileNameIsRefused) {
  tAlertViewerModel m(Program());
  m.Setup("../evil", "{\\rtf1 x}");
  EXPECT_EQ(m.SavedFile(), "");
  EXPECT_FALSE(fs::exists(dir_.Path() / "docs" / "corvanta" / "evil.rtf"));
  EXPECT_TRUE(m.List().empty());
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Text, "The message cannot be saved: its name \"../evil\" is not a plain file name.");
}

// One byte over kMaxSavedAlertBytes still lists the file but reads it as empty text.
TEST_F(AlertViewer, OversizedFileReadsAsUnreadable) {
  Saved("big.rtf", std::string(static_cast<size_t>(kMaxSavedAlertBytes) + 1, 'x'), 2024, 2, 1);
  tAlertViewerModel m(Program());
  m.Setup("", "");
  const tAlertPage page = m.Page();
  EXPECT_TRUE(page.Found);
  EXPECT_EQ(page.Rtf, "");
  EXPECT_EQ(page.Caption.substr(0, 12), "Message big,");
}

}  // namespace
}  // namespace tavo
