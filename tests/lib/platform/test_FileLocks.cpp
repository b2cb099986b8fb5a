#include "platform/FileLocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <filesystem>
#include <gtest/gtest.h>

#include "../files/FilesTestSupport.h"
#include "TestSupport.h"
#include "platform/TempFiles.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::TempDir;
using test::WriteFileBytes;

TEST(FileLocks, LockHeldByAnotherDescriptor) {
  TempDir dir;
  const std::string f = dir.File("a.dat");
  WriteFileBytes(f, "old");
  auto mine = tLockedFile::Open(f, tLockedFile::tMode::OpenReadWrite, tLockedFile::tShare::Exclusive);
  ASSERT_NE(mine, nullptr);
  // Another descriptor of the same process is refused at once.
  int error = 0;
  EXPECT_EQ(tLockedFile::Open(f, tLockedFile::tMode::OpenRead, tLockedFile::tShare::DenyWrite, &error), nullptr);
  EXPECT_EQ(error, EWOULDBLOCK);
  EXPECT_TRUE(FileIsLocked(f));
  const tReplaceResult r = ReplaceFileAtomically(f, "new");
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.Stage, tReplaceResult::tStage::Locked);
  mine.reset();
  EXPECT_FALSE(FileIsLocked(f));
  // Readers that share do not block each other.
  auto r1 = tLockedFile::Open(f, tLockedFile::tMode::OpenRead, tLockedFile::tShare::DenyNone);
  auto r2 = tLockedFile::Open(f, tLockedFile::tMode::OpenRead, tLockedFile::tShare::DenyWrite);
  EXPECT_NE(r1, nullptr);
  EXPECT_NE(r2, nullptr);
}

TEST(FileLocks, CreateTruncatesOnlyUnderTheLock) {
  TempDir dir;
  const std::string f = dir.File("b.dat");
  WriteFileBytes(f, "keep");
  const int fd = ::open(f.c_str(), O_RDWR);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_EQ(tLockedFile::Open(f, tLockedFile::tMode::Create, tLockedFile::tShare::Exclusive), nullptr);
  EXPECT_EQ(ReadFileBytes(f), "keep");
  ::close(fd);
  auto s = tLockedFile::Open(f, tLockedFile::tMode::Create, tLockedFile::tShare::Exclusive);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Size(), 0);
  char buf[4];
  EXPECT_EQ(s->Read(buf, 4), 0);
}

TEST(FileLocks, AppendAddsAtTheEnd) {
  TempDir dir;
  const std::string f = dir.File("c.log");
  for (const char* line : {"a\r\n", "b\r\n"}) {
    auto s = tLockedFile::Open(f, tLockedFile::tMode::Append, tLockedFile::tShare::Exclusive);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Write(line));
  }
  EXPECT_EQ(ReadFileBytes(f), "a\r\nb\r\n");
}

// A lock file or a log planted as a link is not opened through it: the target keeps its
// bytes, a dangling link makes no file; a lock file of our own is never truncated.
TEST(FileLocks, LockAndAppendNeverFollowALink) {
  TempDir dir;
  const std::string target = dir.File("precious.txt");
  WriteFileBytes(target, "precious bytes");
  fs::create_symlink(target, dir.File("to-target"));
  fs::create_symlink(dir.File("nothing"), dir.File("dangling"));
  for (const auto mode : {tLockedFile::tMode::Lock, tLockedFile::tMode::Append}) {
    for (const char* link : {"to-target", "dangling"}) {
      int error = 0;
      EXPECT_EQ(tLockedFile::Open(dir.File(link), mode, tLockedFile::tShare::Exclusive, &error), nullptr) << link;
      EXPECT_EQ(error, ELOOP) << link;
    }
    int error = 0;
    EXPECT_EQ(tLockedFile::Open(dir.Path().string(), mode, tLockedFile::tShare::Exclusive, &error), nullptr);
    EXPECT_NE(error, 0);
  }
  EXPECT_EQ(ReadFileBytes(target), "precious bytes");
  EXPECT_FALSE(fs::exists(dir.File("nothing")));

  const std::string lock = dir.File(".a.ini.lock");
  WriteFileBytes(lock, "someone's bytes");
  auto held = tLockedFile::Open(lock, tLockedFile::tMode::Lock, tLockedFile::tShare::Exclusive);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(tLockedFile::Open(lock, tLockedFile::tMode::Lock, tLockedFile::tShare::Exclusive), nullptr);
  held.reset();
  EXPECT_EQ(ReadFileBytes(lock), "someone's bytes");
  EXPECT_NE(tLockedFile::Open(dir.File(".new.lock"), tLockedFile::tMode::Lock, tLockedFile::tShare::Exclusive), nullptr);
}

TEST(FileLocks, ReplaceKeepsModeAndLeavesNoTemporaryFile) {
  TempDir dir;
  const std::string f = dir.File("d.ini");
  EXPECT_TRUE(ReplaceFileAtomically(f, "one").Ok);  // a missing file is created
  ::chmod(f.c_str(), 0640);
  EXPECT_TRUE(ReplaceFileAtomically(f, "two").Ok);
  EXPECT_EQ(ReadFileBytes(f), "two");
  EXPECT_EQ(fs::status(f).permissions() & fs::perms::all,
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
  ::chmod(f.c_str(), 0444);
  const tReplaceResult ro = ReplaceFileAtomically(f, "three");
  EXPECT_EQ(ro.Stage, tReplaceResult::tStage::Locked);
  EXPECT_EQ(ReadFileBytes(f), "two");
  EXPECT_FALSE(ReplaceFileAtomically(dir.File("none/x.ini"), "x").Ok);
  EXPECT_FALSE(ReplaceFileAtomically("", "x").Ok);
}

std::size_t FilesIn(const fs::path& dir) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
}

TEST(FileLocks, PiecewiseReplaceTakesEffectOnlyOnCommit) {
  TempDir dir;
  const std::string f = dir.File("e.txt");
  WriteFileBytes(f, "old");
  {
    tAtomicFileWriter w;
    ASSERT_TRUE(w.Begin(f));
    EXPECT_TRUE(w.Write("ne"));
    EXPECT_TRUE(w.Write("w"));
    EXPECT_EQ(ReadFileBytes(f), "old");
    EXPECT_TRUE(fs::exists(w.TemporaryName()));
    ASSERT_TRUE(w.Commit());
    EXPECT_TRUE(w.Result().Ok);
  }
  EXPECT_EQ(ReadFileBytes(f), "new");
  EXPECT_EQ(FilesIn(dir.Path()), 1u);
}

TEST(FileLocks, AbandonedOrFailedPiecewiseReplaceKeepsTheOldFile) {
  TempDir dir;
  const std::string f = dir.File("f.txt");
  WriteFileBytes(f, "old");
  {
    tAtomicFileWriter w;
    ASSERT_TRUE(w.Begin(f));
    EXPECT_TRUE(w.Write("half"));
  }  // going out of scope abandons
  EXPECT_EQ(ReadFileBytes(f), "old");
  EXPECT_EQ(FilesIn(dir.Path()), 1u);
  {
    // A full disk: the write fails, the temporary file goes, the old file stays.
    tAtomicFileWriter w;
    ASSERT_TRUE(w.Begin(f));
    {
      test::ScopedFileSizeLimit limit(1000);
      EXPECT_FALSE(w.Write(std::string(4000, 'x')));
    }
    EXPECT_EQ(w.Result().Stage, tReplaceResult::tStage::Write);
    EXPECT_EQ(w.Result().Error, EFBIG);
    EXPECT_FALSE(w.Commit());
  }
  EXPECT_EQ(ReadFileBytes(f), "old");
  EXPECT_EQ(FilesIn(dir.Path()), 1u);
  tAtomicFileWriter none;
  EXPECT_FALSE(none.Begin(dir.File("missing/g.txt")));
  EXPECT_EQ(none.Result().Stage, tReplaceResult::tStage::CreateTemp);
}

// A writer killed halfway leaves its temporary under a name that says whose it is; the
// next write of the same file removes it, and the temporaries of a live process, of
// another file and other files stay.
TEST(FileLocks, TemporariesOfAKilledWriterGoAtTheNextWrite) {
  TempDir dir;
  const std::string f = dir.File("export.txt");
  WriteFileBytes(f, "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    tAtomicFileWriter w;
    if (w.Begin(f) && w.Write("half")) ::kill(::getpid(), SIGKILL);
    ::_exit(1);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status));
  std::string left;
  for (const auto& e : fs::directory_iterator(dir.Path()))
    if (e.path().filename().string().rfind(".export.txt.tmp-" + std::to_string(child) + "-", 0) == 0)
      left = e.path().filename().string();
  ASSERT_FALSE(left.empty());
  EXPECT_EQ(ReadFileBytes(dir.File(left)), "half");

  const std::string dead = std::to_string(test::UnusedPid());
  const std::string live = std::to_string(::getpid());
  const std::vector<std::string> kept = {
      ".export.txt.tmp-" + live + "-3",  // still being written
      ".other.txt.tmp-" + dead + "-0",   // another file's
      ".export.txt.tmp-" + dead,         // not a temporary's name
      ".export.txt.tmp-" + dead + "-x",
      "export.txt.tmp-" + dead + "-0",
  };
  for (const std::string& name : kept) WriteFileBytes(dir.File(name), "x");
  WriteFileBytes(dir.File(".export.txt." + dead + ".7.tmp"), "x");  // the earlier form
  fs::create_directory(dir.File(".export.txt.tmp-" + dead + "-9"));    // a folder is no temporary
  ASSERT_TRUE(ReplaceFileAtomically(f, "new").Ok);
  EXPECT_EQ(ReadFileBytes(f), "new");
  EXPECT_FALSE(fs::exists(dir.File(left)));
  EXPECT_FALSE(fs::exists(dir.File(".export.txt." + dead + ".7.tmp")));
  for (const std::string& name : kept) EXPECT_TRUE(fs::exists(dir.File(name))) << name;
  EXPECT_TRUE(fs::is_directory(dir.File(".export.txt.tmp-" + dead + "-9")));
  EXPECT_EQ(FilesIn(dir.Path()), kept.size() + 2);
}

TEST(FileLocks, TemporaryNames) {
  EXPECT_EQ(TemporaryNameFor("/d/e/wheels.txt", 42, 7), "/d/e/.wheels.txt.tmp-42-7");
  EXPECT_EQ(TemporaryNameFor("wheels.txt", 42, 0), ".wheels.txt.tmp-42-0");
  EXPECT_EQ(TemporaryOwner(".wheels.txt.tmp-42-7", "wheels.txt"), 42);
  EXPECT_EQ(TemporaryOwner(".wheels.txt.42.7.tmp", "wheels.txt"), 42);
  for (const char* other : {".wheels.txt.tmp--7", ".wheels.txt.tmp-42-", ".wheels.txtx.tmp-42-7", "wheels.txt",
                            ".wheels.txt.tmp-42-7-1", ".wheels.txt..7.tmp", ".wheels.txt.42.7.tmpx"})
    EXPECT_EQ(TemporaryOwner(other, "wheels.txt"), 0) << other;
  // Cut, never overrun, in a buffer too small.
  char small[12];
  EXPECT_FALSE(FormatTemporaryName(small, sizeof small, "/d/wheels.txt", 42, 7));
}

}  // namespace
}  // namespace tavo
