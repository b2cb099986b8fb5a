/*
 * Drives the downloader's main entry in-process against a local HTTPS test server, with message
 * boxes and program starts caught by a recording dialogs object. Each check then looks at the exit
 * code, the boxes shown, the requests the server saw and the files left in a temporary documents
 * folder. RunvaleProgram tests set the command line, call RunMain and reach the progress window
 * through timers, because the window exists only while RunMain runs. RunvaleWindow tests the
 * progress form on its own. The last test runs the built executable as a child process, with its
 * settings given by environment variables.
 */
#include <gtest/gtest.h>
#include <optional>
#include <set>
#include <sys/stat.h>

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "WebTestServer.h"
#include "WriterSources.h"
#include "GuiTest.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "fmProgress.h"
#include "platform/CommandLine.h"
#include "platform/UserDialogs.h"
#include "uMainRun.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;


// Every message box of the program ends with this usage text after its first sentence, so tests
// append it and compare the whole box text.
const char* kUsageTail =
    "\r\n\r\n"
    "syntax:  Runvale #1  #2  #3\r\n"
    "     #1 = quoted program-name\r\n"
    "     #2 = web-directory\r\n"
    "     #3 = installer-filename\r\n"
    "\r\n"
    "Example:\r\n"
    "  RunVale \"Kestrin\" exes kestrinsetup.exe";

// Makes a repeatable payload of n bytes in which each byte depends only on its index, so a saved
// file can be compared byte for byte with what the server was given.
std::string Bytes(size_t n) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 13 + 5) & 0xFF);
  return s;
}

// One server serves every test of the suite, while each test gets its own documents folder and
// recording dialogs, so saved files and shown boxes never carry over from one test to the next.
class RunvaleProgram : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The server is made once per suite and must be running before any file is put on it; a failed
    // ASSERT here stops the suite's setup.
    server_ = new test::tHttpsTestServer(0.01);
    ASSERT_TRUE(server_->Running());
    // Puts two payloads on the server: 6000 bytes for the normal download and 30000 bytes under a
    // name that holds a blank.
    server_->Put("exes/setup.exe", Bytes(6000));
    server_->Put("exes/big setup.exe", Bytes(30000));
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    // Points the program at this server and its certificate bundle, and at the fresh documents
    // folder through TAVO_DOCS_DIR, before any Run.
    SetMakerSiteHost(server_->Host());
    SetDefaultCaBundle(server_->CaBundle());
    setenv("TAVO_DOCS_DIR", docs_.Path().c_str(), 1);
    // Installs the recording dialogs for the length of the test; the guard's reset in TearDown
    // removes them again.
    dialogsGuard_.emplace(&dialogs_);
    // The server is shared, so clearing its log makes request counts and the empty-log checks see
    // only this test's requests.
    server_->ClearRequests();
  }
  void TearDown() override {
    // Undoes SetUp in reverse order, and the CA bundle goes back to empty.
    dialogsGuard_.reset();
    unsetenv("TAVO_DOCS_DIR");
    SetDefaultCaBundle("");
  }
  // Puts the program name first as argv[0], as a real start would, and returns RunMain's exit
  // code: 0 when the installer was saved and started, and 1 for every refusal, failure or Cancel
  // in these tests.
  int Run(const std::vector<std::string>& params) {
    std::vector<std::string> argv{"Runvale"};
    argv.insert(argv.end(), params.begin(), params.end());
    SetCommandLineArgs(argv);
    return RunMain();
  }
  // Gives the path where the program saves installers. Saved("") ends in a separator, such as
  // /tmp/x/corvanta/, which is exactly the path the folder-creation box shows.
  fs::path Saved(const std::string& name) const { return docs_.Path() / "corvanta" / name; }
  // Gives the server's URL prefix with a trailing slash, so Base() + "exes/setup.exe" is the full
  // file URL the program builds.
  std::string Base() const { return "https://" + server_->Host() + "/"; }

  static test::tHttpsTestServer* server_;
  test::TempDir docs_;
  tRecordingDialogs dialogs_;
  std::optional<test::tScopedDialogs> dialogsGuard_;
};
test::tHttpsTestServer* RunvaleProgram::server_ = nullptr;

TEST_F(RunvaleProgram, TooFewParametersShowUsage) {
  // Both zero parameters and two parameters fall short of the three required.
  for (const auto& params : {std::vector<std::string>{}, std::vector<std::string>{"Tavo", "exes"}}) {
    dialogs_.Messages.clear();
    EXPECT_EQ(Run(params), 1);
    ASSERT_EQ(dialogs_.Messages.size(), 1u);
    EXPECT_EQ(dialogs_.Messages[0].Caption, "Corvanta Web Downloader/Installer");
    EXPECT_EQ(dialogs_.Messages[0].Icon, tDialogIcon::Information);
    EXPECT_EQ(dialogs_.Messages[0].Text, std::string("Program requires three parameters.") + kUsageTail);
  }
  // The parameter count is checked before any network use, so no request reaches the server.
  EXPECT_TRUE(server_->Requests().empty());
}

// A missing file and a file whose size is not given both get the same not-found text, and no
// installer is started.
TEST_F(RunvaleProgram, MissingFileShowsNotFound) {
  struct {
    std::vector<std::string> params;
    std::string url;
  } cases[] = {
      {{"Tavo", "exes", "none.exe"}, Base() + "exes/none.exe"},
      {{"Tavo", "nolength/exes", "setup.exe"}, Base() + "nolength/exes/setup.exe"},  // 200 without a size
  };
  for (const auto& c : cases) {
    dialogs_.Messages.clear();
    EXPECT_EQ(Run(c.params), 1);
    ASSERT_EQ(dialogs_.Messages.size(), 1u);
    // The box quotes the full URL the program asked for.
    EXPECT_EQ(dialogs_.Messages[0].Text, "Web file: " + c.url + " was not found." + kUsageTail);
  }
  EXPECT_TRUE(dialogs_.Started.empty());
}

// A host that takes no connection is not a file the site lacks.
TEST_F(RunvaleProgram, AnUnreachableSiteIsNotCalledAMissingFile) {
  // An empty host would mean no unreachable loopback host was found, and the test would then prove
  // nothing.
  const std::string host = test::UnreachableLoopbackHost();
  ASSERT_FALSE(host.empty());
  SetMakerSiteHost(host);
  EXPECT_EQ(Run({"Tavo", "exes", "setup.exe"}), 1);
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  // The text names the URL but says that the site did not answer, rather than that the file was
  // not found.
  EXPECT_EQ(dialogs_.Messages[0].Text, "Web file: https://" + host +
                                           "/exes/setup.exe could not be reached: the web site did not answer." +
                                           kUsageTail);
}

// Parent steps or slashes in the installer name, and parent steps in the web directory, are
// refused before any request or start.
TEST_F(RunvaleProgram, NamesMustBePlain) {
  for (const auto& params : {std::vector<std::string>{"Tavo", "exes", "../setup.exe"},
                             std::vector<std::string>{"Tavo", "exes", "sub/setup.exe"},
                             std::vector<std::string>{"Tavo", "../exes", "setup.exe"}}) {
    dialogs_.Messages.clear();
    EXPECT_EQ(Run(params), 1);
    ASSERT_EQ(dialogs_.Messages.size(), 1u);
  }
  // Messages is cleared in each round, so only the last case's box is left; its text must begin
  // with the refusal of the web directory.
  EXPECT_EQ(dialogs_.Messages[0].Text.rfind("Web directory is not valid: ../exes", 0), 0u);
  EXPECT_TRUE(server_->Requests().empty());
  EXPECT_TRUE(dialogs_.Started.empty());
}

// Names a program would take for an option, or hidden ones, are no plain names: nothing
// is asked of the site, written or started, though the site has them.
TEST_F(RunvaleProgram, OptionAndHiddenNamesAreRefused) {
  // These files do exist on the server, so a refusal can only come from the program's own name
  // check and not from a missing file.
  server_->Put("exes/-rf", Bytes(6000));
  server_->Put("exes/.setup", Bytes(6000));
  for (const std::string name : {"-rf", ".setup"}) {
    dialogs_.Messages.clear();
    EXPECT_EQ(Run({"Tavo", "exes", name}), 1) << name;
    ASSERT_EQ(dialogs_.Messages.size(), 1u) << name;
    EXPECT_EQ(dialogs_.Messages[0].Text, "Installer name is not a plain file name: " + name + kUsageTail);
    // symlink_status also counts a dangling link left at the save path, not only a regular file.
    EXPECT_FALSE(fs::exists(fs::symlink_status(Saved(name)))) << name;
  }
  EXPECT_TRUE(server_->Requests().empty());
  EXPECT_TRUE(dialogs_.Started.empty());
}

TEST_F(RunvaleProgram, GoodDownloadIsSavedAndStarted) {
  std::string shownName, shownUrl;
  QTimer watch;
  // The form exists only inside Run, so a 2 ms timer copies its labels while the download runs;
  // after Run returns, ProgressForm is null again, as the last check shows.
  QObject::connect(&watch, &QTimer::timeout, [&] {
    if (ProgressForm) {
      shownName = ProgressForm->lbDownloading->text().toStdString();
      shownUrl = ProgressForm->lbFilename->text().toStdString();
    }
  });
  watch.start(2);
  // Quotes and blanks are taken off, a fourth parameter changes nothing; the shared
  // folder is made when it is missing.
  EXPECT_EQ(Run({"  \"My Program\" ", " exes ", "setup.exe ", "extra"}), 0);
  EXPECT_EQ(test::ReadFileBytes(Saved("setup.exe")), Bytes(6000));
  ASSERT_EQ(dialogs_.Started.size(), 1u);
  EXPECT_EQ(dialogs_.Started[0].Program, Saved("setup.exe").string());
  // The installer is started with no arguments.
  EXPECT_TRUE(dialogs_.Started[0].Args.empty());
  EXPECT_TRUE(dialogs_.Messages.empty());
  EXPECT_EQ(shownName, "My Program");
  EXPECT_EQ(shownUrl, Base() + "exes/setup.exe");
  // The first request asks for the size and the second fetches the body.
  EXPECT_EQ(server_->CountRequests("/exes/setup.exe"), 2);  // size, then the file
  EXPECT_EQ(ProgressForm, nullptr);
}

TEST_F(RunvaleProgram, WebFolderIsPercentEncoded) {
  server_->Put("my dir/setup.exe", Bytes(6000));
  // The blank in the web directory goes out as %20 in the request path, while the saved name is
  // unchanged.
  EXPECT_EQ(Run({"Tavo", "my dir", "setup.exe"}), 0);
  EXPECT_EQ(server_->CountRequests("/my%20dir/setup.exe"), 2);
  EXPECT_EQ(test::ReadFileBytes(Saved("setup.exe")), Bytes(6000));
}

TEST_F(RunvaleProgram, CancelSavesNothing) {
  server_->Put("exes/slowsetup.exe", Bytes(30000));
  QTimer cancel;
  QObject::connect(&cancel, &QTimer::timeout, [&] {
    // Cancel is clicked only after at least 4096 bytes have arrived, so part of the file had come
    // when Cancel landed; none of it may be left.
    if (ProgressForm && ProgressForm->Position >= 4096) ProgressForm->btnCancel->click();
  });
  cancel.start(5);
  EXPECT_EQ(Run({"Tavo", "slow/exes", "slowsetup.exe"}), 1);
  EXPECT_FALSE(fs::exists(Saved("slowsetup.exe")));
  EXPECT_TRUE(dialogs_.Started.empty());
  // Cancel ends the program with exit code 1 and no box.
  EXPECT_TRUE(dialogs_.Messages.empty());  // silent
}

// A site that sends the head and then one byte at a time: the window keeps answering,
// and the download ends by Cancel at once or when its rate stays too low, silently, saving
// nothing.
TEST_F(RunvaleProgram, ADrippingSiteLeavesTheWindowAnswering) {
  server_->Put("exes/dripsetup.exe", Bytes(6000));
  // There are two rounds. With Cancel, the 60 s deadline and rate window leave only the click to
  // end the download. Without it, both shrink to 1 s, so the low rate ends it.
  for (const bool cancel : {true, false}) {
    SetDefaultWebDeadlineMs(cancel ? 60000 : 1000);
    SetDefaultWebRateWindowMs(cancel ? 60000 : 1000);
    int ticks = 0;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      // Before the first block, so only the wait lets this through.
      if (!ProgressForm || ProgressForm->Position != 0) return;
      // Five ticks at 20 ms, all at Position 0, mean the event loop ran for at least 80 ms before
      // any block was counted.
      if (++ticks == 5 && cancel) ProgressForm->btnCancel->click();
    });
    watch.start(20);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(Run({"Tavo", "drip/exes", "dripsetup.exe"}), 1) << cancel;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // The defaults go back right after Run and before any EXPECT, so the next round and later
    // tests get them.
    SetDefaultWebDeadlineMs(kWebDeadlineMs);
    SetDefaultWebRateWindowMs(kWebRateWindowMs);
    EXPECT_GE(ticks, 5) << cancel;
    EXPECT_LT(seconds, 20.0) << cancel;  // only a hang guard
    EXPECT_FALSE(fs::exists(Saved("dripsetup.exe")));
    EXPECT_TRUE(dialogs_.Started.empty());
    EXPECT_TRUE(dialogs_.Messages.empty());
  }
}

// The window shows first and answers while the site is asked for the size; a size that
// does not come ends in the not-found box; Cancel ends the
// program silently.
TEST_F(RunvaleProgram, TheWindowShowsBeforeTheSizeIsAsked) {
  // The first round has no Cancel, so the 1 s deadline ends the size request. The second round has
  // Cancel, so only the click can end it within the 60 s deadline.
  for (const bool cancel : {false, true}) {
    SetDefaultWebDeadlineMs(cancel ? 60000 : 1000);
    dialogs_.Messages.clear();
    server_->ClearRequests();
    bool shownWhileAsking = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
      // A tick counts only once the form is visible and the server has logged the stall request,
      // so the form must be up while the size is still being asked.
      if (!ProgressForm || !ProgressForm->isVisible() || server_->CountRequests("/stall") == 0) return;
      shownWhileAsking = true;
      if (cancel) ProgressForm->btnCancel->click();
    });
    watch.start(20);
    const auto start = std::chrono::steady_clock::now();
    // An empty web directory gives the URL Base() + "stall", with no doubled slash.
    EXPECT_EQ(Run({"Tavo", "", "stall"}), 1) << cancel;
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    SetDefaultWebDeadlineMs(kWebDeadlineMs);
    EXPECT_TRUE(shownWhileAsking) << cancel;
    EXPECT_LT(seconds, 20.0) << cancel;  // only a hang guard
    // The form is gone after Run, however the run ended.
    EXPECT_EQ(ProgressForm, nullptr);
    if (cancel) {
      EXPECT_TRUE(dialogs_.Messages.empty());
    } else {
      ASSERT_EQ(dialogs_.Messages.size(), 1u);
      EXPECT_EQ(dialogs_.Messages[0].Text,
                "Web file: " + Base() + "stall could not be reached: the web site did not answer." + kUsageTail);
    }
  }
}

TEST_F(RunvaleProgram, PauseThenResumeCompletes) {
  // 20000 bytes leave the download running long enough for a 100 ms pause in the middle.
  server_->Put("exes/slowsetup.exe", Bytes(20000));
  QTimer pause;
  int phase = 0;
  // phase 0 waits for the first progress, phase 1 means Pause was clicked and a resume is
  // scheduled, and phase 2 means the resume ran while the form still existed.
  QObject::connect(&pause, &QTimer::timeout, [&] {
    if (phase == 0 && ProgressForm && ProgressForm->Position > 0) {
      phase = 1;
      QTimer::singleShot(100, [&] {
        phase = 2;
        if (ProgressForm) {
          // While paused, the flag is set and the button text is still expected to read Pause.
          EXPECT_TRUE(ProgressForm->Paused);
          EXPECT_EQ(ProgressForm->btnPause->text().toStdString(), "Pause");
          ProgressForm->btnPause->click();
        }
      });
      ProgressForm->btnPause->click();
    }
  });
  pause.start(5);
  EXPECT_EQ(Run({"Tavo", "slow/exes", "slowsetup.exe"}), 0);
  EXPECT_EQ(phase, 2);
  EXPECT_EQ(test::ReadFileBytes(Saved("slowsetup.exe")), Bytes(20000));
}

TEST_F(RunvaleProgram, WriteFailureIsReported) {
  // A plain file stands where the folder should be, so creating the folder fails and the box names
  // the folder path with its trailing separator.
  test::WriteFileBytes(docs_.Path() / "corvanta", "a file where the folder should be");
  EXPECT_EQ(Run({"Tavo", "exes", "setup.exe"}), 1);
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Caption, "Corvanta Web Downloader/Installer");
  // The shared folder's place is taken by a file.
  EXPECT_EQ(dialogs_.Messages[0].Text, "Unable to create the folder " + Saved("").string());
  // A folder where the installer should go: the writer's message with its error code.
  fs::remove(docs_.Path() / "corvanta");
  // A folder with content stands at the installer's path, so the write fails with EISDIR, shown in
  // the writer's own message.
  fs::create_directories(Saved("setup.exe") / "sub");
  dialogs_.Messages.clear();
  EXPECT_EQ(Run({"Tavo", "exes", "setup.exe"}), 1);
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Text,
            "QorUtils: Savestring: " + Saved("setup.exe").string() + "\nFailed to write with error code=" +
                std::to_string(EISDIR));
  // Neither failure starts anything.
  EXPECT_TRUE(dialogs_.Started.empty());
}

// The installer saved where a link stood (to /dev/zero, /dev/stdin, a file of the user's)
// gets the mode of one saved where nothing stood, never that of what the link pointed to,
// which stays as it was. This is the program's one writer.
TEST_F(RunvaleProgram, AnInstallerSavedWhereALinkStoodGetsItsOwnMode) {
  // Sets the umask to 022 for the test and restores the old one on leaving, so the saved file's
  // mode does not depend on the runner's umask.
  struct tUmask {
    mode_t old = ::umask(022);
    ~tUmask() { ::umask(old); }
  } umask;
  const fs::path mine = docs_.Path() / "mine.txt";
  // The user's own file, with mode 0640, serves as one of the link targets.
  test::WriteFileBytes(mine, "the user's own\n");
  ::chmod(mine.c_str(), 0640);
  // An empty path means no link at all and gives the mode expected of a plain save; the other
  // rounds place a link to a device or to the user's file at the save path.
  for (const fs::path& linked : {fs::path(), fs::path("/dev/zero"), fs::path("/dev/stdin"), mine}) {
    SCOPED_TRACE(linked.empty() ? "nothing" : linked.string());
    fs::create_directories(Saved(""));
    fs::remove(Saved("setup.exe"));
    if (!linked.empty()) fs::create_symlink(linked, Saved("setup.exe"));
    EXPECT_EQ(Run({"Tavo", "exes", "setup.exe"}), 0);
    struct stat st{};
    // lstat looks at the entry itself, so a regular file with mode 0744 shows the link was
    // replaced rather than followed.
    ASSERT_EQ(::lstat(Saved("setup.exe").c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_mode & 07777, 0744u);
  }
  // The user's file keeps both its text and its 0640 mode after being a link target.
  EXPECT_EQ(test::ReadFileBytes(mine), "the user's own\n");
  struct stat own{};
  ASSERT_EQ(::stat(mine.c_str(), &own), 0);
  EXPECT_EQ(own.st_mode & 07777, 0640u);
  // Only one source file under runvale is expected to make files, so the checks above cover every
  // place that writes.
  EXPECT_EQ(test::FileMakingSources({"runvale"}), std::set<std::string>{"runvale/uMainRun.cpp"});
}

TEST_F(RunvaleProgram, StartFailureIsReported) {
  // The recording dialogs report the start as failed, and the program exits with 1 and a box
  // naming the saved path.
  dialogs_.StartResult = false;
  EXPECT_EQ(Run({"Tavo", "exes", "setup.exe"}), 1);
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Text, "Unable to open " + Saved("setup.exe").string());
}

// --- the window ---

class RunvaleWindow : public ::testing::Test {
 protected:
  TProgressForm form_;
};

// Checks the form's fixed look after Prepare: title, a size of 413 by 172, a tool window, the
// label texts, and the bar maximum taken from the size given.
TEST_F(RunvaleWindow, Layout) {
  form_.Prepare("Kestrin", "https://host/exes/kestrinsetup.exe", 1000);
  EXPECT_EQ(form_.windowTitle().toStdString(), "Corvanta Software Downloader");
  EXPECT_EQ(form_.size(), QSize(413, 172));
  EXPECT_TRUE(form_.windowFlags() & Qt::Tool);
  EXPECT_EQ(form_.lbVersion->text().toStdString(), "Version 1.0.0.1");
  EXPECT_EQ(form_.lbInstalling->text().toStdString(), "Downloading");
  EXPECT_TRUE(form_.lbInstalling->font().bold());
  EXPECT_EQ(form_.lbDownloading->text().toStdString(), "Kestrin");
  // The name label's centre must lie within 1 pixel of 206, the middle of the 413-pixel-wide form.
  EXPECT_NEAR(form_.lbDownloading->x() + form_.lbDownloading->width() / 2, 413 / 2, 1);
  EXPECT_EQ(form_.lbFilename->text().toStdString(), "https://host/exes/kestrinsetup.exe");
  EXPECT_EQ(form_.pbar->maximum(), 1000);
  EXPECT_EQ(form_.btnPause->text().toStdString(), "Pause");
  EXPECT_EQ(form_.btnCancel->text().toStdString(), "Cancel");
  EXPECT_TRUE(form_.btnPause->toolTip().isEmpty());
  EXPECT_TRUE(form_.btnCancel->toolTip().isEmpty());
  test::Screenshot(&form_, "RunvaleProgress");
}

// The names of the command line are shown as they are, also when they hold markup: no
// label of the window draws them as markup.
TEST_F(RunvaleWindow, NamesWithMarkupAreShownAsText) {
  // Both texts hold markup, and every label whose text contains < must be set to plain text, so
  // the name is shown with its tags.
  form_.Prepare("Kestrin <b>bold</b>", "https://host/exes/<i>setup</i>.exe", 1000);
  for (const QLabel* label : form_.findChildren<QLabel*>()) {
    if (!label->text().contains('<')) continue;
    EXPECT_EQ(label->textFormat(), Qt::PlainText) << label->text().toStdString();
  }
  EXPECT_EQ(form_.lbDownloading->text().toStdString(), "Kestrin <b>bold</b>");
}

TEST_F(RunvaleWindow, BarMovesByStep) {
  form_.Prepare("P", "f", 1000000);
  // With a maximum of 1000000 the step is 20000, which is one fiftieth.
  EXPECT_EQ(form_.Step, 20000);
  form_.SetPosition(0);
  // 10000 is stored in Position but falls short of the next step, so the bar stays at 0.
  form_.SetPosition(10000);
  EXPECT_EQ(form_.pbar->value(), 0);
  EXPECT_EQ(form_.Position, 10000);
  form_.SetPosition(20000);
  EXPECT_EQ(form_.pbar->value(), 20000);
  // Below the bar: it stays.
  form_.SetPosition(5000);  // below the bar: it stays
  EXPECT_EQ(form_.pbar->value(), 20000);
  // The maximum is reached exactly.
  form_.SetPosition(1000000);
  EXPECT_EQ(form_.pbar->value(), 1000000);
}

// SetPosition waits while the form is paused. Pause fires at 0 ms and Cancel at 30 ms, and Cancel
// also ends the pause, so SetPosition returns with Cancelled set.
TEST_F(RunvaleWindow, PauseThenCancelEndsBoth) {
  form_.Prepare("P", "f", 100);
  form_.show();
  QTimer::singleShot(0, &form_, [&] { form_.btnPause->click(); });
  QTimer::singleShot(30, &form_, [&] { form_.btnCancel->click(); });
  form_.SetPosition(10);  // returns once the pause has ended
  EXPECT_TRUE(form_.Cancelled);
}

// The first close through the close box is accepted and marks the form cancelled, while a second
// close is refused.
TEST_F(RunvaleWindow, CloseBoxCancels) {
  form_.show();
  EXPECT_TRUE(form_.close());
  EXPECT_TRUE(form_.Cancelled);
  form_.show();
  EXPECT_FALSE(form_.close());
}

}  // namespace
}  // namespace tavo

namespace tavo {
namespace {

// The built program end to end: site and CA bundle from the environment, the installer (a
// script of the test) started by the program itself.
TEST(RunvaleExecutable, DownloadsAndStartsTheInstaller) {
  // The server, documents folder and installer are all local; the installer is a shell script that
  // writes its argument count into a marker file.
  test::tHttpsTestServer server;
  ASSERT_TRUE(server.Running());
  test::TempDir docs;
  const std::string marker = docs.File("installer-ran");
  server.Put("exes/setup.sh", "#!/bin/sh\necho \"$#\" > '" + marker + "'\n");
  // The executable reads its site, certificate bundle and documents folder from these variables,
  // and the offscreen platform lets it make its window without a display.
  setenv("TAVO_SITE_HOST", server.Host().c_str(), 1);
  setenv("TAVO_CA_BUNDLE", server.CaBundle().c_str(), 1);
  setenv("TAVO_DOCS_DIR", docs.Path().c_str(), 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  const bool ok = test::RunProgram({TAVO_RUNVALE_EXE, "Setup", "exes", "setup.sh"}, 60);
  // The variables are unset as soon as the child has ended, before any check.
  unsetenv("TAVO_SITE_HOST");
  unsetenv("TAVO_CA_BUNDLE");
  unsetenv("TAVO_DOCS_DIR");
  EXPECT_TRUE(ok);
  EXPECT_TRUE(fs::exists(docs.Path() / "corvanta" / "setup.sh"));
  // The installer is started by the program and may finish after it exits, so the marker is polled
  // up to 500 times every 10 ms, which is five seconds.
  for (int i = 0; i < 500 && !fs::exists(marker); ++i) QThread::msleep(10);
  EXPECT_EQ(test::ReadFileBytes(marker), "0\n");  // started with no arguments
}

}  // namespace
}  // namespace tavo
