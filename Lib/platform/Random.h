#pragma once
// The program-wide pseudo-random generator: uniform reals in [0, 1), integers below a
// bound and a settable seed. One instance serves every random draw of the program;
// tests inject a seeded or scripted one.
#include <cstdint>

namespace tavo {

class tRandom {
 public:
  virtual ~tRandom() = default;
  // Uniform real in [0, 1).
  virtual double NextReal() = 0;
  // Uniform integer in [0, bound); 0 when bound is 0.
  virtual std::uint32_t NextBelow(std::uint32_t bound) = 0;
  virtual void SetSeed(std::uint32_t seed) = 0;
  virtual std::uint32_t Seed() const = 0;
};

// A 32-bit linear congruential generator (multiplier 134775813, increment 1).
class tLcgRandom final : public tRandom {
 public:
  explicit tLcgRandom(std::uint32_t seed = 0) : seed_(seed) {}
  double NextReal() override;
  std::uint32_t NextBelow(std::uint32_t bound) override;
  void SetSeed(std::uint32_t seed) override { seed_ = seed; }
  std::uint32_t Seed() const override { return seed_; }

 private:
  void Step() { seed_ = seed_ * 134775813u + 1u; }
  std::uint32_t seed_;
};

// The generator in force. Never null.
tRandom& ProgramRandom();
// Installs a generator (nullptr restores the built-in one). The caller keeps ownership.
void SetProgramRandom(tRandom* random);
// Seeds the program-wide generator from the clock (done once when the main window is made).
void RandomizeProgramRandom();

}  // namespace tavo
