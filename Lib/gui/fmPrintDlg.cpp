/*
 * The print dialog: a two-tab form (General with printer, margins, page range, colour and
 * orientation; Advanced with fonts, heading background and gridlines) over a model that holds the
 * settings and the page count. ShowPrintDialog builds the form, hands it the printout and an
 * optional page counter, fills the controls with LoadControls, then runs it. Choices that can
 * change pagination call Recount, which asks the counter again and updates the count. "Print"
 * checks, in order, the room left on the paper, the page range, the PDF file name and a trial job,
 * and only then stores the choices in the model and accepts. The file also holds message helpers,
 * the default PDF path and a replaceable font chooser.
 */
#include "gui/fmPrintDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPixmap>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QVBoxLayout>

#include "core/Format.h"
#include "files/uLogging.h"
#include "gui/CappedNumber.h"
#include "gui/QtPrinter.h"
#include "gui/uPrintSupport.h"
#include "gui/WindowHelpers.h"
#include "platform/QtText.h"
#include "platform/UserDialogs.h"

namespace tavo {

namespace {

// One chooser shared by every dialog and created on first use; while it is empty, ChooseFont falls
// back to QtChooseFont.
TPrintDialogForm::tFontChooser& FontChooser() {
  static TPrintDialogForm::tFontChooser chooser;
  return chooser;
}

// The Qt font dialog opens on the current font. On cancel the record is left untouched and false
// is returned. The record's own colour is passed back in, so only the face, size and style change.
bool QtChooseFont(QWidget* parent, tFontRec& font) {
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, FontRecToFont(font), parent);
  if (!ok) return false;
  font = FontToFontRec(chosen, ColorRefToQColor(font.Color));
  return true;
}

// The colour box's standard and extended colours.
constexpr tColorRef kBoxColors[] = {
    0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000, 0x808080, 0xC0C0C0, 0x0000FF,
    0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0,
};

// The button is returned so the caller can keep the pointer; the layout only places it.
QRadioButton* AddRadio(QBoxLayout* layout, const char* caption, const char* name) {
  auto* button = new QRadioButton(QString::fromLatin1(caption));
  button->setObjectName(QString::fromLatin1(name));
  layout->addWidget(button);
  return button;
}

// The caption lives on a separate label in column 0 and the bare box sits in column 1. Both carry
// the same hint, and the buddy link lets the label's mnemonic focus the box.
QCheckBox* AddCheck(QGridLayout* layout, int row, const char* caption, const char* name, const char* hint) {
  auto* label = new QLabel(QString::fromLatin1(caption));
  label->setToolTip(QString::fromLatin1(hint));
  auto* box = new QCheckBox;
  box->setObjectName(QString::fromLatin1(name));
  box->setToolTip(QString::fromLatin1(hint));
  label->setBuddy(box);
  layout->addWidget(label, row, 0);
  layout->addWidget(box, row, 1);
  return box;
}

}  // namespace

// Uses the Documents folder when the platform reports one that exists, else the home folder, and
// names the file Tavo.pdf there. PrintClicked uses it when the printer has no PDF name yet.
std::string DefaultPdfPath() {
  QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
  if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
  return FromQString(QDir(folder).filePath(QStringLiteral("Tavo.pdf")));
}

// The failure is written to the log as well as shown, with the error icon.
void ShowPrintingCannotStart(const std::string& printer) {
  const std::string text = Format("Printing cannot start on %s", {printer});
  Log(text);
  tMessageRequest request;
  request.Text = text;
  request.Icon = tDialogIcon::Error;
  UserDialogs().ShowMessage(request);
}

// The wording comes from PageRangeHoldsNoPageText; no icon is set.
void ShowPageRangeHoldsNoPage(std::int64_t first, std::int64_t last, std::int64_t pages) {
  tMessageRequest request;
  request.Text = PageRangeHoldsNoPageText(first, last, pages);
  UserDialogs().ShowMessage(request);
}

// Affects every later ChooseFont call. An empty function restores the Qt font dialog, because
// ChooseFont tests the chooser before calling it.
void TPrintDialogForm::SetFontChooser(tFontChooser chooser) { FontChooser() = std::move(chooser); }

// The controls are built empty. LoadControls must run before exec to fill them from the model, and
// ShowPrintDialog does so.
TPrintDialogForm::TPrintDialogForm(int pageCount, int helpContext, const std::string& title,
                                   const tPrintSettings& settings, QWidget* parent)
    : QDialog(parent), model_(settings, pageCount), helpContext_(helpContext), title_(title) {
  setObjectName("TPrintDialogForm");
  BuildControls();
  // Keys are seen by the form first: Enter prints, Escape cancels.
  installEventFilter(this);
  // Only the children that exist after BuildControls get the filter, so keys typed in any edit
  // reach eventFilter first, and clicks on the font labels are caught there.
  for (QWidget* child : findChildren<QWidget*>()) child->installEventFilter(this);
}

TPrintDialogForm::~TPrintDialogForm() { title_.clear(); }

// Builds both tabs and the footer and wires the signals; it loads no values. The fixed-size
// constraint keeps the dialog at its layout's size.
void TPrintDialogForm::BuildControls() {
  setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
  auto* root = new QVBoxLayout(this);
  root->setSizeConstraint(QLayout::SetFixedSize);
  pages_ = new QTabWidget;
  root->addWidget(pages_);

  // " General "
  auto* general = new QWidget;
  auto* gen = new QVBoxLayout(general);
  {
    auto* group = new QGroupBox(" Selected Printer ");
    auto* row = new QHBoxLayout(group);
    cbxPrinters = new QComboBox;
    cbxPrinters->setObjectName("cbxPrinters");
    cbxPrinters->setMinimumWidth(200);
    BtnSetup = new QPushButton("Setup");
    BtnSetup->setObjectName("BtnSetup");
    BtnSetup->setAutoDefault(false);
    row->addWidget(cbxPrinters, 1);
    row->addWidget(BtnSetup);
    gen->addWidget(group);
  }
  {
    auto* group = new QGroupBox(" Margins ");
    auto* grid = new QGridLayout(group);
    ckBxAllEqual = new QCheckBox("All Margins Equal");
    ckBxAllEqual->setObjectName("ckBxAllEqual");
    grid->addWidget(ckBxAllEqual, 0, 0, 1, 4);
    // Each margin edit gets a validator from 0 to the inch limit with 3 decimals; ShowMargins
    // later resets the range for the unit in use. The slot index (row - 1) * 2 + col / 2 gives
    // Left 0, Right 1, Top 2 and Bottom 3, the order ShowMargins uses.
    auto edit = [&](const char* caption, const char* name, int row, int col) {
      auto* e = new QLineEdit;
      e->setObjectName(QString::fromLatin1(name));
      e->setMaximumWidth(70);
      auto* numbers = new tCappedNumber(0, MarginLimit(true), 3, false, e);
      e->setValidator(numbers);
      marginNumbers_[static_cast<size_t>((row - 1) * 2 + col / 2)] = numbers;
      auto* label = new QLabel(QString::fromLatin1(caption));
      label->setBuddy(e);
      grid->addWidget(label, row, col);
      grid->addWidget(e, row, col + 1);
      return e;
    };
    edLeft = edit("Left", "edLeft", 1, 0);
    edRight = edit("Right", "edRight", 1, 2);
    edTop = edit("Top", "edTop", 2, 0);
    edbottom = edit("Bottom", "edbottom", 2, 2);
    auto* units = new QHBoxLayout;
    rbInches = AddRadio(units, "Inches", "rbInches");
    rbCentimeters = AddRadio(units, "Centimeters", "rbCentimeters");
    grid->addLayout(units, 3, 0, 1, 4);
    gen->addWidget(group);
  }
  {
    auto* group = new QGroupBox(" What to Print ");
    auto* col = new QVBoxLayout(group);
    rbFullDoc = AddRadio(col, "Entire Document", "rbFullDoc");
    auto* row = new QHBoxLayout;
    rbPages = AddRadio(row, "Pages:", "rbPages");
    edStart = new QLineEdit;
    edStart->setObjectName("edStart");
    edStart->setMaximumWidth(50);
    edStop = new QLineEdit;
    edStop->setObjectName("edStop");
    edStop->setMaximumWidth(50);
    // Any page from 1: the pages typed stay as typed while later choices change the
    // printout's count, and "Print" says when they hold none of it.
    edStart->setValidator(new tCappedNumber(1, kPageFieldLimit, 0, false, edStart));
    edStop->setValidator(new tCappedNumber(1, kPageFieldLimit, 0, false, edStop));
    row->addWidget(edStart);
    row->addWidget(new QLabel("to"));
    row->addWidget(edStop);
    row->addStretch();
    col->addLayout(row);
    gen->addWidget(group);
  }
  {
    auto* row = new QHBoxLayout;
    auto* color = new QGroupBox(" Color ");
    color->setObjectName("rgColor");
    auto* c = new QVBoxLayout(color);
    rbColor = AddRadio(c, "Color", "rbColor");
    rbBlackWhite = AddRadio(c, "Black && White", "rbBlackWhite");  // "&&" shows one "&"
    auto* orientation = new QGroupBox(" Orientation ");
    orientation->setObjectName("rgOrientation");
    auto* o = new QVBoxLayout(orientation);
    rbPortrait = AddRadio(o, "Portrait", "rbPortrait");
    rbLandscape = AddRadio(o, "Landscape", "rbLandscape");
    row->addWidget(color);
    row->addWidget(orientation);
    gen->addLayout(row);
  }
  pages_->addTab(general, " General ");

  // " Advanced "
  auto* advanced = new QWidget;
  auto* adv = new QVBoxLayout(advanced);
  {
    auto* group = new QGroupBox(" Fonts (click to change) ");
    auto* grid = new QGridLayout(group);
    lbMainFont = new QLabel;
    lbMainFont->setObjectName("lbMainFont");
    lbMainFont->setToolTip("Click to Change the main print font.");
    lbMainFont->setCursor(Qt::PointingHandCursor);
    lbColHdg = new QLabel;
    lbColHdg->setObjectName("lbColHdg");
    lbColHdg->setToolTip("Click to change the Column heading font.");
    lbColHdg->setCursor(Qt::PointingHandCursor);
    // The fonts' names come from the settings file: shown as they are.
    for (QLabel* label : {lbMainFont, lbColHdg}) label->setTextFormat(Qt::PlainText);
    cbxColHdg = new QComboBox;
    cbxColHdg->setObjectName("cbxColHdg");
    cbxColHdg->setToolTip("Click to change the column heading background.");
    // Each item stores its colour as uint data, so SelectColorBox can find it by value and the
    // activated handler can read it back.
    for (tColorRef color : kBoxColors) {
      QPixmap swatch(16, 16);
      swatch.fill(ColorRefToQColor(color));
      cbxColHdg->addItem(QIcon(swatch), ToQString(PrintColorName(color)), QVariant::fromValue(static_cast<uint>(color)));
    }
    grid->addWidget(new QLabel("Print Font:"), 0, 0);
    grid->addWidget(lbMainFont, 0, 1);
    grid->addWidget(new QLabel("Column Headings:"), 1, 0);
    grid->addWidget(lbColHdg, 1, 1);
    grid->addWidget(new QLabel("Background:"), 2, 0);
    grid->addWidget(cbxColHdg, 2, 1);
    adv->addWidget(group);
  }
  {
    auto* group = new QGroupBox(" Milcellaneous Settings");
    auto* grid = new QGridLayout(group);
    cbLineHdg = AddCheck(grid, 0, "Heading Gridlines:", "cbLineHdg",
                         "Check to print interior grid lines around column headings.");
    cbLinesVert = AddCheck(grid, 1, "Vertical Gridlines:", "cbLinesVert", "Check to print Vertical lines between columns");
    cbLinesHorz = AddCheck(grid, 2, "Horizontal Gridlines:", "cbLinesHorz", "Click to print horizontal lines between each line");
    cbLinesAround = AddCheck(grid, 3, "Lines Around Page::", "cbLinesAround", "Click to print lines around each page");
    adv->addWidget(group);
  }
  adv->addStretch();
  pages_->addTab(advanced, " Advanced ");

  auto* footer = new QHBoxLayout;
  btnDefault = new QPushButton("Default");
  btnDefault->setObjectName("btnDefault");
  btnDefault->setToolTip("Set default values for all fields");
  btnDefault->setAutoDefault(false);
  BtnPrint = new QPushButton("Print");
  BtnPrint->setObjectName("BtnPrint");
  BtnPrint->setDefault(true);
  BtnCancel = new QPushButton("Cancel");
  BtnCancel->setObjectName("BtnCancel");
  BtnCancel->setAutoDefault(false);
  footer->addWidget(btnDefault);
  footer->addStretch();
  footer->addWidget(BtnPrint);
  footer->addWidget(BtnCancel);
  root->addLayout(footer);
  setMinimumSize(349, 371);

  // The left edit is stored as soon as it is finished, because with "All Margins Equal" it sets
  // all four margins. The other three only recount, since Choices reads their text directly.
  connect(edLeft, &QLineEdit::editingFinished, this, [this] {
    StoreLeftEdit();
    Recount();
  });
  for (QLineEdit* e : {edRight, edTop, edbottom}) connect(e, &QLineEdit::editingFinished, this, [this] { Recount(); });
  // Checking the box copies the left margin to the others and disables them; unchecking enables
  // them again.
  connect(ckBxAllEqual, &QCheckBox::clicked, this, [this] {
    ApplyAllEqual();
    Recount();
  });
  // The model converts the margins to the new unit, and ShowMargins reloads the texts and the
  // validator ranges to match.
  connect(rbInches, &QRadioButton::clicked, this, [this] {
    model_.ChooseUnit(true);
    ShowMargins(true);
  });
  connect(rbCentimeters, &QRadioButton::clicked, this, [this] {
    model_.ChooseUnit(false);
    ShowMargins(false);
  });
  for (QRadioButton* b : {rbPortrait, rbLandscape}) connect(b, &QRadioButton::clicked, this, [this] { Recount(); });
  // Another printer can have another page size, so the count may change.
  connect(cbxPrinters, &QComboBox::activated, this, [this] { Recount(); });
  // Typing a page number selects "Pages:" so the range is used.
  connect(edStart, &QLineEdit::textEdited, this, [this] { rbPages->setChecked(true); });
  connect(edStop, &QLineEdit::textEdited, this, [this] { rbPages->setChecked(true); });
  // The box is reselected from the model after the change, so whatever background ChooseColor
  // leaves is what shows.
  connect(rbColor, &QRadioButton::clicked, this, [this] {
    model_.ChooseColor(true);
    SelectColorBox(model_.Settings.ColHdgBack);
  });
  connect(rbBlackWhite, &QRadioButton::clicked, this, [this] {
    model_.ChooseColor(false);
    SelectColorBox(model_.Settings.ColHdgBack);
  });
  // An index of -1 is ignored. Only the heading label is repainted, because the background does
  // not change the page count.
  connect(cbxColHdg, &QComboBox::activated, this, [this](int index) {
    if (index >= 0) model_.Settings.ColHdgBack = cbxColHdg->itemData(index).toUInt();
    ShowFonts();
  });
  connect(BtnSetup, &QPushButton::clicked, this, [this] { SetupClicked(); });
  // Defaults reset the model, then the whole form is reloaded from it.
  connect(btnDefault, &QPushButton::clicked, this, [this] {
    model_.LoadDefaults();
    LoadControls();
  });
  // A choice on the other page (fonts, lines) may change the pages too.
  connect(pages_, &QTabWidget::currentChanged, this, [this] { Recount(); });
  connect(BtnPrint, &QPushButton::clicked, this, [this] { PrintClicked(); });
  connect(BtnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Fills every control from the model, and the order matters. Printers are listed before one is
// selected. Margins are shown before ApplyAllEqual, which stores the left edit's text back into
// the model. The range is reset to 1..PageCount with "Entire Document" checked. Recount comes last
// so it reads filled controls.
void TPrintDialogForm::LoadControls() {
  setWindowTitle(ToQString("Print " + title_));
  pages_->setCurrentIndex(0);

  tQtPrintDevice& printer = SystemPrinter();
  // The printers as the system lists them now (or, when it is slow to answer, as last
  // listed).
  (void)ListedPrinters(true);
  cbxPrinters->clear();
  for (const std::string& name : printer.PrinterNames()) cbxPrinters->addItem(ToQString(name));
  const tPrintSettings& s = model_.Settings;
  // With no stored printer the device's current printer is chosen. A name that is not listed
  // leaves no selection, and ListedPrinter then falls back to the system default.
  SelectListedPrinter(s.PrinterID.empty() ? printer.CurrentPrinter() : s.PrinterID);

  ShowMargins(s.Inches);
  ckBxAllEqual->setChecked(AllMarginsEqual(model_.Settings.Margins));
  ApplyAllEqual();

  rbColor->setChecked(!s.ForceBW);
  rbBlackWhite->setChecked(s.ForceBW);
  rbPortrait->setChecked(s.Portrait);
  rbLandscape->setChecked(!s.Portrait);

  edStart->setText("1");
  edStop->setText(QString::number(model_.PageCount));
  rbFullDoc->setChecked(true);

  // May adjust the heading font in the model before SelectColorBox shows it through ShowFonts.
  CapHeadingFont(model_.Settings);
  SelectColorBox(s.ColHdgBack);
  cbLineHdg->setChecked(s.HdgLines);
  cbLinesVert->setChecked(s.VertLines);
  // HorzLines is a number, and any value above zero checks the box.
  cbLinesHorz->setChecked(s.HorzLines > 0);
  cbLinesAround->setChecked(s.LinesAround);
  Recount();
}

// Exact match only; a name that is not found gives index -1, which clears the selection.
void TPrintDialogForm::SelectListedPrinter(const std::string& name) {
  cbxPrinters->setCurrentIndex(cbxPrinters->findText(ToQString(name), Qt::MatchExactly));
}

// The model returns the four texts in the order left, right, top, bottom for the unit. The
// validator ranges and the radio buttons follow model_.Settings.Inches afterwards, so the model
// decides which unit is shown.
void TPrintDialogForm::ShowMargins(bool inches) {
  const auto texts = model_.ShowMargins(inches);
  QLineEdit* edits[4] = {edLeft, edRight, edTop, edbottom};
  for (int i = 0; i < 4; ++i) {
    marginNumbers_[static_cast<size_t>(i)]->SetRange(0, MarginLimit(model_.Settings.Inches));
    edits[i]->setText(ToQString(texts[static_cast<size_t>(i)]));
  }
  rbInches->setChecked(model_.Settings.Inches);
  rbCentimeters->setChecked(!model_.Settings.Inches);
}

// With "All Margins Equal" the model copies the left value to all four, and the edits are
// redisplayed so the disabled ones show the copy.
void TPrintDialogForm::StoreLeftEdit() {
  model_.StoreLeft(FromQString(edLeft->text()), ckBxAllEqual->isChecked());
  if (ckBxAllEqual->isChecked()) ShowMargins(model_.Settings.Inches);
}

// The left text is stored first so the state of the checkbox applies to the value now typed.
void TPrintDialogForm::ApplyAllEqual() {
  StoreLeftEdit();
  const bool free = !ckBxAllEqual->isChecked();
  edRight->setEnabled(free);
  edTop->setEnabled(free);
  edbottom->setEnabled(free);
}

// Each label shows the font's caption in that font's face, size and colour, scaled with the
// label's vertical DPI.
void TPrintDialogForm::ShowFonts() {
  auto show = [](QLabel* label, const tFontRec& font) {
    label->setText(ToQString(FontRecCaption(font)));
    label->setFont(FontRecToFont(font, label->logicalDpiY()));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ColorRefToQColor(font.Color));
    label->setPalette(palette);
  };
  show(lbMainFont, model_.Settings.MainFont);
  show(lbColHdg, model_.Settings.ColHdgFont);
  // The heading caption on the heading band's background, as it prints (white on the
  // dialog's grey could not be read).
  QPalette palette = lbColHdg->palette();
  palette.setColor(QPalette::Window, ColorRefToQColor(model_.Settings.ColHdgBack));
  lbColHdg->setPalette(palette);
  lbColHdg->setAutoFillBackground(true);
}

// A copy is edited, so the model changes only when the chooser reports success. A new font size
// can change the lines per page, hence the recount.
void TPrintDialogForm::ChooseFont(bool mainFont) {
  tFontRec font = mainFont ? model_.Settings.MainFont : model_.Settings.ColHdgFont;
  const tFontChooser& chooser = FontChooser();
  const bool ok = chooser ? chooser(this, font) : QtChooseFont(this, font);
  if (!ok) return;
  (mainFont ? model_.Settings.MainFont : model_.Settings.ColHdgFont) = font;
  ShowFonts();
  Recount();
}

// A colour not among the box's items gives index -1 and an empty box, but the heading label is
// still repainted.
void TPrintDialogForm::SelectColorBox(tColorRef color) {
  cbxColHdg->setCurrentIndex(cbxColHdg->findData(QVariant::fromValue(static_cast<uint>(color))));
  ShowFonts();
}

// The listed printer is selected into the device first, so the system dialog opens on it. A cancel
// changes nothing. On accept, the device's orientation and printer are shown and the pages
// recounted.
void TPrintDialogForm::SetupClicked() {
  tQtPrintDevice& printer = SystemPrinter();
  if (cbxPrinters->currentIndex() >= 0) printer.SelectPrinter(FromQString(cbxPrinters->currentText()));
  QPrintDialog dialog(&printer.Printer(), this);
  if (dialog.exec() != QDialog::Accepted) return;
  printer.TakeDialogChoice();
  rbPortrait->setChecked(printer.Portrait());
  rbLandscape->setChecked(!printer.Portrait());
  SelectListedPrinter(printer.CurrentPrinter());
  Recount();
}

// Falls back to the system default printer while nothing is selected.
std::string TPrintDialogForm::ListedPrinter() const {
  return cbxPrinters->currentIndex() >= 0 ? FromQString(cbxPrinters->currentText()) : SystemPrinter().DefaultPrinter();
}

// A raw snapshot of the controls as text and flags. Nothing is validated here; the model
// interprets it.
tPrintChoices TPrintDialogForm::Choices() const {
  tPrintChoices c;
  c.Margins = {FromQString(edLeft->text()), FromQString(edRight->text()), FromQString(edTop->text()),
               FromQString(edbottom->text())};
  c.AllEqual = ckBxAllEqual->isChecked();
  c.Inches = rbInches->isChecked();
  c.BlackAndWhite = rbBlackWhite->isChecked();
  c.Portrait = rbPortrait->isChecked();
  c.Pages = rbPages->isChecked();
  c.FirstPage = FromQString(edStart->text());
  c.LastPage = FromQString(edStop->text());
  c.HdgLines = cbLineHdg->isChecked();
  c.VertLines = cbLinesVert->isChecked();
  c.HorzLines = cbLinesHorz->isChecked();
  c.LinesAround = cbLinesAround->isChecked();
  return c;
}

// The model merges the choices into its settings; the printer name comes from the list.
tPrintSettings TPrintDialogForm::ChosenSettings() const {
  tPrintSettings s = model_.Chosen(Choices());
  s.PrinterID = ListedPrinter();
  return s;
}

// Without a counter the count stays as given. A result of zero or less means nothing fits: the
// count is kept and "Print" refuses later. A larger count is capped at the int maximum, so
// 3000000000 gives 2147483647. The last-page edit follows the count only with "Entire Document",
// so a typed range is kept.
void TPrintDialogForm::Recount() {
  if (!counter_) return;
  const std::int64_t pages = counter_(ChosenSettings());
  if (pages <= 0) return;  // no room: "Print" says so
  model_.PageCount = static_cast<int>(std::min<std::int64_t>(pages, 2147483647));
  if (rbFullDoc->isChecked()) edStop->setText(QString::number(model_.PageCount));
}

// Only edits whose text the validator rejects are rewritten, by its fixup; acceptable text is left
// alone. It runs before "Print" reads the fields.
void TPrintDialogForm::FixUpFields() {
  for (QLineEdit* e : {edLeft, edRight, edTop, edbottom, edStart, edStop}) {
    if (e->hasAcceptableInput() || !e->validator()) continue;
    QString text = e->text();
    e->validator()->fixup(text);
    e->setText(text);
  }
}

// Shows the refusal's text and detail; the dialog stays open.
void TPrintDialogForm::Refuse(const tPrintRefusal& refusal) {
  tMessageRequest request;
  request.Text = refusal.Text;
  request.Detail = refusal.Detail;
  UserDialogs().ShowMessage(request);
}

// Returns true when it refused. A job is begun on the counting printer with the chosen settings to
// get the margins in device pixels, and a DPI below 1 is raised to 1 so the divisions hold. Sizes
// come out in inches: a page width of 5100 at 600 dpi gives 8.5.
bool TPrintDialogForm::RefuseNoRoom(const tPrintSettings& chosen, std::int64_t pages) {
  // Measured on the counting printer: the program's printer is set up only for printing.
  tQtPrintDevice& printer = CountingPrinter();
  tPrintSupport job;
  job.BeginPrint(printer, chosen, title_, nullptr, chosen.MainFont, chosen.MainFont);
  const double dpiX = std::max(1, job.DpiX), dpiY = std::max(1, job.DpiY);
  tPaperRoom room;
  room.PaperWidth = printer.PageWidth() / dpiX;
  room.PaperHeight = printer.PageHeight() / dpiY;
  room.Width = (job.mRight - job.mleft) / dpiX;
  room.Height = (job.mbottom - job.mtop) / dpiY;
  // Passes only when the paper leaves room and the counter found at least one page; otherwise it
  // refuses in the chosen unit.
  if (LeastRoomLeft(room) && pages > 0) return false;
  Refuse(NoRoomRefusal(chosen.Inches, room));
  return true;
}

// Each check that fails returns with the dialog still open; only a full pass collects the choices
// and accepts.
void TPrintDialogForm::PrintClicked() {
  FixUpFields();
  tQtPrintDevice& printer = SystemPrinter();
  const std::string name = ListedPrinter();
  {
    const tPrintSettings chosen = ChosenSettings();
    // Without a counter the model's current page count is used.
    const std::int64_t pages = counter_ ? counter_(chosen) : model_.PageCount;
    if (RefuseNoRoom(chosen, pages)) return;
    // "Entire Document" prints every page of the choices made, and pages are chosen
    // among them.
    if (counter_) model_.PageCount = static_cast<int>(std::min<std::int64_t>(pages, 2147483647));
  }
  // The range is checked only for "Pages:", against the count just set.
  if (!rbFullDoc->isChecked()) {
    const std::string fault = model_.PageRangeFault(Choices());
    if (!fault.empty()) {
      Refuse({fault, "Nothing was printed. Choose the first and the last page to print again."});
      return;
    }
  }
  // For the PDF printer the user picks a file, starting from the device's last file or the default
  // path; a cancel keeps the dialog open.
  if (name == kPdfPrinterName) {
    std::string path = printer.PdfFileName();
    if (path.empty()) path = DefaultPdfPath();
    if (!UserDialogs().SaveFileName(kPdfPrinterName, "PDF files (*.pdf)", path)) return;
    printer.SelectPrinter(name);
    printer.SetPdfFileName(path);
  } else {
    printer.SelectPrinter(name);
  }
  // A trial job that fails is logged and shown, and nothing is stored.
  if (!printer.TrialJob()) {
    ShowPrintingCannotStart(name);
    return;
  }
  // The printer name is taken from the device after selection, not from the list's text.
  model_.Collect(Choices());
  model_.Settings.PrinterID = printer.CurrentPrinter();
  // A last page beyond the printout's end is its last page.
  if (rbPages->isChecked()) edStop->setText(QString::number(model_.Settings.LastPage));
  // Pending events are processed before the dialog closes.
  QCoreApplication::processEvents();
  accept();
}

// Consuming an event stops the child from seeing it. Keys are handled in order: a focused button
// takes Enter first, then Enter prints and Escape cancels. A mouse release on either font label
// opens the font chooser for that font.
bool TPrintDialogForm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    const auto* key = static_cast<QKeyEvent*>(event);
    // Enter on a button presses it; elsewhere it prints.
    if (PressFocusedButton(this, key)) return true;
    if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
      PrintClicked();
      return true;
    }
    if (key->key() == Qt::Key_Escape) {
      reject();
      return true;
    }
  } else if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == lbMainFont || watched == lbColHdg) {
      ChooseFont(watched == lbMainFont);
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

// The form is a stack object owned by DialogOwner's window. The settings are written back only on
// accept; a cancel returns false and leaves them unchanged.
bool TPrintDialogForm::ShowPrintDialog(const tPrintout& printout, int pageCount, int helpContext,
                                       const std::string& title, tPrintSettings& settings,
                                       const tPageCounter& counter) {
  TPrintDialogForm form(pageCount, helpContext, title, settings, DialogOwner());
  form.SetPrintout(printout);
  form.SetPageCounter(counter);
  form.LoadControls();
  if (form.exec() != QDialog::Accepted) return false;
  settings = form.Settings();
  return true;
}

}  // namespace tavo
