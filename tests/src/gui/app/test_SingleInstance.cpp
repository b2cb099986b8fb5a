#include "gui/app/SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QTest>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <thread>

#include "GuiTest.h"
#include "MainFormTestSupport.h"
#include "TestSupport.h"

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

TEST(SingleInstance, AFirstThatDoesNotAnswerIsExplained) {
  test::TempDir runtime;
  // The lock is held, but nobody listens.
  QLockFile held(QString::fromStdString(InstanceLockPath(runtime.Path().string())));
  ASSERT_TRUE(held.tryLock(0));
  tSingleInstance second(runtime.Path().string());
  EXPECT_EQ(second.Start(), tInstanceRole::Second);
  EXPECT_FALSE(second.SignalFirst(200));
  EXPECT_NE(second.Problem().find("(process " + std::to_string(::getpid()) + ", lock file " +
                                  InstanceLockPath(runtime.Path().string())),
            std::string::npos)
      << second.Problem();
  EXPECT_NE(second.Problem().find("does not answer"), std::string::npos);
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
