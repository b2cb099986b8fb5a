/*
 * Runs a fixed-size preferences dialog whose controls mirror a tOptionsModel built over the
 * application's TBaseData. The constructor places every widget by absolute position and wires each
 * switch, and the ANZ radio, to a model setter. After every change the Save button's enabled state
 * is refreshed from the model. Fill must run before the dialog is shown: it loads the model and
 * copies its values into the controls while filling_ keeps the change handlers quiet. An event
 * filter routes clicks on captions and on the read-only folder edits to their checkbox, radio or
 * folder browse. Execute creates, fills and runs the dialog modally.
 */
#include "gui/app/fmOptions.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QToolButton>

#include "gui/WindowHelpers.h"
#include "platform/QtText.h"
#include "settings/uBaseData.h"

namespace tavo {

namespace {

constexpr int kWidth = 510;
constexpr int kHeight = 430;

// A caption in Tahoma 12 with its emphasised words bold and navy.
QString Caption(const std::string& before, const std::string& emphasised, const std::string& after) {
  // Each part is HTML-escaped, so a "<" or "&" in the option text shows literally. The single
  // multi-argument arg() substitutes all three at once, so a "%2" inside the first part is not
  // itself replaced.
  return QStringLiteral("<span style=\"font-family:Tahoma; font-size:12pt\">%1<b><font color=\"navy\">%2</font></b>%3"
                        "</span>")
      .arg(ToQString(before).toHtmlEscaped(), ToQString(emphasised).toHtmlEscaped(), ToQString(after).toHtmlEscaped());
}

}  // namespace

TOptionsForm::TOptionsForm(TBaseData& data, QWidget* parent)
    : QDialog(parent), data_(data), settings_(data), model_(settings_) {
  setWindowTitle("Tavo");
  setFixedSize(kWidth, kHeight);

  lbTitle = new QLabel("Preferences", this);
  QFont title = lbTitle->font();
  title.setPointSize(14);
  title.setBold(true);
  lbTitle->setFont(title);
  lbTitle->setGeometry(16, 10, kWidth - 32, 28);

  // Each switch is a bare 20x20 checkbox with a separate rich-text caption 40 pixels to its right,
  // 4 pixels above it. Both carry the same hint, and the caption is watched so that a click on it
  // clicks the box.
  const auto makeSwitch = [this](QCheckBox*& box, QLabel*& label, const char* name, tOptionItem item, int y) {
    const tOptionText& t = OptionText(item);
    box = new QCheckBox(this);
    box->setObjectName(name);
    box->setGeometry(20, y + 4, 20, 20);
    label = new QLabel(Caption(t.Before, t.Emphasised, t.After), this);
    // The caption's object name swaps the first two characters for "lb", so "cbSplash" becomes
    // "lbSplash" and "cbSHowHints" becomes "lbSHowHints".
    label->setObjectName(QString(name).replace(0, 2, "lb"));
    label->setTextFormat(Qt::RichText);
    label->setGeometry(44, y, kWidth - 60, 28);
    box->setToolTip(ToHintText(t.Hint));
    label->setToolTip(ToHintText(t.Hint));
    label->installEventFilter(this);
  };
  // The rows are 32 pixels apart, starting at y = 48.
  makeSwitch(cbSplash, lbSplash, "cbSplash", oiSplash, 48);
  makeSwitch(cbUpgrades, lbUpgrades, "cbUpgrades", oiUpgrades, 80);
  makeSwitch(cbMessages, lbMessages, "cbMessages", oiMessages, 112);
  makeSwitch(cbSHowHints, lbShowHints, "cbSHowHints", oiHints, 144);

  // The folder row's caption label is not kept. The edit is read-only and watched, so clicking it
  // opens the folder browse instead of editing. The tool button sits at the right end of the edit.
  const auto makeFolder = [this](QLineEdit*& edit, QToolButton*& image, const char* caption, const char* name,
                                 const char* imageName, int y) {
    auto* label = new QLabel(caption, this);
    label->setGeometry(20, y, kWidth - 40, 20);
    edit = new QLineEdit(this);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setFrame(true);
    edit->setGeometry(20, y + 22, kWidth - 84, 26);
    edit->installEventFilter(this);
    image = new QToolButton(this);
    image->setObjectName(imageName);
    image->setIcon(style()->standardIcon(QStyle::SP_DirOpenIcon));
    image->setIconSize(QSize(24, 24));
    image->setAutoRaise(true);
    image->setGeometry(kWidth - 58, y + 18, 34, 34);
    image->setToolTip("Click to change to a different history file.");
  };
  // Each folder row takes 22 pixels of caption plus a 26-pixel edit; the rows start at 188 and
  // 246.
  makeFolder(edCvhDir, imgCvhDir, "CVH Folder: (click folder to change)", "edCvhDir", "imgCvhDir", 188);
  makeFolder(edAnzDir, imgAnzDir, "ANZ Folder (click folder to change)", "edAnzDir", "imgAnzDir", 246);

  // The caption keeps a pointer to its radio in the dynamic property "radio". eventFilter reads
  // that property back to click the radio when the caption is clicked.
  const auto makeRadio = [this](QRadioButton*& radio, const char* name, const char* html, int y) {
    radio = new QRadioButton(this);
    radio->setObjectName(name);
    radio->setGeometry(20, y + 2, 20, 20);
    auto* label = new QLabel(html, this);
    label->setTextFormat(Qt::RichText);
    label->setGeometry(44, y, kWidth - 60, 24);
    label->setProperty("radio", QVariant::fromValue<QObject*>(radio));
    label->installEventFilter(this);
  };
  makeRadio(rbUseCvh, "rbUseCvh", "Use <B>CVH</B> files", 310);
  makeRadio(rbUseAnz, "rbUseAnz", "Use unlimited <B>ANZ</B> files", 336);

  btnSave = new QPushButton("Save", this);
  btnSave->setObjectName("btnSave");
  btnSave->setToolTip("Save Setting changes.");
  btnSave->setGeometry(kWidth - 200, kHeight - 44, 85, 28);
  btnCancel = new QPushButton("Cancel", this);
  btnCancel->setObjectName("btnCancel");
  btnCancel->setGeometry(kWidth - 105, kHeight - 44, 85, 28);

  // tracked wraps a model setter. It ignores the signal while filling_ is set, because Fill's
  // setChecked calls emit toggled too. Otherwise it applies the value and refreshes the Save
  // button.
  const auto tracked = [this](auto apply) {
    return [this, apply](bool on) {
      if (filling_) return;
      apply(on);
      UpdateSave();
    };
  };
  connect(cbSplash, &QCheckBox::toggled, this, tracked([this](bool on) { model_.SetSplash(on); }));
  connect(cbUpgrades, &QCheckBox::toggled, this, tracked([this](bool on) { model_.SetUpgrades(on); }));
  connect(cbMessages, &QCheckBox::toggled, this, tracked([this](bool on) { model_.SetMessages(on); }));
  connect(cbSHowHints, &QCheckBox::toggled, this, tracked([this](bool on) { model_.SetHints(on); }));
  // Only rbUseAnz is connected. The two radios share a parent and are therefore auto-exclusive, so
  // checking rbUseCvh unchecks rbUseAnz and delivers SetUseAnz(false).
  connect(rbUseAnz, &QRadioButton::toggled, this, tracked([this](bool on) { model_.SetUseAnz(on); }));
  connect(imgCvhDir, &QToolButton::clicked, this, [this] { acGetFolderExecute(false); });
  connect(imgAnzDir, &QToolButton::clicked, this, [this] { acGetFolderExecute(true); });
  connect(btnSave, &QPushButton::clicked, this, [this] { acSaveExecute(); });
  connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
}

TOptionsForm::~TOptionsForm() = default;

void TOptionsForm::Fill() {
  // Set first so that the toggled signals emitted below do not write back into the model.
  filling_ = true;
  model_.Fill();
  cbSplash->setChecked(model_.Splash());
  cbUpgrades->setChecked(model_.Upgrades());
  cbMessages->setChecked(model_.Messages());
  cbSHowHints->setChecked(model_.Hints());
  edCvhDir->setText(ToQString(model_.CvhText()));
  edAnzDir->setText(ToQString(model_.AnzText()));
  (model_.UseAnz() ? rbUseAnz : rbUseCvh)->setChecked(true);
  filling_ = false;
  // Called after filling_ is cleared, since the suppressed handlers did not update Save.
  UpdateSave();
}

void TOptionsForm::UpdateSave() { btnSave->setEnabled(model_.SaveEnabled()); }

// When the model's Browse reports no change, the edit and the Save button are left as they are.
// Otherwise the matching edit shows the model's new folder text.
void TOptionsForm::acGetFolderExecute(bool anz) {
  if (!model_.Browse(anz)) return;
  QLineEdit* edit = anz ? edAnzDir : edCvhDir;
  edit->setText(ToQString(anz ? model_.AnzText() : model_.CvhText()));
  UpdateSave();
}

// Saved closes the dialog as Accepted, so Execute returns true. NothingChanged closes it as
// Rejected, so Execute returns false. FolderMissing leaves the dialog open for another try.
void TOptionsForm::acSaveExecute() {
  switch (model_.Save()) {
    case tOptionsModel::tSaveOutcome::Saved: accept(); break;
    case tOptionsModel::tSaveOutcome::NothingChanged: reject(); break;
    case tOptionsModel::tSaveOutcome::FolderMissing: break;  // stays open
  }
}

bool TOptionsForm::eventFilter(QObject* watched, QEvent* event) {
  // Only a button release counts as a click here; presses and other events pass through unchanged.
  if (event->type() == QEvent::MouseButtonRelease) {
    if (watched == edCvhDir || watched == edAnzDir) {
      acGetFolderExecute(watched == edAnzDir);
      return true;
    }
    // A click on a caption acts on its control.
    const std::pair<QLabel*, QCheckBox*> boxes[] = {
        {lbSplash, cbSplash}, {lbUpgrades, cbUpgrades}, {lbMessages, cbMessages}, {lbShowHints, cbSHowHints}};
    for (const auto& [label, box] : boxes)
      if (watched == label) {
        box->click();
        return true;
      }
    // Only radio captions carry the "radio" property. For any other object the value is null,
    // qobject_cast gives null, and the event falls through to QDialog.
    if (auto* radio = qobject_cast<QRadioButton*>(watched->property("radio").value<QObject*>())) {
      radio->click();
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}

void TOptionsForm::keyPressEvent(QKeyEvent* event) {
  // F1 opens help at this dialog's context and is consumed.
  if (event->key() == Qt::Key_F1) {
    data_.ShowHelp(HelpContext());
    return;
  }
  if (PressFocusedButton(this, event)) return;  // Enter on a button presses it
  QDialog::keyPressEvent(event);
}

bool TOptionsForm::Execute(TBaseData& data) {
  // The form lives on the stack for the modal run only; DialogOwner supplies its parent window.
  TOptionsForm form(data, DialogOwner());
  form.Fill();
  return form.exec() == QDialog::Accepted;
}

}  // namespace tavo
