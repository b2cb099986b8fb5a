/*
 * Tests the Save Wheel dialog. Each test queues an action for the next modal TSaveWheelForm, runs
 * TSaveWheelForm::Execute on the fixture's wheel, and drives the dialog's widgets by object name.
 * Afterwards it checks the wheel's name and retrievable flag, and the saved-wheel number and
 * pattern kept in the config. Because the fixture sets the number to 11, an accepted save shows as
 * 12 and a cancelled one leaves 11.
 */
#include "gui/app/fmSave.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QMainWindow>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../../app/WheelFixtures.h"
#include "GuiTest.h"
#include "platform/QtText.h"
#include "WorkflowTestSupport.h"

namespace tavo {
namespace {

using test::Child;

class SaveWheelWindow : public ::testing::Test {
 protected:
  SaveWheelWindow() { env.Config().SetSWNumber(11); }
  // The action has to be queued before Execute, because Execute blocks in its modal loop. The
  // result is Execute's own: the tests expect true after Save or Enter and false after Don't Save
  // or the close box.
  bool Run(std::function<void(TSaveWheelForm*)> act) {
    test::OnNextModalOf<TSaveWheelForm>(std::move(act));
    return TSaveWheelForm::Execute(wheel);
  }
  test::tWorkflowEnv env;
  tFilteredWheel wheel{test::WheelDef(6, 12)};
};

TEST_F(SaveWheelWindow, PrefixAndAutomaticName) {
  wheel.SetName("{fl5} SW-12");
  EXPECT_TRUE(Run([](TSaveWheelForm* f) {
    EXPECT_EQ(f->windowTitle(), "Save Wheel");
    auto* edit = Child<QLineEdit>(f, "edDescription");
    // The box holds the name without its "{fl5} " prefix, but the prefix comes back when the wheel
    // is saved.
    EXPECT_EQ(edit->text(), "SW-12");
    // Gives the event loop a turn, so focus and cursor placement made after the dialog shows have
    // taken effect before they are checked.
    QTest::qWait(1);
    EXPECT_TRUE(edit->hasFocus());
    // Position 5 is the end of "SW-12", with nothing selected, so typing appends to the name.
    EXPECT_EQ(edit->cursorPosition(), 5);
    EXPECT_FALSE(edit->hasSelectedText());
    EXPECT_EQ(Child<QCheckBox>(f, "cbxAutoName")->text(), "Autoname Saved Wheels \"SW-\"");
    // A wheel without filters keeps the retrievable box hidden. The pattern test adds a filter and
    // expects the box to show.
    EXPECT_FALSE(Child<QCheckBox>(f, "cbxRetrievable")->isVisible());
    test::Screenshot(f, "SaveWheel");
    Child<QPushButton>(f, "BtnSave")->click();
  }));
  EXPECT_EQ(wheel.Name(), "{fl5} SW-12");
  EXPECT_EQ(env.Config().SWNumber(), 12);
}

// Opened from the viewer (a modal window of its own), the dialog is centred on the main
// window.
TEST_F(SaveWheelWindow, CentredOnTheMainWindowNotOnTheViewer) {
  // The main window is centred near (370, 290) and the viewer near (630, 460), far enough apart
  // that centring on the wrong one fails. The 4-pixel tolerance allows for the frame.
  QMainWindow main;
  main.setGeometry(20, 30, 700, 520);
  main.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
  QDialog viewer(&main);
  viewer.setWindowModality(Qt::ApplicationModal);
  viewer.setGeometry(480, 360, 300, 200);
  viewer.show();
  ASSERT_TRUE(test::Activate(&viewer));
  QPoint centre;
  QWidget* owner = nullptr;
  Run([&](TSaveWheelForm* f) {
    centre = f->frameGeometry().center();
    owner = f->parentWidget();
    Child<QPushButton>(f, "btnCancel")->click();
  });
  // The dialog is owned by the viewer, so it stays above that modal window, while its position
  // follows the main window.
  EXPECT_EQ(owner, &viewer);
  EXPECT_NEAR(centre.x(), main.frameGeometry().center().x(), 4);
  EXPECT_NEAR(centre.y(), main.frameGeometry().center().y(), 4);
}

TEST_F(SaveWheelWindow, EnterSavesTheTypedDescription) {
  EXPECT_TRUE(Run([](TSaveWheelForm* f) {
    auto* edit = Child<QLineEdit>(f, "edDescription");
    edit->clear();
    QTest::keyClicks(edit, "weekend");
    QTest::keyClick(edit, Qt::Key_Return);
  }));
  EXPECT_EQ(wheel.Name(), "weekend");
  EXPECT_EQ(env.Config().SWNumber(), 12);
}

// Types the text a character at a time, as a keyboard sends it (also characters that
// have no key of their own).
void TypeText(QWidget* edit, const QString& text) {
  for (qsizetype i = 0; i < text.size(); ++i) {
    // A surrogate pair goes out as one event carrying both UTF-16 units, and the increment at the
    // end skips the low half. The emoji in the second case is one such event.
    const qsizetype n = text.at(i).isHighSurrogate() ? 2 : 1;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
    QApplication::sendEvent(edit, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text.mid(i, n));
    QApplication::sendEvent(edit, &release);
    i += n - 1;
  }
}

// The box takes what the saved-wheels file keeps, and all of it: no character that
// Windows-1252 has no place for (it would be stored as byte 0x1A), and characters up to
// the name's 50 with the history prefix; what it shows is what the wheel is named.
TEST_F(SaveWheelWindow, TheBoxTakesWhatTheFileKeeps) {
  // These two characters are pasted around the text in one case, so the paste path must strip them
  // too.
  const QString stars = QString::fromUtf8("\u2605\u0141");
  const struct {
    const char* incoming;
    QString typed;
    bool pasted;
    QString shown;
  } cases[] = {
      {"{can0649} SW-1", QString::fromUtf8("\u0141\u00f3d\u017a \u2605 weekend"), false, QString::fromUtf8("\u00f3d  weekend")},
      {"SW-1", QString::fromUtf8("caf\u00e9 \u20ac5 \U0001F600"), false, QString::fromUtf8("caf\u00e9 \u20ac5 ")},
      {"{can0649} SW-1", QString(60, QChar('x')), false, QString(40, QChar('x'))},
      {"{can0649} SW-1", stars + QString(60, QChar('y')) + stars, true, QString(40, QChar('y'))},
      {"SW-1", QString(70, QChar('z')), true, QString(50, QChar('z'))},
  };
  for (const auto& c : cases) {
    wheel.SetName(c.incoming);
    QString shown;
    EXPECT_TRUE(Run([&](TSaveWheelForm* f) {
      auto* edit = Child<QLineEdit>(f, "edDescription");
      edit->clear();
      // Insert takes the pasted path in one step, while TypeText takes the per-key path, so each
      // filter is tried on its own.
      if (c.pasted)
        edit->insert(c.typed);
      else
        TypeText(edit, c.typed);
      shown = edit->text();
      QTest::keyClick(edit, Qt::Key_Return);
    }));
    EXPECT_EQ(shown.toStdString(), c.shown.toStdString()) << c.incoming;
    // Checks whether the incoming name starts with "{". Every such case here is "{can0649} SW-1",
    // whose 10-character prefix leaves 40 characters for the box: 60 x's become 40, while without
    // a prefix 70 z's become 50.
    const std::string prefix = std::string(c.incoming).rfind("{", 0) == 0 ? "{can0649} " : "";
    EXPECT_EQ(wheel.Name(), prefix + FromQString(shown)) << c.incoming;
    EXPECT_LE(wheel.Name().size(), 50u);
    EXPECT_EQ(wheel.Name().find('\x1A'), std::string::npos);
  }
}

TEST_F(SaveWheelWindow, TheBoxAndThePattern) {
  wheel.SetName("{fl5} SW-12");
  wheel.AddFilter(NewFilterRec(ftSums, 6, 49, 924));
  EXPECT_TRUE(Run([this](TSaveWheelForm* f) {
    auto* box = Child<QCheckBox>(f, "cbxAutoName");
    auto* edit = Child<QLineEdit>(f, "edDescription");
    box->click();
    EXPECT_EQ(edit->text(), "");
    box->click();
    EXPECT_EQ(edit->text(), "SW-12");  // without the prefix
    // Scripts the text returned by the input box that Change Pattern opens.
    env.env.dialogs.InputAnswers = {"Club-"};
    Child<QPushButton>(f, "btnChangePattern")->click();
    // The new pattern replaces "SW-" and the number stays 12.
    EXPECT_EQ(edit->text(), "Club-12");
    EXPECT_EQ(box->text(), "Autoname Saved Wheels \"Club-\"");
    auto* retrievable = Child<QCheckBox>(f, "cbxRetrievable");
    EXPECT_TRUE(retrievable->isVisible());
    retrievable->click();
    test::Screenshot(f, "SaveWheelFiltered");
    QTest::keyClick(retrievable, Qt::Key_Enter);  // Enter saves wherever the focus is
  }));
  EXPECT_EQ(wheel.Name(), "{fl5} Club-12");
  EXPECT_TRUE(wheel.Retrievable());
  EXPECT_EQ(env.Config().SWPattern(), "Club-");
}

TEST_F(SaveWheelWindow, DontSaveAndTheCloseBoxChangeNothing) {
  wheel.SetName("{fl5} SW-12");
  EXPECT_FALSE(Run([](TSaveWheelForm* f) {
    // Typing changes only the box; cancelling must still leave the wheel name and number
    // untouched.
    QTest::keyClicks(Child<QLineEdit>(f, "edDescription"), "x");
    Child<QPushButton>(f, "btnCancel")->click();
  }));
  EXPECT_FALSE(Run([](TSaveWheelForm* f) { f->close(); }));
  EXPECT_EQ(wheel.Name(), "{fl5} SW-12");
  EXPECT_EQ(env.Config().SWNumber(), 11);
}

}  // namespace
}  // namespace tavo
