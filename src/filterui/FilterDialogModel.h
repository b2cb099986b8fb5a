#pragma once
// The frame every filter dialog shares, without widgets: the working copy of the caller's
// record (copied back only on OK), whether the current history may be used, the caption,
// the help context, the "new record" test and the Default button.
//
// Adding a kind: derive its model from tRangeDialogModel (kinds with a low and a high
// bound), from tPatternDialogModel (kinds with a grid of patterns) or from this class
// (the others), and implement
//   - Init(): the kind's statistics, limits and labels, then ProposeIfNew() and the
//     first display (Refresh() in the range and pattern models);
//   - Propose(): the kind's proposal on the working copy, with the statistics already
//     built (the Default button and a new record use it);
//   - a static CalcDefaults(tFilterRec&, const tFilterDialogEnv&) that builds the
//     statistics for the record, proposes and returns, for the kind registry
//     (FilterKinds.cpp); kinds without a proposal have none.
// Override ComputeHistoryUsable() when the kind uses the history by another rule, and
// HasDefault() when it has no Default button. The window is a subclass of the gui
// folder's TFilterDialogForm (or one of its range and pattern bases) over the model.
#include <cstdint>
#include <string>

#include "engine/ufilters.h"
#include "filterui/FilterDialogEnv.h"

namespace tavo {

class tCvh;

// Help context of a kind's dialog: 10600 + 5 x (kind - 1); 0 for a kind outside 1..19.
int FilterHelpContext(int kind);
// The caption of a kind's dialog: its type name followed by " Filter".
std::string FilterDialogCaption(const tFilterRec& filter);
// A record the dialog fills with its proposal when it opens: High 0 (kinds 1, 4, 9, 10,
// 11, 13, 16), Choices empty (kinds 2, 3), both (kinds 5 to 8), xback 0 (17 to 19); the
// history kinds 14 and 15 count as new with High 0; kind 12 with High 0.
bool IsNewFilterRecord(const tFilterRec& filter);

class tFilterDialogModel {
 public:
  // Copies the caller's record into the working copy and sets the history-usable flag.
  tFilterDialogModel(const tFilterRec& filter, const tFilterDialogEnv& env);
  virtual ~tFilterDialogModel() = default;
  tFilterDialogModel(const tFilterDialogModel&) = delete;
  tFilterDialogModel& operator=(const tFilterDialogModel&) = delete;

  // The opening: the kind's statistics, labels and first display; a new record gets the
  // proposal. Run once, before the dialog is shown.
  void Open();
  bool Opened() const { return opened_; }

  const tFilterRec& Working() const { return working_; }
  tFilterRec& Working() { return working_; }
  // Writes the working copy into the caller's record (the dialog closed with OK).
  void CopyBack(tFilterRec& caller) const { caller = working_; }

  const tFilterDialogEnv& Env() const { return env_; }
  // A history with draws is loaded (not merely a history object).
  bool HistoryLoaded() const { return env_.HistoryLoaded(); }
  // The dialog measures the filter on past draws: a history with draws whose count of
  // main numbers equals the record's pick size (kinds may use another rule).
  bool HistoryUsable() const { return historyUsable_; }
  // The current history when loaded, else null.
  const tCvh* History() const { return env_.History(); }
  std::string GameName() const { return env_.GameName(); }

  std::string Caption() const { return FilterDialogCaption(working_); }
  int HelpContext() const { return FilterHelpContext(working_.FilterType); }
  void ShowHelp() const;

  virtual bool HasDefault() const { return true; }
  // The Default button: the kind's proposal on the working copy, then the display.
  void Default();
  // The OK button: true when the dialog may close with OK (the pattern dialogs check
  // their set first).
  virtual bool CheckOk() { return true; }

  // The game's field holds at least one combination of the record's pick size; without
  // one there is no sample and no proposal.
  bool FieldHasCombinations() const;

 protected:
  virtual bool ComputeHistoryUsable() const;
  virtual void Init() = 0;
  virtual void Propose() = 0;
  // The display after a change of the working copy (range dialogs: the refresh).
  virtual void Refresh() {}
  // The proposal when the working copy counts as new and its field has combinations.
  void ProposeIfNew();

 private:
  tFilterRec working_;
  tFilterDialogEnv env_;
  bool historyUsable_ = false;
  bool opened_ = false;
};

}  // namespace tavo
