/*
 * Tests the single-instance guard, where instances share a runtime folder: the one whose Start
 * takes the lock there is First and gets raise requests through OnRaise, and a later Start in the
 * same folder is Second and can call SignalFirst. The cases cover a second start bringing a
 * minimized main window back up without opening a window of its own, and a lock left by a process
 * that no longer runs being taken over along with a leftover socket file. They also cover a held
 * lock with nobody listening, which makes SignalFirst fail, and a peer sending other words, which
 * is disconnected with no raise.
 */
#include "gui/SingleInstance.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QTest>
#include <atomic>
#include <fstream>
#include <thread>

#include "GuiTest.h"
#include "MainFormTestSupport.h"
#include "TestSupport.h"

namespace tavo {
namespace {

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
  // The second start runs on its own thread so the main thread can keep turning events in WaitFor;
  // the first instance's server answers only while those events are processed. role and answered
  // are read only after join.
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
  // The lock names a process id that no process uses, so Start may treat the lock as stale,
  // replace it and reclaim the socket path.
  test::WriteFileBytes(lock, std::to_string(test::UnusedPid()) + "\nnessatavo\n\n");
  test::WriteFileBytes(InstanceSocketPath(runtime.Path().string()), "left behind");
  tSingleInstance first(runtime.Path().string());
  EXPECT_EQ(first.Start(), tInstanceRole::First);
  // Now held by this process: another start is the second.
  tSingleInstance other(runtime.Path().string());
  EXPECT_EQ(other.Start(), tInstanceRole::Second);
}

TEST(SingleInstance, AFirstThatDoesNotAnswerLetsTheSecondEndSilently) {
  test::TempDir runtime;
  // The lock is held, but nobody listens.
  QLockFile held(QString::fromStdString(InstanceLockPath(runtime.Path().string())));
  ASSERT_TRUE(held.tryLock(0));
  tSingleInstance second(runtime.Path().string());
  EXPECT_EQ(second.Start(), tInstanceRole::Second);
  // Nothing accepts the connection, so SignalFirst gives up after the short wait it is given and
  // reports false.
  EXPECT_FALSE(second.SignalFirst(200));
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
  // The first instance closes a connection whose words it does not expect, which leaves the peer
  // unconnected.
  EXPECT_TRUE(test::WaitFor([&] { return peer.state() == QLocalSocket::UnconnectedState; }));
  EXPECT_EQ(raised, 0);
}

}  // namespace
}  // namespace tavo
