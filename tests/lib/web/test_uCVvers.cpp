/*
 * Tests the versions-file client TcvVers, its text and packing helpers, and the alert calls built
 * on it. They use a local HTTPS test server, a temporary documents folder, recording dialogs and a
 * scripted progress window. Packed builds the served file from a tag, a masked length and a zlib
 * stream, and Bytes makes installer bodies. SetUp republishes these and resets g_script before
 * each test, because tests change both. Each test builds a TcvVers from the server URL and checks
 * its sections, cache file, counted requests, dialogs and progress calls; the Alerts fixture adds
 * a fixed clock and inventory places.
 */
#include "web/uCVvers.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <optional>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "AlertFileWriter.h"
#include "FixedClock.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "WebTestServer.h"
#include "core/DateUtils.h"
#include "core/Format.h"
#include "core/QorUtilsBytes.h"
#include "files/QorUtilsFiles.h"
#include "platform/Random.h"
#include "platform/UserDialogs.h"
#include "web/AlertFile.h"
#include "web/uEligible.h"
#include <map>

namespace tavo {
namespace {

namespace fs = std::filesystem;

// Four sections in order: upgrades, a second one not checked here, alerts, and a list, which the
// client keeps as Upgrades, Alerts and Extra. Upgrade entries carry a minimum version, a version,
// a third field and the installer name. short and evil give a path, dash an option-like name and
// hidden a hidden name, all of which GetUpgrade refuses, and gone has no file on the server. The
// alerts line ends in a bare LF.
const char* kText =
    "[upgrade=exes]\r\n"
    "abc=1.0.0.1,2.0.0.5,x,abc_setup.exe\r\n"
    "\r\n"
    "big=1.0.0.0,1.0.0.5,x,big_setup.exe\r\n"
    "short=1.0.0.0,1.0.0.5,x,../short/exes/abc_setup.exe\r\n"
    "evil=1.0.0.0,1.0.0.5,x,..\r\n"
    "dash=1.0.0.0,1.0.0.5,x,-rf\r\n"
    "hidden=1.0.0.0,1.0.0.5,x,.setup\r\n"
    "gone=1.0.0.0,1.0.0.5,x,gone_setup.exe\r\n"
    "[other]\r\n"
    "skipped=1\r\n"
    "[alerts=alerts]\r\n"
    "a1=20261201,x\n"
    "[List]\r\n"
    "Tavo\r\n";

// The 12-character head is #CVV plus the text length XORed with kVersionsLengthMask as eight
// lower-case hex digits, followed by the zlib stream at level 9.
std::string Packed(const std::string& text) {
  // compressBound gives room for the worst case, and resize then trims to the size compress2 wrote
  // back.
  uLongf size = compressBound(static_cast<uLong>(text.size()));
  std::string z(size, '\0');
  compress2(reinterpret_cast<Bytef*>(z.data()), &size, reinterpret_cast<const Bytef*>(text.data()),
            static_cast<uLong>(text.size()), 9);
  z.resize(size);
  return "#CVV" + Format("%.8x", {static_cast<std::uint32_t>(text.size()) ^ kVersionsLengthMask}) + z;
}

// A fixed pattern per seed, so tests compare downloaded bytes exactly and different files differ;
// with seed 1, byte 1 is 8.
std::string Bytes(size_t n, unsigned seed) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 7 + seed) & 0xFF);
  return s;
}

// A progress window that records what it is told and cancels at a set position.
struct tScript {
  // One position per SetPosition call, in call order.
  std::vector<std::int32_t> positions;
  std::string title, fileName;
  std::int32_t total = 0;
  bool coloured = false;
  bool shown = false;
  // Raised by each constructor and lowered by each destructor, so 0 after a call shows every
  // window was destroyed.
  int alive = 0;
  // -1 never cancels. Otherwise the window reports cancelled from the first position at or above
  // this value.
  std::int32_t cancelAt = -1;
} g_script;

class tScriptedProgress final : public tDownloadProgress {
 public:
  tScriptedProgress() { ++g_script.alive; }
  ~tScriptedProgress() override { --g_script.alive; }
  void Prepare(const std::string& title, const std::string& fileName, std::int32_t total) override {
    g_script.title = title;
    g_script.fileName = fileName;
    g_script.total = total;
  }
  void ApplyColours() override { g_script.coloured = true; }
  void ShowProgress() override { g_script.shown = true; }
  void SetPosition(std::int32_t bytes) override {
    g_script.positions.push_back(bytes);
    if (g_script.cancelAt >= 0 && bytes >= g_script.cancelAt) cancelled_ = true;
  }
  bool IsCancelled() const override { return cancelled_; }

 private:
  bool cancelled_ = false;
};

// Handed to SetDownloadProgressFactory, so each download the client starts shows a
// tScriptedProgress.
std::unique_ptr<tDownloadProgress> MakeScripted() { return std::make_unique<tScriptedProgress>(); }

class VersionsFile : public ::testing::Test {
 protected:
  // One server serves the whole suite, and its CA bundle becomes the default so the client accepts
  // its certificate.
  static void SetUpTestSuite() {
    server_ = new test::tHttpsTestServer();
    ASSERT_TRUE(server_->Running());
    SetDefaultCaBundle(server_->CaBundle());
  }
  // The default bundle is cleared before the server it belongs to is deleted.
  static void TearDownTestSuite() {
    SetDefaultCaBundle("");
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    // Points the documents folder at a fresh temporary directory, so each test starts with no
    // cache.
    setenv("TAVO_DOCS_DIR", docs_.Path().c_str(), 1);
    dialogsGuard_.emplace(&dialogs_);
    SetDownloadProgressFactory(MakeScripted);
    g_script = tScript{};
    // Tests replace or remove these files, so all are put back before every test.
    server_->Put("exes/cvvers.dat", Packed(kText));
    server_->Put("exes/abc_setup.exe", Bytes(5000, 1));
    server_->Put("short/exes/abc_setup.exe", Bytes(5000, 1));
    server_->Put("exes/big_setup.exe", Bytes(10000, 2));
    server_->Put("exes/-rf", Bytes(5000, 3));
    server_->Put("exes/.setup", Bytes(5000, 4));
    // Request counts start at zero for each test.
    server_->ClearRequests();
  }
  void TearDown() override {
    SetDownloadProgressFactory(nullptr);
    dialogsGuard_.reset();
    unsetenv("TAVO_DOCS_DIR");
  }
  std::string Url() const { return server_->Host() + "/exes/cvvers.dat"; }
  fs::path Cache() const { return docs_.Path() / "corvanta" / "cvvers.dat"; }
  int VersionRequests() const { return server_->CountRequests("/exes/cvvers.dat"); }
  // Moves the cache's modification time back by whole days, so the client treats it as older than
  // today.
  void AgeCache(int days) const {
    fs::last_write_time(Cache(), fs::last_write_time(Cache()) - std::chrono::hours(24 * days));
  }

  static test::tHttpsTestServer* server_;
  test::TempDir docs_;
  tRecordingDialogs dialogs_;
  std::optional<test::tScopedDialogs> dialogsGuard_;
};
test::tHttpsTestServer* VersionsFile::server_ = nullptr;

// Blank lines and CR LF, LF or LF CR breaks are dropped, and every line after the head gets a
// semicolon. Reading stops at the next [ with position left on it, and at the end of the text the
// call returns an empty string.
TEST(VersionsText, ReadSectionJoinsLines) {
  const std::string text = "[upgrade=exes]\r\n\r\nabc=1.0.0.1,2.0.0.5,x,abc_setup.exe\n\r[b]\nx";
  size_t position = 0;
  EXPECT_EQ(TcvVers::ReadSection(text, position), "[upgrade=exes]abc=1.0.0.1,2.0.0.5,x,abc_setup.exe;");
  EXPECT_EQ(text[position], '[');
  EXPECT_EQ(TcvVers::ReadSection(text, position), "[b]x;");
  EXPECT_EQ(position, text.size());
  EXPECT_EQ(TcvVers::ReadSection(text, position), "");
}

// Positions are 1-based: 9 is the a of abc, just after the eight-character head, and field n
// counts from the =. A missing fifth field, a start not right after ; or ], an entry with no
// closing ;, and a position past the end all give an empty string.
TEST(VersionsText, EntryValues) {
  const std::string s = "[u=exes]abc=1,2,3,abc_setup.exe;";
  const int at = 9;
  const char* expected[] = {"1", "2", "3", "abc_setup.exe", ""};
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(TcvVers::EntryValue(s, at, n), expected[n - 1]) << n;
  EXPECT_EQ(TcvVers::EntryValue(s, 1, 1), "");
  EXPECT_EQ(TcvVers::EntryValue(s, 10, 1), "");  // not after ";" or "]"
  EXPECT_EQ(TcvVers::EntryValue("[u=exes]abc=1,2", 9, 1), "");  // no ";" follows
  EXPECT_EQ(TcvVers::EntryValue(s, 400, 1), "");
}

TEST(VersionsText, Unpack) {
  const std::string text = "[a]\r\nb\r\n";
  std::string out, error;
  EXPECT_TRUE(UnpackVersionsFile(Packed(text), "v.dat", out, error));
  EXPECT_EQ(out, text);
  // A head length of zero marks an unpacked file whose remaining bytes are the text itself.
  EXPECT_TRUE(UnpackVersionsFile("#CVV00000000" + text, "v.dat", out, error));
  EXPECT_EQ(out, text);
  // On each failure the output is emptied. The error text tells a bad head (wrong tag, fewer than
  // twelve characters, or empty) apart from a stream that does not inflate to the announced length
  // or announces more than the cap.
  struct {
    std::string raw;
    const char* error;
  } bad[] = {
      {"#CVX00000000" + text, "Data is not in correct format"},
      {"#CVV0000", "Data is not in correct format"},
      {"", "Data is not in correct format"},
      {"#CVV12345678garbage", "Error decompressing file v.dat."},
      // the length in the head differs from the stream's
      {"#CVV" + Format("%.8x", {9u ^ kVersionsLengthMask}) + Packed(text).substr(12), "Error decompressing file v.dat."},
      // a length above the cap is refused before anything is inflated
      {"#CVV" + Format("%.8x", {0x7FFFFFFFu ^ kVersionsLengthMask}) + Packed(text).substr(12),
       "Error decompressing file v.dat."},
  };
  for (const auto& b : bad) {
    EXPECT_FALSE(UnpackVersionsFile(b.raw, "v.dat", out, error));
    EXPECT_EQ(error, b.error);
    EXPECT_EQ(out, "");
  }
}

// The first construction fetches once and writes the cache scrambled, so the stored bytes differ
// from the served ones until KeyUnscramble with DefaultScrambleKey is applied. Head keeps the
// 12-character head, Extra is read back in lower case, and InstallerUpdateRunParms quotes the
// program folder.
TEST_F(VersionsFile, FirstRunDownloadsAndCachesScrambled) {
  TcvVers vers(Url(), "", "");
  EXPECT_EQ(VersionRequests(), 1);
  ASSERT_TRUE(vers.Valid) << vers.LastError;
  EXPECT_EQ(vers.SharedDir, docs_.Path().string() + "/corvanta/");
  EXPECT_EQ(vers.CachePath, Cache().string());
  EXPECT_EQ(vers.SiteRoot, server_->Host());
  EXPECT_EQ(vers.InstallerUpdateRunParms, "/dir=\"" + ExeDir() + "\"");
  EXPECT_EQ(vers.Upgrades.substr(0, 50), "[upgrade=exes]abc=1.0.0.1,2.0.0.5,x,abc_setup.exe;");
  EXPECT_EQ(vers.Alerts, "[alerts=alerts]a1=20261201,x;");
  EXPECT_EQ(vers.Extra, "[list]tavo;");
  EXPECT_EQ(vers.Head, Packed(kText).substr(0, 12));
  const std::string cached = test::ReadFileBytes(Cache());
  const std::string served = Packed(kText);
  EXPECT_NE(cached, served);
  std::string back = cached;
  KeyUnscramble(DefaultScrambleKey(), back);
  EXPECT_EQ(back, served);
}

// A cache written today is used with no request and is not stale, yet Refresh fetches anyway.
TEST_F(VersionsFile, CacheOfTodayIsUsedWithoutRequest) {
  { TcvVers first(Url(), "", ""); }
  server_->ClearRequests();
  TcvVers vers(Url(), "", "");
  EXPECT_EQ(VersionRequests(), 0);
  EXPECT_FALSE(vers.Stale);
  EXPECT_TRUE(vers.Valid);
  vers.Refresh();  // forced
  EXPECT_EQ(VersionRequests(), 1);
  EXPECT_TRUE(vers.Valid);
}

// A day-old cache makes the next construction fetch, and the new text with its extra list line
// replaces the old one.
TEST_F(VersionsFile, CacheOfYesterdayIsFetchedAgain) {
  { TcvVers first(Url(), "", ""); }
  AgeCache(1);
  server_->ClearRequests();
  const std::string newer = std::string(kText) + "more\r\n";
  server_->Put("exes/cvvers.dat", Packed(newer));
  TcvVers vers(Url(), "", "");
  EXPECT_EQ(VersionRequests(), 1);
  EXPECT_TRUE(vers.Valid);
  EXPECT_EQ(vers.Extra, "[list]tavo;more;");
  EXPECT_EQ(vers.LastOutcome.rfind("New File Downloaded and saved", 0), 0u) << vers.LastOutcome;
}

// A missing file, a stream that does not inflate, and an HTML page each leave the cache bytes as
// they were, and the client restores from the cache as valid but stale. The cache is aged on every
// pass so that each construction asks the server.
TEST_F(VersionsFile, FailedOrBadFetchKeepsTheOldCache) {
  { TcvVers first(Url(), "", ""); }
  const std::string before = test::ReadFileBytes(Cache());
  for (const std::string& served : {std::string(), std::string("#CVV12345678 not a zlib stream"),
                                    std::string("<!DOCTYPE html><p>maintenance</p>")}) {
    AgeCache(1);
    if (served.empty())
      fs::remove(server_->Root() / "exes" / "cvvers.dat");  // 404
    else
      server_->Put("exes/cvvers.dat", served);
    TcvVers vers(Url(), "", "");
    EXPECT_EQ(vers.LastOutcome, "Download file restored");
    EXPECT_TRUE(vers.Valid) << vers.LastError;
    EXPECT_TRUE(vers.Stale);
    EXPECT_EQ(test::ReadFileBytes(Cache()), before);
  }
}

// With neither a cache nor a served file, the client is invalid and writes no cache.
TEST_F(VersionsFile, NoCacheAndNoFile) {
  fs::remove(server_->Root() / "exes" / "cvvers.dat");
  TcvVers vers(Url(), "", "");
  EXPECT_FALSE(vers.Valid);
  EXPECT_EQ(vers.LastError, "No file: " + Url() + ".");
  EXPECT_EQ(vers.LastOutcome, "No Download file available.");
  EXPECT_FALSE(fs::exists(Cache()));
}

// The first two files pass the head and inflate checks and are cached, but fail the section checks
// with no error text, so Valid is false while LastError stays empty. The last two fail earlier and
// are not cached.
TEST_F(VersionsFile, DamagedOrIncompleteFile) {
  struct {
    std::string served;
    const char* error;
    bool cached;  // it passed the tag and inflate checks
  } cases[] = {
      {"#CVV00000000[u=exes]\r\na=1\r\n[x]\r\n[alerts=a]\r\n", "", true},  // three sections only
      {"#CVV00000000a=1\r\n[x]\r\n[alerts=a]\r\n[l]\r\nq\r\n", "", true},  // no head line for the upgrades
      {"#CVW00000000" + std::string(kText), "Data is not in correct format", false},
      {"#CVV00001234" + std::string(kText), "Error decompressing file cvvers.dat.", false},
  };
  for (const auto& c : cases) {
    // Each case starts with no cache, so the served file is what gets read.
    fs::remove(Cache());
    server_->Put("exes/cvvers.dat", c.served);
    TcvVers vers(Url(), "", "");
    EXPECT_FALSE(vers.Valid) << c.served;
    EXPECT_EQ(vers.LastError, c.error);
    EXPECT_EQ(fs::exists(Cache()), c.cached) << c.served;
  }
  // Not packed: the rest of the file is the text.
  server_->Put("exes/cvvers.dat", "#CVV00000000" + std::string(kText));
  TcvVers plain(Url(), "", "");
  EXPECT_TRUE(plain.Valid);
}

// Upgrades is replaced after loading, so the searches run on a known string.
TEST_F(VersionsFile, UpgradeKeys) {
  TcvVers vers(Url(), "", "");
  vers.Upgrades = "[u=exes]xabc=9,9,9,x.exe;abc=1.0.0.1,2.0.0.5,x,abc_setup.exe;Def=1,2,3,d.exe;";
  const int abc = vers.FindUpgradeKey("Abc");
  // FindUpgradeKey folds the query but not the entries, and a key must begin right after ; or ].
  // 26 is the 1-based start of abc, after 25 characters of head and xabc entry.
  EXPECT_EQ(abc, 26);  // the whole key, not the tail of "xabc="
  EXPECT_EQ(vers.UpgradeMinVersion(abc), "1.0.0.1");
  EXPECT_EQ(vers.UpgradeVersion(abc), "2.0.0.5");
  // The file URL is the base dir from the head, a slash, and the fourth field.
  EXPECT_EQ(vers.UpgradeFileUrl(abc), "exes/abc_setup.exe");
  EXPECT_EQ(vers.FindUpgradeKey("bc"), -1);
  EXPECT_EQ(vers.FindUpgradeKey("Def"), -1);  // entries are written in lower case
  EXPECT_EQ(vers.FindUpgradeKey("u"), -1);
  EXPECT_EQ(vers.FindUpgradeKey(""), -1);
  EXPECT_EQ(vers.UpgradeBaseDir(), "exes/");
  vers.Upgrades = "[u=x]abc=1,2,3,a.exe;";
  // A head naming x, or no text at all, gives no base dir.
  EXPECT_EQ(vers.UpgradeBaseDir(), "");
  vers.Upgrades = "";
  EXPECT_EQ(vers.UpgradeBaseDir(), "");
}

// An existing installer is overwritten with the served bytes and started once, and no message is
// shown. Afterwards the progress window is gone, the progress hook is cleared, and Valid is false
// until the versions file is loaded again.
TEST_F(VersionsFile, GetUpgradeSavesAndStartsTheInstaller) {
  TcvVers vers(Url(), "", "");
  const fs::path target = docs_.Path() / "corvanta" / "abc_setup.exe";
  test::WriteFileBytes(target, "old installer");
  ASSERT_TRUE(vers.GetUpgrade("ABC")) << vers.LastError;
  EXPECT_EQ(test::ReadFileBytes(target), Bytes(5000, 1));
  ASSERT_EQ(dialogs_.Started.size(), 1u);
  EXPECT_EQ(dialogs_.Started[0].Program, target.string());
  // The single argument carries the folder without the quotes that InstallerUpdateRunParms holds.
  EXPECT_EQ(dialogs_.Started[0].Args, std::vector<std::string>{"/dir=" + ExeDir()});
  EXPECT_TRUE(dialogs_.Messages.empty());
  EXPECT_EQ(g_script.title, AppTitle());
  EXPECT_EQ(g_script.fileName, "abc_setup.exe");
  EXPECT_EQ(g_script.total, 5000);
  EXPECT_EQ(g_script.positions.back(), 5000);
  EXPECT_EQ(g_script.alive, 0);
  EXPECT_EQ(vers.Web->OnProgress, nullptr);
  EXPECT_FALSE(vers.Valid);  // until it is loaded again
}

// Each case builds a fresh client and script and expects exactly one message. Unknown keys,
// missing files and refused names are errors whose detail asks for a report. A cancel at 2048 of
// big's 10000 bytes gets an information box with no detail.
TEST_F(VersionsFile, GetUpgradeFailures) {
  struct {
    const char* key;
    std::int32_t cancelAt;
    const char* error;
    bool detail;  // the box asks to report the problem
  } cases[] = {
      {"zzz", -1, "Versions file does not show an update for key, zzz", true},
      {"gone", -1,
       "Update item was found in the versions file\rbut update file was NOT found on web site.\rThis is almost "
       "certainly due to an anti-virus\rprogram.",
       true},
      {"short", -1, "The versions file names an installer that is not a plain file name: ../short/exes/abc_setup.exe",
       true},
      {"evil", -1, "The versions file names an installer that is not a plain file name: ..", true},
      // Names that a program would take for an option, and hidden names.
      {"dash", -1, "The versions file names an installer that is not a plain file name: -rf", true},
      {"hidden", -1, "The versions file names an installer that is not a plain file name: .setup", true},
      {"big", 2048, "Download Cancelled!", false},
  };
  for (const auto& c : cases) {
    dialogs_.Messages.clear();
    g_script = tScript{};
    g_script.cancelAt = c.cancelAt;
    TcvVers vers(Url(), "", "");
    EXPECT_FALSE(vers.GetUpgrade(c.key)) << c.key;
    EXPECT_EQ(vers.LastError, c.error);
    ASSERT_EQ(dialogs_.Messages.size(), 1u) << c.key;
    // The user's cancel is no failure.
    EXPECT_EQ(dialogs_.Messages[0].Caption, c.detail ? "Update Failed" : "Update Cancelled");
    EXPECT_EQ(dialogs_.Messages[0].Icon, c.detail ? tDialogIcon::Error : tDialogIcon::Information);
    EXPECT_EQ(dialogs_.Messages[0].Text, c.error);
    EXPECT_EQ(!dialogs_.Messages[0].Detail.empty(), c.detail) << c.key;
    EXPECT_EQ(vers.Web->OnProgress, nullptr);
  }
  // No case starts an installer, and neither a cancelled nor a refused download leaves a file
  // behind.
  EXPECT_TRUE(dialogs_.Started.empty());
  EXPECT_FALSE(fs::exists(docs_.Path() / "corvanta" / "big_setup.exe"));
  EXPECT_FALSE(fs::exists(docs_.Path() / "corvanta" / "-rf"));
  EXPECT_FALSE(fs::exists(docs_.Path() / "corvanta" / ".setup"));
}

TEST_F(VersionsFile, GetUpgradeSizeMismatch) {
  TcvVers vers(Url(), "", "");
  // An upgrade from short/exes fails the download check: nothing is saved or started, and the
  // report detail names the installer.
  vers.Upgrades = "[upgrade=short/exes]abc=1,2,x,abc_setup.exe;";
  EXPECT_FALSE(vers.GetUpgrade("abc"));
  EXPECT_EQ(vers.LastError, "Download of file failed.");
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_NE(dialogs_.Messages[0].Detail.find("\"abc_setup.exe Install Error\""), std::string::npos);
  EXPECT_TRUE(dialogs_.Started.empty());
  EXPECT_FALSE(fs::exists(docs_.Path() / "corvanta" / "abc_setup.exe"));
}

// A site that takes no connection once the versions file was read is not a site without
// the file: the boxes say so, and ask for no report.
TEST_F(VersionsFile, ASiteThatCannotBeReachedIsNotAMissingFile) {
  const std::string gone = test::UnreachableLoopbackHost();
  ASSERT_FALSE(gone.empty());

  TcvVers vers(Url(), "", "");
  ASSERT_TRUE(vers.FindUpgradeKey("abc") >= 0);
  // The loaded versions file is kept while SiteRoot is pointed at a loopback host that takes no
  // connection.
  vers.SiteRoot = "https://" + gone + "/";
  EXPECT_FALSE(vers.GetUpgrade("abc"));
  EXPECT_EQ(vers.LastError, "The Corvanta web site could not be reached, so the update could not be downloaded.");
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  // The detail is kTryLaterText, not a request for a report.
  EXPECT_EQ(dialogs_.Messages[0].Detail, kTryLaterText);

  std::string data;
  // WebGetFile on such a host also returns no data, and its error names the given title.
  vers.WebGetFile("Nothing", gone + "/exes/none.exe", data);
  EXPECT_EQ(data, "");
  EXPECT_EQ(vers.LastError, "The Corvanta web site could not be reached for Nothing.");
}

TEST_F(VersionsFile, GetUpgradeWriteFailureStartsNothing) {
  TcvVers vers(Url(), "", "");
  fs::remove_all(docs_.Path() / "corvanta");
  // A plain file where the shared folder should be makes the save fail with ENOTDIR, and the
  // message begins with that error.
  test::WriteFileBytes(docs_.Path() / "corvanta", "a file where the folder should be");
  EXPECT_FALSE(vers.GetUpgrade("abc"));
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Text.rfind("QorUtils: Savestring: " + docs_.Path().string() + "/corvanta/abc_setup.exe\n"
                                            "Failed to write with error code=" + std::to_string(ENOTDIR),
                                            0),
            0u)
      << dialogs_.Messages[0].Text;
  EXPECT_TRUE(dialogs_.Started.empty());
}

TEST_F(VersionsFile, GetUpgradeReportsAnInstallerThatDoesNotStart) {
  TcvVers vers(Url(), "", "");
  // The recording dialogs report the start as failed.
  dialogs_.StartResult = false;
  EXPECT_FALSE(vers.GetUpgrade("abc"));
  EXPECT_EQ(vers.LastError, "The installer abc_setup.exe could not be started.");
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Caption, "Update Failed");
}

TEST_F(VersionsFile, GetUpgradeRefusesWhileTheOldInstallerRuns) {
  TcvVers vers(Url(), "", "");
  const fs::path target = docs_.Path() / "corvanta" / "abc_setup.exe";
  fs::create_directories(target.parent_path());
  test::WriteFileBytes(target, "old installer");
  // A running program of the installer's name.
  test::TempDir bin;
  const fs::path runner = bin.Path() / "abc_setup.exe";
  // A copy of /bin/sleep under the installer's name runs for 30 seconds. The test waits up to 200
  // times 10 ms for ProcessRunning to see it.
  fs::copy_file("/bin/sleep", runner);
  fs::permissions(runner, fs::perms::owner_all);
  const std::string program = runner.string();
  char* argv[] = {const_cast<char*>(program.c_str()), const_cast<char*>("30"), nullptr};
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], nullptr, nullptr, argv, nullptr), 0);
  for (int i = 0; i < 200 && !ProcessRunning("abc_setup.exe"); ++i) usleep(10000);
  const bool result = vers.GetUpgrade("abc");
  // The process is killed and reaped right after the call, before any expectation is checked.
  kill(pid, SIGKILL);
  waitpid(pid, nullptr, 0);
  EXPECT_FALSE(result);
  EXPECT_EQ(vers.LastError.rfind("The previous version of " + target.string() + " is apparently still running", 0), 0u)
      << vers.LastError;
  ASSERT_EQ(dialogs_.Messages.size(), 1u);
  EXPECT_EQ(dialogs_.Messages[0].Caption, "Update Failed");
  EXPECT_EQ(dialogs_.Messages[0].Detail, "");
  // The old installer is left in place and nothing is started.
  EXPECT_EQ(test::ReadFileBytes(target), "old installer");
  EXPECT_TRUE(dialogs_.Started.empty());
}

TEST_F(VersionsFile, FtpCredentialsSelectFtp) {
  test::tFtpsTestServer ftp;
  ASSERT_TRUE(ftp.Running()) << ftp.Problem();
  fs::create_directories(ftp.Root() / "exes");
  test::WriteFileBytes(ftp.Root() / "exes" / "cvvers.dat", Packed(kText));
  SetDefaultCaBundle(ftp.CaBundle());
  // A URL of the form host?path, together with a user and password, selects FTP: the host becomes
  // FtpServer and the path becomes Url.
  TcvVers vers(ftp.Host() + "?exes/cvvers.dat", "anonymous", "secret");
  // The FTP server's CA bundle is the default only during construction; the HTTPS one is restored
  // straight after.
  SetDefaultCaBundle(server_->CaBundle());
  EXPECT_EQ(vers.FtpServer, ftp.Host());
  EXPECT_EQ(vers.Url, "exes/cvvers.dat");
  EXPECT_TRUE(vers.Web->FtpMode);
  EXPECT_TRUE(vers.Valid) << vers.LastError;
  EXPECT_EQ(vers.CachePath, Cache().string());
}

TEST_F(VersionsFile, WebGetFile) {
  TcvVers vers(Url(), "", "");
  std::string data;
  vers.WebGetFile("Big File", server_->Host() + "/exes/big_setup.exe", data);
  EXPECT_EQ(data, Bytes(10000, 2));
  EXPECT_EQ(g_script.title, "Big File");
  EXPECT_EQ(g_script.fileName, "big_setup.exe");
  EXPECT_TRUE(g_script.coloured);
  EXPECT_TRUE(g_script.shown);
  // Progress is reported every 1024 bytes, so 10000 bytes give 10 positions.
  EXPECT_EQ(g_script.positions.size(), 10u);
  EXPECT_EQ(g_script.alive, 0);
  EXPECT_EQ(vers.Web->OnProgress, nullptr);
  // Unlike GetUpgrade, a plain download leaves Valid as it was.
  EXPECT_TRUE(vers.Valid);

  vers.WebGetFile("Nothing", server_->Host() + "/exes/none.exe", data);
  EXPECT_EQ(data, "");
  EXPECT_EQ(vers.LastError, "File was not found on site: Nothing");

  g_script = tScript{};
  g_script.cancelAt = 3000;
  vers.WebGetFile("Big File", server_->Host() + "/exes/big_setup.exe", data);
  EXPECT_EQ(data, "");
  EXPECT_EQ(vers.LastError, "Download Cancelled!");
  // A cancel set at 3000 is seen at 3072, the end of the third block, and the data is then
  // emptied.
  EXPECT_EQ(g_script.positions.back(), 3072);

  g_script = tScript{};
  // A body that fails the download check comes back empty.
  vers.WebGetFile("Short", server_->Host() + "/short/exes/abc_setup.exe", data);
  EXPECT_EQ(data, "");
  EXPECT_EQ(vers.LastError, "Download of file failed.");
}

// ---- Alerts

class tMapAlertLog final : public tAlertLog {
 public:
  // A name never written reads as an empty string.
  std::string ReadValue(const std::string& name) override { return values.count(name) ? values[name] : ""; }
  bool WriteValue(const std::string& name, const std::string& value) override {
    values[name] = value;
    return true;
  }
  std::map<std::string, std::string> values;
};

TEST(AlertFiles, UnpackRefusesShortDamagedAndOversizedFiles) {
  const std::string text = "{\\rtf1 Hello}|Parameters|a,b,c";
  EXPECT_EQ(UnpackAlertFile(PackAlertFile(text)), text);
  EXPECT_EQ(UnpackAlertFile(PackAlertFile(text, 3)), text);  // the length is only a first size
  EXPECT_EQ(UnpackAlertFile(PackAlertFile(text, 0)), text);
  const std::string packed = PackAlertFile(text);
  // A head one byte short, a cut stream, a zeroed head over a non-zlib body, and a length above
  // kMaxAlertTextLength or of 0xFFFFFFFF all unpack to an empty string. So does a text that
  // inflates beyond the cap.
  EXPECT_EQ(UnpackAlertFile(packed.substr(0, kAlertHeadLength - 1)), "");
  EXPECT_EQ(UnpackAlertFile(packed.substr(0, packed.size() - 4)), "");  // the stream is cut
  EXPECT_EQ(UnpackAlertFile(ScrambleAlertBytes(std::string(kAlertHeadLength, '\0') + "not a zlib stream")), "");
  EXPECT_EQ(UnpackAlertFile(PackAlertFile(text, kMaxAlertTextLength + 1ll)), "");
  EXPECT_EQ(UnpackAlertFile(PackAlertFile(text, 0xFFFFFFFFll)), "");
  // A small file that inflates beyond the cap.
  EXPECT_EQ(UnpackAlertFile(PackAlertFile(std::string(kMaxAlertTextLength + 10, ' '), 100)), "");
  // BuildAlertKey gives the same key on both calls, kAlertKeyLength bytes long.
  EXPECT_EQ(BuildAlertKey().size(), kAlertKeyLength);
  EXPECT_EQ(BuildAlertKey(), BuildAlertKey());
}

// Damaged alert files: unpacking ends with the text or with nothing, never beyond the cap.
TEST(AlertFiles, MutatedFilesUnpackToTheTextOrNothing) {
  // With a fixed seed, each file gets one to four edits: a replaced byte, a removed byte, or a cut
  // at a random spot.
  tLcgRandom random(471);
  const std::string text = "{\\rtf1 A message with some words in it, repeated, repeated, repeated.}";
  const std::string packed = PackAlertFile(text);
  int intact = 0;
  for (int i = 0; i < 3000; ++i) {
    std::string s = packed;
    const int edits = 1 + static_cast<int>(random.NextBelow(4));
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = random.NextBelow(static_cast<std::uint32_t>(s.size()));
      switch (random.NextBelow(3)) {
        case 0: s[at] = static_cast<char>(random.NextBelow(256)); break;
        case 1: s.erase(at, 1); break;
        default: s.resize(at); break;
      }
    }
    const std::string out = UnpackAlertFile(s);
    // Any result stays within the cap, whether it is the text or nothing.
    ASSERT_LE(out.size(), kMaxAlertTextLength);
    if (out == text) ++intact;
  }
  EXPECT_GT(intact, 0);  // changes in the head's unread bytes leave the text whole
}

// Alert entries read name=first day,days,caption, followed by more fields. bad/name holds a slash,
// done is marked in the tests' log, old's five days lie long before the fixed clock, and first's
// quoted caption keeps its comma.
const char* kAlertsText =
    "[upgrade=exes]\r\nabc=1.0.0.1,2.0.0.5,x,abc_setup.exe\r\n[other]\r\n"
    "[alerts=alerts]\r\n"
    "bad/name=1/15/2024,30,Bad,,,\r\n"
    "done=1/15/2024,30,Done,,,\r\n"
    "old=1/1/2020,5,Old,,,\r\n"
    "first=1/15/2024,30,\"Hi, you!\",,,\r\n"
    "second=1/15/2024,30,Second,,,\r\n"
    "[List]\r\nTavo\r\n";

class Alerts : public VersionsFile {
 protected:
  void SetUp() override {
    VersionsFile::SetUp();
    places_.ProgramPath = places_dir_.File("app/nessatavo");
    places_.DriveRoot = places_dir_.File("root");
    SetInventoryPlaces(&places_);
    // The served versions file is replaced by one holding the alert entries, packed by
    // PackVersionsFile.
    server_->Put("exes/cvvers.dat", PackVersionsFile(kAlertsText));
  }
  void TearDown() override {
    SetInventoryPlaces(nullptr);
    VersionsFile::TearDown();
  }
  test::TempDir places_dir_;
  tInventoryPlaces places_;
  // The clock stands at noon (the 0.5) of a day five days after the alerts' first day. clockGuard_
  // is declared after clock_, so it installs a clock that is already built.
  tFixedClock clock_{EncodeDate(2024, 1, 20) + 0.5};
  test::tScopedClock clockGuard_{&clock_};
};

// AlertEntry and AlertFileName take 0-based indexes, and out-of-range indexes give empty strings.
// File names are the base dir plus the entry name and .dat.
TEST_F(Alerts, ListingAndFileNames) {
  TcvVers vers(Url(), "", "");
  ASSERT_TRUE(vers.Valid) << vers.LastError;
  EXPECT_EQ(vers.ListAlerts(), "bad/name;done;old;first;second;");
  EXPECT_EQ(vers.AlertCount(), 5);
  EXPECT_EQ(vers.AlertEntry(1), "done=1/15/2024,30,Done,,,");
  EXPECT_EQ(vers.AlertEntry(5), "");
  EXPECT_EQ(vers.AlertEntry(-1), "");
  EXPECT_EQ(vers.AlertBaseDir(), "alerts/");
  EXPECT_EQ(vers.AlertFileName(3), "alerts/first.dat");
  vers.Alerts = "[alerts=a]x=1;noequals;";
  // As with upgrades, a head of a gives no base dir, and an entry without = gives no file name.
  EXPECT_EQ(vers.AlertBaseDir(), "");
  EXPECT_EQ(vers.AlertFileName(0), "x.dat");
  EXPECT_EQ(vers.AlertFileName(1), "");
}

TEST_F(Alerts, HandledRules) {
  // A log value reads day,flag,caption. Flags 0 and 1, quoted or not, mark the alert handled for
  // good. Any other or empty flag counts only when the logged day is on or after the alert's first
  // day. A value that does not parse, or an entry with an empty name, is never handled.
  const std::string entry = "hello=1/15/2024,10,News,,,";
  const int day = EncodeDate(2024, 1, 15);
  const auto text = [](int d, const std::string& rest) { return std::to_string(d) + "," + rest; };
  const struct {
    std::string value;
    bool handled;
  } cases[] = {
      {"", false},
      {text(day - 5, "1,News"), true},   // flag 1: handled for good
      {text(day - 5, "0,News"), true},   // "0" too
      {text(day - 5, "\"1\",News"), true},
      {text(day - 5, "2,News"), false},  // anything else: from the alert's first day on
      {text(day, "2,News"), true},
      {text(day - 5, ",News"), false},
      {text(day + 1, ",News"), true},
      {"garbage", false},
  };
  for (const auto& c : cases) {
    tMapAlertLog log;
    if (!c.value.empty()) log.values["hello"] = c.value;
    EXPECT_EQ(AlertHandled(log, entry), c.handled) << c.value;
  }
  tMapAlertLog log;
  log.values[""] = "1,1,x";
  EXPECT_FALSE(AlertHandled(log, "=1/15/2024,10,News"));
}

TEST_F(Alerts, FindSkipsBadNamesHandledAndIneligibleEntries) {
  TcvVers vers(Url(), "", "");
  tMapAlertLog log;
  // done is logged with flag 1, so it counts as handled.
  log.values["done"] = "45000,1,Done";
  vers.AlertLog = &log;
  ASSERT_TRUE(vers.FindAlert());
  // bad/name, done and old are passed over, leaving first at index 3.
  EXPECT_EQ(vers.SelectedAlert(), 3);
  EXPECT_EQ(vers.AlertName(), "first");
  EXPECT_EQ(vers.AlertCaption(), "Hi, you!");
  vers.MarkAlertHandled();
  // Marking writes today's day number, flag 1 and the caption; the skipped bad name is never
  // logged.
  EXPECT_EQ(log.values["first"], std::to_string(EncodeDate(2024, 1, 20)) + ",1,Hi, you!");
  EXPECT_EQ(log.values.count("bad/name"), 0u);
  ASSERT_TRUE(vers.FindAlert());
  EXPECT_EQ(vers.AlertName(), "second");
  // Flag 0 also marks second as handled, which leaves no alert, so the selection accessors and
  // DownloadAlert give empty strings.
  log.values["second"] = "1,0,x";
  EXPECT_FALSE(vers.FindAlert());
  EXPECT_EQ(vers.AlertName(), "");
  EXPECT_EQ(vers.AlertCaption(), "");
  EXPECT_EQ(vers.DownloadAlert(), "");
}

TEST_F(Alerts, DownloadFetchesAndUnpacksTheSelectedAlert) {
  TcvVers vers(Url(), "", "");
  tMapAlertLog log;
  vers.AlertLog = &log;
  log.values["done"] = "45000,1,Done";
  ASSERT_TRUE(vers.FindAlert());
  // The file is fetched only once an alert is selected, from the alerts base dir and the alert's
  // name.
  server_->Put("alerts/first.dat", PackAlertFile("{\\rtf1 Hi}"));
  server_->ClearRequests();
  EXPECT_EQ(vers.DownloadAlert(), "{\\rtf1 Hi}");
  EXPECT_EQ(server_->CountRequests("/alerts/first.dat"), 1);
  fs::remove(server_->Root() / "alerts" / "first.dat");
  // A missing file and a body shorter than the head both give an empty string.
  EXPECT_EQ(vers.DownloadAlert(), "");
  server_->Put("alerts/first.dat", "short");
  EXPECT_EQ(vers.DownloadAlert(), "");
  // A folder that is not a plain path is not requested.
  vers.Alerts = "[alerts=../up]first=1/15/2024,30,x,,,;";
  server_->ClearRequests();
  EXPECT_EQ(vers.DownloadAlert(), "");
  // A folder that goes up a level makes no request at all.
  EXPECT_TRUE(server_->Requests().empty());
}

// Text that does not pack: hex digits of a random-looking sequence.
std::string Unpackable(size_t n) {
  std::string s;
  // A linear congruential sequence seeded at 12345; bits 16 to 19 of each step pick one hex digit.
  std::uint32_t x = 12345;
  while (s.size() < n) {
    x = x * 1103515245u + 12345u;
    s += "0123456789abcdef"[(x >> 16) & 15];
  }
  return s;
}

int g_progressCalls = 0;
// Counts every progress callback, to show whether any block was read.
void CountProgress(const std::string&, std::int32_t, std::int32_t, bool&) { ++g_progressCalls; }

// The versions file and alert files are small: they end at the deadline in all, and a size
// far above theirs is refused before a block is read. Installers run while they keep
// their rate.
TEST_F(Alerts, SmallFilesEndAtTheirDeadlineDownloadsKeepTheirRate) {
  const std::string slowFile = Bytes(16 * 1024, 9);
  server_->Put("exes/slow.exe", slowFile);
  server_->Put("exes/slowvers.dat", PackVersionsFile(std::string(kAlertsText) + "[filler]\r\n" +
                                                     Unpackable(40 * 1024) + "\r\n"));
  server_->Put("alerts/first.dat", PackAlertFile("{\\rtf1 " + Unpackable(40 * 1024) + "}"));
  TcvVers vers(Url(), "", "");
  ASSERT_TRUE(vers.Valid) << vers.LastError;
  // Hex digits carry four bits each, so 40 KiB packs to no less than about 20 KiB: over two
  // seconds at 8 KiB/s, past the one-second deadline for the versions and alert files. The 16 KiB
  // installer body also takes two seconds but keeps its rate, so the plain download and GetUpgrade
  // both finish.
  vers.Web->DeadlineMs = 1000;
  vers.Web->RateWindowMs = 1000;  // 1,024 bytes in every second
  const std::string slow = server_->Host() + "/rate/8192/";
  const struct {
    const char* name;
    std::function<bool()> arrived;
    bool expected;
  } cases[] = {
      {"the versions file at 8 KiB/s", [&] {
         vers.Url = slow + "exes/slowvers.dat";
         vers.Refresh();
         return vers.LastOutcome.rfind("New File Downloaded", 0) == 0;
       }, false},
      {"an alert file at 8 KiB/s", [&] {
         vers.Alerts = "[alerts=rate/8192/alerts]first=1/15/2024,30,Hi,,,;";
         return vers.FindAlert() && !vers.DownloadAlert().empty();
       }, false},
      {"a download at 8 KiB/s", [&] {
         std::string data;
         vers.WebGetFile("Slow", slow + "exes/slow.exe", data);
         return data == slowFile;
       }, true},
      {"an installer at 8 KiB/s", [&] {
         vers.Upgrades = "[upgrade=rate/8192/exes]abc=1.0.0.1,2.0.0.5,x,slow.exe;";
         return vers.GetUpgrade("abc") && test::ReadFileBytes(docs_.Path() / "corvanta" / "slow.exe") == slowFile;
       }, true},
      {"8 MiB announced as the versions file", [&] {
         g_progressCalls = 0;
         vers.Web->OnProgress = CountProgress;
         vers.Url = server_->Host() + "/big/8388608/cvvers.dat";
         vers.Refresh();
         vers.Web->OnProgress = nullptr;
         // An announced 8 MiB versions file is refused before any block is read, so no progress
         // call is made and the old file is restored.
         return g_progressCalls > 0 || vers.LastOutcome != "Download file restored";
       }, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.arrived(), c.expected) << c.name;
  // Each download was asked for its size, then fetched.
  EXPECT_EQ(server_->CountRequests("/rate/8192/exes/slow.exe"), 4);
}

TEST_F(VersionsFile, CacheIsNotStaleAfterADownload) {
  TcvVers vers(Url(), "", "");
  EXPECT_FALSE(vers.Stale);
}

}  // namespace
}  // namespace tavo
