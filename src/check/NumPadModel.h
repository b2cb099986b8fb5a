#pragma once
// The "Pick Numbers to Check" pad without its widgets: one cell per number of the field,
// ten to a column; a plain click selects or unselects a main number, a right or Shift
// click a bonus number. It keeps which cells were last drawn in their hover colours, as
// the pad's picture shows them.
#include <array>
#include <string>

#include "core/NumberSet.h"
#include "print/PrintSettings.h"

namespace tavo {

struct tNumPadRect {
  int Left = 0, Top = 0, Right = 0, Bottom = 0;
  bool operator==(const tNumPadRect&) const = default;
};

enum class tPadCellState { Outside, Plain, Bonus, Main };

class tNumPadModel {
 public:
  static constexpr int kCellWidth = 29;
  static constexpr int kCellHeight = 24;
  static constexpr int kLeft = 4;
  static constexpr int kTop = 5;
  static constexpr int kMaxColumn = 10;  // the highest column a click may hit
  static constexpr int kPadHeight = 247;
  static constexpr int kMainLimit = 22;
  static constexpr int kBonusLimit = 4;
  static constexpr tColorRef kTeal = 0x808000;

  tNumPadModel(int lowest, int highest, const tNumberSet& main, const tNumberSet& bonus);

  int Lowest() const { return lowest_; }
  int Highest() const { return highest_; }
  bool InField(int n) const { return n >= lowest_ && n <= highest_; }
  const tNumberSet& Main() const { return main_; }
  const tNumberSet& Bonus() const { return bonus_; }

  // The rectangle of number n's cell on the pad's picture.
  static tNumPadRect CellRect(int n);
  // The number under a point of the pad (client size width x height), -1 for none.
  static int HitTest(int x, int y, int width, int height);
  // Width of the pad: the right edge of the highest number's cell + 3.
  int PadWidth() const;
  // Width of the pad's picture.
  int PictureWidth() const;

  // Mouse actions on number n (-1: none).
  void MouseDown(int n, bool bonusClick);
  void MouseMove(int n);
  void MouseLeave();
  void MouseUp(int n);
  void Clear();

  int UnderMouse() const { return underMouse_; }
  int LastReleased() const { return lastReleased_; }
  tPadCellState State(int n) const;
  // Whether the cell was last drawn in its hover colours.
  bool Hovered(int n) const;
  // Fill and number colours (colour references) of a cell as it is drawn.
  tColorRef FillColor(int n) const;
  tColorRef NumberColor(int n) const;

  // The labels: lb1 (main numbers while it is shorter than 30 characters), lb2 (the
  // rest), lbBonus and lbCount.
  const std::string& Line1() const { return lb1_; }
  const std::string& Line2() const { return lb2_; }
  const std::string& BonusLine() const { return lbBonus_; }
  const std::string& CountLine() const { return lbCount_; }

 private:
  void DrawNormal(int n);
  void DrawHover(int n);
  void WriteLabels();

  int lowest_;
  int highest_;
  tNumberSet main_;
  tNumberSet bonus_;
  int underMouse_ = -1;
  int lastReleased_ = -1;
  std::array<bool, 110> hovered_{};
  std::string lb1_, lb2_, lbBonus_, lbCount_;
};

}  // namespace tavo
