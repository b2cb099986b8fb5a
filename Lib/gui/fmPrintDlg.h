#pragma once
// The "Print" dialog that every printing window shows before it prints: printer,
// margins and their unit, colour, orientation, pages, fonts and grid lines.
#include <QDialog>
#include <array>
#include <functional>
#include <string>

#include "print/PrintDialogModel.h"
#include "print/PrintSettings.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace tavo {

class tCappedNumber;

// Where the first PDF of a run is proposed: "Tavo.pdf" in the documents folder, else in
// the home folder.
std::string DefaultPdfPath();

// "Printing cannot start on %s" with the printer's name, logged and shown as an error.
void ShowPrintingCannotStart(const std::string& printer);
// Says that the pages chosen hold no page of a printout of the given pages.
void ShowPageRangeHoldsNoPage(std::int64_t first, std::int64_t last, std::int64_t pages);

class TPrintDialogForm final : public QDialog {
  Q_OBJECT

 public:
  TPrintDialogForm(int pageCount, int helpContext, const std::string& title, const tPrintSettings& settings,
                   QWidget* parent = nullptr);
  ~TPrintDialogForm() override;

  // Shows the dialog modally; true when "Print" was pressed, and only then are the
  // settings changed. With a page counter the pages follow every choice made in the
  // dialog, and margins that leave the printout no room are refused.
  static bool ShowPrintDialog(const tPrintout& printout, int pageCount, int helpContext, const std::string& title,
                              tPrintSettings& settings, const tPageCounter& counter = {});

  // The printout the dialog is shown for (ShowPrintDialog); null until then.
  const tPrintout* Printout() const { return printout_; }
  void SetPrintout(const tPrintout& printout) { printout_ = &printout; }
  // The pages of the printout for the choices made so far.
  int PageCount() const { return model_.PageCount; }

  // Counts the pages of the printout as the choices change (before LoadControls).
  void SetPageCounter(tPageCounter counter) { counter_ = std::move(counter); }

  // Fills the controls from the dialog's copy of the settings.
  void LoadControls();
  const tPrintSettings& Settings() const { return model_.Settings; }
  int HelpContext() const { return helpContext_; }

  // The font picker behind the font labels (Qt's font dialog unless a test sets one);
  // nullptr restores Qt's.
  using tFontChooser = std::function<bool(QWidget* parent, tFontRec& font)>;
  static void SetFontChooser(tFontChooser chooser);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void BuildControls();
  void ShowMargins(bool inches);
  void StoreLeftEdit();
  void ApplyAllEqual();
  void ShowFonts();
  void ChooseFont(bool mainFont);
  void SelectColorBox(tColorRef color);
  void SetupClicked();
  void PrintClicked();
  void SelectListedPrinter(const std::string& name);
  // The name of the printer chosen in the list (the default printer with none).
  std::string ListedPrinter() const;
  tPrintChoices Choices() const;
  // The settings the controls make, on the listed printer.
  tPrintSettings ChosenSettings() const;
  // The pages of the choices made, shown as the last page while "Entire Document" is chosen.
  void Recount();
  // Each field shows what it takes ("Print" may come with a field not yet left).
  void FixUpFields();
  // Refuses margins that leave the printout no room; true when it did.
  bool RefuseNoRoom(const tPrintSettings& chosen, std::int64_t pages);
  void Refuse(const tPrintRefusal& refusal);

  tPrintDialogModel model_;
  tPageCounter counter_;
  const tPrintout* printout_ = nullptr;
  // The limits of the margin fields (left, right, top, bottom).
  std::array<tCappedNumber*, 4> marginNumbers_{};
  int helpContext_;
  std::string title_;

  QTabWidget* pages_ = nullptr;
  QComboBox* cbxPrinters = nullptr;
  QPushButton* BtnSetup = nullptr;
  QCheckBox* ckBxAllEqual = nullptr;
  QLineEdit* edLeft = nullptr;
  QLineEdit* edRight = nullptr;
  QLineEdit* edTop = nullptr;
  QLineEdit* edbottom = nullptr;
  QRadioButton* rbInches = nullptr;
  QRadioButton* rbCentimeters = nullptr;
  QRadioButton* rbFullDoc = nullptr;
  QRadioButton* rbPages = nullptr;
  QLineEdit* edStart = nullptr;
  QLineEdit* edStop = nullptr;
  QRadioButton* rbColor = nullptr;
  QRadioButton* rbBlackWhite = nullptr;
  QRadioButton* rbPortrait = nullptr;
  QRadioButton* rbLandscape = nullptr;
  QLabel* lbMainFont = nullptr;
  QLabel* lbColHdg = nullptr;
  QComboBox* cbxColHdg = nullptr;
  QCheckBox* cbLineHdg = nullptr;
  QCheckBox* cbLinesVert = nullptr;
  QCheckBox* cbLinesHorz = nullptr;
  QCheckBox* cbLinesAround = nullptr;
  QPushButton* btnDefault = nullptr;
  QPushButton* BtnPrint = nullptr;
  QPushButton* BtnCancel = nullptr;
};

}  // namespace tavo
