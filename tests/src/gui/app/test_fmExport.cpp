/*
 * Tests the export dialog. Rules are parsed from text, shown by TExportForm::Execute, and the
 * result is read back as text. OnNextModalOf runs its callback while the dialog is modal, so the
 * callback can inspect and click it. Execute returns true only on Export and changes the rules
 * only then; Cancel, Esc and reject return false.
 */
#include "gui/app/fmExport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include "GuiTest.h"
#include "gui/app/EditAlign.h"

namespace tavo {
namespace {

TEST(ExportForm, ShowsTheRulesAndHandsBackWhatTheUserSet) {
  tExportRules rules;
  ExportRulesFromText(rules, "[MultiColumn,notepad],Tab,100,2,0");
  bool shown = false;
  test::OnNextModalOf<TExportForm>([&](TExportForm* f) {
    shown = true;
    EXPECT_EQ(f->windowTitle(), "Export Wheel");
    EXPECT_TRUE(test::Child<QCheckBox>(f, "cbMultiColumn")->isChecked());
    EXPECT_TRUE(test::Child<QCheckBox>(f, "cbNotepad")->isChecked());
    EXPECT_FALSE(test::Child<QCheckBox>(f, "cbClipboard")->isChecked());
    EXPECT_TRUE(test::Child<QRadioButton>(f, "rbTab")->isChecked());
    EXPECT_EQ(test::Child<TEditAlign>(f, "edLineWidth")->text(), "100");
    EXPECT_TRUE(test::Child<TEditAlign>(f, "edLineWidth")->isEnabled());
    EXPECT_TRUE(test::Child<TEditAlign>(f, "edLineWidth")->alignment() & Qt::AlignRight);
    // Lines per page only with page headings or form feeds.
    auto* lines = test::Child<TEditAlign>(f, "edLinesPerPage");
    // Both page options start unchecked in these rules, so the lines-per-page field and its
    // caption are disabled.
    EXPECT_FALSE(lines->isEnabled());
    EXPECT_FALSE(test::Child<QLabel>(f, "lbLinesPerPage")->isEnabled());
    // A click on a caption sets its box; the caption draws its bold part.
    auto* caption = test::Child<QLabel>(f, "lbPageHeadings");
    EXPECT_EQ(caption->textFormat(), Qt::RichText);
    EXPECT_EQ(caption->text(), "Include <b>Page Headings</b> on each page.");
    QTest::mouseClick(caption, Qt::LeftButton);
    EXPECT_TRUE(test::Child<QCheckBox>(f, "cbPageHeadings")->isChecked());
    EXPECT_TRUE(lines->isEnabled());
    // Unchecking MultiColumn disables line width, so the width field is enabled only with that
    // option.
    QTest::mouseClick(test::Child<QCheckBox>(f, "cbMultiColumn"), Qt::LeftButton);
    EXPECT_FALSE(test::Child<TEditAlign>(f, "edLineWidth")->isEnabled());
    // The fields take digits only; Enter moves on without closing the dialog.
    lines->setFocus();
    QApplication::processEvents();
    lines->selectAll();
    QTest::keyClicks(lines, "4x5");
    // The x is dropped, leaving the digits.
    EXPECT_EQ(lines->text(), "45");
    auto* margin = test::Child<TEditAlign>(f, "edMargin");
    margin->setFocus();
    QApplication::processEvents();
    margin->selectAll();
    // An emptied margin becomes 0 in the result. Return moves focus away from the field but leaves
    // the dialog open.
    QTest::keyClick(margin, Qt::Key_Backspace);
    QTest::keyClick(margin, Qt::Key_Return);
    EXPECT_TRUE(f->isVisible());
    EXPECT_NE(QApplication::focusWidget(), margin);
    QTest::mouseClick(test::Child<QRadioButton>(f, "rbDash"), Qt::LeftButton);
    test::Screenshot(f, "ExportForm");
    QTest::mouseClick(test::Child<QPushButton>(f, "btnExport"), Qt::LeftButton);
  });
  ASSERT_TRUE(TExportForm::Execute(rules));
  ASSERT_TRUE(shown);
  EXPECT_EQ(ExportRulesToText(rules), "[PageHeadings,notepad],Dash,100,0,45");
}

TEST(ExportForm, DefaultPutsTheDefaultsBackAndCancelChangesNothing) {
  tExportRules rules;
  ExportRulesFromText(rules, "[Sums],Nothing,40,3,10");
  test::OnNextModalOf<TExportForm>([&](TExportForm* f) {
    EXPECT_TRUE(test::Child<QRadioButton>(f, "rbNothing")->isChecked());
    // Default puts back the values of a default-constructed tExportRules: comma, clipboard and 60
    // lines per page.
    QTest::mouseClick(test::Child<QPushButton>(f, "btnDefault"), Qt::LeftButton);
    EXPECT_TRUE(test::Child<QRadioButton>(f, "rbComma")->isChecked());
    EXPECT_FALSE(test::Child<QCheckBox>(f, "cbSums")->isChecked());
    EXPECT_TRUE(test::Child<QCheckBox>(f, "cbClipboard")->isChecked());
    EXPECT_EQ(test::Child<TEditAlign>(f, "edLinesPerPage")->text(), "60");
    EXPECT_EQ(f->Rules(), tExportRules{});
    QTest::mouseClick(test::Child<QPushButton>(f, "btnCancel"), Qt::LeftButton);
  });
  EXPECT_FALSE(TExportForm::Execute(rules));
  // After Cancel the rules read back exactly as they were parsed.
  EXPECT_EQ(ExportRulesToText(rules), "[Sums],Nothing,40,3,10");
  // Esc cancels too.
  test::OnNextModalOf<TExportForm>([](TExportForm* f) { QTest::keyClick(f, Qt::Key_Escape); });
  EXPECT_FALSE(TExportForm::Execute(rules));
}

// A number beyond what the export can use comes back to the most it keeps, so that the
// field shows what is written.
TEST(ExportForm, AFieldShowsTheNumberTheExportTakes) {
  tExportRules rules;
  ExportRulesFromText(rules, "[MultiColumn,PageHeadings],Comma,80,0,60");
  test::OnNextModalOf<TExportForm>([](TExportForm* f) {
    ASSERT_TRUE(QTest::qWaitForWindowActive(f));
    for (const char* name : {"edLineWidth", "edMargin", "edLinesPerPage"}) {
      auto* field = test::Child<TEditAlign>(f, name);
      field->setFocus();
      QApplication::processEvents();
      field->selectAll();
      QTest::keyClicks(field, "999999999999");
      QTest::keyClick(field, Qt::Key_Tab);
      const tExportRules taken = f->Rules();
      const std::int32_t kept = std::string(name) == "edLineWidth" ? taken.LineWidth
                                : std::string(name) == "edMargin"  ? taken.Margin
                                                                   : taken.LinesPerPage;
      EXPECT_EQ(field->text().toStdString(), std::to_string(kept)) << name;
    }
    EXPECT_EQ(f->Rules().LineWidth, kMaxExportLineWidth);
    EXPECT_EQ(f->Rules().Margin, kMaxExportMargin);
    // Rejecting makes Execute return false.
    f->reject();
  });
  EXPECT_FALSE(TExportForm::Execute(rules));
}

TEST(ExportForm, BelongsToTheModalWindowOnTopWhenNoWindowIsActive) {
  // Right after a dialog closed an X display may have no active window; a dialog without
  // an owner would then sit behind the modal window on top.
  QDialog modal;
  modal.setWindowModality(Qt::ApplicationModal);
  modal.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&modal));
  // With no active window, the dialog must still take the shown application-modal dialog as its
  // parent.
  QApplication::setActiveWindow(nullptr);
  QWidget* owner = nullptr;
  test::OnNextModalOf<TExportForm>([&](TExportForm* f) {
    owner = f->parentWidget();
    f->reject();
  });
  tExportRules rules;
  EXPECT_FALSE(TExportForm::Execute(rules));
  EXPECT_EQ(owner, &modal);
}

}  // namespace
}  // namespace tavo
