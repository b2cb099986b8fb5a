// How the program ends when no one closes its main window: through exit() (the display
// went away) and on a signal (a desktop session ending, kill, Ctrl+C). Each end runs in a
// child process.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QApplication>
#include <QTimer>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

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

}  // namespace
}  // namespace tavo
