// Every button of every window the program opens, found in the window itself: with the
// focus on it, Enter presses that button and no other (as on every desktop), whichever is
// the default. The windows are those of the program's window rows, which open every class
// of kEnterKeyWindows (the window tests' main keeps it complete).
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <set>
#include <string>
#include <vector>

#include "EnterKeyWindows.h"
#include "GuiTest.h"
#include "ProgramWindowRows.h"
#include "ProgramWindowWatch.h"

namespace tavo {
namespace {

std::string NameOf(const QAbstractButton* b) {
  return (b->objectName().isEmpty() ? b->text() : b->objectName()).toStdString();
}

// Gives the button of that name the focus and presses Enter; the buttons that were
// clicked. A window the button opens is closed at once, and a wait of the window itself
// that the press begins (a pause) is ended by Esc.
std::vector<std::string> EnterOn(QWidget* window, const std::string& name, std::vector<std::string>* names) {
  if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << "the window never became the active window";
  const std::vector<QAbstractButton*> buttons = test::FocusableButtonsOf(window);
  if (names) {
    for (QAbstractButton* b : buttons) names->push_back(NameOf(b));
    return {};
  }
  QAbstractButton* button = nullptr;
  for (QAbstractButton* b : buttons)
    if (NameOf(b) == name) button = b;
  if (!button) {
    ADD_FAILURE() << "the window shows no button " << name << " on opening again";
    return {};
  }
  std::vector<std::string> clicked;
  for (QAbstractButton* b : buttons)
    QObject::connect(b, &QAbstractButton::clicked, window, [&clicked, b] { clicked.push_back(NameOf(b)); });
  const int level = QThread::currentThread()->loopLevel();
  QPointer<QWidget> guard = window;
  QTimer closer;
  closer.setInterval(20);
  QObject::connect(&closer, &QTimer::timeout, [guard, level] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      popup->close();
      return;
    }
    QWidget* modal = QApplication::activeModalWidget();
    if (modal && modal != guard) {
      if (auto* dialog = qobject_cast<QDialog*>(modal))
        dialog->reject();
      else
        modal->close();
    } else if (guard && QThread::currentThread()->loopLevel() > level) {
      QTest::keyClick(guard, Qt::Key_Escape);
    }
  });
  closer.start();
  button->setFocus(Qt::TabFocusReason);
  if (!test::WaitFor([button] { return button->hasFocus(); })) return {};
  QTest::keyClick(button, Qt::Key_Return);
  QCoreApplication::processEvents();
  return clicked;
}

class EnterKey : public test::tProgramWindowTableTest {};

TEST_F(EnterKey, EnterPressesTheFocusedButton) {
  const std::vector<test::tProgramWindowRow> rows = ProgramWindowRows();
  // The windows the rows opened, by the classes of kEnterKeyWindows.
  std::set<std::string> opened;
  for (const test::tProgramWindowRow& row : rows) {
    SCOPED_TRACE(row.what);
    std::vector<std::string> names;
    row.open([&](QWidget* window) {
      for (const char* name : test::kEnterKeyWindows)
        if (window->inherits(name) || test::WindowClassName(window) == name) opened.insert(name);
      EnterOn(window, {}, &names);
    });
    EXPECT_FALSE(names.empty()) << row.what << ": no button";
    for (const std::string& name : names) {
      std::vector<std::string> clicked;
      row.open([&](QWidget* window) { clicked = EnterOn(window, name, nullptr); });
      EXPECT_EQ(clicked, std::vector<std::string>{name}) << row.what << ": Enter on " << name;
    }
  }
  for (const char* name : test::kEnterKeyWindows)
    EXPECT_TRUE(opened.count(name)) << name << " is listed as a window with buttons, but no row opens it";
}

}  // namespace
}  // namespace tavo
