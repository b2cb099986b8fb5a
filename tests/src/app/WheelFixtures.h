#pragma once
// Small wheels for the tests of the windows' logic.
#include <cstdint>
#include <initializer_list>
#include <memory>

#include "engine/uWheel.h"

namespace tavo::test {

// A wheel definition with the numbers given (power numbers first), or 1..n.
inline tWheelDef WheelDef(int k, int n, int p = 0, std::initializer_list<int> numbers = {}, int maxNumber = 49) {
  tWheelDef d;
  d.PickSize = k;
  d.NumberCount = n;
  d.PowerCount = p;
  d.MaxNumber = maxNumber;
  d.Numbers[0] = static_cast<std::uint8_t>(n);
  std::size_t i = 1;
  for (int v : numbers)
    if (i < d.Numbers.size()) d.Numbers[i++] = static_cast<std::uint8_t>(v);
  for (; i <= static_cast<std::size_t>(n) && i < d.Numbers.size(); ++i) d.Numbers[i] = static_cast<std::uint8_t>(i);
  return d;
}

// A filtered wheel that keeps the given ordinals, with one sum filter.
inline std::unique_ptr<tFilteredWheel> KeptWheel(const tWheelDef& d, const tCardinalArray& kept) {
  auto wheel = std::make_unique<tFilteredWheel>(d);
  wheel->AssignLoaded(d, {NewFilterRec(ftSums, d.PickSize, d.MaxNumber, static_cast<std::int32_t>(WheelTotal(d)))},
                      kept);
  return wheel;
}

}  // namespace tavo::test
