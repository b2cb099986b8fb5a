/*
 * Checks the helpers that keep one running instance: where the lock file and the socket sit in a
 * runtime folder, how a socket name is built to stay within kMaxSocketNameLength, and how
 * tRaiseRequestReader handles incoming bytes. The reader accepts kRaiseWord even when it arrives
 * in pieces, and refuses any other, longer or oversized input.
 */
#include "app/SingleInstanceProtocol.h"

#include <gtest/gtest.h>

namespace tavo {
namespace {

TEST(SingleInstanceProtocol, LockAndSocketLieInTheRuntimeFolder) {
  EXPECT_EQ(InstanceLockPath("/run/user/1000"), "/run/user/1000/TAVO090306.lock");
  // A trailing slash on the folder is not doubled: with or without it, one separator comes before
  // the file name.
  EXPECT_EQ(InstanceSocketPath("/run/user/1000/"), "/run/user/1000/TAVO090306.socket");
}

// A socket's name holds at most 106 bytes: the socket is reached through its folder's
// descriptor whatever the path's length; without one, only a path that fits is.
TEST(SingleInstanceProtocol, TheSocketNameFitsTheLimit) {
  const std::string file = "/TAVO090306.socket";
  // The folder fits and the file name together come to exactly kMaxSocketNameLength bytes, so one
  // more folder byte breaks the limit when no descriptor is given.
  const std::string fits(kMaxSocketNameLength - file.size(), 'a');
  struct {
    std::string folder;
    int descriptor;
    std::string name;
  } cases[] = {
      {"/run/user/1000", 7, "/proc/self/fd/7/TAVO090306.socket"},
      {fits, 7, "/proc/self/fd/7/TAVO090306.socket"},           // 106 bytes
      {fits + "b", 7, "/proc/self/fd/7/TAVO090306.socket"},       // 107 bytes
      {"/" + std::string(300, 'x'), 12, "/proc/self/fd/12/TAVO090306.socket"},
      {"/run/user/1000", -1, "/run/user/1000/TAVO090306.socket"},  // no descriptor
      {fits, -1, fits + file},
      {fits + "b", -1, ""},
  };
  for (const auto& c : cases) {
    const std::string name = InstanceSocketName(c.folder, c.descriptor);
    EXPECT_EQ(name, c.name) << c.folder.size();
    // Every result must stay within the limit, including the empty name returned when nothing
    // fits.
    EXPECT_LE(name.size(), kMaxSocketNameLength);
  }
}

TEST(SingleInstanceProtocol, TheWordInPieces) {
  tRaiseRequestReader reader;
  const std::string word = kRaiseWord;
  // The first four bytes are only a prefix of the word: not complete, but not refused either.
  EXPECT_FALSE(reader.Add(word.substr(0, 4)));
  EXPECT_FALSE(reader.Refused());
  EXPECT_TRUE(reader.Add(word.substr(4)));
  EXPECT_TRUE(reader.Complete());
}

TEST(SingleInstanceProtocol, OtherBytesAreRefused) {
  tRaiseRequestReader wrong;
  EXPECT_FALSE(wrong.Add("hello"));
  EXPECT_TRUE(wrong.Refused());
  // Once refused, a reader stays refused even when the right word follows.
  EXPECT_FALSE(wrong.Add(kRaiseWord));
  tRaiseRequestReader tooLong;
  EXPECT_FALSE(tooLong.Add(std::string(kRaiseWord) + "x"));
  EXPECT_TRUE(tooLong.Refused());
  tRaiseRequestReader huge;
  EXPECT_FALSE(huge.Add(std::string(1 << 20, 'T')));
  EXPECT_TRUE(huge.Refused());
}

}  // namespace
}  // namespace tavo
