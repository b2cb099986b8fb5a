/*
 * Tests the web access classes: HTTPS requests through thttpAccess against a local test server,
 * the URL and file-name helpers, deadlines and transfer-rate checks, waits that let messages
 * through, and FTPS through tftpAccess. Record is the progress callback shared by the tests. It
 * stores each call in g_calls and raises cancel at call g_cancelAtCall, and every fixture's SetUp
 * resets both. WebAccess and FtpAccess each share one server for their whole suite. WebAccessWait
 * installs a wait factory whose pump counts its calls in pumps_ and returns onPump_'s answer as a
 * cancel. It removes the factory in TearDown.
 */
#include "web/uWWW.h"

#include <gtest/gtest.h>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "HangingResolver.h"
#include "WebTestServer.h"
#include "core/DateUtils.h"
#include "platform/MessagePump.h"

namespace tavo {
namespace {

// One progress call, copied so a test can check names and byte counts after the request ends.
struct tProgressCall {
  std::string name;
  std::int32_t sofar;
  std::int32_t total;
};
std::vector<tProgressCall> g_calls;
int g_cancelAtCall = 0;  // 1-based call that sets cancel; 0: never

// With g_cancelAtCall = 2, the first call only records and the second also sets cancel.
void Record(const std::string& name, std::int32_t sofar, std::int32_t total, bool& cancel) {
  g_calls.push_back({name, sofar, total});
  if (g_cancelAtCall != 0 && static_cast<int>(g_calls.size()) == g_cancelAtCall) cancel = true;
}

// Fills each byte with (i * 131 + seed) & 0xFF, so seed 7 starts 7, 138, 13. A different seed
// gives a file of the same size with different contents.
std::string Bytes(size_t n, unsigned seed = 7) {
  std::string s(n, '\0');
  for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>((i * 131 + seed) & 0xFF);
  return s;
}

// A real file that happens to hold the words of a not-found page.
std::string SetupBytes() { return "MZ<!DOCTYPE html> file not found here" + Bytes(500); }

class WebAccess : public ::testing::Test {
 protected:
  // One server serves the whole suite. cvvers.dat is three 1024-byte blocks long (1024 + 1024 +
  // 952), and big.bin is ten blocks. server_ is a raw pointer, deleted in TearDownTestSuite.
  static void SetUpTestSuite() {
    server_ = new test::tHttpsTestServer();
    ASSERT_TRUE(server_->Running());
    server_->Put("exes/cvvers.dat", Bytes(3000));
    server_->Put("exes/big.bin", Bytes(10000));
    server_->Put("exes/empty.bin", "");
    server_->Put("exes/setup.exe", SetupBytes());
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    g_calls.clear();
    g_cancelAtCall = 0;
    // A fresh object for each test with empty credentials. The test server's bundle is set so its
    // self-made certificate verifies.
    web_ = std::make_unique<thttpAccess>("", "", "");
    web_->CaBundle = server_->CaBundle();
  }
  std::string Url(const std::string& path) const { return server_->Host() + path; }

  static test::tHttpsTestServer* server_;
  std::unique_ptr<thttpAccess> web_;
};
test::tHttpsTestServer* WebAccess::server_ = nullptr;

TEST(WebAccessUrl, SchemeIsHttpsOnly) {
  EXPECT_EQ(thttpAccess::FullUrl("host/exes/a.dat"), "https://host/exes/a.dat");
  EXPECT_EQ(thttpAccess::FullUrl("https://host/a"), "https://host/a");
  EXPECT_EQ(thttpAccess::FullUrl("http://host/a"), "https://http://host/a");
}

TEST(WebAccessUrl, NotFoundPage) {
  // Both "<!doctype html" and "not found" must appear, in either order and in any letter case;
  // "not found" alone in an <html> page is not enough.
  EXPECT_TRUE(tAbstractWebAccess::IsNotFoundPage("<!DOCTYPE HTML><p>Page NOT Found</p>"));
  EXPECT_TRUE(tAbstractWebAccess::IsNotFoundPage("not found <!doctype html>"));
  EXPECT_FALSE(tAbstractWebAccess::IsNotFoundPage("<!doctype html><p>found</p>"));
  EXPECT_FALSE(tAbstractWebAccess::IsNotFoundPage("<html>not found</html>"));
}

TEST(WebAccessUrl, PlainNamesAndEncoding) {
  struct {
    const char* name;
    bool plain;
  } cases[] = {{"setup.exe", true}, {"a_b-1.2.exe", true}, {"", false},        {"..", false},
               {"a/b", false},      {"a\\b", false},      {"..exe", false},  {"a b", false},
               {".", false},        {"x..y", false},      {"\xE9t\xE9", false},
               // A plain name begins with a letter or a digit: no option, no hidden file.
               {"-rf", false},      {".setup", false},    {"_x.exe", false}, {"1.exe", true},
               {"a-", true},        {"Setup.", true}};
  for (const auto& c : cases) EXPECT_EQ(IsPlainFileName(c.name), c.plain) << c.name;
  std::string out;
  // Spaces, '?' and '#' are percent-encoded while slashes stay. A ".." segment, a leading slash or
  // an empty path makes UrlEncodePath return false.
  EXPECT_TRUE(UrlEncodePath("exes/my dir", out));
  EXPECT_EQ(out, "exes/my%20dir");
  EXPECT_TRUE(UrlEncodePath("a?b#c", out));
  EXPECT_EQ(out, "a%3Fb%23c");
  EXPECT_FALSE(UrlEncodePath("exes/../etc", out));
  EXPECT_FALSE(UrlEncodePath("/exes", out));
  EXPECT_FALSE(UrlEncodePath("", out));
}

TEST(WebAccessUrl, BaseClassGivesNothing) {
  tAbstractWebAccess base("", "", "");
  std::string data = "x";
  // Every operation of the base class yields its failure value, and GetFile replaces "x" with an
  // empty string.
  base.GetFile("h/a", data);
  EXPECT_EQ(data, "");
  EXPECT_EQ(base.GetFileSize("h/a"), -1);
  EXPECT_EQ(base.GetFileDate("h/a"), 0);
  EXPECT_FALSE(base.FileExists("h/a"));
  EXPECT_FALSE(base.FtpMode);
  // FTP operations fail on an object without credentials.
  EXPECT_FALSE(base.PutFile("abc", "a"));
  EXPECT_FALSE(base.DeleteFile("a"));
  EXPECT_FALSE(base.SetCurrentDir("x"));
  EXPECT_EQ(base.GetCurrentDir(), "");
  EXPECT_EQ(base.Agent, "test_uWWW");
}

// Progress comes once per 1024-byte block and once for the final short block. The name given is
// the last path segment with the query removed.
TEST_F(WebAccess, ProgressAfterEveryBlockWithNameWithoutQuery) {
  web_->OnProgress = Record;
  std::string data;
  web_->GetFile(Url("/exes/cvvers.dat?v=1&x=2"), data);
  EXPECT_EQ(data, Bytes(3000));
  ASSERT_EQ(g_calls.size(), 3u);
  // 3000 bytes are read as 1024 + 1024 + 952.
  const std::int32_t expected[] = {1024, 2048, 3000};
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(g_calls[i].name, "cvvers.dat");
    EXPECT_EQ(g_calls[i].sofar, expected[i]);
    EXPECT_EQ(g_calls[i].total, 3000);
  }
}

TEST_F(WebAccess, CancelDuringSecondBlockGivesNoData) {
  web_->OnProgress = Record;
  // The cancel raised in the second call discards what was read: "old" becomes "" and not a
  // partial file. The retry reads 9 full blocks of 1024 plus 784 bytes, hence 10 calls.
  g_cancelAtCall = 2;
  std::string data = "old";
  web_->GetFile(Url("/exes/big.bin"), data);
  EXPECT_EQ(data, "");
  EXPECT_EQ(g_calls.size(), 2u);
  // The same object serves the next request.
  g_cancelAtCall = 0;
  g_calls.clear();
  web_->GetFile(Url("/exes/big.bin"), data);
  EXPECT_EQ(data.size(), 10000u);
  EXPECT_EQ(g_calls.size(), 10u);
}

TEST_F(WebAccess, CancelOnTheLastBlockGivesNoData) {
  web_->OnProgress = Record;
  // The third call comes after all 3000 bytes have arrived, yet the cancel still leaves data
  // empty.
  g_cancelAtCall = 3;
  std::string data;
  web_->GetFile(Url("/exes/cvvers.dat"), data);
  EXPECT_EQ(data, "");
}

// The test server answers each path as its comment says. A failed size is 0 here, unlike the base
// class's -1. Any 200 answer makes FileExists true even when GetFile keeps no data.
TEST_F(WebAccess, ResponseTable) {
  struct {
    const char* path;
    bool data;          // GetFile gives the bytes
    std::int32_t size;  // GetFileSize
    bool exists;        // FileExists
  } cases[] = {
      {"/exes/cvvers.dat", true, 3000, true},
      {"/missing/cvvers.dat", false, 0, false},   // 404
      {"/nolength/exes/cvvers.dat", false, 0, true},  // 200 without Content-Length
      {"/notfoundpage", false, -2, true},              // 200 HTML "not found" page
      {"/exes/setup.exe", true, static_cast<std::int32_t>(SetupBytes().size()), true},          // not HTML: kept though it holds the words
      {"/exes/empty.bin", false, 0, true},
      {"/huge", false, 0, true},                     // above the size cap
      {"/redirect-https/exes/cvvers.dat", true, 3000, true},
      {"/redirect-http/exes/cvvers.dat", false, 0, false},  // redirects stay on https
  };
  for (const auto& c : cases) {
    std::string data = "old";
    web_->GetFile(Url(c.path), data);
    EXPECT_EQ(!data.empty(), c.data) << c.path;
    // -2 marks a case whose size is not checked.
    if (c.size != -2) {
      EXPECT_EQ(web_->GetFileSize(Url(c.path)), c.size) << c.path;
    }
    EXPECT_EQ(web_->FileExists(Url(c.path)), c.exists) << c.path;
  }
}

TEST_F(WebAccess, PlainHttpSchemeFails) {
  std::string data;
  web_->GetFile("http://" + Url("/exes/cvvers.dat"), data);
  EXPECT_EQ(data, "");
  EXPECT_EQ(web_->GetFileSize("http://" + Url("/exes/cvvers.dat")), 0);
  web_->GetFile("https://" + Url("/exes/cvvers.dat"), data);
  EXPECT_EQ(data.size(), 3000u);
}

TEST_F(WebAccess, UntrustedCertificateIsRefused) {
  thttpAccess strict("", "", "");
  // With no bundle of its own, the request uses the system's bundle, and every operation refuses
  // the test certificate.
  strict.CaBundle.clear();  // the system's bundle does not hold the test certificate
  std::string data;
  strict.GetFile(Url("/exes/cvvers.dat"), data);
  EXPECT_EQ(data, "");
  EXPECT_EQ(strict.GetFileSize(Url("/exes/cvvers.dat")), 0);
  EXPECT_FALSE(strict.FileExists(Url("/exes/cvvers.dat")));
  // A bundle that cannot be read trusts nothing; it never turns verification off.
  strict.CaBundle = server_->CaBundle() + ".missing";
  strict.GetFile(Url("/exes/cvvers.dat"), data);
  EXPECT_EQ(data, "");
  EXPECT_EQ(strict.GetFileSize(Url("/exes/cvvers.dat")), 0);
}

TEST_F(WebAccess, NameMismatchIsRefused) {
  // The certificate is for 127.0.0.1, not for localhost.
  std::string data;
  // The port is kept and only the host name differs, so the refusal comes from the name check
  // alone.
  web_->GetFile("localhost:" + std::to_string(server_->Port()) + "/exes/cvvers.dat", data);
  EXPECT_EQ(data, "");
}

TEST_F(WebAccess, FileDateFromLastModified) {
  const tDateTime date = web_->GetFileDate(Url("/exes/cvvers.dat"));
  // The date is a day number plus a fraction of a day. The tolerance of 1e-6 days is under a tenth
  // of a second. A 404 gives 0.
  EXPECT_NEAR(date, EncodeDate(2026, 12, 7) + EncodeTime(10, 20, 30, 0), 1e-6);
  EXPECT_EQ(web_->GetFileDate(Url("/missing/x")), 0);
}

TEST_F(WebAccess, NothingListensGivesEmpty) {
  std::string data;
  // Port 1 on the loopback address has no listener, so the connection is refused rather than timed
  // out.
  web_->GetFile("127.0.0.1:1/exes/cvvers.dat", data);
  EXPECT_EQ(data, "");
  EXPECT_EQ(web_->GetFileSize("127.0.0.1:1/exes/cvvers.dat"), 0);
}

// --- Deadline and waiting ---

class WebAccessWait : public WebAccess {
 protected:
  // drip.bin is added for the drip paths. The factory is called for every request, so nested
  // requests pump through the same counter.
  void SetUp() override {
    WebAccess::SetUp();
    server_->Put("exes/drip.bin", Bytes(2000));
    pumps_ = 0;
    // Every request's wait counts its Pump calls and answers them with onPump_.
    SetWebWaitFactory([this] {
      return NewMessagePump([this] {
        ++pumps_;
        // With onPump_ unset, the pump never asks to cancel.
        return onPump_ && onPump_();
      });
    });
  }
  void TearDown() override { SetWebWaitFactory(nullptr); }
  static double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

  int pumps_ = 0;
  std::function<bool()> onPump_;
};

// A site that sends its head and then drips, or says nothing at all, ends at the deadline
// as a site that cannot be reached; meanwhile the request lets messages through.
TEST_F(WebAccessWait, EveryRequestEndsAtItsDeadlineAndLetsMessagesThrough) {
  // The lower bound of 0.9 s shows each request really waits for its deadline instead of failing
  // early. A stall and a drip are both treated as a site that cannot be reached.
  web_->DeadlineMs = 1000;
  web_->RateWindowMs = 1000;
  const std::string drip = Url("/drip/exes/drip.bin");
  const std::string stall = Url("/stall");
  struct tCase {
    const char* name;
    std::function<bool()> failed;
  };
  const tCase cases[] = {
      {"GetFile of a drip", [&] {
         std::string data = "old";
         web_->GetFile(drip, data);
         return data.empty();
       }},
      {"GetFileSize of a stall", [&] { return web_->GetFileSize(stall) == 0; }},
      {"FileExists of a stall", [&] { return !web_->FileExists(stall); }},
      {"GetFileDate of a stall", [&] { return web_->GetFileDate(stall) == 0; }},
  };
  for (const tCase& c : cases) {
    pumps_ = 0;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(c.failed()) << c.name;
    const double seconds = SecondsSince(start);
    EXPECT_GE(seconds, 0.9) << c.name;
    EXPECT_LT(seconds, 20.0) << c.name;  // only a hang guard
    // About every 100 ms while nothing arrives.
    EXPECT_GE(pumps_, 3) << c.name;
  }
  // The same object serves the next request.
  std::string data;
  web_->GetFile(Url("/exes/cvvers.dat"), data);
  EXPECT_EQ(data, Bytes(3000));
}

TEST_F(WebAccessWait, TheWaitCancelsAndARequestMadeMeanwhileFailsAtOnce) {
  // The 60 s deadline ensures only the cancel from the third pump can end the request quickly.
  web_->DeadlineMs = 60000;
  std::string nested = "old";
  onPump_ = [&] {
    // A request of the same object made from a message let through.
    if (pumps_ == 1) web_->GetFile(Url("/exes/cvvers.dat"), nested);
    return pumps_ >= 3;
  };
  const auto start = std::chrono::steady_clock::now();
  std::string data = "old";
  web_->GetFile(Url("/drip/exes/drip.bin"), data);
  EXPECT_EQ(data, "");
  EXPECT_EQ(nested, "");
  EXPECT_EQ(pumps_, 3);
  EXPECT_LT(SecondsSince(start), 20.0);  // cancelled long before the deadline
  onPump_ = nullptr;
  web_->GetFile(Url("/exes/cvvers.dat"), data);
  EXPECT_EQ(data, Bytes(3000));
}

// Each verdict compares the bytes gained since the newest sample at or before (now - window) with
// 1024. In "slower later" at 2000 ms, the window starts at 1000 with 4096, and 5000 - 4096 = 904
// is too slow. In the burst case at 1099, the window start precedes the 100 ms sample, so the gain
// is 100000; at 1100 the gain is 0. No verdict is given before one whole window has passed.
TEST(TransferRate, TableOfTimelines) {
  // A 1,000 ms window at 1,024 bytes a second: 1,024 bytes in every window.
  struct tStep {
    std::int64_t ms, bytes;
    bool slow;
  };
  const struct {
    const char* name;
    std::vector<tStep> steps;
  } cases[] = {
      {"nothing in the first window is no verdict yet", {{500, 0, false}, {999, 0, false}}},
      {"nothing over a whole window", {{500, 0, false}, {1000, 0, true}}},
      {"steady at twice the rate runs on",
       {{500, 1024, false}, {1000, 2048, false}, {1500, 3072, false}, {5000, 10240, false}, {60000, 122880, false}}},
      {"exactly the rate is enough", {{1000, 1024, false}, {2000, 2048, false}, {3000, 3072, false}}},
      {"a burst then a stall", {{100, 100000, false}, {1000, 100000, false}, {1099, 100000, false},
                                {1100, 100000, true}}},
      {"a drip", {{500, 1, false}, {1000, 2, true}}},
      {"slower later", {{1000, 4096, false}, {1500, 4600, false}, {2000, 5000, true}}},
      {"a gap shorter than the window", {{200, 2048, false}, {900, 2048, false}, {1200, 3072, false},
                                         {1800, 3072, false}, {2000, 4096, false}}},
      {"sparse samples take the newest at the window's start",
       {{100, 5000, false}, {3000, 5500, true}}},
  };
  for (const auto& c : cases) {
    // A new object for each case, so no samples carry over.
    tTransferRate rate(1000, kWebMinBytesPerSecond);
    for (const tStep& step : c.steps)
      EXPECT_EQ(rate.TooSlow(step.ms, step.bytes), step.slow) << c.name << " at " << step.ms << " ms";
  }
}

// Downloads run as long as they keep a usable rate; drips and stalls end after one window;
// small files end at their deadline in all.
TEST_F(WebAccessWait, DownloadsRunWhileTheyKeepTheirRate) {
  // GetFile runs past DeadlineMs while the rate holds. 16 KiB at 8 KiB/s takes about 2 s against a
  // 1 s deadline. GetSmallFile instead ends at its deadline however fast it reads.
  web_->DeadlineMs = 1000;
  web_->RateWindowMs = 1000;  // 1,024 bytes in every second
  const std::string slowFile = Bytes(16 * 1024, 5);
  server_->Put("exes/rate.bin", slowFile);
  const struct {
    const char* name;
    std::string path;
    bool small;
    int pauseMs;  // held in the first progress call, as a paused download is
    bool arrives;
  } cases[] = {
      {"a steady 8 KiB/s line, longer than the deadline", "/rate/8192/exes/rate.bin", false, 0, true},
      {"a paused download is no stall", "/exes/big.bin", false, 1500, true},
      {"a paused slow download", "/rate/8192/exes/rate.bin", false, 1500, true},
      {"512 MiB announced, a byte every half second", "/bigdrip", false, 0, false},
      {"a head then a byte every half second", "/drip/exes/drip.bin", false, 0, false},
      {"a stall after the first 4 KiB", "/stallafter/4096/exes/rate.bin", false, 0, false},
      {"a small file ends at its deadline in all", "/rate/8192/exes/rate.bin", true, 0, false},
      {"a small file that arrives in time", "/exes/big.bin", true, 0, true},
  };
  // Static so the lambda can use it without capturing. The callback zeroes it, so only the first
  // progress call of a case pauses.
  static int pauseMs = 0;
  for (const auto& c : cases) {
    pauseMs = c.pauseMs;
    web_->OnProgress = [](const std::string&, std::int32_t, std::int32_t, bool&) {
      if (pauseMs > 0) std::this_thread::sleep_for(std::chrono::milliseconds(pauseMs));
      pauseMs = 0;
    };
    const auto start = std::chrono::steady_clock::now();
    std::string data = "old";
    if (c.small)
      web_->GetSmallFile(Url(c.path), data);
    else
      web_->GetFile(Url(c.path), data);
    EXPECT_EQ(!data.empty(), c.arrives) << c.name;
    if (c.arrives) {
      // The rate.bin cases expect the 16384-byte file; the others fetch the 10000-byte big.bin.
      const std::string* expected = c.path.find("rate.bin") != std::string::npos ? &slowFile : nullptr;
      EXPECT_EQ(data.size(), expected ? expected->size() : 10000u) << c.name;
    }
    // The site's drips and stalls last 30 s; the request ends long before.
    EXPECT_LT(SecondsSince(start), 15.0) << c.name;
  }
  web_->OnProgress = nullptr;
}

// The announced size is checked against the cap before any block is read, which is why refused
// cases make no progress call. A size equal to the cap is accepted. GetFile takes the same 8 MiB
// that GetSmallFile refuses.
TEST_F(WebAccess, SmallFileAboveItsCapIsRefusedAtOnce) {
  const struct {
    const char* name;
    std::string path;
    std::int64_t cap;  // 0: GetFile
    size_t size;       // 0: refused
  } cases[] = {
      {"8 MiB announced for a small file", "/big/8388608/cvvers.dat", kSmallWebFileBytes, 0},
      {"above a cap of its own", "/exes/big.bin", 5000, 0},
      {"just at its cap", "/exes/big.bin", 10000, 10000},
      {"the same size as a download", "/big/8388608/setup.exe", 0, 8388608},
  };
  for (const auto& c : cases) {
    g_calls.clear();
    web_->OnProgress = Record;
    std::string data = "old";
    if (c.cap > 0)
      web_->GetSmallFile(Url(c.path), data, c.cap);
    else
      web_->GetFile(Url(c.path), data);
    EXPECT_EQ(data.size(), c.size) << c.name;
    // Refused on its announced size: not a block read.
    if (c.size == 0) {
      EXPECT_TRUE(g_calls.empty()) << c.name;
    }
  }
}

// A listening socket that never accepts: the connection is made, the TLS handshake never
// answered.
class tSilentListener {
 public:
  tSilentListener() {
    // Binding to port 0 lets the system choose a free port, which getsockname reads back. Any
    // failure leaves port_ at 0, which the test rejects. The system completes TCP connections into
    // the listen backlog without accept, so the client connects but never hears back.
    fd_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
      return;
    port_ = ntohs(address.sin_port);
  }
  ~tSilentListener() {
    // Only a socket that was actually opened is closed.
    if (fd_ >= 0) close(fd_);
  }
  int Port() const { return port_; }

 private:
  int fd_ = -1;
  int port_ = 0;
};

// A lookup that hangs, a connection or a handshake that gets no answer: the limit and a
// cancel end the request at once; nothing waits for the lookup's thread.
TEST_F(WebAccessWait, ALookupOrHandshakeThatHangsEndsAtTheLimitOrACancel) {
  tSilentListener silent;
  ASSERT_GT(silent.Port(), 0);
  // While lookups hang, only the host name "site.hang.test" waits; the numeric mute address needs
  // no lookup and waits on the handshake instead.
  test::SetLookupsHang(true);
  web_->DeadlineMs = 500;
  web_->RateWindowMs = 500;
  const std::string hung = "site.hang.test/exes/cvvers.dat";
  const std::string mute = "127.0.0.1:" + std::to_string(silent.Port()) + "/exes/cvvers.dat";
  struct tCase {
    const char* name;
    bool cancel;  // the wait's first Pump cancels
    std::function<bool()> failed;
  };
  const tCase cases[] = {
      {"a download while the name hangs", false, [&] {
         std::string data = "old";
         web_->GetFile(hung, data);
         return data.empty();
       }},
      {"a small file while the name hangs", false, [&] {
         std::string data = "old";
         web_->GetSmallFile(hung, data);
         return data.empty();
       }},
      {"a size while the name hangs", false, [&] { return web_->GetFileSize(hung) == 0; }},
      {"a cancel while the name hangs", true, [&] {
         // Both limits are raised to 60 s so only the first pump's cancel can end this request in
         // time. They are restored to 500 for the later cases.
         web_->DeadlineMs = web_->RateWindowMs = 60000;
         std::string data = "old";
         web_->GetFile(hung, data);
         web_->DeadlineMs = web_->RateWindowMs = 500;
         return data.empty();
       }},
      {"a download whose handshake is not answered", false, [&] {
         std::string data = "old";
         web_->GetFile(mute, data);
         return data.empty();
       }},
      {"a size whose handshake is not answered", false, [&] { return web_->GetFileSize(mute) == 0; }},
  };
  for (const tCase& c : cases) {
    // Captures the current case by reference, so each pump answers with that case's cancel flag.
    onPump_ = [&] { return c.cancel; };
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(c.failed()) << c.name;
    // The lookup hangs until the end of the test (30 s at most).
    EXPECT_LT(SecondsSince(start), 10.0) << c.name;
  }
  // Lookups still hanging show that no request waited for its lookup thread to end.
  EXPECT_GT(test::HungLookups(), 0);  // still hanging: nothing waited for them
  test::SetLookupsHang(false);
  onPump_ = nullptr;
  std::string data;
  web_->GetFile(Url("/exes/cvvers.dat"), data);
  EXPECT_EQ(data, Bytes(3000));
  // Let the released lookups end before the program does.
  for (int i = 0; i < 100 && test::HungLookups() > 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
}

// A wait that throws leaves the object taking requests as before.
TEST_F(WebAccess, AThrowFromTheWaitLeavesTheObjectUsable) {
  // In both cases the exception leaves GetFile. Once the factory is reset, the same object fetches
  // the whole file.
  const struct {
    const char* name;
    tWebWaitFactory factory;
  } cases[] = {
      {"the factory throws", [] () -> std::unique_ptr<tRunProgress> { throw std::runtime_error("no wait"); }},
      {"the pump throws", [] { return NewMessagePump([]() -> bool { throw std::runtime_error("no pump"); }); }},
  };
  for (const auto& c : cases) {
    SetWebWaitFactory(c.factory);
    std::string data;
    EXPECT_THROW(web_->GetFile(Url("/drip/exes/cvvers.dat"), data), std::runtime_error) << c.name;
    SetWebWaitFactory(nullptr);
    web_->GetFile(Url("/exes/cvvers.dat"), data);
    EXPECT_EQ(data, Bytes(3000)) << c.name;
  }
}

// --- FTP ---

class FtpAccess : public ::testing::Test {
 protected:
  // The true argument gives the TLS server; CredentialsNeedTls builds the plain one with false.
  static void SetUpTestSuite() { server_ = new test::tFtpsTestServer(true); }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    ASSERT_TRUE(server_->Running()) << server_->Problem();
    g_calls.clear();
    g_cancelAtCall = 0;
  }
  // Logs in as "anonymous" with the given password and trusts the test server's certificate.
  std::unique_ptr<tftpAccess> Make(const std::string& password = "secret") const {
    auto ftp = std::make_unique<tftpAccess>(server_->Host(), "anonymous", password);
    ftp->CaBundle = server_->CaBundle();
    return ftp;
  }
  static test::tFtpsTestServer* server_;
};
test::tFtpsTestServer* FtpAccess::server_ = nullptr;

// An upload of 2500 bytes reports 1024, 2048 and 2500. A missing file's size is -1 here, unlike
// HTTP's 0. The cancel set at the first call is ignored, so the whole file still arrives. A second
// delete of the same file fails, and an empty upload is refused.
TEST_F(FtpAccess, UploadSizeDownloadDelete) {
  auto ftp = Make();
  EXPECT_TRUE(ftp->FtpMode);
  const std::string payload = Bytes(2500, 3);
  ftp->OnProgress = Record;
  ASSERT_TRUE(ftp->PutFile(payload, "up.bin"));
  ASSERT_EQ(g_calls.size(), 3u);
  EXPECT_EQ(g_calls[0].sofar, 1024);
  EXPECT_EQ(g_calls[2].sofar, 2500);
  EXPECT_EQ(g_calls[2].total, 2500);
  EXPECT_EQ(test::ReadFileBytes(server_->Root() / "up.bin"), payload);

  EXPECT_EQ(ftp->GetFileSize("up.bin"), 2500);
  EXPECT_EQ(ftp->GetFileSize("nothing.bin"), -1);
  g_calls.clear();
  g_cancelAtCall = 1;  // FTP transfers do not stop on cancel
  std::string data;
  ftp->GetFile("up.bin", data);
  EXPECT_EQ(data, payload);
  ASSERT_EQ(g_calls.size(), 3u);
  EXPECT_EQ(g_calls[1].sofar, 2048);
  EXPECT_EQ(g_calls[1].name, "up.bin");

  EXPECT_TRUE(ftp->DeleteFile("up.bin"));
  EXPECT_FALSE(std::filesystem::exists(server_->Root() / "up.bin"));
  EXPECT_FALSE(ftp->DeleteFile("up.bin"));
  EXPECT_FALSE(ftp->PutFile("", "empty.bin"));
}

// A start folder of "/" is replaced by "" so the expected path is "/exes" and not "//exes". A
// failed change of folder leaves the current folder as it was.
TEST_F(FtpAccess, CurrentFolder) {
  std::filesystem::create_directories(server_->Root() / "exes");
  test::WriteFileBytes(server_->Root() / "exes" / "a.txt", "hello");
  auto ftp = Make();
  const std::string start = ftp->GetCurrentDir();
  ASSERT_FALSE(start.empty());
  ASSERT_TRUE(ftp->SetCurrentDir("exes"));
  EXPECT_EQ(ftp->GetCurrentDir(), (start == "/" ? "" : start) + "/exes");
  std::string data;
  ftp->GetFile("a.txt", data);
  EXPECT_EQ(data, "hello");
  EXPECT_FALSE(ftp->SetCurrentDir("no-such-folder"));
  EXPECT_EQ(ftp->GetCurrentDir(), (start == "/" ? "" : start) + "/exes");
  EXPECT_TRUE(ftp->SetCurrentDir(".."));
  EXPECT_EQ(ftp->GetCurrentDir(), start);
}

TEST_F(FtpAccess, UntrustedServerFails) {
  auto ftp = Make();
  ftp->CaBundle.clear();
  // Without the test bundle, the login fails, and GetFileSize reports -1 as for a missing file.
  EXPECT_FALSE(ftp->Connect());
  EXPECT_EQ(ftp->GetFileSize("a.txt"), -1);
}

TEST(FtpAccessPlain, CredentialsNeedTls) {
  // The server offers no TLS, so the credentials are never sent. Connect fails, GetFile yields "",
  // and no file is written on the server.
  test::tFtpsTestServer plain(false);
  ASSERT_TRUE(plain.Running()) << plain.Problem();
  test::WriteFileBytes(plain.Root() / "a.txt", "hello");
  tftpAccess ftp(plain.Host(), "anonymous", "secret");
  ftp.CaBundle = plain.CaBundle();
  EXPECT_FALSE(ftp.Connect());
  std::string data;
  ftp.GetFile("a.txt", data);
  EXPECT_EQ(data, "");
  EXPECT_FALSE(ftp.PutFile("x", "b.txt"));
  EXPECT_FALSE(std::filesystem::exists(plain.Root() / "b.txt"));
}

}  // namespace
}  // namespace tavo
