#pragma once
// A generator that returns the reals of a list in order, starting again at the front when
// the list is used up; integers are the reals scaled to the bound. Install it with
// test::tScopedRandom.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/Random.h"

namespace tavo::test {

class tScriptedRandom final : public tRandom {
 public:
  explicit tScriptedRandom(std::vector<double> reals = {0.0}) : reals_(std::move(reals)) {
    if (reals_.empty()) reals_.push_back(0.0);
  }
  double NextReal() override {
    const double r = reals_[next_];
    next_ = (next_ + 1) % reals_.size();
    ++drawn_;
    return r;
  }
  std::uint32_t NextBelow(std::uint32_t bound) override {
    return static_cast<std::uint32_t>(std::floor(NextReal() * static_cast<double>(bound)));
  }
  void SetSeed(std::uint32_t seed) override { seed_ = seed; }
  std::uint32_t Seed() const override { return seed_; }
  // How many reals were drawn.
  std::size_t Drawn() const { return drawn_; }

 private:
  std::vector<double> reals_;
  std::size_t next_ = 0;
  std::size_t drawn_ = 0;
  std::uint32_t seed_ = 0;
};

}  // namespace tavo::test
