#include "gui/QtUserDialogs.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QFileDialog>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>

#include "GuiTest.h"
#include "TestSupport.h"
#include "platform/QtText.h"

namespace tavo {
namespace {

TEST(QtUserDialogs, TheSaveDialogAddsItsSuffixBeforeAskingToReplaceAFile) {
  test::TempDir dir;
  test::WriteFileBytes(dir.File("X.txt"), "an earlier export");
  tQtUserDialogs dialogs;
  std::string path = dir.File("proposed name");
  QString question;
  test::OnNextModalOf<QFileDialog>([&](QFileDialog* d) {
    test::OnNextModalOf<QMessageBox>([&](QMessageBox* box) {
      question = box->text();
      box->button(QMessageBox::Yes)->click();
    });
    d->selectFile(QStringLiteral("X"));
    static_cast<QDialog*>(d)->accept();  // as the Save button does
  });
  ASSERT_TRUE(dialogs.SaveFileName("Export Wheel", "Text Files (*.txt)", path, "txt"));
  EXPECT_EQ(path, dir.File("X.txt"));
  EXPECT_TRUE(question.startsWith(QStringLiteral("X.txt"))) << question.toStdString();
}

TEST(QtUserDialogs, AnInputBoxBreaksItsPromptAtTheProgramsLineBreaks) {
  tQtUserDialogs dialogs;
  QString label;
  test::OnNextModalOf<QInputDialog>([&](QInputDialog* d) {
    label = d->labelText();
    d->setTextValue(QStringLiteral("ca649"));
    d->accept();
  });
  std::string value = "old";
  ASSERT_TRUE(dialogs.InputText("Wheel saved on", "File not found. Please re-Enter\r\nEnter new lottery file name:", value));
  EXPECT_EQ(value, "ca649");
  EXPECT_EQ(label, QStringLiteral("File not found. Please re-Enter\nEnter new lottery file name:"));
}

// The input boxes of the program are wide enough for their whole titles.
TEST(QtUserDialogs, AnInputBoxIsWideEnoughForItsTitle) {
  tQtUserDialogs dialogs;
  QFont titleFont = QApplication::font();
  titleFont.setBold(true);
  for (const char* title : {"Change Autoname Pattern", "Find Draw next draw iwth specified match",
                            "Wheel saved on 12/16/26 06:30 am", "Change Favorite Caption"}) {
    int width = 0;
    test::OnNextModalOf<QInputDialog>([&](QInputDialog* d) {
      width = d->width();
      d->reject();
    });
    std::string value = "5";
    EXPECT_FALSE(dialogs.InputText(title, "Enter # match to find, (Ex 5):", value));
    // The title, its icon and the window manager's buttons.
    EXPECT_GE(width, QFontMetrics(titleFont).horizontalAdvance(title) + 120) << title;
  }
}

// An input box takes what the program's 8-bit files keep: no character that Windows-1252
// has no place for, and no more than the length asked for; pasted text gives way first.
TEST(QtUserDialogs, AnInputBoxTakesWhatTheFileKeeps) {
  tQtUserDialogs dialogs;
  const QString stars = QString::fromUtf8("\u2605\u0141");
  const struct {
    int limit;
    QString pasted;
    std::string kept;
  } cases[] = {
      {-1, stars + QString::fromUtf8("caf\u00e9") + stars, "caf\xE9"},
      {10, stars + QString(30, QChar('x')), std::string(10, 'x')},
      {10, QString::fromUtf8("\u00f3d\u017a"), "\xF3" "d"},
  };
  for (const auto& c : cases) {
    test::OnNextModalOf<QInputDialog>([&](QInputDialog* d) {
      auto* edit = d->findChild<QLineEdit*>();
      ASSERT_NE(edit, nullptr);
      edit->clear();
      edit->insert(c.pasted);
      d->accept();
    });
    std::string value = "old";
    ASSERT_TRUE(dialogs.InputLimitedText("Wheel saved on 12/16/26 06:30 am", "Enter new Description:", value, c.limit));
    EXPECT_EQ(value, c.kept) << c.limit;
  }
}

// A message box whose caption is wider than its message shows the whole caption.
TEST(QtUserDialogs, AMessageBoxIsWideEnoughForItsTitle) {
  tQtUserDialogs dialogs;
  QFont titleFont = QApplication::font();
  titleFont.setBold(true);
  const struct {
    const char* caption;
    const char* text;
  } cases[] = {{"Update Cancelled", "Download Cancelled!"},
               {"Kestrin not Installed", "OK"},
               {"Restore Saved Wheels", "Continue?"}};
  for (const auto& c : cases) {
    int width = 0;
    test::OnNextModalOf<QMessageBox>([&](QMessageBox* box) {
      width = box->width();
      box->reject();
    });
    tMessageRequest request;
    request.Caption = c.caption;
    request.Text = c.text;
    request.Icon = tDialogIcon::Information;
    dialogs.ShowMessage(request);
    EXPECT_GE(width, QFontMetrics(titleFont).horizontalAdvance(c.caption) + 120) << c.caption;
  }
}

// Without a window manager nothing gives the keyboard back to the window an input box was
// opened from: the window activates itself again, so F3 after Find reaches it.
TEST(QtUserDialogs, TheWindowAnInputBoxWasOpenedFromIsActiveAgainAfterIt) {
  tQtUserDialogs dialogs;
  QWidget owner;
  owner.show();
  owner.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&owner));
  for (bool accept : {true, false}) {
    test::OnNextModalOf<QInputDialog>([&](QInputDialog* d) {
      if (accept)
        d->accept();
      else
        d->reject();
    });
    std::string value = "5";
    EXPECT_EQ(dialogs.InputText("Find Draw next draw iwth specified match", "Enter # match to find, (Ex 5):", value), accept);
    EXPECT_TRUE(test::WaitFor([&] { return QApplication::activeWindow() == &owner; }, 1000)) << "accept " << accept;
  }
}

}  // namespace
}  // namespace tavo
