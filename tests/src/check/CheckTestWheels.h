#pragma once
// Wheels for the checking tests: full or with a list of kept ordinals, with or without
// power numbers, drawn with a seeded generator.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "core/Lottery.h"
#include "engine/uWheel.h"

namespace tavo::test {

// k of the given numbers (power numbers first), field 1..maxNumber.
inline tWheelDef MakeDef(int k, const std::vector<int>& numbers, int power = 0, int maxNumber = 49) {
  tWheelDef def;
  def.PickSize = k;
  def.NumberCount = static_cast<int>(numbers.size());
  def.PowerCount = power;
  def.MaxNumber = maxNumber;
  def.Numbers[0] = static_cast<std::uint8_t>(numbers.size());
  for (size_t i = 0; i < numbers.size(); ++i) def.Numbers[i + 1] = static_cast<std::uint8_t>(numbers[i]);
  return def;
}

// 1..n.
inline std::vector<int> Range(int n, int from = 1) {
  std::vector<int> v;
  for (int i = 0; i < n; ++i) v.push_back(from + i);
  return v;
}

inline std::unique_ptr<tFilteredWheel> FullWheel(int k, const std::vector<int>& numbers, int power = 0,
                                                 int maxNumber = 49) {
  return std::make_unique<tFilteredWheel>(MakeDef(k, numbers, power, maxNumber));
}

// A wheel that kept the given ordinals (1-based, of k of n).
inline std::unique_ptr<tFilteredWheel> KeptWheel(int k, const std::vector<int>& numbers,
                                                 const std::vector<std::uint32_t>& ordinals, int power = 0,
                                                 int maxNumber = 49) {
  auto wheel = std::make_unique<tFilteredWheel>(MakeDef(k, numbers, power, maxNumber));
  wheel->AssignLoaded(wheel->Definition(), {}, ordinals);
  return wheel;
}

// n distinct numbers of 1..maxNumber, the first p ascending (power numbers), then the
// rest ascending.
inline std::vector<int> RandomNumbers(std::mt19937& gen, int n, int p, int maxNumber) {
  std::vector<int> pool = Range(maxNumber);
  std::shuffle(pool.begin(), pool.end(), gen);
  pool.resize(static_cast<size_t>(n));
  std::sort(pool.begin(), pool.begin() + p);
  std::sort(pool.begin() + p, pool.end());
  return pool;
}

// About fraction of the wheel's tickets (those holding every power place), ascending.
inline std::vector<std::uint32_t> RandomOrdinals(std::mt19937& gen, int k, int n, int p, double fraction) {
  const std::int64_t total = Combinations(n - p, k - p);
  std::vector<std::uint32_t> out;
  std::bernoulli_distribution keep(fraction);
  for (std::int64_t i = 1; i <= total; ++i)
    if (keep(gen)) out.push_back(static_cast<std::uint32_t>(i));
  if (out.empty()) out.push_back(1);
  return out;
}

}  // namespace tavo::test
