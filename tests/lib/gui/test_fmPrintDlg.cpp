/*
 * Drives the print options dialog by its widget names. It uses synthesized keys and clicks, a
 * recording dialog seam that answers the PDF save picker, and hooks for the font chooser, the page
 * counter and the printer lister. Each test builds a TPrintDialogForm with a page count, help
 * context and caption, and calls LoadControls to fill the widgets from the settings. It then
 * changes widgets, presses Print, and reads Settings() or the messages shown. Tests skip on
 * machines that list printers, so the printer box shows the PDF printer. The page counter tests
 * check that each choice recounts the pages, and the last test checks that listing printers stays
 * off the window's thread.
 */
#include "gui/fmPrintDlg.h"

#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include "GuiTest.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "TestSupport.h"
#include "platform/Locale.h"
#include "platform/QtText.h"
#include "platform/UserDialogs.h"
#include "gui/QtPrinter.h"
#include "gui/uPrintSupport.h"

namespace tavo {
namespace {

// A printout named "wheel", passed to ShowPrintDialog.
const tPrintout kWheelPrintout("wheel");


// Sends press and release straight to the widget with sendEvent, so no window needs to be shown or
// focused. text is what the key types.
void SendKey(QWidget* widget, int key, const QString& text = {}) {
  QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &press);
  QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
  QApplication::sendEvent(widget, &release);
}

// Types into an edit as the user does, replacing its text.
void Type(QLineEdit* edit, const QString& text) {
  // Selecting everything first makes the first character replace the old text. Each character then
  // goes through the edit's input checks as if typed.
  edit->selectAll();
  for (QChar c : text) SendKey(edit, c.unicode(), QString(c));
}

void ClickLabel(QLabel* label) {
  // A point inside the label's top-left corner. A press and release there count as a click on the
  // label.
  const QPointF at(2, 2);
  QMouseEvent press(QEvent::MouseButtonPress, at, label->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(label, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, label->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(label, &release);
}

class PrintDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dialogsGuard_.emplace(&dialogs_);
    // Machines with real printers skip these tests, because the printer box would list those
    // printers.
    if (!QPrinterInfo::availablePrinterNames().isEmpty()) GTEST_SKIP() << "printers installed";
    // An empty PDF file name, so each test's Print sets its own.
    SystemPrinter().SetPdfFileName("");
  }
  void TearDown() override {
    dialogsGuard_.reset();
    TPrintDialogForm::SetFontChooser(nullptr);
  }

  std::unique_ptr<TPrintDialogForm> Open(const tPrintSettings& settings, int pages = 3) {
    // The arguments are the page count, help context 1234 and the caption "Filters", which gives
    // the title "Print Filters".
    auto form = std::make_unique<TPrintDialogForm>(pages, 1234, "Filters", settings);
    form->LoadControls();
    return form;
  }
  template <class T>
  static T* Find(TPrintDialogForm& form, const char* name) {
    T* widget = form.findChild<T*>(QString::fromLatin1(name));
    // A missing widget fails the test but still returns null.
    EXPECT_NE(widget, nullptr) << name;
    return widget;
  }
  static QLineEdit* Edit(TPrintDialogForm& form, const char* name) { return Find<QLineEdit>(form, name); }

  // Presses "Print" with the PDF file answered.
  void Print(TPrintDialogForm& form) {
    // Answers the save picker that Print opens with a file in the test's temporary folder.
    dialogs_.SaveFileAnswers = {dir_.File("out.pdf")};
    Find<QPushButton>(form, "BtnPrint")->click();
  }

  // English format settings show margins with a decimal point, such as "0.500".
  ScopedFormatSettings english_{test::EnglishFormat()};
  tRecordingDialogs dialogs_;
  std::optional<test::tScopedDialogs> dialogsGuard_;
  test::TempDir dir_;
};

TEST_F(PrintDialogTest, OpensWithTheSettings) {
  auto form = Open(tPrintSettings{});
  EXPECT_EQ(form->windowTitle(), "Print Filters");
  EXPECT_EQ(form->HelpContext(), 1234);
  auto* printers = Find<QComboBox>(*form, "cbxPrinters");
  EXPECT_EQ(printers->currentText(), kPdfPrinterName);
  // The default margin is 0.5 inch, shown with three decimals.
  EXPECT_EQ(Edit(*form, "edLeft")->text(), "0.500");
  EXPECT_TRUE(Find<QRadioButton>(*form, "rbInches")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(*form, "rbFullDoc")->isChecked());
  EXPECT_EQ(Edit(*form, "edStart")->text(), "1");
  // The stop page defaults to the page count, 3.
  EXPECT_EQ(Edit(*form, "edStop")->text(), "3");
  EXPECT_TRUE(Find<QRadioButton>(*form, "rbColor")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(*form, "rbPortrait")->isChecked());
  test::Screenshot(form.get(), "PrintDialog");
  EXPECT_EQ(Find<QLabel>(*form, "lbMainFont")->text(), "Tahoma 9 pt Black");
  EXPECT_EQ(Find<QLabel>(*form, "lbColHdg")->text(), "Tahoma 7 pt Bold White");
  EXPECT_EQ(Find<QComboBox>(*form, "cbxColHdg")->currentText(), "Blue");
  EXPECT_TRUE(Find<QCheckBox>(*form, "cbLinesHorz")->isChecked());

  tPrintSettings s;
  s.PrinterID = "Gone";
  s.Portrait = false;
  s.ForceBW = true;
  s.HorzLines = 0;
  form = Open(s);
  // A printer ID that is not installed leaves no printer selected.
  EXPECT_EQ(Find<QComboBox>(*form, "cbxPrinters")->currentIndex(), -1);  // not installed
  EXPECT_TRUE(Find<QRadioButton>(*form, "rbLandscape")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(*form, "rbBlackWhite")->isChecked());
  EXPECT_FALSE(Find<QCheckBox>(*form, "cbLinesHorz")->isChecked());
}

TEST_F(PrintDialogTest, EqualAndUnequalMargins) {
  auto form = Open(tPrintSettings{});
  auto* allEqual = Find<QCheckBox>(*form, "ckBxAllEqual");
  EXPECT_TRUE(allEqual->isChecked());
  // With all margins equal, only the left edit can be typed in.
  for (const char* name : {"edRight", "edTop", "edbottom"}) EXPECT_FALSE(Edit(*form, name)->isEnabled()) << name;
  EXPECT_TRUE(Edit(*form, "edLeft")->isEnabled());

  tPrintSettings s;
  // Margins go in the order Left, Right, Top, Bottom, as edRight showing 0.250 and the Print
  // result below confirm.
  s.Margins = {0.5, 0.25, 0.5, 0.5};
  form = Open(s);
  allEqual = Find<QCheckBox>(*form, "ckBxAllEqual");
  EXPECT_FALSE(allEqual->isChecked());
  for (const char* name : {"edRight", "edTop", "edbottom"}) EXPECT_TRUE(Edit(*form, name)->isEnabled()) << name;
  EXPECT_EQ(Edit(*form, "edRight")->text(), "0.250");

  // Unequal margins are read from their edits.
  Edit(*form, "edTop")->setText("1.25");
  Print(*form);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(form->Settings().Margins, (tPrintMargins{0.5, 0.25, 1.25, 0.5}));
  EXPECT_EQ(form->Settings().PrinterID, kPdfPrinterName);
  // The save picker's caption is the PDF printer's name.
  EXPECT_EQ(dialogs_.SaveFileCaptions, std::vector<std::string>{kPdfPrinterName});
  // The first PDF is proposed in a real folder, not wherever the program was started.
  EXPECT_EQ(dialogs_.SaveFileProposals, std::vector<std::string>{DefaultPdfPath()});
  EXPECT_TRUE(QDir(ToQString(DefaultPdfPath())).isAbsolute());
  // The picked file becomes the system printer's PDF file name.
  EXPECT_EQ(SystemPrinter().PdfFileName(), dir_.File("out.pdf"));

  // Checking the box spreads the left edit over the other three.
  form = Open(s);
  allEqual = Find<QCheckBox>(*form, "ckBxAllEqual");
  Edit(*form, "edLeft")->setText("0.3");
  allEqual->click();
  EXPECT_TRUE(allEqual->isChecked());
  for (const char* name : {"edLeft", "edRight", "edTop", "edbottom"}) EXPECT_EQ(Edit(*form, name)->text(), "0.300") << name;
  EXPECT_FALSE(Edit(*form, "edRight")->isEnabled());
}

TEST_F(PrintDialogTest, EnterInTheLeftEditSetsAllFourMargins) {
  auto form = Open(tPrintSettings{});
  auto* left = Edit(*form, "edLeft");
  Type(left, "0.75");
  dialogs_.SaveFileAnswers = {dir_.File("out.pdf")};
  // Return in the left edit presses Print, whose picker answer is set just before. Since the box
  // is checked, the typed 0.75 goes to all four margins.
  SendKey(left, Qt::Key_Return);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(form->Settings().Margins, (tPrintMargins{0.75, 0.75, 0.75, 0.75}));
}

TEST_F(PrintDialogTest, UnitSwitchConverts) {
  tPrintSettings s;
  s.Margins = {1, 0.5, 0.5, 0.5};
  auto form = Open(s);
  Find<QRadioButton>(*form, "rbCentimeters")->click();
  // 1 inch is 2.540 cm and 0.5 inch is 1.270 cm.
  EXPECT_EQ(Edit(*form, "edLeft")->text(), "2.540");
  EXPECT_EQ(Edit(*form, "edRight")->text(), "1.270");
  Find<QRadioButton>(*form, "rbInches")->click();
  // Converting back gives exactly 1.000.
  EXPECT_EQ(Edit(*form, "edLeft")->text(), "1.000");
  Find<QRadioButton>(*form, "rbCentimeters")->click();
  Print(*form);
  EXPECT_FALSE(form->Settings().Inches);
  // Margins are saved in the chosen unit, so 0.5 inch is saved as 1.27 cm.
  EXPECT_DOUBLE_EQ(form->Settings().Margins.Right, 1.27);
}

TEST_F(PrintDialogTest, HeadingFontIsCappedAtTheMainFont) {
  tPrintSettings s;
  s.ColHdgFont.Size = 12;
  auto form = Open(s);
  // A 12 pt heading under the 9 pt main font opens as 9 pt.
  EXPECT_EQ(Find<QLabel>(*form, "lbColHdg")->text(), "Tahoma 9 pt Bold White");

  // A larger heading font chosen in the dialog is capped again by "Print".
  TPrintDialogForm::SetFontChooser([](QWidget*, tFontRec& font) {
    // Every font the chooser is asked about comes back as 14 pt in colour 0x0000FF, which the
    // label names Red.
    font.Size = 14;
    font.Color = 0x0000FF;
    return true;
  });
  ClickLabel(Find<QLabel>(*form, "lbColHdg"));
  // The label shows the choice uncapped until Print.
  EXPECT_EQ(Find<QLabel>(*form, "lbColHdg")->text(), "Tahoma 14 pt Bold Red");
  Print(*form);
  // Print caps the size at 9 but keeps the bold style and the chosen colour.
  EXPECT_EQ(form->Settings().ColHdgFont, (tFontRec{"Tahoma", 9, tFontRec::fsBold, 0x0000FF}));

  form = Open(tPrintSettings{});
  ClickLabel(Find<QLabel>(*form, "lbMainFont"));
  EXPECT_EQ(Find<QLabel>(*form, "lbMainFont")->text(), "Tahoma 14 pt Red");
  // The main font has no cap, and it reaches Settings at once, before Print.
  EXPECT_EQ(form->Settings().MainFont.Size, 14);
}

TEST_F(PrintDialogTest, ColourAndBlackAndWhite) {
  auto form = Open(tPrintSettings{});
  auto* colorBox = Find<QComboBox>(*form, "cbxColHdg");
  auto* blackWhite = Find<QRadioButton>(*form, "rbBlackWhite");
  // The caption shows "Black & White", not a mnemonic on the space.
  EXPECT_EQ(blackWhite->text(), "Black && White");
  blackWhite->click();
  // Black and white switches the heading colour box to Black.
  EXPECT_EQ(colorBox->currentText(), "Black");
  Print(*form);
  EXPECT_TRUE(form->Settings().ForceBW);
  // ColHdgBack follows the colour box, so Black is stored as 0x000000.
  EXPECT_EQ(form->Settings().ColHdgBack, 0x000000u);

  // Reopening from the saved settings starts in black and white.
  form = Open(form->Settings());
  colorBox = Find<QComboBox>(*form, "cbxColHdg");
  Find<QRadioButton>(*form, "rbColor")->click();
  // Going back to colour restores Blue.
  EXPECT_EQ(colorBox->currentText(), "Blue");
  Find<QRadioButton>(*form, "rbLandscape")->click();
  Find<QCheckBox>(*form, "cbLinesHorz")->click();
  Print(*form);
  EXPECT_FALSE(form->Settings().ForceBW);
  // Blue is stored as 0xFF0000, and the next test sees it drawn as qRgb(0, 0, 255).
  EXPECT_EQ(form->Settings().ColHdgBack, 0xFF0000u);
  EXPECT_FALSE(form->Settings().Portrait);
  // The horizontal lines box is on by default, so one click turns HorzLines off.
  EXPECT_EQ(form->Settings().HorzLines, 0);
}

// The column-heading caption is drawn on the heading background that the printout uses,
// so its white default can be read.
TEST_F(PrintDialogTest, HeadingCaptionIsShownOnTheHeadingBackground) {
  struct tCase {
    const char* choose;  // a colour box entry, a radio button, or nothing
    QRgb back;
  };
  const tCase cases[] = {{nullptr, qRgb(0, 0, 255)}, {"rbBlackWhite", qRgb(0, 0, 0)}, {"Yellow", qRgb(255, 255, 0)}};
  for (const tCase& c : cases) {
    auto form = Open(tPrintSettings{});
    auto* colorBox = Find<QComboBox>(*form, "cbxColHdg");
    // Names starting with 'r' are radio buttons, and other names are colour box entries.
    if (c.choose != nullptr && c.choose[0] == 'r') {
      Find<QRadioButton>(*form, c.choose)->click();
    } else if (c.choose != nullptr) {
      colorBox->setCurrentIndex(colorBox->findText(c.choose));
      // setCurrentIndex alone does not emit activated, so the signal is emitted as a user's pick
      // would emit it.
      emit colorBox->activated(colorBox->currentIndex());
    }
    auto* caption = Find<QLabel>(*form, "lbColHdg");
    // Sized to its size hint, so the grab holds just the caption.
    caption->resize(caption->sizeHint());
    const QImage shot = caption->grab().toImage();
    // Pixel (1, 1) is expected to show the heading background.
    EXPECT_EQ(shot.pixelColor(1, 1).rgb(), c.back) << (c.choose ? c.choose : "default");
    bool white = false;
    for (int y = 0; y < shot.height() && !white; ++y)
      for (int x = 0; x < shot.width() && !white; ++x) white = shot.pixelColor(x, y).lightness() > 240;
    EXPECT_TRUE(white) << "the white caption is drawn";
  }
}

TEST_F(PrintDialogTest, PagesTwoToThree) {
  // Five pages with the full document selected print pages 1 to 5.
  auto form = Open(tPrintSettings{}, 5);
  Print(*form);
  EXPECT_EQ(form->Settings().FirstPage, 1);
  EXPECT_EQ(form->Settings().LastPage, 5);

  form = Open(tPrintSettings{}, 5);
  Type(Edit(*form, "edStart"), "2");
  // Typing a start page switches the range to Pages.
  EXPECT_TRUE(Find<QRadioButton>(*form, "rbPages")->isChecked());
  Type(Edit(*form, "edStop"), "3");
  Print(*form);
  EXPECT_EQ(form->Settings().FirstPage, 2);
  EXPECT_EQ(form->Settings().LastPage, 3);
}

TEST_F(PrintDialogTest, DefaultButtonReloads) {
  tPrintSettings s;
  s.Margins = {1, 2, 3, 4};
  s.ForceBW = true;
  auto form = Open(s);
  Find<QPushButton>(*form, "btnDefault")->click();
  EXPECT_EQ(Edit(*form, "edbottom")->text(), "0.500");
  EXPECT_TRUE(Find<QCheckBox>(*form, "ckBxAllEqual")->isChecked());
  EXPECT_TRUE(Find<QRadioButton>(*form, "rbColor")->isChecked());
  // Default reloads DefaultPrintSettings in full, including margins and colour.
  EXPECT_EQ(form->Settings(), DefaultPrintSettings);
}

TEST_F(PrintDialogTest, NoFileOrABadFileKeepsTheDialogOpen) {
  tPrintSettings s;
  s.Margins = {1, 1, 1, 1};
  auto form = Open(s);
  Find<QPushButton>(*form, "BtnPrint")->click();  // the file picker is cancelled
  EXPECT_NE(form->result(), QDialog::Accepted);

  // A folder that does not exist makes the save fail with an error message, and the dialog stays
  // open.
  dialogs_.SaveFileAnswers = {dir_.File("missing/dir/out.pdf")};
  Find<QPushButton>(*form, "BtnPrint")->click();
  EXPECT_NE(form->result(), QDialog::Accepted);
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Icon, tDialogIcon::Error);

  // Escape in an edit rejects the dialog.
  SendKey(Edit(*form, "edLeft"), Qt::Key_Escape);
  EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(PrintDialogTest, ShowPrintDialogChangesSettingsOnlyOnPrint) {
  tPrintSettings s;
  s.Margins = {1, 1, 1, 1};
  // 50 ms after ShowPrintDialog starts its modal loop, sets edLeft to 0.25 and clicks the named
  // button.
  auto press = [](const char* button) {
    QTimer::singleShot(50, [button] {
      QWidget* modal = QApplication::activeModalWidget();
      ASSERT_NE(modal, nullptr);
      auto* form = static_cast<TPrintDialogForm*>(modal);
      form->findChild<QLineEdit*>("edLeft")->setText("0.25");
      form->findChild<QPushButton*>(button)->click();
    });
  };
  press("BtnCancel");
  // The arguments are the printout, 2 pages, help context 1, the caption "Wheel" and the settings
  // to change.
  EXPECT_FALSE(TPrintDialogForm::ShowPrintDialog(kWheelPrintout, 2, 1, "Wheel", s));
  // Cancel leaves s as it was passed in.
  EXPECT_EQ(s.Margins.Left, 1.0);

  dialogs_.SaveFileAnswers = {dir_.File("wheel.pdf")};
  press("BtnPrint");
  EXPECT_TRUE(TPrintDialogForm::ShowPrintDialog(kWheelPrintout, 2, 1, "Wheel", s));
  // Print writes back into s. All four margins become 0.25 because s had equal margins, and the
  // last page is the page count, 2.
  EXPECT_EQ(s.Margins, (tPrintMargins{0.25, 0.25, 0.25, 0.25}));
  EXPECT_EQ(s.LastPage, 2);
}

TEST_F(PrintDialogTest, SetupTakesThePrintersOrientation) {
  auto form = Open(tPrintSettings{});
  ASSERT_TRUE(Find<QRadioButton>(*form, "rbPortrait")->isChecked());
  // The system printer is set to landscape before Setup, and the accepted setup dialog hands that
  // orientation to the form.
  SystemPrinter().SetPortrait(false);
  QTimer::singleShot(50, [] {
    auto* setup = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    ASSERT_NE(setup, nullptr);
    setup->accept();
  });
  Find<QPushButton>(*form, "BtnSetup")->click();
  EXPECT_TRUE(Find<QRadioButton>(*form, "rbLandscape")->isChecked());
  EXPECT_EQ(Find<QComboBox>(*form, "cbxPrinters")->currentText(), kPdfPrinterName);
  // Restores portrait for the tests that follow.
  SystemPrinter().SetPortrait(true);
}

// Margins that leave no room are refused with a message that says so: the dialog stays
// open and nothing is printed. The fields take no more than 100 inches and no letters.
TEST_F(PrintDialogTest, MarginsThatLeaveNoRoomAreRefused) {
  // "9" and "99" stay as typed, while "1e300" and "99999" are shown as 100.000 after Print.
  struct tCase {
    const char* typed;
    const char* shown;
  } cases[] = {{"9", "9"}, {"99", "99"}, {"1e300", "100.000"}, {"99999", "100.000"}};
  for (const tCase& c : cases) {
    auto form = Open(tPrintSettings{});
    auto* left = Edit(*form, "edLeft");
    form->show();
    left->setFocus();
    Type(left, c.typed);
    dialogs_.Messages.clear();
    dialogs_.SaveFileCaptions.clear();
    Print(*form);
    EXPECT_EQ(left->text(), c.shown) << c.typed;
    EXPECT_NE(form->result(), QDialog::Accepted) << c.typed;
    ASSERT_EQ(dialogs_.Messages.size(), 1u) << c.typed;
    EXPECT_EQ(dialogs_.Messages[0].Text, "The margins leave no room for the printout.");
    // Equal margins of 9 inches or more leave a printable area of 0 by 0 inches.
    EXPECT_NE(dialogs_.Messages[0].Detail.find("the margins leave 0.000 by 0.000 inches"), std::string::npos)
        << dialogs_.Messages[0].Detail;
    EXPECT_TRUE(dialogs_.SaveFileCaptions.empty()) << "no file is asked for";
    // Margins that leave room print.
    Type(left, "0.75");
    Print(*form);
    EXPECT_EQ(form->result(), QDialog::Accepted) << c.typed;
  }
}

// The margin fields take the locale's decimal separator, as they show it.
TEST_F(PrintDialogTest, MarginsTakeTheLocalesDecimalSeparator) {
  tFormatSettings german = test::EnglishFormat();
  german.DecimalSeparator = ',';
  german.ThousandSeparator = ".";
  // A comma decimal and point thousands, for this test only.
  ScopedFormatSettings scoped(german);
  auto form = Open(tPrintSettings{});
  auto* left = Edit(*form, "edLeft");
  EXPECT_EQ(left->text(), "0,500");
  Type(left, "1.2,75");  // the point is no decimal separator here
  EXPECT_EQ(left->text(), "12,75");
  Type(left, "1,25");
  // "1,25" reads as 1.25 inches, and the equal box spreads it to all four margins.
  Print(*form);
  ASSERT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(form->Settings().Margins, (tPrintMargins{1.25, 1.25, 1.25, 1.25}));
}

TEST_F(PrintDialogTest, ABackwardPageRangeIsRefusedWithWhatIsWrong) {
  auto form = Open(tPrintSettings{}, 11);
  Type(Edit(*form, "edStart"), "3");
  Type(Edit(*form, "edStop"), "2");
  Print(*form);
  EXPECT_NE(form->result(), QDialog::Accepted);
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Text, "Pages 3 to 2 run backwards: the first page comes after the last.");
  // A page beyond the last comes back to the last.
  Type(Edit(*form, "edStop"), "40");
  Print(*form);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  // A stop page of 40 on 11 pages is set back to 11, and printing goes ahead.
  EXPECT_EQ(Edit(*form, "edStop")->text(), "11");
  EXPECT_EQ(form->Settings().FirstPage, 3);
  EXPECT_EQ(form->Settings().LastPage, 11);
}

// With a page counter the pages follow the orientation, the margins and the fonts chosen,
// and "Entire Document" prints every page of the choices made.
TEST_F(PrintDialogTest, ThePagesFollowEveryChoiceMade) {
  std::vector<tPrintSettings> counted;
  // Counts pages from the settings: 2 for portrait or 3 for landscape, plus int(Top * 4), plus 10
  // when the main font is above 9 pt. A left margin over 3 inches gives 0.
  auto counter = [&](const tPrintSettings& s) -> std::int64_t {
    counted.push_back(s);
    if (s.Margins.Left > 3) return 0;  // no room for its columns
    return (s.Portrait ? 2 : 3) + static_cast<std::int64_t>(s.Margins.Top * 4) + (s.MainFont.Size > 9 ? 10 : 0);
  };
  tPrintSettings start;
  start.Margins = {0.5, 0.5, 0.5, 0.5};
  auto form = std::make_unique<TPrintDialogForm>(1, 0, "Index", start);
  form->SetPageCounter(counter);
  form->LoadControls();
  auto* stop = Edit(*form, "edStop");
  // Portrait with Top 0.5 gives 2 + 2 = 4.
  EXPECT_EQ(stop->text(), "4");
  // The first count already uses the PDF printer.
  EXPECT_EQ(counted.back().PrinterID, kPdfPrinterName);
  Find<QRadioButton>(*form, "rbLandscape")->click();
  // Landscape gives 3 + 2 = 5.
  EXPECT_EQ(stop->text(), "5");
  Find<QCheckBox>(*form, "ckBxAllEqual")->click();  // unequal: each edit its own
  auto* top = Edit(*form, "edTop");
  form->show();
  QApplication::setActiveWindow(form.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
  top->setFocus();
  Type(top, "1");
  Find<QPushButton>(*form, "btnDefault")->setFocus();  // the edit is left
  // Once the focus leaves the edit, Top 1 inch gives 3 + 4 = 7.
  EXPECT_EQ(stop->text(), "7");
  TPrintDialogForm::SetFontChooser([](QWidget*, tFontRec& font) {
    font.Size = 12;
    return true;
  });
  ClickLabel(Find<QLabel>(*form, "lbMainFont"));
  // A 12 pt main font adds 10, giving 17.
  EXPECT_EQ(stop->text(), "17");
  Print(*form);
  ASSERT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(form->Settings().FirstPage, 1);
  EXPECT_EQ(form->Settings().LastPage, 17);
  EXPECT_FALSE(form->Settings().Portrait);

  // A range chosen stays as typed while the count changes.
  form = std::make_unique<TPrintDialogForm>(1, 0, "Index", start);
  form->SetPageCounter(counter);
  form->LoadControls();
  Type(Edit(*form, "edStart"), "2");
  Type(Edit(*form, "edStop"), "3");
  Find<QRadioButton>(*form, "rbLandscape")->click();
  // The typed stop page 3 stays, though the count rose to 5.
  EXPECT_EQ(Edit(*form, "edStop")->text(), "3");
  Print(*form);
  EXPECT_EQ(form->Settings().FirstPage, 2);
  EXPECT_EQ(form->Settings().LastPage, 3);

  // Also while it shrinks: a range that the count leaves empty, or that starts past the
  // last page, keeps its fields, is said and prints nothing; one that starts within the
  // pages prints to the last.
  struct tShrink {
    std::int64_t portrait, landscape;  // the pages of either orientation
    const char *first, *last;
    bool landscapeAfter;  // chosen after the range was typed
    const char* said;     // empty: printed
    int printedFirst, printedLast;
  };
  // In the first case landscape shrinks 5 pages to 2, so 4 to 5 holds nothing. In the second, 2000
  // to 2001 starts past 943 pages. The third, page 3, uses the wording for a single page. The
  // last, 2 to 5, starts inside the pages and prints 2 to 2.
  const tShrink shrinks[] = {
      {5, 2, "4", "5", true, "Pages 4 to 5 hold no page of this printout, which has 2 pages.", 0, 0},
      {943, 943, "2000", "2001", false, "Pages 2000 to 2001 hold no page of this printout, which has 943 pages.", 0, 0},
      {5, 2, "3", "3", true, "Page 3 holds no page of this printout, which has 2 pages.", 0, 0},
      {5, 2, "2", "5", true, "", 2, 2},
  };
  for (const tShrink& c : shrinks) {
    const std::string name = std::string(c.first) + " to " + c.last;
    form = std::make_unique<TPrintDialogForm>(1, 0, "Index", start);
    // The counter captures c by reference, and it is used only while this form lives.
    form->SetPageCounter([&c](const tPrintSettings& s) -> std::int64_t { return s.Portrait ? c.portrait : c.landscape; });
    form->LoadControls();
    Type(Edit(*form, "edStart"), c.first);
    Type(Edit(*form, "edStop"), c.last);
    if (c.landscapeAfter) Find<QRadioButton>(*form, "rbLandscape")->click();
    dialogs_.Messages.clear();
    Print(*form);
    // An empty said string means the range is expected to print.
    if (*c.said) {
      EXPECT_NE(form->result(), QDialog::Accepted) << name;
      EXPECT_EQ(Edit(*form, "edStart")->text(), c.first) << name;
      EXPECT_EQ(Edit(*form, "edStop")->text(), c.last) << name;
      ASSERT_EQ(dialogs_.Messages.size(), 1u) << name;
      EXPECT_EQ(dialogs_.Messages[0].Text, c.said) << name;
      EXPECT_NE(dialogs_.Messages[0].Detail.find("Nothing was printed."), std::string::npos) << name;
    } else {
      ASSERT_EQ(form->result(), QDialog::Accepted) << name;
      EXPECT_TRUE(dialogs_.Messages.empty()) << name;
      EXPECT_EQ(form->Settings().FirstPage, c.printedFirst) << name;
      EXPECT_EQ(form->Settings().LastPage, c.printedLast) << name;
    }
  }

  // Margins the printout's own layout has no room for.
  start.Margins.Right = 0.25;
  form = std::make_unique<TPrintDialogForm>(1, 0, "Index", start);
  form->SetPageCounter(counter);
  form->LoadControls();
  // Left 3.5 makes the counter return 0 pages, so the message blames the printout's layout.
  Type(Edit(*form, "edLeft"), "3.5");
  dialogs_.Messages.clear();
  Print(*form);
  EXPECT_NE(form->result(), QDialog::Accepted);
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_NE(dialogs_.Messages[0].Detail.find("too little for the columns and rows of this printout"), std::string::npos)
      << dialogs_.Messages[0].Detail;
}

// A print system slow to list its printers holds the dialog up for at most the deadline,
// once: the printers are listed off the window's thread, and the choices made then (each
// counting the pages on the counting printer) do not wait for it again.
TEST_F(PrintDialogTest, ASlowPrintSystemCannotHoldTheDialogUp) {
  // The lister blocks until released or until 30 s pass. It counts each call, and each call made
  // on the window's thread.
  struct tSlow {
    std::mutex Mutex;
    std::condition_variable Released;
    bool Release = false;
    std::atomic<int> Asked{0}, OnWindowThread{0};
  };
  auto slow = std::make_shared<tSlow>();
  const std::thread::id window = std::this_thread::get_id();
  SetPrinterLister([slow, window] {
    ++slow->Asked;
    if (std::this_thread::get_id() == window) ++slow->OnWindowThread;
    std::unique_lock<std::mutex> lock(slow->Mutex);
    slow->Released.wait_for(lock, std::chrono::seconds(30), [&] { return slow->Release; });
    return tPrinterListing{{"Slow Printer"}, "Slow Printer"};
  });
  auto counter = [](const tPrintSettings& s) -> std::int64_t {
    tPrintSupport job;
    // Each count starts a print job on the counting printer, so the choices below also check that
    // this job does not wait for the listing.
    job.BeginPrint(CountingPrinter(), s, "Index", nullptr, s.MainFont, s.MainFont);
    return s.Portrait ? 2 : 3;
  };
  QElapsedTimer timer;
  timer.start();
  auto form = std::make_unique<TPrintDialogForm>(1, 0, "Index", tPrintSettings{});
  form->SetPageCounter(counter);
  form->LoadControls();
  // Opening may wait up to the listing deadline, plus 3 s of slack.
  EXPECT_LT(timer.elapsed(), kPrinterListDeadlineMs + 3000) << "opening";
  // Until the listing answers, the printer box shows the PDF printer.
  EXPECT_EQ(Find<QComboBox>(*form, "cbxPrinters")->currentText(), kPdfPrinterName);
  timer.restart();
  Find<QRadioButton>(*form, "rbLandscape")->click();
  Find<QRadioButton>(*form, "rbBlackWhite")->click();
  auto* printers = Find<QComboBox>(*form, "cbxPrinters");
  // Picking the printer again also recounts the pages.
  emit printers->activated(printers->currentIndex());
  // Landscape gives the counter's 3.
  EXPECT_EQ(Edit(*form, "edStop")->text(), "3");
  // None of them waits for the print system again.
  EXPECT_LT(timer.elapsed(), kPrinterListDeadlineMs) << "the choices";
  EXPECT_EQ(slow->OnWindowThread, 0);
  // Opening and all three choices together asked the lister once, and never on the window's
  // thread.
  EXPECT_EQ(slow->Asked, 1);
  // The form is destroyed before the lister is released.
  form.reset();

  {
    const std::lock_guard<std::mutex> lock(slow->Mutex);
    slow->Release = true;
  }
  slow->Released.notify_all();
  // Once it has answered, the dialog lists what it said.
  EXPECT_TRUE(test::WaitFor([] { return ListedPrinters().Names == std::vector<std::string>{"Slow Printer"}; }));
  // Removes the lister for the tests that follow.
  SetPrinterLister(nullptr);
  EXPECT_EQ(slow->OnWindowThread, 0);
}

}  // namespace
}  // namespace tavo
