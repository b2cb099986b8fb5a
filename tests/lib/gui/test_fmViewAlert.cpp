/*
 * Tests the saved-message viewer form against real RTF files in a temporary documents folder, then
 * runs the whole online message check end to end. The fixture points the documents and data
 * directories at a fresh temporary folder, writes message files with chosen modification times and
 * records dialogs and opened links instead of showing them. The tests cover how the viewer picks,
 * orders, pages through and deletes messages, how it shows an empty folder, and which links a
 * click opens. The last test serves a versions file and an alert over HTTPS and follows the notice
 * window into the viewer.
 */
#include "gui/fmViewAlert.h"

#include <gtest/gtest.h>
#include <utime.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <ctime>
#include <filesystem>

#include "AlertFileWriter.h"
#include "BaseDataTestSupport.h"
#include "GuiTest.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "TestSupport.h"
#include "WebTestServer.h"
#include "core/DateUtils.h"
#include "core/Format.h"
#include "gui/QtAlertWindows.h"
#include "gui/RichEditURL.h"
#include "gui/fmMessage.h"
#include "settings/uCvcommon.h"
#include "web/uEligible.h"
#include "web/uWWW.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// Each test gets its own temporary tree, so the alerts folder starts empty unless Saved fills it.
class ViewAlert : public ::testing::Test {
 protected:
  // The viewer reads messages from docs/corvanta/alerts under TAVO_DOCS_DIR, so folder_ is set to
  // that same path.
  void SetUp() override {
    setenv("TAVO_DOCS_DIR", dir_.File("docs").c_str(), 1);
    fs::create_directories(dir_.Path() / "share");
    setenv("XDG_DATA_HOME", dir_.File("share").c_str(), 1);
    folder_ = dir_.Path() / "docs" / "corvanta" / "alerts";
  }
  // Both variables are removed so later tests do not read this test's temporary folder.
  void TearDown() override {
    unsetenv("TAVO_DOCS_DIR");
    unsetenv("XDG_DATA_HOME");
  }
  // Writes a message file and sets its access and modification times to noon on the given day of a
  // fixed month, so a larger day makes a newer file. Setting tm_isdst to -1 lets mktime decide
  // daylight saving itself.
  void Saved(const std::string& name, const std::string& text, int day) {
    fs::create_directories(folder_);
    test::WriteFileBytes(folder_ / name, text);
    std::tm local{};
    local.tm_year = 124;
    local.tm_mon = 1;
    local.tm_mday = day;
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const utimbuf times{std::mktime(&local), std::mktime(&local)};
    utime((folder_ / name).c_str(), &times);
  }
  // Clicks the text of the view at the first occurrence of the words.
  static void ClickOn(TRichEditURL* view, const QString& words) {
    // Clicks the midpoint of the match, which falls inside the word rather than on its edge.
    QTextCursor found = view->document()->find(words);
    ASSERT_FALSE(found.isNull()) << words.toStdString();
    QTextCursor middle(view->document());
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    const QPoint at = view->cursorRect(middle).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, at);
  }

  test::TempDir dir_;
  // dialogs_ records dialogs and opened links instead of showing them, while dialogsGuard_
  // installs it and removes it when the fixture is destroyed.
  tRecordingDialogs dialogs_;
  test::tScopedDialogs dialogsGuard_{&dialogs_};
  fs::path folder_;
};

// Setup with a name and RTF text saves the text as the lower-cased name plus .rtf and shows it. It
// is the only file, so neither paging button is enabled.
TEST_F(ViewAlert, NewsSavedIntoAnEmptyFolder) {
  TViewAlertForm form;
  form.Setup("News", "{\\rtf1{\\colortbl;\\red200\\green0\\blue0;}\\cf1\\b\\fs32 Big news\\b0\\cf0\\par Visit "
                     "www.corvanta.com for caf\\'e9 \\i details\\i0.}");
  form.show();
  EXPECT_EQ(form.size(), QSize(626, 438));
  EXPECT_TRUE(fs::exists(folder_ / "news.rtf"));
  EXPECT_TRUE(form.windowTitle().startsWith("Message news, "));
  EXPECT_FALSE(form.btnPrev->isEnabled());
  EXPECT_FALSE(form.BtnNext->isEnabled());
  EXPECT_TRUE(form.btnDelete->isEnabled());
  EXPECT_EQ(form.btnDelete->toolTip(), "Delete this message file (news.rtf will be recycled).");
  EXPECT_EQ(form.btnPrev->toolTip(), "View Previous Message");
  EXPECT_EQ(form.BtnNext->toolTip(), "View Next Message");
  EXPECT_EQ(form.rtfEdit->toPlainText(), QString::fromUtf8("Big news\nVisit www.corvanta.com for café details."));
  EXPECT_FALSE(form.lbHyperLink->isVisible());
  // The editor is inset 5 px on each side: its width is 626 - 10 = 616 and its height is 438 - 41
  // - 10 = 387.
  EXPECT_EQ(form.rtfEdit->geometry(), QRect(5, 5, 616, 438 - 41 - 10));
  test::Screenshot(&form, "ViewAlert");
  // A plain address is a link that opens in the browser.
  ClickOn(form.rtfEdit, "corvanta");
  EXPECT_EQ(dialogs_.Opened, (std::vector<std::string>{"http://www.corvanta.com"}));
  EXPECT_FALSE(form.lbHyperLink->isVisible());
}

// Empty arguments show the newest file, which is second.rtf (day 2). Text after "|Parameters|" is
// kept out of the view, and the title ends with its last item, "c".
TEST_F(ViewAlert, ParameterTailGivesTheTagAndPagesMove) {
  Saved("first.rtf", "{\\rtf1 First}", 1);
  Saved("second.rtf", "{\\rtf1 Second}|Parameters|a,b,c", 2);
  TViewAlertForm form;
  form.Setup("", "");
  form.show();
  EXPECT_EQ(form.rtfEdit->toPlainText(), "Second");
  EXPECT_TRUE(form.windowTitle().startsWith("Message second, "));
  EXPECT_TRUE(form.windowTitle().endsWith(" c"));
  EXPECT_TRUE(form.btnPrev->isEnabled());
  EXPECT_FALSE(form.BtnNext->isEnabled());
  // Previous moves to the older file, and then only Next is left enabled.
  QTest::mouseClick(form.btnPrev, Qt::LeftButton);
  EXPECT_EQ(form.rtfEdit->toPlainText(), "First");
  EXPECT_FALSE(form.btnPrev->isEnabled());
  EXPECT_TRUE(form.BtnNext->isEnabled());
}

// A name with no matching file shows a notice: five empty lines, then a centred line in bold red
// 20 pt Tahoma. Next still leads to the saved file.
TEST_F(ViewAlert, NameThatMatchesNoFile) {
  Saved("first.rtf", "{\\rtf1 First}", 1);
  TViewAlertForm form;
  form.Setup("Other", "");
  form.show();
  EXPECT_EQ(form.rtfEdit->toPlainText(), "\n\n\n\n\nNo Saved Messages Found.");
  const QTextBlock last = form.rtfEdit->document()->lastBlock();
  EXPECT_EQ(last.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
  const QTextCharFormat notice = last.begin().fragment().charFormat();
  EXPECT_EQ(notice.fontFamilies().toStringList().value(0), "Tahoma");
  EXPECT_EQ(notice.fontPointSize(), 20);
  EXPECT_EQ(notice.fontWeight(), QFont::Bold);
  EXPECT_EQ(notice.foreground().color(), QColor(Qt::red));
  EXPECT_FALSE(form.btnPrev->isEnabled());
  EXPECT_TRUE(form.BtnNext->isEnabled());
  test::Screenshot(&form, "ViewAlertNothingFound");
  QTest::mouseClick(form.BtnNext, Qt::LeftButton);
  EXPECT_EQ(form.rtfEdit->toPlainText(), "First");
}

TEST_F(ViewAlert, DeletingTheOnlyMessage) {
  Saved("only.rtf", "{\\rtf1 Only}", 1);
  // newest starts as "x" so the check below proves that Execute overwrote it.
  std::string newest = "x";
  // The handler runs inside the modal loop that Execute starts. It must be registered first, or
  // Execute would block.
  test::OnNextModalOf<TViewAlertForm>([&](TViewAlertForm* f) {
    EXPECT_EQ(f->rtfEdit->toPlainText(), "Only");
    QTest::mouseClick(f->btnDelete, Qt::LeftButton);
    EXPECT_EQ(f->rtfEdit->toPlainText(), "\n\n\n\n\nNo Saved Messages Found.");
    EXPECT_FALSE(f->btnDelete->isEnabled());
    QTest::mouseClick(f->BtnClose, Qt::LeftButton);
  });
  TViewAlertForm::Execute("", "", "ignored", newest);
  // Deleting the last file leaves no newest message, and no message box was raised along the way.
  EXPECT_EQ(newest, "");
  EXPECT_FALSE(fs::exists(folder_ / "only.rtf"));
  EXPECT_TRUE(dialogs_.Messages.empty());
}

// Clicking a file: link opens nothing, while clicking an https link passes it on unchanged.
TEST_F(ViewAlert, OnlyWebAndMailLinksOpen) {
  TViewAlertForm form;
  form.Setup("links", "{\\rtf1 {\\field{\\*\\fldinst{HYPERLINK \"file:///etc/passwd\"}}{\\fldrslt{Local file}}}\\par "
                      "{\\field{\\*\\fldinst{HYPERLINK \"https://corvanta.com/news\"}}{\\fldrslt{Web page}}}}");
  form.show();
  ClickOn(form.rtfEdit, "Local");
  EXPECT_TRUE(dialogs_.Opened.empty());
  EXPECT_FALSE(form.lbHyperLink->isVisible());
  ClickOn(form.rtfEdit, "page");
  EXPECT_EQ(dialogs_.Opened, (std::vector<std::string>{"https://corvanta.com/news"}));
}

// The whole message check with the real windows and the real versions object.
TEST(AlertMessageCheck, NoticeViewerAndMarkWithTheRealWindows) {
  // The HTTPS server stands in for the maker site, and its CA bundle is installed so the check
  // accepts its certificate.
  test::tHttpsTestServer server;
  ASSERT_TRUE(server.Running());
  test::tSettingsEnv env;
  SetDefaultCaBundle(server.CaBundle());
  SetMakerSiteHost(server.Host());
  SetVersionsFactory({});
  tInventoryPlaces places;
  places.ProgramPath = env.exe;
  places.DriveRoot = env.dir.File("root");
  SetInventoryPlaces(&places);
  setenv("XDG_DATA_HOME", env.dir.File("share").c_str(), 1);
  InstallAlertWindows();
  int y = 0, m = 0, d = 0;
  DecodeDate(Today(), y, m, d);
  // The alerts section lists an entry dated today, written as month/day/year, with the subject
  // "New program!". The alert file itself is served from alerts/hello.dat.
  server.Put("exes/cvvers.dat",
             PackVersionsFile("[upgrade=exes]\r\n[other]\r\n[alerts=alerts]\r\nhello=" + Format("%d/%d/%d", {m, d, y}) +
                              ",10,New program!,,,\r\n[List]\r\nTavo\r\n"));
  server.Put("alerts/hello.dat", PackAlertFile("{\\rtf1\\b Ambrine\\b0  is out.}"));
  {
    TBaseData data(env.Ini(), nullptr, "tavo");
    bool viewed = false;
    test::OnNextModalOf<Tmessageform>([&](Tmessageform* notice) {
      EXPECT_EQ(notice->lbSubject->text(), "New program!");
      EXPECT_EQ(notice->lbPriority->text(), "This is an important message!");
      test::Screenshot(notice, "MessageNoticeFromCheck");
      // The viewer opens only after OK is clicked on the notice, so its handler is registered
      // before that click.
      test::OnNextModalOf<TViewAlertForm>([&](TViewAlertForm* viewer) {
        viewed = true;
        EXPECT_EQ(viewer->rtfEdit->toPlainText(), "Ambrine is out.");
        QTest::mouseClick(viewer->BtnClose, Qt::LeftButton);
      });
      QTest::mouseClick(notice->BtnOK, Qt::LeftButton);
    });
    data.AlertMessageCheck(nullptr);
    EXPECT_TRUE(viewed);
  }
  tCvcommon shared(false, env.exe);
  // The log entry records today's date, a 1 and the subject, and the alert is saved under docs as
  // hello.rtf.
  EXPECT_EQ(shared.ReadString("messagelog", "hello", ""), std::to_string(Today()) + ",1,New program!");
  EXPECT_TRUE(fs::exists(env.dir.Path() / "docs/corvanta/alerts/hello.rtf"));
  // Every global seam set above is reset so that later tests start without them.
  SetAlertWindows(nullptr);
  SetInventoryPlaces(nullptr);
  SetMakerSiteHost("");
  SetDefaultCaBundle("");
  unsetenv("XDG_DATA_HOME");
}

}  // namespace
}  // namespace tavo
