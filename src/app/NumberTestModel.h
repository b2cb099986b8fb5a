#pragma once
// Number Test without widgets: the player's numbers counted against every drawing of the
// current history's range (how many drawings matched none, one, ... all of them), the
// window's texts, the rows of the results table and the change of history.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/uWheel.h"

namespace tavo {

class tConfigdata;
class tCvh;
class tRunProgress;

// The history selection dialog: true when chosen; result is "path;state", "" for none.
using tHistoryChooser = std::function<bool(const std::string& currentFile, const std::string& lastState,
                                           const std::string& dataDir, const std::string& updaterExe,
                                           std::string& result)>;

inline constexpr int kMaxMatchCounters = 26;

struct tNumberTestRow {
  std::string Matched;
  std::string Count;
  std::string Share;
};

class tNumberTest {
 public:
  tNumberTest(const tFilteredWheel& wheel, tConfigdata& config);

  const tWheelDef& Definition() const { return def_; }
  int NumberCount() const { return def_.NumberCount; }
  // A history is loaded, also one without drawings (its table shows every share 0).
  bool HistoryLoaded() const;

  // "Pick-%d %s." with the full-wheel title.
  std::string WheelNameText() const;
  std::string YourNumbersText() const;
  // The numbers as two digits joined by "-", a line break after every perLine numbers.
  std::string NumbersLine(int perLine) const;
  // How many "00-" fit beside the list's left edge (at least 1).
  static int NumbersPerLine(int panelWidth, int listLeft, int zeroWidth, int pairWidth);
  // The game name, or "No Lotto Selected".
  std::string HistoryText() const;

  // Counts the matches of every drawing of the range, reporting each to the progress;
  // a cancel keeps the counts so far. Without a loaded history nothing is counted.
  void Run(tRunProgress& progress);
  bool Running() const { return running_; }
  bool Cancelled() const { return cancelled_; }
  // A run over a loaded history finished (also when cancelled): the table is shown.
  bool HasResults() const { return hasResults_; }
  const std::array<std::uint32_t, kMaxMatchCounters>& Counts() const { return counts_; }
  // Main numbers per drawing and drawings in range of the history last run.
  int MainCount() const { return mainCount_; }
  std::int64_t Drawings() const { return drawings_; }

  std::string Description() const;
  static std::vector<std::string> HeadTexts() { return {"Numbers Matched", "Count", "- % -"}; }
  // Rows 0 .. MainCount.
  std::vector<tNumberTestRow> Rows() const;
  // 11 points, 10 for a loaded history of more than 20 main numbers.
  int FontSize() const;

  // The history change: true when another history (or none) became current and the
  // test is to run again.
  bool ChangeHistory(const tHistoryChooser& choose);

 private:
  tWheelDef def_;
  tConfigdata& config_;
  std::array<std::uint32_t, kMaxMatchCounters> counts_{};
  bool running_ = false;
  bool cancelled_ = false;
  bool hasResults_ = false;
  int mainCount_ = 0;
  std::int64_t drawings_ = 0;
  std::string gameName_;
};

}  // namespace tavo
