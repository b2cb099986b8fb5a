#pragma once
// The "Set Range" dialog without its widgets: which drawings of the current history are
// used (a first and a last drawing by number or date, or a fixed count of the newest
// ones), the history's structure changes as rows that select their period, and the box
// that hides the bonus numbers. It only returns the values; the history is not changed.
//
// The window shows the values held here and forwards only the user's own changes; the
// change rules of the edits and pickers apply to those alone.
#include <cstdint>
#include <string>
#include <vector>

namespace tavo {

class tCvh;

// The dialog's values made safe for a history of DrawCount drawings before they reach it
// (the main window's range button and Test Drive keep the same rule): the end within
// 1..D, a positive start within 1..end, a start of -N (the last N drawings) with N within
// 1..end; a start of 0 stays 0.
void ClampDrawRange(int drawCount, std::int32_t& start, std::int32_t& end);

// Said where a loaded history file holds no drawing to use.
inline constexpr const char* kNoDrawingsText = "The selected history file holds no drawings.";

inline constexpr const char* kRangeDescription =
    "RANGE affects Win Checking, and Test Drive results\rand drawings considered by some TAVO filters.\r"
    "Changes made affect ONLY this program.";

struct tStructureRow {
  std::int32_t First = 0, Last = 0;  // drawings, within 1..D
  std::string DrawRange;             // "%d to %d"
  std::string DateRange;             // the two dates joined by " - "
  std::string NumbersUsed;           // "6/49 + b"
  bool operator==(const tStructureRow&) const = default;
};

class tDrawRangeModel {
 public:
  static constexpr int kFixedMinimum = 5;
  static constexpr int kFixedIncrement = 50;
  static constexpr int kHelpContext = 10125;

  // Prepares the dialog for the history (loaded, with draws) and the given values.
  tDrawRangeModel(tCvh& history, std::int32_t start, std::int32_t end, bool hideBonus);

  // ---- What the window shows.
  std::string Caption() const;
  std::int32_t DrawCount() const { return draws_; }
  bool HideBonusVisible() const { return hideVisible_; }
  std::string HideBonusCaption() const { return hideCaption_; }
  bool HideBonus() const { return hide_; }
  bool FixedRange() const { return fixed_; }
  std::int32_t FixedCount() const { return fixedCount_; }
  std::int32_t FixedMinimum() const;
  std::int32_t FixedMaximum() const { return draws_; }
  std::int32_t Start() const { return start_; }  // edStart, may be negative
  std::int32_t Stop() const { return stop_; }     // edStop
  bool StartEnabled() const { return !fixed_; }
  // Day numbers of the pickers and their bounds (the first and the last drawing).
  int StartDate() const { return startDate_; }
  int StopDate() const { return stopDate_; }
  int MinDate() const;
  int MaxDate() const;
  const std::vector<tStructureRow>& Rows() const { return rows_; }

  // ---- The user's changes.
  void SetHideBonus(bool on) { hide_ = on; }
  // The fixed-range box was clicked into the given state.
  void FixedRangeClicked(bool checked);
  // The spin edit was clicked (its arrows or its text): checks the fixed range.
  void FixedCountClicked();
  void SetFixedCount(std::int32_t value);
  // A row of the list was selected (false when it is outside the rows).
  bool SelectRow(int row);
  // Typed into edStart / edStop (while they have the focus).
  void StartChanged(std::int32_t value);
  void StopChanged(std::int32_t value);
  // The value check of edStop on leaving it: the value it keeps.
  std::int32_t ValidateStop(std::int32_t typed);
  // A date was picked (day numbers): the drawing found goes into the picker's edit.
  void StartDatePicked(int day);
  void StopDatePicked(int day);

  // ---- OK: the values returned.
  struct tResult {
    std::int32_t Start = 0, End = 0;
    bool HideBonus = false;
  };
  tResult Ok() const;

 private:
  std::int32_t Clamp(std::int32_t drawing) const;
  // The first drawing on the date of pool entry i (the drawing found for its date,
  // moved back over drawings of the same date).
  std::int32_t FirstOfEntry(int i);
  std::int32_t FoundDrawing(int day);
  int DateOf(std::int32_t drawing) const;
  void BuildRows();

  tCvh& history_;
  std::int32_t draws_ = 0;
  bool hideVisible_ = false;
  std::string hideCaption_;
  bool hide_ = false;
  bool fixed_ = false;
  std::int32_t fixedCount_ = 500;
  std::int32_t start_ = 0;
  std::int32_t stop_ = 0;
  int startDate_ = 0;
  int stopDate_ = 0;
  std::vector<tStructureRow> rows_;
};

}  // namespace tavo
