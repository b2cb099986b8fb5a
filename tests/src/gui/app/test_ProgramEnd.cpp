// How the program ends when no one closes its main window: through exit() (the display
// went away) and on a signal (a desktop session ending, kill, Ctrl+C). Each end runs in a
// child process.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QLocalServer>
#include <QLockFile>
#include <QMessageBox>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "MainFormTestSupport.h"
#include "TestSupport.h"
#include "app/SingleInstanceProtocol.h"
#include "gui/app/TavoApplication.h"
#include "gui/app/fmMain.h"
#include "platform/UserDialogs.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// Every box asked for leaves its text in a file, which the parent reads after the child
// has ended.
class tFileRecordingDialogs final : public tUserDialogs {
 public:
  explicit tFileRecordingDialogs(std::string path) : path_(std::move(path)) {}
  tDialogResult ShowMessage(const tMessageRequest& request) override {
    std::ofstream(path_, std::ios::app) << request.Text << "\n";
    return tDialogResult::Ok;
  }
  bool InputText(const std::string&, const std::string&, std::string&) override { return false; }
  bool OpenDocument(const std::string&) override { return false; }
  bool StartProgram(const std::string&, const std::vector<std::string>&) override { return false; }
  bool SaveFileName(const std::string&, const std::string&, std::string&, const std::string&) override { return false; }
  bool OpenFileName(const std::string&, const std::string&, std::string&) override { return false; }
  bool BrowseFolder(const std::string&, std::string&, const tFolderAcceptTest&) override { return false; }
  bool SetClipboardText(const std::string&) override { return false; }
  std::string ClipboardText() override { return {}; }

 private:
  std::string path_;
};

// Settings larger than any file the child may write once FillTheDisk ran: their last
// write fails as on a full disk, while the log still takes its lines.
void SeedLargeSettings(const std::string& ini) {
  std::ofstream out(ini, std::ios::binary);
  out << "[padding]\r\n";
  for (int i = 0; i < 4000; ++i) out << "key" << i << "=" << std::string(40, 'x') << "\r\n";
}
constexpr rlim_t kDiskRoom = 64 * 1024;
void FillTheDisk() {
  std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit{};
  getrlimit(RLIMIT_FSIZE, &limit);
  limit.rlim_cur = kDiskRoom;
  setrlimit(RLIMIT_FSIZE, &limit);
}

// The program as it runs (RunProgram), in the runtime folder given: once its main window
// shows, the pick size is chosen (the disk filled) and the signal sent.
[[noreturn]] void RunAndSignal(const std::string& runtime, std::string exe, int pick, bool diskFull, int signal) {
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [=] {
    TTavMainForm* form = TavMainForm();
    if (!form || !form->isVisible()) return;
    poll->stop();
    form->SetPickSizeAndHistory(pick);
    if (diskFull) FillTheDisk();
    ::kill(::getpid(), signal);
  });
  poll->start(10);
  char* argv[] = {exe.data(), nullptr};
  std::exit(RunProgram(1, argv));
}

std::string LogOf(const std::string& ini) { return test::ReadFileBytes(ChangeFileExt(ini, ".log")); }

// Qt ends the program through exit() when the display goes away; the settings object is
// then not ended among the objects of static storage: no box, only a log line, the old
// settings file whole.
TEST(ProgramEnd, EndingThroughExitWithSettingsThatCannotBeWrittenOnlyLogs) {
  GTEST_FLAG_SET(death_test_style, "fast");
  test::tMainFormEnv main;
  const std::string ini = main.env.Ini();
  fs::create_directories(fs::path(ini).parent_path());
  SeedLargeSettings(ini);
  const std::string before = test::ReadFileBytes(ini);
  const std::string boxes = main.env.dir.File("boxes.txt");
  EXPECT_EXIT(
      {
        tFileRecordingDialogs dialogs(boxes);
        SetUserDialogs(&dialogs);
        TTavMainForm& form = main.Start();
        form.show();
        form.SetPickSizeAndHistory(7);
        FillTheDisk();
        QTimer::singleShot(0, [] { std::exit(1); });
        QApplication::exec();
        std::exit(2);
      },
      testing::ExitedWithCode(1), "");
  EXPECT_FALSE(fs::exists(boxes)) << test::ReadFileBytes(boxes);
  EXPECT_EQ(test::ReadFileBytes(ini), before);
  const std::string log = LogOf(ini);
  EXPECT_NE(log.find("Settings: the program ended without its orderly close; the settings changed in this run were "
                     "not written to " + ini + "."),
            std::string::npos)
      << log;
}

// SIGTERM, SIGHUP and SIGINT end the program as closing its main window does: the pick
// size chosen is the next start's, the saved wheels are closed, the lock and the socket
// are gone; a box that would wait (the settings not written) goes to the log instead.
TEST(ProgramEnd, ASignalEndsTheProgramAsClosingTheMainWindowDoes) {
  GTEST_FLAG_SET(death_test_style, "fast");
  struct tCase {
    int Signal;
    const char* Name;
    int Pick;
    bool DiskFull;
  };
  const tCase cases[] = {
      {SIGTERM, "SIGTERM", 7, false},
      {SIGHUP, "SIGHUP", 8, false},
      {SIGINT, "SIGINT", 3, false},
      {SIGTERM, "SIGTERM", 9, true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(c.Name + std::string(c.DiskFull ? " on a full disk" : ""));
    test::tMainFormEnv main;
    const std::string ini = main.env.Ini();
    fs::create_directories(fs::path(ini).parent_path());
    if (c.DiskFull) SeedLargeSettings(ini);
    const std::string before = test::ReadFileBytes(ini);
    const fs::path runtime = main.env.dir.Path() / "runtime";
    fs::create_directories(runtime);
    fs::permissions(runtime, fs::perms::owner_all, fs::perm_options::replace);
    EXPECT_EXIT(RunAndSignal(runtime.string(), main.env.exe, c.Pick, c.DiskFull, c.Signal), testing::ExitedWithCode(0), "");
    const std::string folder = runtime.string() + "/tavo/";
    EXPECT_FALSE(fs::exists(InstanceLockPath(folder)));
    EXPECT_FALSE(fs::exists(InstanceSocketPath(folder)));
    const std::string log = LogOf(ini);
    EXPECT_NE(log.find(std::string("Ending: ") + c.Name + "; the program ends as closing its main window does."),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("config.destroy.done"), std::string::npos) << log;
    EXPECT_NE(log.find("FormDestroy Done"), std::string::npos) << log;
    const std::string after = test::ReadFileBytes(ini);
    if (c.DiskFull) {
      EXPECT_EQ(after, before);
      EXPECT_NE(log.find("Ending: not shown: box \"The settings could not be written to " + ini + ": writing failed"),
                std::string::npos)
          << log;
    } else {
      EXPECT_NE(after.find("LastBetsize=" + std::to_string(c.Pick) + "\r\n"), std::string::npos) << after;
    }
  }
}

// A private runtime folder in the test's folder; the program's lock and socket go into its
// "tavo" folder.
std::string PrivateRuntime(const test::tMainFormEnv& main) {
  const fs::path runtime = main.env.dir.Path() / "runtime";
  fs::create_directories(runtime / "tavo");
  for (const fs::path& p : {runtime, runtime / "tavo"}) fs::permissions(p, fs::perms::owner_all, fs::perm_options::replace);
  return runtime.string();
}

// The program as it runs, in the runtime folder given, ended by the alarm when it hangs:
// each box it shows is noted in Boxes and answered; once its main window shows, Shown is
// written and SIGTERM sent.
[[noreturn]] void RunAnsweringBoxes(const std::string& runtime, std::string exe, const std::string& boxes,
                                    const std::string& shown) {
  ::alarm(30);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  auto* poll = new QTimer;
  QObject::connect(poll, &QTimer::timeout, [=] {
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
      std::ofstream(boxes, std::ios::app) << box->text().toStdString() << "\n";
      box->accept();
      return;
    }
    TTavMainForm* form = TavMainForm();
    if (!form || !form->isVisible()) return;
    poll->stop();
    test::WriteFileBytes(shown, "shown");
    ::kill(::getpid(), SIGTERM);
  });
  poll->start(10);
  char* argv[] = {exe.data(), nullptr};
  std::exit(RunProgram(1, argv));
}

// The program as it runs, getting Signal while its start waits: as a second start (a
// thread sends it while the start waits for the first's answer) or while its settings
// are read (the settings' maker sends it, then opens a named pipe no one writes; Reached
// is written when the signal did not end the program).
[[noreturn]] void RunWaitingForASignal(const std::string& runtime, std::string exe, int signal, bool secondStart,
                                       const std::string& pipe, const std::string& reached) {
  ::alarm(30);
  ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
  TTavMainForm::SetConfigFactory([=](const std::string&, tBaseMainWindow*) {
    ::raise(signal);
    test::WriteFileBytes(reached, "the signal did not end the start");
    (void)::open(pipe.c_str(), O_RDONLY);
  });
  if (secondStart) {
    std::thread([signal] {
      std::this_thread::sleep_for(std::chrono::milliseconds(300));
      ::kill(::getpid(), signal);
    }).detach();
  }
  char* argv[] = {exe.data(), nullptr};
  std::exit(10 + RunProgram(1, argv));
}

// What a power cut leaves at the lock's name, or a named pipe there: the program starts
// (a box says when it runs without the check, and is answered), its main window shows,
// and SIGTERM ends it as closing the window does. Each start runs in a child process that
// must end within the time.
TEST(ProgramEnd, AStartOverAnEmptyLockOrANamedPipeShowsTheWindowAndEndsOnASignal) {
  GTEST_FLAG_SET(death_test_style, "fast");
  struct tCase {
    const char* What;
    bool Pipe;
    const char* Box;  // the box the start shows, empty for none
  };
  for (const tCase& c : {tCase{"an empty lock", false, ""},
                         tCase{"a named pipe", true, "cannot be made: a named pipe stands in its place. Tavo cannot "
                                                     "check that it runs only once and starts without that check."}}) {
    SCOPED_TRACE(c.What);
    test::tMainFormEnv main;
    const std::string runtime = PrivateRuntime(main);
    const std::string lock = InstanceLockPath(runtime + "/tavo/");
    if (c.Pipe)
      ASSERT_EQ(::mkfifo(lock.c_str(), 0600), 0);
    else
      test::WriteFileBytes(lock, "");
    const std::string boxes = main.env.dir.File("boxes.txt");
    const std::string shown = main.env.dir.File("shown.txt");
    EXPECT_EXIT(RunAnsweringBoxes(runtime, main.env.exe, boxes, shown),
        testing::ExitedWithCode(0), "");
    EXPECT_TRUE(fs::exists(shown));
    const std::string said = fs::exists(boxes) ? test::ReadFileBytes(boxes) : std::string();
    if (c.Box[0]) {
      EXPECT_NE(said.find(c.Box), std::string::npos) << said;
    } else {
      EXPECT_EQ(said, "");
    }
    const std::string log = LogOf(main.env.Ini());
    EXPECT_NE(log.find("Ending: SIGTERM; the program ends as closing its main window does."), std::string::npos) << log;
    EXPECT_NE(log.find("FormDestroy Done"), std::string::npos) << log;
    struct stat st{};
    // The lock taken over is gone with the program; the named pipe stays as it was.
    EXPECT_EQ(::lstat(lock.c_str(), &st) == 0 && S_ISFIFO(st.st_mode), c.Pipe);
    if (!c.Pipe) {
      EXPECT_FALSE(fs::exists(lock));
    }
  }
}

// A signal that comes while the start waits, before any event loop runs (the settings read
// from a file that does not answer; a second start waiting on a first that does not
// answer), ends the program at once, as the signal does when it is not caught.
TEST(ProgramEnd, ASignalWhileTheStartWaitsEndsTheProgramAtOnce) {
  GTEST_FLAG_SET(death_test_style, "fast");
  struct tCase {
    int Signal;
    const char* Name;
    bool SecondStart;  // else the settings are read from a named pipe that no one writes
  };
  const tCase cases[] = {
      {SIGTERM, "SIGTERM", false},
      {SIGHUP, "SIGHUP", false},
      {SIGINT, "SIGINT", false},
      {SIGTERM, "SIGTERM", true},
  };
  for (const tCase& c : cases) {
    SCOPED_TRACE(std::string(c.Name) + (c.SecondStart ? " as a second start waits" : " as the settings are read"));
    test::tMainFormEnv main;
    const std::string runtime = PrivateRuntime(main);
    const std::string folder = runtime + "/tavo/";
    // A first that holds the lock and takes connections but never answers.
    QLockFile held(QString::fromStdString(InstanceLockPath(folder)));
    QLocalServer deaf;
    if (c.SecondStart) {
      ASSERT_TRUE(held.tryLock(0));
      ASSERT_TRUE(deaf.listen(QString::fromStdString(InstanceSocketPath(folder))));
    }
    const std::string pipe = main.env.dir.File("settings.pipe");
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::string reached = main.env.dir.File("reached.txt");
    EXPECT_EXIT(RunWaitingForASignal(runtime, main.env.exe, c.Signal, c.SecondStart, pipe, reached),
        testing::KilledBySignal(c.Signal), "");
    EXPECT_FALSE(fs::exists(reached));
  }
}

}  // namespace
}  // namespace tavo
