/*
 * Builds the sum dialog on the range form. Besides the low and high boxes, it adds a sunken inset
 * panel with five caption/value rows and a balanced label, and hands both to LayOut. The texts are
 * set one field at a time, not through PercentShareTexts, and the share box is named edOmitsRange.
 * ShowModel runs the range form's refresh first, then fills the five values, the balanced line and
 * its tooltip from the model.
 */
#include "gui/filterui/fmFltSum.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

#include "platform/QtText.h"

namespace tavo {

namespace {

tRangeFormTexts SumTexts() {
  tRangeFormTexts t;
  t.TopMsg = "Omit combinations with sums above or below these limits:";
  t.LowCaption = "Lowest Sum:";
  t.HighCaption = "Highest Sum:";
  t.SharePrefix = "This Range includes";
  t.ShareSuffix = "% of possible combinations.";
  t.ShareBoxName = "edOmitsRange";
  return t;
}

}  // namespace

TSumFilterForm::TSumFilterForm(tSumFilterModel& model, QWidget* parent)
    : TRangeDialogForm(model, SumTexts(), parent), sum_(model) {
  pnInset = new QFrame(this);
  pnInset->setObjectName("pnInset");
  pnInset->setFrameShape(QFrame::StyledPanel);
  pnInset->setFrameShadow(QFrame::Sunken);
  auto* inset = new QGridLayout(pnInset);
  // Values end 10 pixels inside the panel's right edge.
  inset->setContentsMargins(8, 4, 10, 4);
  inset->setVerticalSpacing(1);
  const char* captions[] = {"Number Field:", "Combinations:", "Lowest Sum:", "Midpoint Sum:", "Highest Sum:"};
  // The three arrays run in parallel: entry i gives row i's caption, the member it creates and
  // that member's object name, so they must keep the same order and the same count of five.
  QLabel** values[] = {&lbStruc, &lbComb, &lbLowSum, &lbMidSum, &lbHighSum};
  const char* names[] = {"lbStruc", "lbComb", "lbLowSum", "lbMidSum", "lbHighSum"};
  const QFont small = SmallerFont(font());
  // Row i holds the caption in column 0 and the right-aligned value in column 1.
  for (int i = 0; i < 5; ++i) {
    auto* caption = new QLabel(captions[i], pnInset);
    caption->setFont(small);
    *values[i] = new QLabel(pnInset);
    (*values[i])->setObjectName(names[i]);
    (*values[i])->setFont(small);
    (*values[i])->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    inset->addWidget(caption, i, 0);
    inset->addWidget(*values[i], i, 1);
  }
  lbBalanced = CentredLabel(QString(), this);
  lbBalanced->setObjectName("lbBalanced");
  LayOut(pnInset, lbBalanced, "Set recommended Veltrana.");
}

void TSumFilterForm::ShowModel() {
  // The range form's own parts refresh before the inset values and the balanced line are set.
  TRangeDialogForm::ShowModel();
  lbStruc->setText(ToQString(sum_.StrucText()));
  lbComb->setText(ToQString(sum_.CombText()));
  lbLowSum->setText(ToQString(sum_.LowSumText()));
  lbMidSum->setText(ToQString(sum_.MidSumText()));
  lbHighSum->setText(ToQString(sum_.HighSumText()));
  lbBalanced->setText(ToQString(sum_.BalancedText()));
  lbBalanced->setToolTip(ToQString(sum_.BalancedHint()));
}

bool TSumFilterForm::Execute(tFilterRec& filter, const tFilterDialogEnv& env) {
  return ExecuteForm<TSumFilterForm, tSumFilterModel>(filter, env);
}

}  // namespace tavo
