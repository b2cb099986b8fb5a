#pragma once
// The Guaranteed Matches window without widgets: pick size, numbers, power numbers and
// power numbers right with their spin rules, the texts and the table of how many tickets
// of the full wheel match each count of the winning numbers it holds.
#include <cstdint>
#include <string>

namespace tavo {

struct tWheelDef;

class tWinInfoModel {
 public:
  explicit tWinInfoModel(const tWheelDef& definition);

  int PickSize() const { return k_; }
  int NumberCount() const { return n_; }
  int PowerCount() const { return p_; }
  int PowerRight() const { return pr_; }

  // The spin buttons; each ends with Refresh.
  void PickUp();
  void PickDown();
  void NumbersUp();
  void NumbersDown();
  void PowerUp();
  void PowerDown();
  void RightUp();
  void RightDown();
  void Refresh();

  std::string WheelName() const;  // "Full Wheel 66021"
  std::int64_t Total() const;     // C(n - p, k - p)
  std::string TotalText() const;
  static std::string TotalText(std::int64_t total);
  bool PowerRightVisible() const { return p_ > 0; }

  // The table: min(k, 6) columns and as many rows; row 0 and column 0 are headings.
  int ColCount() const;
  int RowCount() const { return ColCount(); }
  std::string Cell(int col, int row) const;
  // The text whose width is column c's width: "Match 10" and c - 1 times "II".
  static std::string ColumnWidthText(int col);
  static bool Centered(int col) { return col == 0; }

  // The printout.
  std::string PrintHeading() const;

 private:
  int k_, n_, p_, pr_;
};

}  // namespace tavo
