/*
 * Builds the export dialog over tExportFormModel: one check box and rich-text label per export
 * option, a radio group of separators, and digit-only edits for the number fields. Each control
 * writes its changes into the model through a signal lambda. ShowModel copies the model back into
 * the controls with showing_ set, so those lambdas ignore the signals this raises, and then lets
 * UpdateEnabled switch the number fields on or off. Execute runs the dialog modally and copies the
 * rules back only when Export is pressed.
 */
#include "gui/app/fmExport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

#include "gui/app/EditAlign.h"
#include "gui/WindowHelpers.h"
#include "platform/QtText.h"
#include "settings/uData.h"

namespace tavo {

namespace {

// The bottom row of buttons is placed from kHeight, so changing it moves them too.
constexpr int kWidth = 480;
constexpr int kHeight = 530;

// Object names of the option boxes, in the dialog's order.
constexpr std::array<const char*, 9> kOptionNames{"cbPageHeadings", "cbPageFooters", "cbMultiColumn",
                                                  "cbLineNumbers",  "cbSums",        "cbYourNrs",
                                                  "cbColHeadings",  "cbNotepad",     "cbClipboard"};
// Index i here is also button id i in the group, which is the separator value the model takes and
// gives back.
constexpr std::array<const char*, 5> kSeparatorNames{"rbComma", "rbDash", "rbSpace", "rbTab", "rbNothing"};
constexpr std::array<const char*, 3> kFieldNames{"edLineWidth", "edMargin", "edLinesPerPage"};

}  // namespace

// The model starts from a copy of the rules; the caller's rules change only in Execute.
TExportForm::TExportForm(const tExportRules& rules, QWidget* parent) : QDialog(parent), model_(rules) {
  setObjectName(QStringLiteral("ExportForm"));
  setWindowTitle(QString::fromLatin1(kExportFormCaption));
  setFixedSize(kWidth, kHeight);

  auto* intro = new QLabel(QString::fromLatin1(kExportFormIntro), this);
  intro->setObjectName(QStringLiteral("lbIntro"));
  intro->setWordWrap(true);
  intro->setGeometry(16, 10, kWidth - 32, 36);

  // Rows run downward from y: 28 pixels per option, then the separators, then 32 per field.
  int y = 52;
  for (std::size_t i = 0; i < ExportOptions().size(); ++i) {
    const tExportOption& option = ExportOptions()[i];
    auto* box = new QCheckBox(this);
    box->setObjectName(QString::fromLatin1(kOptionNames[i]));
    box->setGeometry(20, y + 3, 20, 20);
    box->setToolTip(ToHintText(option.Hint));
    // The caption's markup is drawn by a rich-text label beside the box.
    auto* label = new QLabel(ToQString(option.Caption), this);
    // The label's name comes from the box's name, for example "cbSums" gives "lbSums".
    label->setObjectName(QString::fromLatin1(kOptionNames[i]).replace(0, 2, QStringLiteral("lb")));
    label->setTextFormat(Qt::RichText);
    label->setGeometry(44, y, kWidth - 60, 26);
    label->setToolTip(ToHintText(option.Hint));
    // The filter turns a click on the label into a click on its box.
    label->installEventFilter(this);
    cbOptions[i] = box;
    lbOptions[i] = label;
    // The flag is captured by value, so each box's handler sets only its own option.
    const std::uint16_t flag = option.Flag;
    connect(box, &QCheckBox::toggled, this, [this, flag](bool on) {
      // While ShowModel fills the controls, the toggle only echoes the model.
      if (showing_) return;
      model_.SetChecked(flag, on);
      // An option can switch number fields on or off.
      UpdateEnabled();
    });
    y += 28;
  }

  auto* separatorLabel = new QLabel(QString::fromLatin1(kExportSeparatorLabel), this);
  separatorLabel->setGeometry(20, y + 6, kWidth - 40, 20);
  y += 28;
  auto* group = new QButtonGroup(this);
  for (std::size_t i = 0; i < rbSeparators.size(); ++i) {
    auto* radio = new QRadioButton(QString::fromLatin1(ExportSeparatorCaptions()[i]), this);
    radio->setObjectName(QString::fromLatin1(kSeparatorNames[i]));
    // Buttons sit 86 pixels apart, for example i = 2 starts at x = 200.
    radio->setGeometry(28 + static_cast<int>(i) * 86, y, 84, 22);
    group->addButton(radio, static_cast<int>(i));
    rbSeparators[i] = radio;
  }
  connect(group, &QButtonGroup::idToggled, this, [this](int id, bool on) {
    // idToggled also fires for the button being turned off, so only the newly checked id is
    // stored.
    if (!showing_ && on) model_.SetSeparator(id);
  });
  y += 34;

  for (std::size_t i = 0; i < edFields.size(); ++i) {
    const tExportField& field = ExportNumberFields()[i];
    auto* label = new QLabel(QString::fromLatin1(field.Label), this);
    label->setObjectName(QString::fromLatin1(kFieldNames[i]).replace(0, 2, QStringLiteral("lb")));
    label->setGeometry(20, y + 3, 280, 22);
    label->setToolTip(ToHintText(field.Hint));
    auto* edit = new TEditAlign(this);
    edit->setObjectName(QString::fromLatin1(kFieldNames[i]));
    edit->SetAlignment(Qt::AlignRight);
    edit->SetExitOnEnterKey(true);
    edit->SetDigitsOnly(ExportFieldLimit(static_cast<int>(i)));
    edit->setGeometry(310, y, 80, 26);
    edit->setToolTip(ToHintText(field.Hint));
    const int index = static_cast<int>(i);
    connect(edit, &QLineEdit::textChanged, this, [this, index](const QString& text) {
      // The text goes to the model as typed.
      if (!showing_) model_.SetFieldText(index, FromQString(text));
    });
    lbFields[i] = label;
    edFields[i] = edit;
    y += 32;
  }

  btnDefault = new QPushButton(QStringLiteral("Default"), this);
  btnDefault->setObjectName(QStringLiteral("btnDefault"));
  btnDefault->setAutoDefault(false);
  btnDefault->setGeometry(20, kHeight - 44, 90, 28);
  btnExport = new QPushButton(QStringLiteral("Export"), this);
  btnExport->setObjectName(QStringLiteral("btnExport"));
  // Export is the dialog's default button; the other two are not auto-default.
  btnExport->setDefault(true);
  btnExport->setGeometry(kWidth - 200, kHeight - 44, 85, 28);
  btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
  btnCancel->setObjectName(QStringLiteral("btnCancel"));
  btnCancel->setAutoDefault(false);
  btnCancel->setGeometry(kWidth - 105, kHeight - 44, 85, 28);
  connect(btnDefault, &QPushButton::clicked, this, [this] {
    model_.Default();
    // Default changes the model directly, which raises no signals, so the controls are refilled.
    ShowModel();
  });
  connect(btnExport, &QPushButton::clicked, this, &QDialog::accept);
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

  ShowModel();
}

void TExportForm::ShowModel() {
  showing_ = true;
  for (std::size_t i = 0; i < cbOptions.size(); ++i) cbOptions[i]->setChecked(model_.Checked(ExportOptions()[i].Flag));
  rbSeparators[static_cast<std::size_t>(model_.Separator())]->setChecked(true);
  for (std::size_t i = 0; i < edFields.size(); ++i)
    edFields[i]->setText(ToQString(model_.FieldText(static_cast<int>(i))));
  // showing_ is cleared before UpdateEnabled, which does not depend on it.
  showing_ = false;
  UpdateEnabled();
}

void TExportForm::UpdateEnabled() {
  for (std::size_t i = 0; i < edFields.size(); ++i) {
    const bool on = model_.FieldEnabled(static_cast<int>(i));
    lbFields[i]->setEnabled(on);
    edFields[i]->setEnabled(on);
  }
}

bool TExportForm::eventFilter(QObject* watched, QEvent* event) {
  // The label acts on release, and returning true keeps the event from going further.
  if (event->type() == QEvent::MouseButtonRelease) {
    for (std::size_t i = 0; i < lbOptions.size(); ++i)
      if (watched == lbOptions[i]) {
        // click() emits toggled, so the model updates through the box's own lambda.
        cbOptions[i]->click();
        return true;
      }
  }
  return QDialog::eventFilter(watched, event);
}

void TExportForm::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_F1) {
    // Without config data, F1 does nothing, but it is still consumed.
    if (tConfigdata* config = Configdata()) config->ShowHelp(kExportFormHelp);
    return;
  }
  if (PressFocusedButton(this, event)) return;  // Enter on a button presses it
  QDialog::keyPressEvent(event);
}

bool TExportForm::Execute(tExportRules& rules) {
  TExportForm form(rules, DialogOwner());
  if (form.exec() != QDialog::Accepted) return false;
  // The edited rules are read from the model after the dialog closes.
  rules = form.Rules();
  return true;
}

}  // namespace tavo
