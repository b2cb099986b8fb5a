/*
 * The "Prizes Settings" dialog places its labels, grid, bonus spin box and three buttons at fixed
 * positions. Prepare then fills them from tWinSettingsModel, and BuildGrid sizes the grid to its
 * contents. The grid's table model, tWinSettingsGrid, reads every cell and check mark from the
 * settings model and writes check changes straight back into it. A new spin value or Defaults
 * changes the model and rebuilds the grid, and OK closes the dialog only when the model accepts.
 * Execute runs the dialog modally and copies the model's set out on OK.
 */
#include "gui/check/fmWinSets.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QFontDatabase>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>
#include <QToolButton>

#include "gui/common/CappedSpinBox.h"
#include "gui/WindowHelpers.h"
#include "platform/QtText.h"
#include "settings/uData.h"

namespace tavo {

// The grid of the dialog: every cell of the model, the heading row and column included,
// with check boxes in the category cells.
class tWinSettingsGrid final : public QAbstractTableModel {
 public:
  // Holds a reference, so the settings model must stay alive as long as any view reads through
  // this table model.
  explicit tWinSettingsGrid(tWinSettingsModel& model, QObject* parent) : QAbstractTableModel(parent), model_(model) {}
  // An empty reset tells attached views that the row and column counts and every cell may have
  // changed, so they read everything again from the model.
  void Rebuild() {
    beginResetModel();
    endResetModel();
  }
  // A flat table: no cell has child rows or columns.
  int rowCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : model_.RowCount(); }
  int columnCount(const QModelIndex& parent = {}) const override { return parent.isValid() ? 0 : model_.ColCount(); }
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid()) return {};
    const int col = index.column(), row = index.row();
    switch (role) {
      case Qt::DisplayRole:
        // The model takes the column first and the row second, the reverse of the order
        // QModelIndex offers them.
        return ToQString(model_.Cell(col, row));
      case Qt::CheckStateRole:
        // Only category cells report a check state; the empty variant for the others keeps the
        // view from drawing a box there.
        if (model_.HasCheck(col, row)) return model_.Checked(col, row) ? Qt::Checked : Qt::Unchecked;
        return {};
      case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
      case Qt::BackgroundRole:
        // Row 0 and column 0 are the headings: the view's own headers are hidden, so these cells
        // take the palette's button colour to look like headers.
        if (row == 0 || col == 0) return QApplication::palette().button();
        return {};
      case Qt::ForegroundRole:
        return QColor(Qt::black);
      default:
        return {};
    }
  }
  bool setData(const QModelIndex& index, const QVariant& value, int role) override {
    // Only check changes on category cells are taken; any other edit returns false and leaves the
    // model as it was.
    if (!index.isValid() || role != Qt::CheckStateRole || !model_.HasCheck(index.column(), index.row())) return false;
    // Only Qt::Checked sets the check; Qt::PartiallyChecked counts as unchecked.
    model_.SetChecked(index.column(), index.row(), value.toInt() == Qt::Checked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    return true;
  }
  Qt::ItemFlags flags(const QModelIndex& index) const override {
    if (!index.isValid()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled;
    // Only category cells can be checked or selected; the other cells are merely enabled, so they
    // draw normally but cannot change.
    if (model_.HasCheck(index.column(), index.row())) f |= Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
    return f;
  }

 private:
  tWinSettingsModel& model_;
};

namespace {
// A text-only tool button of fixed size 90 by 28, with caption, object name and tooltip read as
// Latin-1.
QToolButton* Button(QWidget* parent, const char* caption, const char* name, const char* hint) {
  auto* b = new QToolButton(parent);
  b->setText(QString::fromLatin1(caption));
  b->setObjectName(QString::fromLatin1(name));
  b->setToolTip(QString::fromLatin1(hint));
  b->setToolButtonStyle(Qt::ToolButtonTextOnly);
  b->setFixedSize(90, 28);
  return b;
}
}  // namespace

TWinSettingsForm::TWinSettingsForm(bool historyMode, const tWinSet& set, QWidget* parent) : QDialog(parent) {
  setObjectName("TWinSettingsForm");
  setWindowTitle("Prizes Settings");
  // F1 is handled in keyPressEvent, so the title bar's context-help button is removed.
  setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);
  setFixedSize(630, 410);
  // Configdata() is dereferenced here, so the form needs a configuration; Execute returns before
  // building the form when there is none.
  model_ = std::make_unique<tWinSettingsModel>(historyMode, set, *Configdata());

  lbHeading = new QLabel("Check Matches to be shown in results for:", this);
  lbHeading->setObjectName("lbHeading");
  // The label spans the whole fixed width set above, so centred text is centred in the dialog.
  lbHeading->setGeometry(0, 12, width(), 20);
  lbHeading->setAlignment(Qt::AlignCenter);
  lbLottoName = new QLabel(this);
  lbLottoName->setObjectName("lbLottoName");
  lbLottoName->setTextFormat(Qt::PlainText);  // the history file's lottery name
  QFont bold = lbLottoName->font();
  bold.setBold(true);
  // The bold name is two points larger, or two pixels when the font is sized in pixels, in which
  // case pointSizeF() is not positive.
  if (bold.pointSizeF() > 0)
    bold.setPointSizeF(bold.pointSizeF() + 2);
  else
    bold.setPixelSize(bold.pixelSize() + 2);
  lbLottoName->setFont(bold);
  lbLottoName->setAlignment(Qt::AlignCenter);

  grid = new QTableView(this);
  grid->setObjectName("grid");
  // Arrows move within the grid, Tab to the next control.
  grid->setTabKeyNavigation(false);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->setSelectionMode(QAbstractItemView::NoSelection);
  grid->setFocusPolicy(Qt::StrongFocus);
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
  // A fixed-width font keeps the digits in columns; it is never smaller than the grid's own point
  // size.
  fixed.setPointSizeF(std::max(fixed.pointSizeF(), grid->font().pointSizeF()));
  grid->setFont(fixed);
  gridModel_ = new tWinSettingsGrid(*model_, this);
  grid->setModel(gridModel_);

  lbUseBonus = new QLabel("Bonus Nrs to use:", this);
  lbUseBonus->setObjectName("lbUseBonus");
  spnUseBonus = new TCappedSpinBox(this);
  spnUseBonus->setObjectName("spnUseBonus");
  spnUseBonus->setToolTip(
      "This lottery has extra numbers in each drawing. Choose how many to use in win checking.");
  spnUseBonus->setRange(0, 4);
  lbUseBonus->setBuddy(spnUseBonus);
  lbUseBonus->setGeometry(20, 360, 110, 24);
  spnUseBonus->setGeometry(130, 360, 50, 24);

  BtnDefaults = Button(this, "Defaults", "BtnDefaults", "Reset to the default settings for lotteries with this pick-size");
  btnOK = Button(this, "OK", "btnOK", "Keep these settings.");
  btnCancel = Button(this, "Cancel", "btnCancel", "Cancel changed and keep the settings as they were.");
  BtnDefaults->move(250, 360);
  btnOK->move(400, 360);
  btnCancel->move(510, 360);

  // Prepare sets the maximum and the value, which can emit valueChanged; building_ keeps those
  // signals from writing back into the model and rebuilding before Prepare's own BuildGrid.
  connect(spnUseBonus, &QSpinBox::valueChanged, this, [this](int value) {
    if (building_) return;
    model_->SetSpinValue(value);
    BuildGrid();
  });
  // Defaults can change the spin's maximum, value and visibility as well as the checks, so
  // everything is read again.
  connect(BtnDefaults, &QToolButton::clicked, this, [this] {
    model_->Defaults();
    Prepare();
  });
  connect(btnOK, &QToolButton::clicked, this, [this] { OkClicked(); });
  connect(btnCancel, &QToolButton::clicked, this, [this] { reject(); });
  // Runs last, once every widget and connection exists.
  Prepare();
}

// model_ is destroyed with the members, before the QDialog base deletes its child widgets, so a
// grid still alive then could reach a model already gone.
TWinSettingsForm::~TWinSettingsForm() {
  // The grid reads the model: it goes first.
  delete grid;
}

void TWinSettingsForm::Prepare() {
  building_ = true;
  lbLottoName->setText(ToQString(model_->LottoName()));
  lbLottoName->setGeometry(0, 36, width(), 26);
  // The maximum is set before the value because setValue clamps to the current range: with an old
  // maximum of 4 and a model value of 5, setting the value first would keep 4.
  spnUseBonus->setMaximum(model_->SpinMax());
  spnUseBonus->setValue(model_->SpinValue());
  spnUseBonus->setVisible(model_->SpinVisible());
  lbUseBonus->setVisible(model_->SpinVisible());
  building_ = false;
  BuildGrid();
}

// Each column gets 12 pixels of padding plus 1 for its grid line, and the frame adds 2. For
// example, three columns of 40 make 2 + 3 × 53 = 161 pixels.
void TWinSettingsForm::BuildGrid() {
  gridModel_->Rebuild();
  grid->resizeColumnsToContents();
  grid->resizeRowsToContents();
  int width = 2, height = 2;
  for (int col = 0; col < gridModel_->columnCount(); ++col) {
    grid->setColumnWidth(col, grid->columnWidth(col) + 12);
    width += grid->columnWidth(col) + 1;
  }
  for (int row = 0; row < gridModel_->rowCount(); ++row) height += grid->rowHeight(row);
  // The grid starts at y 66, just under the lottery name (36 + 26). It is capped at the dialog
  // width minus 10 and at 280 pixels high; beyond that it scrolls vertically only, because the
  // horizontal bar is off.
  grid->setGeometry(0, 66, std::min(width, this->width() - 10), std::min(height + 2, 280));
  CenterInParent(grid);
  grid->viewport()->update();
}

void TWinSettingsForm::OkClicked() {
  // When the model refuses, the dialog stays open with the user's choices.
  if (model_->Accept()) accept();
}

void TWinSettingsForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    if (Configdata()) Configdata()->ShowHelp(HelpContext());
    return;
  }
  if (PressFocusedButton(this, event)) return;  // Enter on a button presses it
  QDialog::keyPressEvent(event);
}

// Returns false without a configuration, because the form's model needs one. Cancel or closing the
// window leaves set untouched.
bool TWinSettingsForm::Execute(bool historyMode, tWinSet& set) {
  if (!Configdata()) return false;
  TWinSettingsForm form(historyMode, set, DialogOwner());
  if (form.parentWidget()) {
    const QRect p = form.parentWidget()->geometry();
    // Centres the dialog on its owner's geometry.
    form.move(p.center() - QPoint(form.width() / 2, form.height() / 2));
  }
  if (form.exec() != QDialog::Accepted) return false;
  set = form.Model().Set();
  return true;
}

}  // namespace tavo
