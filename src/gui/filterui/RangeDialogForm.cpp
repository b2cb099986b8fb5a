/*
 * Builds the window shared by the range dialogs over a tRangeDialogModel. The constructor makes
 * the controls and wires every box's steps to the model. LayOut places the controls together with
 * the kind's own widgets, and ShowModel refreshes the share box and the effect labels. Typed text
 * in the low and high boxes reaches the model when editing ends or when OK is pressed, and the
 * model writes both bounds back through WriteBounds. The share box can only be stepped; stepping
 * it moves the model's share and with it the range.
 */
#include "gui/filterui/RangeDialogForm.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/QtText.h"

namespace tavo {

const char* const kGapHint =
    "A gap is the count of numbers that could be placed between two consecutive numbers in a combination. Ex: the "
    "gap between 01 and 02 is zero and between 01 and 10 is 8).";

// TopHint and NoteHint stay empty here, so for these kinds the heading and the line under it get
// no tooltip.
tRangeFormTexts PercentShareTexts(const QString& topMsg, const QString& topNote, const QString& lowCaption,
                                  const QString& highCaption) {
  tRangeFormTexts t;
  t.TopMsg = topMsg;
  t.TopNote = topNote;
  t.LowCaption = lowCaption;
  t.HighCaption = highCaption;
  t.SharePrefix = "This range includes ";
  t.ShareSuffix = "% of combinations.";
  t.ShareNote = "(approximation)";
  t.ShareBoxName = "edPercent";
  return t;
}

TRangeDialogForm::TRangeDialogForm(tRangeDialogModel& model, const tRangeFormTexts& texts, QWidget* parent)
    : TFilterDialogForm(model, parent), range_(model), texts_(texts) {
  lbTopMsg = new QLabel(texts.TopMsg, this);
  lbTopMsg->setObjectName("lbTopMsg");
  // A tooltip is set only when a hint text is given.
  if (!texts.TopHint.isEmpty()) lbTopMsg->setToolTip(texts.TopHint);
  // lbTopNote exists only when a note is given; LayOut checks it for null, and any code reaching
  // it must do the same.
  if (!texts.TopNote.isEmpty()) {
    lbTopNote = new QLabel(texts.TopNote, this);
    lbTopNote->setObjectName("lbTopNote");
    if (!texts.NoteHint.isEmpty()) lbTopNote->setToolTip(texts.NoteHint);
  }
  edLoVal = new TStepSpinBox(this);
  edLoVal->setObjectName("edLoVal");
  edHiVal = new TStepSpinBox(this);
  edHiVal->setObjectName("edHiVal");
  edShare = new TStepSpinBox(this);
  edShare->setObjectName(texts.ShareBoxName);
  // The share box is read-only and has no editingFinished handler. Its value changes only through
  // OnStep and through SetShownText in ShowModel.
  edShare->setReadOnly(true);
  for (TStepSpinBox* box : {edLoVal, edHiVal, edShare}) {
    box->setAlignment(Qt::AlignRight);
    // All three boxes share one fixed width so they line up.
    box->setFixedWidth(72);
  }
  lbEffectOn = CentredLabel(QString(), this);
  lbEffectOn->setObjectName("lbEffectOn");
  lbWouldOmit = CentredLabel(QString(), this);
  lbWouldOmit->setObjectName("lbWouldOmit");

  // The step runs before ShowModel so the share and the effect labels show the new bound.
  edLoVal->OnStep = [this](int d) {
    d > 0 ? range_.LowUp() : range_.LowDown();
    ShowModel();
  };
  edHiVal->OnStep = [this](int d) {
    d > 0 ? range_.HighUp() : range_.HighDown();
    ShowModel();
  };
  // A share step changes the model's share; the resulting bounds reach the two boxes through
  // WriteBounds, not from this lambda.
  edShare->OnStep = [this](int d) {
    d > 0 ? range_.ShareUp() : range_.ShareDown();
    ShowModel();
  };
  connect(edLoVal, &QAbstractSpinBox::editingFinished, this, [this] { TakeTyped(edLoVal); });
  connect(edHiVal, &QAbstractSpinBox::editingFinished, this, [this] { TakeTyped(edHiVal); });
  // The refresh writes both bounds with the updating flag set.
  range_.WriteBounds = [this] {
    edLoVal->setValue(range_.Low());
    edHiVal->setValue(range_.High());
  };
}

// Call this once after construction: it creates new labels and layouts each time. The order of the
// adds fixes the window's top-to-bottom order.
void TRangeDialogForm::LayOut(QWidget* side, QWidget* below, const QString& defaultHint) {
  Body()->addWidget(lbTopMsg);
  if (lbTopNote != nullptr) Body()->addWidget(lbTopNote);
  auto* top = new QHBoxLayout;
  auto* bounds = new QGridLayout;
  bounds->addWidget(new QLabel(texts_.LowCaption, this), 0, 0, Qt::AlignRight);
  bounds->addWidget(edLoVal, 0, 1);
  bounds->addWidget(new QLabel(texts_.HighCaption, this), 1, 0, Qt::AlignRight);
  bounds->addWidget(edHiVal, 1, 1);
  top->addStretch(1);
  top->addLayout(bounds);
  top->addStretch(1);
  // With a side widget, one more stretch splits the free width so that the bounds and the side
  // widget are spaced evenly.
  if (side != nullptr) {
    top->addWidget(side);
    top->addStretch(1);
  }
  Body()->addLayout(top);
  auto* share = new QHBoxLayout;
  share->addStretch(1);
  share->addWidget(new QLabel(texts_.SharePrefix, this));
  share->addWidget(edShare);
  share->addWidget(new QLabel(texts_.ShareSuffix, this));
  share->addStretch(1);
  Body()->addLayout(share);
  // The note row appears only when the text is not empty.
  if (!texts_.ShareNote.isEmpty()) Body()->addWidget(CentredLabel(texts_.ShareNote, this));
  if (below != nullptr) Body()->addWidget(below);
  Body()->addWidget(lbEffectOn);
  Body()->addWidget(lbWouldOmit);
  FinishLayout(defaultHint);
}

void TRangeDialogForm::ShowModel() {
  // The bounds were written by the model's refresh; the share and the effect follow.
  edShare->SetShownText(ToQString(range_.ShareText()));
  const bool effect = range_.EffectVisible();
  lbEffectOn->setVisible(effect);
  lbWouldOmit->setVisible(effect);
  if (effect) {
    lbEffectOn->setText(ToQString(range_.EffectOnText()));
    lbWouldOmit->setText(ToQString(range_.WouldOmitText()));
  }
}

// The typed text is compared with the model's text for that bound. For example, leaving the low
// box showing "45" when LowText() is "45" does nothing; any other text is passed to the model.
void TRangeDialogForm::TakeTyped(TStepSpinBox* box) {
  const std::string text = FromQString(box->text());
  // Any box other than edLoVal is treated as the high bound; only edLoVal and edHiVal are ever
  // passed in.
  const std::string shown = box == edLoVal ? range_.LowText() : range_.HighText();
  if (text == shown) return;
  box == edLoVal ? range_.TypedLow(text) : range_.TypedHigh(text);
  ShowModel();
}

void TRangeDialogForm::OkClicked() {
  // A value typed into a box that still has the focus counts as if it had left the box.
  TakeTyped(edLoVal);
  TakeTyped(edHiVal);
  TFilterDialogForm::OkClicked();
}

bool TRangeDialogForm::FilterKey(QObject* watched, QKeyEvent* event) {
  // Key events can reach the spin box itself or its inner line edit, so both are matched.
  const bool boundBox = watched == edLoVal || watched == edHiVal || watched == edLoVal->findChild<QLineEdit*>() ||
                        watched == edHiVal->findChild<QLineEdit*>();
  if (!boundBox) return false;
  // Tab moves the focus; it is no character of the box.
  if (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
  const QString text = event->text();
  if (text.isEmpty()) return false;
  const QChar c = text.at(0);
  // Characters above 127 are refused before the cast to char; the model's AcceptsChar decides for
  // the rest.
  return c.unicode() > 127 || !range_.AcceptsChar(static_cast<char>(c.unicode()));
}

}  // namespace tavo
