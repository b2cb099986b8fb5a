/*
 * Runs the modal draw-range dialog and keeps its controls in step with a tDrawRangeModel. Each
 * user change from the structure list, the check boxes, the spin boxes or the date pickers goes to
 * the model, and Show then rewrites every control from the model's state. showing_ marks those
 * writes so the handlers ignore the signals they raise, and picking_ stops a date pick from
 * re-entering itself. Execute builds the form on the stack, centres it and runs it. Only after OK
 * does it copy the model's Ok result back into the caller's start, end and hideBonus.
 */
#include "gui/check/fmRange.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QSpinBox>
#include <QToolButton>
#include <QTreeWidget>
#include <limits>

#include "check/WinCheckModel.h"
#include "gui/WindowHelpers.h"
#include "gui/common/CappedSpinBox.h"
#include "history/cvhu.h"
#include "platform/Locale.h"
#include "platform/QtText.h"
#include "settings/uData.h"

namespace tavo {

namespace {

// Fixed client size; every child is placed by absolute geometry inside it, so these bounds set the
// layout.
constexpr int kWidth = 372;
constexpr int kHeight = 423;

// Converts a day count relative to one fixed base date; DateToDay is its inverse, so DayToDate(1)
// is the base plus one day and DateToDay of that gives 1 again.
QDate DayToDate(int day) { return QDate(1899, 12, 30).addDays(day); }
int DateToDay(const QDate& date) { return static_cast<int>(QDate(1899, 12, 30).daysTo(date)); }

// Carriage returns in the stored text become line feeds so the word-wrapped label breaks its lines
// there.
QString DescriptionText() {
  QString text = ToQString(kRangeDescription);
  text.replace('\r', '\n');
  return text;
}

}  // namespace

// The model is built from the history and the caller's values before any widget, because the
// widget setup below reads its caption, rows, limits and dates.
TRangeForm::TRangeForm(tCvh& history, std::int32_t start, std::int32_t end, bool hideBonus)
    : QDialog(nullptr, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      model_(history, start, end, hideBonus) {
  setObjectName("TRangeForm");
  setWindowTitle(ToQString(model_.Caption()));
  setFixedSize(kWidth, kHeight);
  setModal(true);

  Label1 = new QLabel("Structure Changes", this);
  Label1->setObjectName("Label1");
  Label1->setGeometry(0, 0, kWidth, 24);
  Label1->setAlignment(Qt::AlignCenter);
  Label1->setStyleSheet("background: #1C3F7A; color: white; font-weight: bold;");

  lvLayout = new QTreeWidget(this);
  lvLayout->setObjectName("lvLayout");
  lvLayout->setGeometry(6, 28, kWidth - 12, 120);
  lvLayout->setColumnCount(3);
  lvLayout->setHeaderLabels({"Draw Range", "Date Range", "Numbers Used"});
  lvLayout->setRootIsDecorated(false);
  lvLayout->setSelectionBehavior(QAbstractItemView::SelectRows);
  lvLayout->setSelectionMode(QAbstractItemView::SingleSelection);
  lvLayout->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // Items styled by the sheet draw no selection of their own: the selected row gets the
  // highlight colours, focused or not.
  lvLayout->setStyleSheet(
      "QTreeWidget::item { border-right: 1px solid #d0d0d0; border-bottom: 1px solid #d0d0d0; }"
      "QTreeWidget::item:selected { background: palette(highlight); color: palette(highlighted-text); }");
  lvLayout->setToolTip("Click on a range to select it.");
  lvLayout->header()->resizeSection(0, 100);
  lvLayout->header()->resizeSection(1, 160);
  lvLayout->header()->resizeSection(2, 94);
  lvLayout->header()->setDefaultAlignment(Qt::AlignCenter);
  // One top-level item per structure row, in the model's order, so an item's index in the tree is
  // the row index that SelectRow expects.
  for (const tStructureRow& row : model_.Rows()) {
    auto* item = new QTreeWidgetItem(lvLayout, {ToQString(row.DrawRange), ToQString(row.DateRange),
                                                ToQString(row.NumbersUsed)});
    item->setTextAlignment(1, Qt::AlignCenter);
    item->setTextAlignment(2, Qt::AlignCenter);
  }
  // The row's index goes to the model, and the controls are refreshed only when the model takes
  // the selection; an empty selection is ignored.
  connect(lvLayout, &QTreeWidget::itemSelectionChanged, this, [this] {
    if (showing_) return;
    const QList<QTreeWidgetItem*> selected = lvLayout->selectedItems();
    if (selected.isEmpty()) return;
    if (model_.SelectRow(lvLayout->indexOfTopLevelItem(selected.first()))) Show();
  });

  lbDescription = new QLabel(DescriptionText(), this);
  lbDescription->setObjectName("lbDescription");
  lbDescription->setWordWrap(true);
  lbDescription->setGeometry(6, 154, kWidth - 12, 6 * fontMetrics().height());

  // y0 is the top of the controls under the description: 160 plus six text lines. With 16-pixel
  // lines that is 256, so the fixed-range row sits at 284, the start row at 318 and the end row at
  // 350.
  const int y0 = 160 + 6 * fontMetrics().height();
  cbHideBonus = new QCheckBox(ToQString(model_.HideBonusCaption()), this);
  cbHideBonus->setObjectName("cbHideBonus");
  cbHideBonus->setGeometry(12, y0, 250, 22);
  cbHideBonus->setToolTip("Check to force bonus numbers to be ignored.");
  cbHideBonus->setVisible(model_.HideBonusVisible());
  // toggled also fires when Show calls setChecked, so the value reaches the model only outside
  // Show.
  connect(cbHideBonus, &QCheckBox::toggled, this, [this](bool on) {
    if (!showing_) model_.SetHideBonus(on);
  });

  cbFixedRange = new QCheckBox("Use FIXED range of ", this);
  cbFixedRange->setObjectName("cbFixedRange");
  cbFixedRange->setGeometry(12, y0 + 28, 150, 22);
  cbFixedRange->setToolTip(
      "Check to select a specific number of games, ex: 50. If set, each time + or - is pressed, the Last AND First "
      "drawing are adjusted to keep the range set to this number of games. ");
  // clicked fires only for the user, not for setChecked, so no showing_ check is needed here; Show
  // follows because fixed mode can move the first and last drawing.
  connect(cbFixedRange, &QCheckBox::clicked, this, [this](bool checked) {
    model_.FixedRangeClicked(checked);
    Show();
  });
  // A count typed above the draw count becomes the draw count.
  edFixedRange = new TCappedSpinBox(this);
  edFixedRange->setObjectName("edFixedRange");
  edFixedRange->setGeometry(166, y0 + 27, 80, 24);
  // The maximum is raised to at least the minimum so the range is never inverted: a minimum of 10
  // and a maximum of 5 give 10 to 10.
  edFixedRange->setRange(model_.FixedMinimum(), std::max(model_.FixedMinimum(), model_.FixedMaximum()));
  edFixedRange->setSingleStep(tDrawRangeModel::kFixedIncrement);
  // The filter goes on the spin box and on its inner line edit, since a click on the text lands on
  // the line edit; eventFilter turns that press into FixedCountClicked.
  edFixedRange->installEventFilter(this);
  edFixedRange->findChild<QLineEdit*>()->installEventFilter(this);
  // The count is stored before FixedCountClicked acts on it, and Show then writes back whatever
  // start and end follow.
  connect(edFixedRange, &QSpinBox::valueChanged, this, [this](int value) {
    if (showing_) return;
    model_.SetFixedCount(value);
    model_.FixedCountClicked();
    Show();
  });
  lbFixedRange = new QLabel("drawings", this);
  lbFixedRange->setObjectName("lbFixedRange");
  lbFixedRange->setGeometry(252, y0 + 28, 80, 22);

  const QString dateFormat =
      ToQString(PickerDateFormat(FormatSettings().ShortDateFormat, FormatSettings().DateSeparator));
  // Builds one label, number box and popup date picker at height y. The picker is limited to the
  // model's date span, and the label is the box's buddy so its shortcut focuses the box.
  auto makeRow = [&](const char* caption, int y, QSpinBox*& edit, QDateEdit*& picker, const char* editName,
                     const char* pickerName, bool capped) {
    auto* label = new QLabel(caption, this);
    label->setGeometry(12, y + 2, 100, 22);
    edit = capped ? new TCappedSpinBox(this) : new QSpinBox(this);
    edit->setObjectName(editName);
    edit->setGeometry(112, y, 90, 24);
    picker = new QDateEdit(this);
    picker->setObjectName(pickerName);
    picker->setGeometry(212, y, 130, 24);
    picker->setCalendarPopup(true);
    picker->setDisplayFormat(dateFormat);
    picker->setDateRange(DayToDate(model_.MinDate()), DayToDate(model_.MaxDate()));
    label->setBuddy(edit);
  };
  // The end's typed value is checked when it is taken: one beyond the box's own limits
  // (below 1) comes to the nearer limit first instead of back to the last value.
  makeRow("Starting Draw:", y0 + 62, edStart, dtStart, "edStart", "dtStart", false);
  makeRow("Ending Draw:", y0 + 94, edStop, dtStop, "edStop", "dtStop", true);
  // Any count of digits is taken, and the model brings the value within the history (a
  // negative start: the newest drawings), instead of the box refusing its last digit.
  edStart->setRange(-std::numeric_limits<int>::max(), std::numeric_limits<int>::max());
  edStart->setToolTip(
      "Enter the starting draw (record) number. Use a negative number to indicate a fixed range from the last "
      "drawing. Ex: -500 indicates to use only the most recent 500 drawings.");
  // Any count of digits is taken; a value above the draw count becomes the draw count
  // as it is typed, instead of the box refusing its last digit.
  edStop->setRange(1, std::numeric_limits<int>::max());
  // Only a change made while the box has focus counts as the user's; a value written by Show is
  // skipped by the showing_ test as well.
  connect(edStart, &QSpinBox::valueChanged, this, [this](int value) {
    if (showing_ || !edStart->hasFocus()) return;
    model_.StartChanged(value);
    Show();
  });
  connect(edStop, &QSpinBox::valueChanged, this, [this](int value) {
    if (showing_ || !edStop->hasFocus()) return;
    model_.StopChanged(value);
    Show();
  });
  // editingFinished comes on Return or focus loss; the box's value is checked by the model and
  // Show writes back the result.
  connect(edStop, &QSpinBox::editingFinished, this, [this] {
    if (showing_) return;
    model_.ValidateStop(edStop->value());
    Show();
  });
  for (QDateEdit* picker : {dtStart, dtStop}) {
    connect(picker, &QDateEdit::dateChanged, this, [this, picker](const QDate& date) {
      // While the calendar popup is open the picker may not hold focus, so a change then still
      // counts as the user's.
      const bool fromCalendar = picker->calendarWidget() && picker->calendarWidget()->isVisible();
      if (showing_ || (!picker->hasFocus() && !fromCalendar)) return;
      DatePicked(picker, date);
    });
    if (QCalendarWidget* calendar = picker->calendarWidget())
      connect(calendar, &QCalendarWidget::clicked, this, [this, picker](const QDate& date) {
        picker->setFocus();
        DatePicked(picker, date);
      });
  }

  BtnOK = new QToolButton(this);
  BtnOK->setObjectName("BtnOK");
  BtnOK->setText("OK");
  BtnOK->setGeometry(kWidth / 2 - 100, kHeight - 44, 90, 32);
  // OK goes through OkClicked so result_ is set; Cancel only rejects.
  connect(BtnOK, &QToolButton::clicked, this, &TRangeForm::OkClicked);
  BtnClose = new QToolButton(this);
  BtnClose->setObjectName("BtnClose");
  BtnClose->setText("Cancel");
  BtnClose->setGeometry(kWidth / 2 + 10, kHeight - 44, 90, 32);
  connect(BtnClose, &QToolButton::clicked, this, &QDialog::reject);
  // Fills every control from the model's starting state; showing_ keeps these writes from going
  // back.
  Show();
}

TRangeForm::~TRangeForm() {
  // Closing moves the focus, and a box that loses it reports an edit: none may reach this
  // window once its own part is gone.
  for (QObject* child : findChildren<QObject*>()) QObject::disconnect(child, nullptr, this, nullptr);
}

// Writes all controls from the model inside showing_. The start box and picker are enabled only
// when the model allows a start, and dates are converted from the model's day counts.
void TRangeForm::Show() {
  showing_ = true;
  cbHideBonus->setChecked(model_.HideBonus());
  cbFixedRange->setChecked(model_.FixedRange());
  edFixedRange->setValue(model_.FixedCount());
  edStart->setValue(model_.Start());
  edStart->setEnabled(model_.StartEnabled());
  dtStart->setEnabled(model_.StartEnabled());
  dtStart->setDate(DayToDate(model_.StartDate()));
  edStop->setValue(model_.Stop());
  dtStop->setDate(DayToDate(model_.StopDate()));
  showing_ = false;
}

// Sends the picked date, as a day count, to the start or the end depending on which picker it came
// from, then refreshes. A nested call made while Show sets a picker's date does nothing.
void TRangeForm::DatePicked(QDateEdit* picker, const QDate& date) {
  if (picking_) return;
  picking_ = true;
  if (picker == dtStart)
    model_.StartDatePicked(DateToDay(date));
  else
    model_.StopDatePicked(DateToDay(date));
  Show();
  picking_ = false;
}

bool TRangeForm::eventFilter(QObject* watched, QEvent* event) {
  // A press on the fixed-count box while fixed mode is off calls FixedCountClicked. The event is
  // not consumed, so the box still handles the click.
  if ((watched == edFixedRange || watched->parent() == edFixedRange) && event->type() == QEvent::MouseButtonPress &&
      !model_.FixedRange()) {
    model_.FixedCountClicked();
    Show();
  }
  return QDialog::eventFilter(watched, event);
}

void TRangeForm::keyPressEvent(QKeyEvent* event) {
  // F1 opens this dialog's help topic only when the configuration exists.
  if (event->key() == Qt::Key_F1) {
    if (Configdata()) Configdata()->ShowHelp(tDrawRangeModel::kHelpContext);
    return;
  }
  // Enter on a button presses it; elsewhere it is OK.
  if (PressFocusedButton(this, event)) return;
  // Return or Enter on any other control acts as OK.
  if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
    OkClicked();
    return;
  }
  QDialog::keyPressEvent(event);  // Esc: reject
}

void TRangeForm::OkClicked() {
  // A value typed into the end edit is checked before it is taken.
  if (edStop->hasFocus()) {
    model_.ValidateStop(edStop->value());
    Show();
  }
  // result_ of 1 tells Execute the dialog ended through OK and not through some other accept.
  result_ = 1;
  accept();
}

bool TRangeForm::Execute(tCvh& history, std::int32_t& start, std::int32_t& end, bool& hideBonus) {
  // An empty history shows nothing and leaves the caller's values as they were.
  if (history.DrawCount() < 1) return false;
  TRangeForm form(history, start, end, hideBonus);
  // A window of its own, centred on the main window.
  QWidget* main = nullptr;
  // Takes the last visible top-level window with that object name. Without one, the primary
  // screen's free area is used, and without a screen the dialog keeps its default place.
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->objectName() == "TavMainForm" && w->isVisible()) main = w;
  const QRect area = main ? main->frameGeometry()
                          : (QApplication::primaryScreen() ? QApplication::primaryScreen()->availableGeometry() : QRect());
  if (area.isValid()) form.move(area.center() - QPoint(form.width() / 2, form.height() / 2));
  // Both the accepted code and result_ must show OK; otherwise the caller's values stay unchanged.
  if (form.exec() != QDialog::Accepted || form.Result() != 1) return false;
  // The caller's start, end and bonus flag are written only here, from the model's final result.
  const tDrawRangeModel::tResult r = form.Model().Ok();
  start = r.Start;
  end = r.End;
  hideBonus = r.HideBonus;
  return true;
}

}  // namespace tavo
