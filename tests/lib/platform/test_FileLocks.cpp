#include "platform/FileLocks.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

#include "../files/FilesTestSupport.h"
#include "SwappedFile.h"
#include "TestSupport.h"
#include "platform/PosixFiles.h"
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

// A rewrite keeps only the permission bits of the file it replaces, and only of a file the
// user owns: a file of another owner that has the name (a second name of it) gives the new
// one the program's own mode.
TEST(FileLocks, ReplaceKeepsOnlyThePermissionBitsOfTheUsersOwnFile) {
  struct tUmask {
    mode_t Old = ::umask(022);
    ~tUmask() { ::umask(Old); }
  } umask;
  struct tCase {
    const char* What;
    mode_t Mode;
    bool Others;  // the file belongs to another user
    mode_t Kept;
  };
  const tCase cases[] = {
      {"the user's 0640", 0640, false, 0640},
      {"the user's 0600", 0600, false, 0600},
      {"the user's set-user-id program", 04755, false, 0755},
      {"the user's set-group-id file", 02775, false, 0775},
      {"the user's sticky file", 01666, false, 0666},
      {"another user's 0666", 0666, true, 0644},
      {"another user's set-user-id program", 04755, true, 0644},
      {"another user's 0600", 0600, true, 0644},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.What);
    TempDir dir;
    const std::string theirs = dir.File("theirs");
    const std::string f = dir.File("nessatavo.ini");
    WriteFileBytes(theirs, "old");
    if (c.Others) {
      if (::geteuid() != 0) continue;  // only root can give a file away
      ASSERT_EQ(::chown(theirs.c_str(), ::geteuid() + 1000, ::getegid() + 1000), 0);
    }
    ASSERT_EQ(::chmod(theirs.c_str(), c.Mode), 0);
    ASSERT_EQ(::link(theirs.c_str(), f.c_str()), 0);
    const tReplaceResult r = ReplaceFileAtomically(f, "new");
    EXPECT_TRUE(r.Ok) << ReplaceFailureText(r);
    struct stat st{};
    ASSERT_EQ(::stat(f.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.Kept) << std::oct << (st.st_mode & 07777);
    EXPECT_EQ(st.st_uid, ::geteuid());
    // The other name keeps its file as it was.
    EXPECT_EQ(ReadFileBytes(theirs), "old");
    ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, c.Mode);
  }
}

// What opens a file by its name opens only the plain file it looked at: a FIFO or a
// device that takes the name meanwhile is never opened, however the name is used.
TEST(FileLocks, WhatTakesTheNameMeanwhileIsNeverOpened) {
  struct tOpener {
    const char* What;
    std::function<void(const std::string& path)> Open;
  };
  const tOpener openers[] = {
      {"a rewrite",
       [](const std::string& p) {
         EXPECT_TRUE(ReplaceFileAtomically(p, "new").Ok);
         EXPECT_EQ(ReadFileBytes(p), "new");
       }},
      {"a piecewise rewrite",
       [](const std::string& p) {
         tAtomicFileWriter w;
         EXPECT_TRUE(w.Begin(p) && w.Write("new") && w.Commit());
       }},
      {"the test for a locked file", [](const std::string& p) { EXPECT_FALSE(FileIsLocked(p)); }},
      {"a locked read",
       [](const std::string& p) {
         EXPECT_NE(tLockedFile::Open(p, tLockedFile::tMode::OpenRead, tLockedFile::tShare::DenyWrite), nullptr);
       }},
      {"a whole read",
       [](const std::string& p) {
         std::string bytes;
         EXPECT_TRUE(ReadWholeFile(p, bytes, tReadLimit{"test", 100}));
         EXPECT_EQ(bytes, "old");
       }},
      {"a whole read without following a link",
       [](const std::string& p) {
         std::string bytes;
         EXPECT_TRUE(ReadWholeFile(p, bytes, tReadLimit{"test", 100}, true));
       }},
  };
  for (const auto kind : {test::tSwappedFile::tKind::Fifo, test::tSwappedFile::tKind::Device}) {
    for (const tOpener& o : openers) {
      SCOPED_TRACE(std::string(o.What) + (kind == test::tSwappedFile::tKind::Fifo ? ", a FIFO" : ", a device"));
      TempDir dir;
      const std::string f = dir.File("a.ini");
      WriteFileBytes(f, "old");
      test::tSwappedFile swap(f, kind);
      if (!swap.Ready()) GTEST_SKIP() << "no device can be made here";
      o.Open(f);
      EXPECT_TRUE(swap.Swapped()) << "the name was not looked at before the open";
      EXPECT_EQ(swap.Opens(), 0);
    }
  }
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
