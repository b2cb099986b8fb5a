#pragma once
// The window of the range dialogs (kinds 1, 4, 9, 10, 11): the low and high bound boxes,
// the read-only share box whose buttons narrow and widen the range, and the centred
// effect labels; a thin view over a tRangeDialogModel.
//
// A kind's window sets the texts of the heading and the captions, adds its own controls
// with LayOut(side, below) and extends ShowModel() for them.
#include <QString>

#include "filterui/RangeDialogModel.h"
#include "gui/filterui/FilterDialogForm.h"

class QLabel;
class QWidget;

namespace tavo {

struct tRangeFormTexts {
  QString TopMsg;
  QString TopNote;       // a line under the heading ("outside these limits:"), or empty
  QString LowCaption;
  QString HighCaption;
  QString SharePrefix;   // text before the share box
  QString ShareSuffix;   // text after it
  QString ShareNote;     // a line under the share row ("(approximation)"), or empty
  QString ShareBoxName;  // object name of the share box (edOmitsRange, edPercent)
  QString TopHint;       // hint of the heading, or empty
  QString NoteHint;      // hint of the line under it, or empty
};

// The texts of the kinds whose share box holds the approximate percent of combinations
// (4, 9, 10 and 11): the kind gives its heading, the line under it and the captions.
tRangeFormTexts PercentShareTexts(const QString& topMsg, const QString& topNote, const QString& lowCaption,
                                  const QString& highCaption);
// The hint of the gap kinds (4 and 9).
extern const char* const kGapHint;
// The Default button's hint of those kinds.
inline constexpr const char* kRecommendedRangeHint = "Set Recommended range.";

class TRangeDialogForm : public TFilterDialogForm {
  Q_OBJECT

 public:
  TRangeDialogForm(tRangeDialogModel& model, const tRangeFormTexts& texts, QWidget* parent = nullptr);

  tRangeDialogModel& RangeModel() const { return range_; }

  QLabel* lbTopMsg = nullptr;
  QLabel* lbTopNote = nullptr;  // only with a TopNote
  TStepSpinBox* edLoVal = nullptr;
  TStepSpinBox* edHiVal = nullptr;
  TStepSpinBox* edShare = nullptr;
  QLabel* lbEffectOn = nullptr;
  QLabel* lbWouldOmit = nullptr;

 protected:
  // Lays out the heading, the bound rows (with side beside them), the share row, below
  // (may be null) and the effect labels, then the buttons.
  void LayOut(QWidget* side, QWidget* below, const QString& defaultHint);
  void ShowModel() override;
  void OkClicked() override;
  bool FilterKey(QObject* watched, QKeyEvent* event) override;

 private:
  void TakeTyped(TStepSpinBox* box);

  tRangeDialogModel& range_;
  tRangeFormTexts texts_;
};

}  // namespace tavo
