#include "gui/app/SingleInstance.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QMenuBar>
#include <QTimer>
#include <QTest>
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <regex>
#include <thread>

#include "GuiTest.h"
#include "MainFormTestSupport.h"
#include "TestSupport.h"
#include "WebTestServer.h"
#include "app/FirstIdle.h"
#include "gui/app/WebWait.h"
#include "platform/PosixFiles.h"
#include "web/uWWW.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

class tScopedEnv {
 public:
  tScopedEnv(const char* name, const std::string& value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = old;
    ::setenv(name, value.c_str(), 1);
  }
  ~tScopedEnv() {
    if (old_) ::setenv(name_, old_->c_str(), 1);
    else ::unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

TEST(SingleInstance, ASecondStartSignalsTheFirstAndEnds) {
  test::tMainFormEnv main;
  test::TempDir runtime;
  tSingleInstance first(runtime.Path().string());
  ASSERT_EQ(first.Start(), tInstanceRole::First);
  TTavMainForm& form = main.Start();
  first.OnRaise = [&form] { form.BringToFront(); };
  form.show();
  form.showMinimized();
  ASSERT_TRUE(form.isMinimized());

  // The second start runs beside the first's event loop, as another process would.
  std::atomic<bool> done{false};
  tInstanceRole role = tInstanceRole::First;
  bool answered = false;
  std::thread second([&] {
    tSingleInstance other(runtime.Path().string());
    role = other.Start();
    if (role == tInstanceRole::Second) answered = other.SignalFirst();
    done = true;
  });
  EXPECT_TRUE(test::WaitFor([&] { return done.load(); }));
  second.join();
  EXPECT_EQ(role, tInstanceRole::Second);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(test::WaitFor([&] { return !form.isMinimized(); }));
  EXPECT_TRUE(form.isVisible());
  // The second start made no window.
  int windows = 0;
  for (QWidget* w : QApplication::topLevelWidgets()) windows += w->isVisible() && w != &form;
  EXPECT_EQ(windows, 0);
}

// The automatic check of a later run meets a site that sends its head and then one byte
// at a time. While it waits the window answers: timers run, a second start raises it at
// once, its controls and menus are off, and one click on its close box ends the check,
// silently, and then closes the window.
TEST(SingleInstance, ACheckThatWaitsLeavesTheWindowAnsweringAndASecondStartRaisesIt) {
  test::tHttpsTestServer site(0.02, 0.5);
  ASSERT_TRUE(site.Running());
  site.Put("exes/cvvers.dat", std::string(2000, 'v'));
  struct tRestore {
    std::string host = MakerSiteHost();
    std::string bundle = DefaultCaBundle();
    ~tRestore() {
      SetMakerSiteHost(host);
      SetDefaultCaBundle(bundle);
      SetDefaultWebDeadlineMs(kWebDeadlineMs);
      RemoveWebWait();
      SetStartupChecks(nullptr);
      SetVersionsFactory({});
    }
  } restore;
  SetMakerSiteHost(site.Host());
  SetDefaultCaBundle(site.CaBundle());
  SetDefaultWebDeadlineMs(20000);
  InstallWebWait([]() -> QMainWindow* { return TavMainForm(); });
  tConfigStartupChecks checks;
  SetStartupChecks(&checks);

  test::tMainFormEnv main;
  SetVersionsFactory({});  // the real versions file, from the site
  main.Start();
  main.Stop();  // the first run checks nothing
  test::TempDir runtime;
  tSingleInstance first(runtime.Path().string());
  ASSERT_EQ(first.Start(), tInstanceRole::First);
  TTavMainForm& form = main.Start();
  ASSERT_TRUE(form.FirstIdlePending());

  int ticksWhileWaiting = 0;
  bool raisedWhileWaiting = false;
  bool closeTried = false;
  bool closeRefused = false;
  std::atomic<bool> secondDone{false};
  bool answered = false;
  std::thread second;
  const int pickBefore = Configdata()->PickSize();
  ASSERT_NE(pickBefore, 7);
  int pickAfterKey = 0;
  first.OnRaise = [&] {
    raisedWhileWaiting = !form.menuBar()->isEnabled();
    form.BringToFront();
  };
  const auto waiting = [&] {
    return !form.FirstIdlePending() && !form.menuBar()->isEnabled() && !form.centralWidget()->isEnabled();
  };
  QTimer watch;
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (!waiting()) return;
    if (++ticksWhileWaiting >= 3 && secondDone && !closeTried) {
      // The close box ends the check; the window stays until the check has ended.
      closeTried = true;
      closeRefused = !form.close() && form.isVisible();
    }
    if (ticksWhileWaiting == 2) {
      // A pick-size key is an action like the others: off while the check waits.
      QTest::keyClick(&form, '7');
      pickAfterKey = Configdata()->PickSize();
    }
    if (ticksWhileWaiting == 1) {
      second = std::thread([&] {
        tSingleInstance other(runtime.Path().string());
        if (other.Start() == tInstanceRole::Second) answered = other.SignalFirst();
        secondDone = true;
      });
    }
  });
  watch.start(50);
  form.show();
  form.showMinimized();
  EXPECT_TRUE(test::WaitFor([&] { return !form.FirstIdlePending(); }, 10000));
  // Waited for (events go through) until the check is over and the window whole again.
  EXPECT_TRUE(test::WaitFor([&] { return ticksWhileWaiting > 0 && !waiting() && secondDone.load(); }, 30000));
  if (second.joinable()) second.join();
  watch.stop();
  EXPECT_GE(ticksWhileWaiting, 3);
  EXPECT_TRUE(closeRefused);
  EXPECT_TRUE(answered);
  EXPECT_TRUE(raisedWhileWaiting);
  EXPECT_EQ(pickAfterKey, pickBefore);
  EXPECT_FALSE(form.isMinimized());
  EXPECT_TRUE(test::WaitFor([&] { return !form.isVisible(); }));
  EXPECT_TRUE(form.menuBar()->isEnabled());
  EXPECT_TRUE(form.centralWidget()->isEnabled());
  // The automatic check says nothing when the site cannot be reached.
  EXPECT_TRUE(main.env.dialogs.Messages.empty());
  ASSERT_TRUE(Configdata());
  EXPECT_FALSE(Configdata()->VersionsLoaded());
  EXPECT_GE(site.CountRequests("/exes/cvvers.dat"), 1);
}

TEST(SingleInstance, AStaleLockIsTakenOver) {
  test::TempDir runtime;
  const std::string lock = InstanceLockPath(runtime.Path().string());
  test::WriteFileBytes(lock, std::to_string(test::UnusedPid()) + "\nnessatavo\n\n");
  test::WriteFileBytes(InstanceSocketPath(runtime.Path().string()), "left behind");
  tSingleInstance first(runtime.Path().string());
  EXPECT_EQ(first.Start(), tInstanceRole::First);
  // Now held by this process: another start is the second.
  tSingleInstance other(runtime.Path().string());
  EXPECT_EQ(other.Start(), tInstanceRole::Second);
}

// What stands at the lock's name as a copy starts, in a private folder of its own and in
// the cache folder it falls back to: whatever no running copy holds (a power cut's empty
// file, garbage, a dead or unrelated process, an unreadable file, a link of any kind, a
// second name of another file) is taken over, and only what was at the name goes (the
// files links pointed to stay); what is no file (a named pipe, a folder) is refused, the
// start goes on without the check, at once; a lock a running copy holds, empty or Qt's,
// makes the start the second. Each start runs in a child process that must end within
// the time (a start that waits on the name counts as hung).
TEST(SingleInstance, WhatStandsAtTheLocksNameIsTakenOverUnlessARunningCopyHoldsIt) {
  GTEST_FLAG_SET(death_test_style, "fast");
  struct tCase {
    const char* What;
    // Makes it at Lock; Mine is a file of the user's beside the folder.
    std::function<void(const std::string& lock, const std::string& mine)> Make;
    tInstanceRole Role;
    const char* Problem;  // what the start's problem says (empty: nothing)
    // The start runs as a user that file permissions keep out (root is not).
    bool Unprivileged = false;
  };
  std::optional<QLockFile> qtLock;
  int heldFd = -1;
  const tCase cases[] = {
      {"an empty file", [](const std::string& lock, const std::string&) { test::WriteFileBytes(lock, ""); },
       tInstanceRole::First, ""},
      {"garbage", [](const std::string& lock, const std::string&) { test::WriteFileBytes(lock, std::string("\xff\xfe\0x\n\n\n", 7)); },
       tInstanceRole::First, ""},
      {"process 0", [](const std::string& lock, const std::string&) { test::WriteFileBytes(lock, "0\nnessatavo\n\n"); },
       tInstanceRole::First, ""},
      {"a process that ended",
       [](const std::string& lock, const std::string&) {
         test::WriteFileBytes(lock, std::to_string(test::UnusedPid()) + "\nnessatavo\n\n");
       },
       tInstanceRole::First, ""},
      {"a running process that holds no lock",
       [](const std::string& lock, const std::string&) {
         test::WriteFileBytes(lock, std::to_string(::getpid()) + "\nnessatavo\n\n");
       },
       tInstanceRole::First, ""},
      {"an unreadable file",
       [](const std::string& lock, const std::string&) {
         test::WriteFileBytes(lock, "1\nnessatavo\n\n");
         ::chmod(lock.c_str(), 0);
       },
       tInstanceRole::First, "", true},
      {"a dangling link", [](const std::string& lock, const std::string&) { fs::create_symlink(lock + ".gone", lock); },
       tInstanceRole::First, ""},
      {"a link to itself", [](const std::string& lock, const std::string&) { fs::create_symlink(lock, lock); },
       tInstanceRole::First, ""},
      {"a link to /dev/zero", [](const std::string& lock, const std::string&) { fs::create_symlink("/dev/zero", lock); },
       tInstanceRole::First, ""},
      {"a link to /dev/stdin", [](const std::string& lock, const std::string&) { fs::create_symlink("/dev/stdin", lock); },
       tInstanceRole::First, ""},
      {"a link to a file of the user's",
       [](const std::string& lock, const std::string& mine) { fs::create_symlink(mine, lock); }, tInstanceRole::First,
       ""},
      {"a second name of a file of the user's",
       [](const std::string& lock, const std::string& mine) { fs::create_hard_link(mine, lock); },
       tInstanceRole::First, ""},
      {"a named pipe", [](const std::string& lock, const std::string&) { ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0); },
       tInstanceRole::Alone, "cannot be made: a named pipe stands in its place. Tavo cannot check that it runs only once"},
      {"a folder", [](const std::string& lock, const std::string&) { fs::create_directory(lock); },
       tInstanceRole::Alone, "cannot be made: a folder stands in its place. Tavo cannot check that it runs only once"},
      {"an empty lock a running copy holds",
       [&](const std::string& lock, const std::string&) {
         heldFd = ::open(lock.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
         ASSERT_EQ(::flock(heldFd, LOCK_EX | LOCK_NB), 0);
       },
       tInstanceRole::Second, ""},
      {"Qt's lock a running copy holds",
       [&](const std::string& lock, const std::string&) {
         qtLock.emplace(QString::fromStdString(lock));
         ASSERT_TRUE(qtLock->tryLock(0));
       },
       tInstanceRole::Second, ""},
  };
  for (const bool cacheFolder : {false, true}) {
    for (const tCase& c : cases) {
      SCOPED_TRACE(std::string(c.What) + (cacheFolder ? " in the cache folder" : " in a folder of its own"));
      test::TempDir dir;
      // The runtime folder others can use: the lock goes into the cache folder.
      for (const char* d : {"run", "cache", "own"}) fs::create_directory(dir.File(d));
      ::chmod(dir.File("run").c_str(), 0755);
      ::chmod(dir.File("own").c_str(), 0700);
      const tScopedEnv runtime("XDG_RUNTIME_DIR", dir.File("run"));
      const tScopedEnv cache("XDG_CACHE_HOME", dir.File("cache"));
      const std::string folder = cacheFolder ? dir.File("cache/tavo/") : dir.File("own/");
      if (cacheFolder) {
        fs::create_directory(folder);
        ::chmod(folder.c_str(), 0700);
      }
      const std::string lock = InstanceLockPath(folder);
      const std::string mine = dir.File("mine.txt");
      test::WriteFileBytes(mine, "the user's own\n");
      c.Make(lock, mine);
      struct stat before{};
      ASSERT_EQ(::lstat(lock.c_str(), &before), 0);
      EXPECT_EXIT(
          {
            ::alarm(10);
            if (c.Unprivileged && !test::BecomeUnprivileged(dir.Path())) std::_Exit(99);
            std::optional<tSingleInstance> start;
            if (cacheFolder)
              start.emplace();
            else
              start.emplace(folder);
            const tInstanceRole role = start->Start();
            std::fprintf(stderr, "problem:[%s]\n", start->Problem().c_str());
            std::_Exit(static_cast<int>(role));
          },
          testing::ExitedWithCode(static_cast<int>(c.Role)),
          std::string("problem:\\[") + (c.Problem[0] ? std::string(".*") + c.Problem + ".*" : std::string()) + "\\]");
      struct stat after{};
      ASSERT_EQ(::lstat(lock.c_str(), &after), 0);
      if (c.Role == tInstanceRole::First) {
        // Taken over: the child's own lock now has the name.
        EXPECT_TRUE(S_ISREG(after.st_mode));
        EXPECT_EQ(after.st_nlink, 1u);
        EXPECT_TRUE(std::regex_match(test::ReadFileBytes(lock), std::regex("[1-9][0-9]*\nnessatavo\n")))
            << test::ReadFileBytes(lock);
      } else {
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
      }
      EXPECT_EQ(test::ReadFileBytes(mine), "the user's own\n");
      struct stat zero{};
      ASSERT_EQ(::stat("/dev/zero", &zero), 0);
      EXPECT_TRUE(S_ISCHR(zero.st_mode));
      qtLock.reset();
      if (heldFd >= 0) ::close(heldFd);
      heldFd = -1;
    }
  }
}

// A second start blames the first only when the first listens and does not answer; a
// first without a socket runs and has told its user, so it is not to be ended.
TEST(SingleInstance, AFirstThatDoesNotAnswerIsExplained) {
  for (const bool listens : {true, false}) {
    test::TempDir runtime;
    // The lock is held; a socket is there but nobody takes the word, or there is none.
    QLockFile held(QString::fromStdString(InstanceLockPath(runtime.Path().string())));
    ASSERT_TRUE(held.tryLock(0));
    QLocalServer deaf;
    if (listens) {
      ASSERT_TRUE(deaf.listen(QString::fromStdString(InstanceSocketPath(runtime.Path().string()))));
    }
    tSingleInstance second(runtime.Path().string());
    EXPECT_EQ(second.Start(), tInstanceRole::Second);
    EXPECT_FALSE(second.SignalFirst(200));
    EXPECT_NE(second.Problem().find("(process " + std::to_string(::getpid()) + ", lock file " +
                                    InstanceLockPath(runtime.Path().string())),
              std::string::npos)
        << second.Problem();
    EXPECT_EQ(second.Problem().find("does not answer") != std::string::npos, listens) << second.Problem();
    EXPECT_EQ(second.Problem().find("Close that copy") != std::string::npos, listens) << second.Problem();
    if (!listens) {
      EXPECT_NE(second.Problem().find("Switch to its window"), std::string::npos) << second.Problem();
    }
  }
}

// Two starts at the same moment: the first holds the lock but listens only a little later
// (no socket yet, or one bound that does not take connections yet). The second tries
// again for about two seconds and reaches it; a first that never listens is explained
// only after that time, and not much later.
TEST(SingleInstance, ASecondStartWaitsBrieflyForAFirstThatListensLate) {
  struct tCase {
    const char* What;
    bool BoundSocket;  // a socket that takes no connections stands at the name meanwhile
    int ListensAfterMs;  // -1: never
  };
  const tCase cases[] = {
      {"no socket yet", false, 700},
      {"a socket not listening yet", true, 700},
      {"never listens", false, -1},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.What);
    test::TempDir runtime;
    const std::string folder = runtime.Path().string();
    // The lock is held from the start, as by a first that is still starting.
    const int held = ::open(InstanceLockPath(folder).c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    int bound = -1;
    if (c.BoundSocket) {
      bound = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
      sockaddr_un address{};
      address.sun_family = AF_UNIX;
      std::snprintf(address.sun_path, sizeof address.sun_path, "%s", InstanceSocketPath(folder).c_str());
      ASSERT_EQ(::bind(bound, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    }
    std::atomic<bool> done{false};
    bool answered = false;
    std::string problem;
    std::int64_t tookMs = 0;
    std::thread second([&] {
      tSingleInstance other(folder);
      if (other.Start() == tInstanceRole::Second) {
        QElapsedTimer clock;
        clock.start();
        answered = other.SignalFirst();
        tookMs = clock.elapsed();
        problem = other.Problem();
      }
      done = true;
    });
    std::optional<tSingleInstance> first;
    int raised = 0;
    if (c.ListensAfterMs >= 0) {
      QTest::qWait(c.ListensAfterMs);
      if (bound >= 0) ::close(bound);
      ::close(held);
      first.emplace(folder);
      first->OnRaise = [&] { ++raised; };
      EXPECT_EQ(first->Start(), tInstanceRole::First);
      EXPECT_TRUE(first->Listening()) << first->Problem();
    }
    EXPECT_TRUE(test::WaitFor([&] { return done.load(); }, 8000));
    second.join();
    if (c.ListensAfterMs >= 0) {
      EXPECT_TRUE(answered) << problem;
      EXPECT_TRUE(problem.empty()) << problem;
      EXPECT_TRUE(test::WaitFor([&] { return raised == 1; }));
    } else {
      EXPECT_FALSE(answered);
      EXPECT_NE(problem.find("Switch to its window"), std::string::npos) << problem;
      EXPECT_GE(tookMs, 1500);
      EXPECT_LT(tookMs, 4000);
      ::close(held);
    }
  }
}

// A folder whose path is too long for a socket's name, the runtime folder or the cache
// folder it falls back to: the first listens all the same, and a second start finds it.
// So does one whose socket's path is just as long as a socket's name can be.
TEST(SingleInstance, AFolderTooLongForASocketNameStillFindsTheFirst) {
  const std::size_t atTheLimit = kMaxSocketNameLength - std::strlen("tavo/TAVO090306.socket");
  struct tCase {
    bool runtimeFolder;
    std::size_t length;  // of the runtime or cache folder, with its "/"
  };
  for (const tCase c : {tCase{true, 110}, tCase{false, 110}, tCase{true, atTheLimit}}) {
    const bool runtimeFolder = c.runtimeFolder;
    test::TempDir dir;
    std::string longFolder = dir.Path().string() + "/";
    ASSERT_LT(longFolder.size(), c.length - 1);
    while (longFolder.size() < c.length - 1) longFolder += 'r';
    longFolder += '/';
    fs::create_directories(longFolder);
    ::chmod(longFolder.c_str(), 0700);
    fs::create_directory(dir.File("open"));
    ::chmod(dir.File("open").c_str(), 0755);
    const tScopedEnv runtime("XDG_RUNTIME_DIR", runtimeFolder ? longFolder : dir.File("open"));
    const tScopedEnv cache("XDG_CACHE_HOME", runtimeFolder ? dir.File("open") : longFolder);
    const std::string folder = UserInstanceFolder();
    ASSERT_EQ(folder, longFolder + "tavo/") << runtimeFolder;
    EXPECT_EQ(InstanceSocketPath(folder).size() > kMaxSocketNameLength, c.length == 110) << c.length;

    tSingleInstance first;
    ASSERT_EQ(first.Start(), tInstanceRole::First);
    EXPECT_TRUE(first.Listening()) << first.Problem();
    EXPECT_TRUE(first.Problem().empty()) << first.Problem();
    // The socket lies in the private folder, under its own name.
    struct stat st{};
    ASSERT_EQ(::lstat(InstanceSocketPath(folder).c_str(), &st), 0) << runtimeFolder;
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    EXPECT_EQ(st.st_uid, ::geteuid());
    int raised = 0;
    first.OnRaise = [&] { ++raised; };

    std::atomic<bool> done{false};
    tInstanceRole role = tInstanceRole::First;
    bool answered = false;
    std::string problem;
    std::thread second([&] {
      tSingleInstance other;
      role = other.Start();
      if (role == tInstanceRole::Second) answered = other.SignalFirst();
      problem = other.Problem();
      done = true;
    });
    EXPECT_TRUE(test::WaitFor([&] { return done.load(); }));
    second.join();
    EXPECT_EQ(role, tInstanceRole::Second) << runtimeFolder;
    EXPECT_TRUE(answered) << problem;
    EXPECT_TRUE(test::WaitFor([&] { return raised == 1; }));
  }
}

// A first start that cannot listen says so at once, and a second start does not tell the
// user to end it.
TEST(SingleInstance, AFirstThatCannotListenSaysSo) {
  test::TempDir runtime;
  // Something that is no socket stands where the socket goes, and cannot be removed.
  fs::create_directories(InstanceSocketPath(runtime.Path().string()) + "/in-the-way");
  tSingleInstance first(runtime.Path().string());
  ASSERT_EQ(first.Start(), tInstanceRole::First);
  EXPECT_FALSE(first.Listening());
  EXPECT_NE(first.Problem().find("Tavo cannot listen on " + InstanceSocketPath(runtime.Path().string() + "/")),
            std::string::npos)
      << first.Problem();
  EXPECT_NE(first.Problem().find(": a folder stands in its place. Tavo runs, but a second start of Tavo will not find "
                                 "this one."),
            std::string::npos)
      << first.Problem();
  tSingleInstance second(runtime.Path().string());
  ASSERT_EQ(second.Start(), tInstanceRole::Second);
  EXPECT_FALSE(second.SignalFirst(200));
  EXPECT_EQ(second.Problem().find("Close that copy"), std::string::npos) << second.Problem();
  EXPECT_NE(second.Problem().find("Switch to its window"), std::string::npos) << second.Problem();
}

// A folder someone else could have put a lock into is never trusted: a lock there that
// names a live process does not make this start a second one.
TEST(SingleInstance, AFolderOthersCanReachIsRefused) {
  struct tCase {
    const char* name;
    mode_t mode;
    bool otherOwner;
  };
  for (const tCase& c : {tCase{"shared", 01777, false}, tCase{"open", 0755, false}, tCase{"theirs", 0700, true}}) {
    if (c.otherOwner && ::geteuid() != 0) continue;  // only root can give a folder away
    test::TempDir dir;
    const std::string folder = dir.File(c.name);
    fs::create_directory(folder);
    QLockFile planted(QString::fromStdString(InstanceLockPath(folder)));
    ASSERT_TRUE(planted.tryLock(0)) << c.name;
    ::chmod(folder.c_str(), c.mode);
    if (c.otherOwner) {
      ASSERT_EQ(::chown(folder.c_str(), 65534, 65534), 0);
      ASSERT_EQ(::chown(InstanceLockPath(folder).c_str(), 65534, 65534), 0);
    }
    tSingleInstance start(folder);
    EXPECT_EQ(start.Start(), tInstanceRole::Alone) << c.name;
    EXPECT_NE(start.Problem().find("The folder " + folder + "/ "), std::string::npos) << start.Problem();
    EXPECT_NE(start.Problem().find(c.otherOwner ? "belongs to another user" : "can be used by other users"),
              std::string::npos)
        << start.Problem();
  }
  // A link to a private folder is no folder of ours either.
  test::TempDir dir;
  fs::create_directory_symlink(dir.Path(), dir.File("link"));
  tSingleInstance linked(dir.File("link"));
  EXPECT_EQ(linked.Start(), tInstanceRole::Alone);
  EXPECT_NE(linked.Problem().find("is a link"), std::string::npos) << linked.Problem();
}

// Without a runtime folder Qt accepts, the lock goes into a private folder in the user's
// cache folder, never into the shared temporary folder.
TEST(SingleInstance, TheLockFolderIsPrivateWithoutARuntimeFolder) {
  test::TempDir dir;
  for (const char* d : {"run", "shared", "cache"}) fs::create_directory(dir.File(d));
  ::chmod(dir.File("run").c_str(), 0755);
  const tScopedEnv runtime("XDG_RUNTIME_DIR", dir.File("run"));
  const tScopedEnv temp("TMPDIR", dir.File("shared"));
  const tScopedEnv cache("XDG_CACHE_HOME", dir.File("cache"));
  std::string why;
  const std::string folder = UserInstanceFolder(&why);
  EXPECT_EQ(folder, dir.File("cache/tavo/")) << why;
  struct stat st{};
  ASSERT_EQ(::lstat(folder.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(st.st_uid, ::geteuid());
  tSingleInstance start;
  EXPECT_EQ(start.Folder(), folder);
  EXPECT_EQ(start.Start(), tInstanceRole::First);
  EXPECT_TRUE(fs::exists(InstanceLockPath(folder)));
  EXPECT_TRUE(fs::is_empty(dir.File("shared")));

  // A runtime folder of the user's own holds it.
  ::chmod(dir.File("run").c_str(), 0700);
  EXPECT_EQ(UserInstanceFolder(), dir.File("run/tavo/"));
  // A private folder made in the cache folder by someone else is refused.
  ::chmod(dir.File("run").c_str(), 0755);
  ::chmod(dir.File("cache/tavo").c_str(), 0777);
  EXPECT_EQ(UserInstanceFolder(&why), "");
  EXPECT_NE(why.find(dir.File("cache/tavo") + " can be used by other users"), std::string::npos) << why;
}

// The runtime folder lies in another user's folder that anyone may write (mode 1777,
// theirs), so its owner can swap it for a link to a folder of theirs after the check: the
// lock and the socket are still made in the folder that was checked, at every length of
// its path, whether it was named or found as the user's runtime folder.
TEST(SingleInstance, AFolderSwappedForALinkAfterTheCheckKeepsTheLockAndTheSocket) {
  struct tCase {
    bool named;
    std::size_t length;  // of the folder's path; the socket's path is longer still
  };
  for (const tCase c : {tCase{true, 40}, tCase{true, 110}, tCase{false, 40}, tCase{false, 110}}) {
    SCOPED_TRACE(std::string(c.named ? "named" : "runtime") + " folder of " + std::to_string(c.length) + " bytes");
    test::TempDir dir;
    const std::string shared = dir.File("shared");
    fs::create_directory(shared);
    ::chmod(shared.c_str(), 01777);
    std::string base = shared + "/me";
    while (base.size() < c.length) base += 'e';
    fs::create_directory(base);
    ::chmod(base.c_str(), 0700);
    const std::string theirs = shared + "/theirs";
    fs::create_directories(theirs + "/tavo");
    ::chmod(theirs.c_str(), 0777);
    ::chmod((theirs + "/tavo").c_str(), 0777);
    if (::geteuid() == 0) {
      ASSERT_EQ(::chown(shared.c_str(), 65534, 65534), 0);
      ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
      ASSERT_EQ(::chown((theirs + "/tavo").c_str(), 65534, 65534), 0);
    }
    const tScopedEnv runtime("XDG_RUNTIME_DIR", c.named ? dir.File("none") : base);
    std::optional<tSingleInstance> first;
    if (c.named)
      first.emplace(base);
    else
      first.emplace();
    const std::string folder = c.named ? base + "/" : base + "/tavo/";
    ASSERT_EQ(first->Folder(), folder);
    // Checked; now swapped.
    fs::rename(base, base + ".moved");
    fs::create_directory_symlink(theirs, base);
    ASSERT_EQ(first->Start(), tInstanceRole::First) << first->Problem();
    EXPECT_TRUE(first->Listening()) << first->Problem();
    EXPECT_TRUE(fs::is_empty(theirs + "/tavo"));
    EXPECT_EQ(std::distance(fs::directory_iterator(theirs), fs::directory_iterator()), 1);
    const std::string moved = c.named ? base + ".moved/" : base + ".moved/tavo/";
    EXPECT_TRUE(fs::exists(InstanceLockPath(moved)));
    struct stat st{};
    ASSERT_EQ(::lstat(InstanceSocketPath(moved).c_str(), &st), 0);
    EXPECT_TRUE(S_ISSOCK(st.st_mode));
    first.reset();
    EXPECT_FALSE(fs::exists(InstanceLockPath(moved)));
    EXPECT_FALSE(PathExists(InstanceSocketPath(moved)));
  }
}

// A second start that finds the first in the cache folder, the runtime folder being of no
// use, says both why the runtime folder was passed over and why the first was not reached.
TEST(SingleInstance, ASecondStartKeepsTheReasonTheRuntimeFolderWasPassedOver) {
  test::TempDir dir;
  for (const char* d : {"run", "cache"}) fs::create_directory(dir.File(d));
  ::chmod(dir.File("run").c_str(), 0755);
  const tScopedEnv runtime("XDG_RUNTIME_DIR", dir.File("run"));
  const tScopedEnv cache("XDG_CACHE_HOME", dir.File("cache"));
  QLockFile held(QString::fromStdString(InstanceLockPath(dir.File("cache/tavo/"))));
  fs::create_directory(dir.File("cache/tavo"));
  ::chmod(dir.File("cache/tavo").c_str(), 0700);
  ASSERT_TRUE(held.tryLock(0));
  tSingleInstance second;
  ASSERT_EQ(second.Start(), tInstanceRole::Second) << second.Problem();
  EXPECT_FALSE(second.SignalFirst(200));
  EXPECT_NE(second.Problem().find("The runtime folder " + dir.File("run") + " can be used by other users (mode 0755). "
                                  "Tavo is running already (process " + std::to_string(::getpid())),
            std::string::npos)
      << second.Problem();
}

TEST(SingleInstance, APeerWithOtherWordsIsDropped) {
  test::TempDir runtime;
  tSingleInstance first(runtime.Path().string());
  ASSERT_EQ(first.Start(), tInstanceRole::First);
  int raised = 0;
  first.OnRaise = [&] { ++raised; };
  QLocalSocket peer;
  peer.connectToServer(QString::fromStdString(InstanceSocketPath(runtime.Path().string())));
  ASSERT_TRUE(peer.waitForConnected(1000));
  peer.write("please run rm -rf /\n");
  peer.flush();
  EXPECT_TRUE(test::WaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }));
  EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace tavo
