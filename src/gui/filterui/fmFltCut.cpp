#include "gui/filterui/fmFltCut.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "platform/QtText.h"

namespace tavo {

tCutForm::tCutForm(tCutFilterModel& model, QWidget* parent) : TFilterDialogForm(model, parent), cut_(model) {
  lbTopMsg = CentredLabel(QString(), this);
  lbTopMsg->setObjectName("lbTopMsg");
  edXBack = new TStepSpinBox(this);
  edXBack->setObjectName("edXBack");
  edXBack->setAlignment(Qt::AlignRight);
  edXBack->setFixedWidth(72);
  edXBack->setRange(cut_.NMin(), cut_.NMax());
  // An emptied box is no number: leaving it (also for a click on OK) keeps it so.
  edXBack->SetKeepEmptied(true);
  lbUnits = new QLabel(this);
  lbUnits->setObjectName("lbUnits");
  lbEffects = CentredLabel(QString(), this);
  lbEffects->setObjectName("lbEffects");
  lbCombLeft = CentredLabel(QString(), this);
  lbCombLeft->setObjectName("lbCombLeft");
  lbEffectOn = CentredLabel(QString(), this);
  lbEffectOn->setObjectName("lbEffectOn");
  lbWouldOmit = CentredLabel(QString(), this);
  lbWouldOmit->setObjectName("lbWouldOmit");
  // The dialog keeps its size when the effect lines come and go (a button under the
  // pointer stays where it is).
  QSizePolicy policy = lbCombLeft->sizePolicy();
  policy.setRetainSizeWhenHidden(true);
  lbCombLeft->setSizePolicy(policy);

  Body()->addWidget(lbTopMsg);
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  row->addWidget(edXBack);
  row->addWidget(lbUnits);
  row->addStretch(1);
  Body()->addLayout(row);
  Body()->addWidget(lbEffects);
  Body()->addWidget(lbCombLeft);
  Body()->addSpacing(6);
  Body()->addWidget(lbEffectOn);
  Body()->addWidget(lbWouldOmit);
  FinishLayout(QString());
  UseRedPanels();

  edXBack->OnStep = [this](int d) {
    d > 0 ? cut_.Up() : cut_.Down();
    ShowModel();
  };
  // The edit's own signal: the spin box reports no text that is not a number (an emptied box).
  connect(edXBack->findChild<QLineEdit*>(), &QLineEdit::textChanged, this, [this](const QString& text) {
    cut_.TypedChange(FromQString(text));
    ShowModel();
  });
  // Leaving the box may bring back its last value without a change of value: the model
  // hears of the text it then holds.
  connect(edXBack, &QAbstractSpinBox::editingFinished, this, [this] {
    cut_.TypedChange(FromQString(edXBack->text()));
    ShowModel();
  });
  cut_.WriteN = [this] { edXBack->setValue(cut_.N()); };
}

void tCutForm::ShowModel() {
  lbTopMsg->setText(ToQString(cut_.TopMsg()));
  lbUnits->setText(ToQString(cut_.Units()));
  lbEffects->setText(ToQString(cut_.EffectsText()));
  lbCombLeft->setVisible(cut_.CombLeftVisible());
  lbCombLeft->setText(ToQString(cut_.CombLeftText()));
  const bool effect = cut_.EffectVisible();
  // The lines of the effect on past draws keep their room too, but take none without a
  // history (they never show then).
  for (QLabel* label : {lbEffectOn, lbWouldOmit}) {
    QSizePolicy policy = label->sizePolicy();
    policy.setRetainSizeWhenHidden(cut_.HistoryUsable());
    label->setSizePolicy(policy);
  }
  lbEffectOn->setVisible(effect);
  lbWouldOmit->setVisible(effect);
  if (effect) {
    lbEffectOn->setText(ToQString(cut_.EffectOnText()));
    lbWouldOmit->setText(ToQString(cut_.WouldOmitText()));
  }
  // The dialog keeps its width whatever N is typed.
  ReserveWidth(lbEffects, cut_.EffectsWidest());
  ReserveWidth(lbCombLeft, {cut_.CombLeftWidest()});
  if (cut_.HistoryUsable()) ReserveWidth(lbWouldOmit, {cut_.WouldOmitWidest()});
}

void tCutForm::OkClicked() {
  if (tCutFilterModel::OkKeeps(FromQString(edXBack->text())))
    accept();
  else
    reject();
}

bool tCutForm::FilterKey(QObject* watched, QKeyEvent* event) {
  if (watched != edXBack && watched != edXBack->findChild<QLineEdit*>()) return false;
  const QString text = event->text();
  if (text.isEmpty() || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) return false;
  // Digits, and the keys that edit them.
  const QChar c = text.at(0);
  return !(c.isDigit() || event->key() == Qt::Key_Backspace || event->key() == Qt::Key_Delete);
}

bool tCutForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteForm<tCutForm, tCutFilterModel>(filter, env);
}

}  // namespace tavo
