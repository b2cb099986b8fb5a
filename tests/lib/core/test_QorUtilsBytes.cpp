/*
 * Tests the byte helpers: summing, counting values shared by a combination and a draw, byte
 * addition modulo 256, key scrambling and the seeded key builder. The last test shows that
 * building keys draws nothing from the program-wide generator. Scrambling adds the key's bytes
 * cyclically modulo 256, and unscrambling subtracts them.
 */
#include "core/QorUtilsBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Random.h"

namespace tavo {
namespace {

TEST(QorUtilsBytes, ByteSum) {
  const std::uint8_t buf[] = {1, 2, 3, 255, 255};
  EXPECT_EQ(ByteSum(buf, 1), 1u);
  EXPECT_EQ(ByteSum(buf, 3), 6u);
  // 1+2+3+255+255 = 516; the sum does not wrap at a byte.
  EXPECT_EQ(ByteSum(buf, 5), 516u);
}

TEST(QorUtilsBytes, CountMatches) {
  const std::uint8_t comb[] = {1, 2, 3};
  const std::uint8_t draw[] = {3, 4, 1};
  // Values are matched in any order, and each length limits its own side: with a draw length of 1
  // only the 3 is seen.
  EXPECT_EQ(CountMatches(comb, draw, 3, 3), 2);
  EXPECT_EQ(CountMatches(comb, draw, 0, 3), 0);
  EXPECT_EQ(CountMatches(comb, draw, 3, 0), 0);
  EXPECT_EQ(CountMatches(comb, draw, 3, 1), 1);
  const std::uint8_t six[] = {5, 11, 23, 34, 41, 49};
  const std::uint8_t drawn[] = {49, 5, 12, 34, 40, 41, 11};
  EXPECT_EQ(CountMatches(six, drawn, 6, 7), 5);
  EXPECT_EQ(CountMatches(six, six, 6, 6), 6);
}

TEST(QorUtilsBytes, AddByteMod) {
  struct Case { std::uint8_t b; int delta; std::uint8_t expected; };
  // Worked through modulo 256: 250+10 = 260 gives 4, 4-10 gives 250, 0-255 gives 1, and 255+255 =
  // 510 gives 254.
  const Case cases[] = {{250, 10, 4}, {4, -10, 250}, {0, -255, 1}, {255, 255, 254}, {7, 0, 7}, {0, 255, 255}};
  for (const Case& c : cases) EXPECT_EQ(AddByteMod(c.b, c.delta), c.expected) << int(c.b) << " " << c.delta;
}

TEST(QorUtilsBytes, ScrambleRoundTripWithCyclicKey) {
  std::vector<std::uint8_t> plain(300);
  for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 7 + 3);
  std::vector<std::uint8_t> buf = plain;
  const std::string key = "Key";
  KeyScramble(key, buf.data(), buf.size());
  EXPECT_NE(buf, plain);
  for (std::size_t i = 0; i < buf.size(); ++i)
    ASSERT_EQ(buf[i], static_cast<std::uint8_t>(plain[i] + static_cast<std::uint8_t>(key[i % 3]))) << i;
  KeyUnscramble(key, buf.data(), buf.size());
  EXPECT_EQ(buf, plain);

  std::string text = "hello, world";
  KeyScramble(DefaultScrambleKey(), text);
  EXPECT_NE(text, "hello, world");
  KeyUnscramble(DefaultScrambleKey(), text);
  EXPECT_EQ(text, "hello, world");
}

TEST(QorUtilsBytes, ScrambleWithEmptyKeyOrLength) {
  std::uint8_t buf[] = {1, 2, 3};
  // An empty key or a zero length changes nothing; the key byte 0xFF adds 255, which takes 1 off
  // each byte.
  KeyScramble("", buf, 3);
  KeyScramble("abc", buf, 0);
  EXPECT_EQ(buf[0], 1);
  EXPECT_EQ(buf[2], 3);
  KeyScramble("\xFF", buf, 3);
  EXPECT_EQ(buf[0], 0);
  EXPECT_EQ(buf[2], 2);
}

TEST(QorUtilsBytes, BuildSeededKey) {
  const std::string a = BuildSeededKey(12345, 40);
  // A key depends only on its seed and length, and a shorter key is a prefix of a longer one.
  EXPECT_EQ(a.size(), 40u);
  EXPECT_EQ(BuildSeededKey(12345, 40), a);
  EXPECT_NE(BuildSeededKey(12346, 40), a);
  for (char c : a) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) << c;
  EXPECT_EQ(BuildSeededKey(12345, 10), a.substr(0, 10));
  EXPECT_EQ(BuildSeededKey(1, 0), "");
  // Letters are drawn as r in 0..51 from a generator seeded with the seed.
  tLcgRandom random(777);
  std::string expected;
  for (int i = 0; i < 8; ++i) {
    const std::uint32_t r = random.NextBelow(52);
    expected += r < 26 ? char('A' + r) : char('a' + r - 26);
  }
  EXPECT_EQ(BuildSeededKey(777, 8), expected);
  const std::string key = DefaultScrambleKey();
  EXPECT_EQ(key.size(), 25u);
  EXPECT_EQ(DefaultScrambleKey(), key);
}

// Building a key leaves the program-wide generator where it was.
TEST(QorUtilsBytes, KeyBuildingLeavesProgramRandomAlone) {
  tLcgRandom program(4242);
  // Both generators are advanced once before the keys are built; equal seeds and draws afterwards
  // show that key building took no values. Passing nullptr then returns to the default generator,
  // which gets the same check.
  SetProgramRandom(&program);
  tLcgRandom reference(4242);
  ProgramRandom().NextBelow(100);
  reference.NextBelow(100);
  BuildSeededKey(99, 50);
  DefaultScrambleKey();
  EXPECT_EQ(ProgramRandom().Seed(), reference.Seed());
  for (int i = 0; i < 5; ++i) EXPECT_EQ(ProgramRandom().NextBelow(1000), reference.NextBelow(1000));
  SetProgramRandom(nullptr);

  const std::uint32_t before = ProgramRandom().Seed();
  DefaultScrambleKey();
  EXPECT_EQ(ProgramRandom().Seed(), before);
}

}  // namespace
}  // namespace tavo
