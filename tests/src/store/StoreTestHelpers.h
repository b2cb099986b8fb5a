#pragma once
// Wheels with chosen sizes for the stream and store tests.
#include <memory>
#include <string>
#include <vector>

#include "engine/uWheel.h"

namespace tavo::test {

inline tWheelDef MakeDef(int k, int n, int p, int maxNumber) {
  tWheelDef def;
  def.PickSize = k;
  def.NumberCount = n;
  def.PowerCount = p;
  def.MaxNumber = maxNumber;
  def.Numbers.fill(127);
  def.Numbers[0] = static_cast<std::uint8_t>(n);
  for (int i = 1; i <= n; ++i) def.Numbers[i] = static_cast<std::uint8_t>(i);
  return def;
}

inline tFilterRec MakeFilter(int i, int k) {
  tFilterRec f;
  f.FilterType = static_cast<tFiltType>(1 + i % 19);
  f.PickSize = static_cast<std::uint8_t>(k);
  f.MaxNumber = 49;
  f.Low = static_cast<std::uint16_t>(100 + i);
  f.High = static_cast<std::uint16_t>(0x1234 + i);
  f.xback = static_cast<std::uint8_t>(7 + i);
  f.Choices.Include(i % 100);
  f.Choices.Include(103);
  f.Omitted = 1000 + i;
  f.Tested = 2000 + i;
  f.HistOmitted = -3 - i;
  f.HistTested = 40 + i;
  f.WheelSize = 999;
  f.LastValue = 55;
  return f;
}

// A wheel of k of n numbers with the given count of filters and the first R ordinals
// (step apart) as results.
inline std::unique_ptr<tFilteredWheel> MakeWheel(int k, int n, int p, int filters, int results, int step = 1) {
  auto w = std::make_unique<tFilteredWheel>(MakeDef(k, n, p, 49));
  tFilterList list;
  for (int i = 0; i < filters; ++i) list.push_back(MakeFilter(i, k));
  tCardinalArray r;
  for (int i = 0; i < results; ++i) r.push_back(static_cast<std::uint32_t>(1 + i * step));
  w->AssignLoaded(w->Definition(), list, r);
  return w;
}

}  // namespace tavo::test
