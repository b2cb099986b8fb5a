// Every window with number boxes, every box found in the window itself: whatever number is
// typed (digit by digit, from the smallest to one far beyond the limit, and the box
// emptied), the window keeps its size, so OK and Cancel never move under the pointer.
// The windows are those of kNumberBoxWindows, which the window tests' main keeps complete.
#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "GuiTest.h"
#include "NumberBoxWindows.h"
#include "WindowTableTest.h"

namespace tavo {
namespace {

// What the window system does after a key: the layout's requests, then the resize.
void Settle() {
  for (int i = 0; i < 3; ++i) {
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
  }
}

// Types each text into the box digit by digit (over its whole text), then empties it; the
// window's size after every key is the size it opened with.
void CheckBox(QWidget* window, QWidget* box, QLineEdit* edit, const std::string& where) {
  const auto size = [window] { return std::to_string(window->width()) + " x " + std::to_string(window->height()); };
  const std::string opened = size();
  const auto same = [&](const std::string& typed) {
    Settle();
    EXPECT_EQ(size(), opened) << where << " after \"" << typed << "\" (shows \"" << edit->text().toStdString() << "\")";
  };
  for (const char* text : {"0", "1", "4", "33", "100", "999999999999"}) {
    box->setFocus();
    edit->selectAll();
    std::string typed;
    for (const char* c = text; *c; ++c) {
      QTest::keyClick(box, *c);
      typed += *c;
      same(typed);
    }
  }
  edit->selectAll();
  QTest::keyClick(box, Qt::Key_Backspace);
  same("(emptied)");
  QTest::keyClick(box, Qt::Key_Tab);
  same("(emptied and left)");
}

using TypedNumbers = test::tNumberBoxTableTest;

TEST_F(TypedNumbers, AWindowKeepsItsSizeWhateverNumberIsTyped) {
  const std::vector<test::tWindowRow> rows = NumberBoxWindowRows();
  // The listed windows the rows opened.
  std::set<std::string> opened;
  for (const test::tWindowRow& row : rows) {
    SCOPED_TRACE(row.what);
    test::OnNextModal([&](QWidget* window) {
      if (!QTest::qWaitForWindowActive(window)) ADD_FAILURE() << "the window never became the active window";
      Settle();
      for (const char* name : test::kNumberBoxWindows)
        if (window->inherits(name)) opened.insert(name);
      const std::string name = window->metaObject()->className();
      for (QAbstractSpinBox* box : test::SpinBoxesOf(window)) {
        if (!box->isVisible() || !box->isEnabled()) continue;
        CheckBox(window, box, box->findChild<QLineEdit*>(), name + " " + box->objectName().toStdString());
      }
      for (QLineEdit* edit : test::NumberEditsOf(window)) {
        if (!edit->isVisible() || !edit->isEnabled()) continue;
        CheckBox(window, edit, edit, name + " " + edit->objectName().toStdString());
      }
      test::EndModalWindows();
    });
    row.open();
  }
  for (const char* name : test::kNumberBoxWindows)
    EXPECT_TRUE(opened.count(name)) << name << " is listed as a window with number boxes, but no row opens it";
}

}  // namespace
}  // namespace tavo
