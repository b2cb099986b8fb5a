#pragma once
// The number-range dialog without widgets: the lowest and highest number of the range
// the wheel's numbers are picked from, the limits and labels of the two boxes after each
// change, and the result of OK. The range always has room for the count of numbers the
// wheel needs, and never passes the greatest number allowed.
#include <cstdint>
#include <string>

namespace tavo {

class tNumRangeModel {
 public:
  // The boxes show low and high; the limits and labels are set as after a change.
  tNumRangeModel(std::int32_t low, std::int32_t high, std::int32_t maxNumber, std::int32_t minCount);

  // A change of either box, with both boxes' texts: handled only while both hold
  // nothing but digits (true then). The high value is cut to MaxNumber, the low value to
  // its box's highest value.
  bool Change(const std::string& lowText, const std::string& highText);

  std::int32_t Low() const { return low_; }
  std::int32_t High() const { return high_; }
  std::int32_t LowMin() const { return 0; }
  std::int32_t LowMax() const { return lowMax_; }
  std::int32_t HighMin() const { return highMin_; }
  std::int32_t HighMax() const { return maxNumber_; }
  std::int32_t MaxNumber() const { return maxNumber_; }
  std::int32_t MinCount() const { return minCount_; }
  // "(0 to %d)" and "(%d to %d)".
  std::string LowestLabel() const;
  std::string HighestLabel() const;

  // OK with the boxes' values: true, with low and high replaced, when the range (the high
  // value at most MaxNumber, the low value at least 0) holds at least MinCount numbers;
  // otherwise false with low and high as they were.
  bool Accept(std::int32_t lowValue, std::int32_t highValue, std::int32_t& low, std::int32_t& high) const;

 private:
  void Recalculate();

  std::int32_t low_;
  std::int32_t high_;
  std::int32_t maxNumber_;
  std::int32_t minCount_;
  std::int32_t lowMax_ = 1;
  std::int32_t highMin_ = 0;
};

}  // namespace tavo
