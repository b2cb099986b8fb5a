#include "platform/Processes.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

// A container's CPU limit, as cgroup v2 writes it in cpu.max.
TEST(CpuQuota, CpusOfACpuMaxText) {
  const struct {
    const char* text;
    int cpus;
  } cases[] = {
      {"max 100000", 0},          // no limit
      {"800000 100000", 8},       // --cpus=8
      {"150000 100000", 2},       // a part of a CPU counts as one
      {"50000 100000", 1},        //
      {"100000 100000\n", 1},     //
      {"", 0},                    // no file
      {"100000", 0},              // no period
      {"100000 0", 0},            //
      {"-1 100000", 0},           //
      {"12x 100000", 0},          //
      {"99999999999999999999 1", 0},  // past a long long
      {"9223372036854775807 1", 1 << 20},
  };
  for (const auto& c : cases) EXPECT_EQ(CpuQuotaCpus(c.text), c.cpus) << '"' << c.text << '"';
}

}  // namespace
}  // namespace tavo
