/*
 * Fetches and sends files over HTTPS, and over FTP with TLS, through libcurl. Each access object
 * keeps one easy handle, and every request resets it, sets its own options and hands it to
 * Perform. Perform drives that handle through a reused multi handle and ends it at a deadline or
 * when the transfer rate drops; an optional wait object can pump messages and cancel. Time spent
 * in the pump or in the progress procedure collects in heldMs_ and counts toward neither limit.
 * Downloads collect into tBlockReceiver and uploads read from tBlockSender, while FTP requests
 * build absolute URLs from a normalised current folder.
 */
#include "web/uWWW.h"
#include "core/QorUtilsText.h"
#include "files/uLogging.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <mutex>
#include <vector>

namespace tavo {

namespace {

// The host used when TAVO_SITE_HOST is unset or set to an empty value.
constexpr const char* kBuiltInSiteHost = "www.corvanta.com";
constexpr long kConnectTimeoutSeconds = 15;
// libcurl ends a transfer that stays under this many bytes a second for kLowSpeedSeconds;
// Perform's own rate check applies a stricter window on top of it.
constexpr long kLowSpeedBytes = 1;
constexpr long kLowSpeedSeconds = 30;
// Applies to HTTPS only; FTP sessions never follow redirects.
constexpr long kMaxRedirects = 10;

// Read from the environment once, on first call; SetMakerSiteHost later overwrites the same
// static.
std::string& SiteHostSetting() {
  static std::string host = [] {
    const char* env = std::getenv("TAVO_SITE_HOST");
    return std::string(env && *env ? env : kBuiltInSiteHost);
  }();
  return host;
}

// Unlike the host, an empty value is kept as empty, which makes ResetSession leave libcurl's own
// CA setting in place.
std::string& CaBundleSetting() {
  static std::string path = [] {
    const char* env = std::getenv("TAVO_CA_BUNDLE");
    return std::string(env ? env : "");
  }();
  return path;
}

// Process-wide starting value; SetDefaultWebDeadlineMs and DefaultWebDeadlineMs read and write
// this one static.
std::int32_t& DeadlineSetting() {
  static std::int32_t ms = kWebDeadlineMs;
  return ms;
}

std::int32_t& RateWindowSetting() {
  static std::int32_t ms = kWebRateWindowMs;
  return ms;
}

// Empty by default, in which case Perform creates no wait object: nothing is pumped and nothing
// but the progress procedure can cancel.
tWebWaitFactory& WaitFactory() {
  static tWebWaitFactory factory;
  return factory;
}

std::int64_t MsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count();
}

// Calls the progress procedure; the time it takes (a paused download waits in it) is
// added to held.
void CallProgress(tWebProgressProc onProgress, const std::string& fileName, std::int64_t sofar, std::int64_t total,
                  bool& cancel, std::int64_t* held) {
  const auto start = std::chrono::steady_clock::now();
  // The narrowing to 32 bits stays in range for downloads, whose totals Begin and FtpDownload keep
  // at or below the int32 maximum.
  onProgress(fileName, static_cast<std::int32_t>(sofar), static_cast<std::int32_t>(total), cancel);
  // Perform subtracts heldMs_ from elapsed time, so a paused progress box does not trip the
  // deadline or the rate check.
  if (held) *held += MsSince(start);
}

void GlobalInit() {
  static std::once_flag once;
  // call_once makes concurrent first Connect calls initialise libcurl exactly once.
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

std::string ProgramFileName() {
  std::error_code ec;
  // Linux's link to the running executable; on failure the user agent is empty.
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.filename().string();
}

// The callback's file name: the text after the last "/", cut before its first "?".
std::string ProgressFileName(const std::string& url) {
  const size_t slash = url.rfind('/');
  std::string name = slash == std::string::npos ? url : url.substr(slash + 1);
  const size_t query = name.find('?');
  if (query != std::string::npos) name.resize(query);
  return name;
}

// Collects a download of a known size and calls the progress procedure at every
// 1,024-byte boundary and at the end, whatever the sizes libcurl delivers.
struct tBlockReceiver {
  CURL* curl = nullptr;
  std::string* data = nullptr;
  std::string fileName;
  tWebProgressProc onProgress = nullptr;
  // Set for HTTP, where the size is known only once the headers have arrived; FTP presets total
  // instead.
  bool checkHttpHead = false;  // take the size from the response (status 200 only)
  std::int64_t maxBytes = kMaxWebTransferBytes;
  bool stopOnCancel = true;
  std::int64_t* heldMs = nullptr;
  // -1 means the size is not yet known, so the first Take calls Begin.
  std::int64_t total = -1;
  // The byte count last passed to the progress procedure, always a block boundary or total.
  std::int64_t reported = 0;
  bool refused = false;
  bool cancelled = false;

  // Runs at the first body chunk, when the headers are complete. A non-200 status, a missing
  // Content-Length (e.g. a chunked reply) or a size over either cap is refused.
  bool Begin() {
    if (!checkHttpHead) return true;
    long status = 0;
    curl_off_t length = -1;
    if (curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) return false;
    if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0) return false;
    if (length > maxBytes || length > std::numeric_limits<std::int32_t>::max()) return false;
    total = length;
    data->reserve(static_cast<size_t>(total));
    return true;
  }

  // libcurl's write callback; returning fewer bytes than offered makes libcurl abort the transfer
  // with a write error.
  static size_t Write(char* bytes, size_t size, size_t count, void* self) {
    return static_cast<tBlockReceiver*>(self)->Take(bytes, size * count);
  }

  size_t Take(const char* bytes, size_t length) {
    if (total < 0 && !Begin()) {
      refused = true;
      return 0;
    }
    // Because Begin refuses sizes over maxBytes, the bound is in effect total. Example: total
    // 3,000, 2,900 held, a 200-byte chunk gives 3,100 and is refused.
    if (static_cast<std::int64_t>(data->size() + length) > std::min(total, maxBytes)) {
      refused = true;  // more than announced or accepted
      return 0;
    }
    data->append(bytes, length);
    const auto have = static_cast<std::int64_t>(data->size());
    // With 1,024-byte blocks and total 2,500, a first chunk of 1,500 reports 1,024; a second of
    // 1,000 reports 2,048 and then 2,500, the last step clipped to total.
    while (reported < have) {
      const std::int64_t next = std::min<std::int64_t>(reported + kWebBlockSize, total);
      // A partial block waits for more data rather than being reported early.
      if (next > have) break;
      reported = next;
      if (onProgress) {
        bool cancel = false;
        CallProgress(onProgress, fileName, reported, total, cancel, heldMs);
        // FTP downloads set stopOnCancel to false, so they keep going even when the procedure asks
        // to cancel.
        if (cancel && stopOnCancel) {
          cancelled = true;
          return 0;
        }
      }
    }
    return length;
  }
};

// Default write function set by ResetSession, so a request without a receiver drops its body
// instead of letting libcurl print it to standard output.
size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

// Resolves "." and ".." and collapses repeated slashes; ".." at the root stays at the root.
// Example: "/a/b/../c/./" and "a//b/.." give "/a/c/" and "/a/", and an empty string gives "/"; the
// result always starts and ends with "/".
void NormalizeFolder(std::string& folder) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= folder.size()) {
    size_t end = folder.find('/', start);
    if (end == std::string::npos) end = folder.size();
    const std::string part = folder.substr(start, end - start);
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(part);
    }
    start = end + 1;
  }
  folder = "/";
  for (const auto& part : parts) folder += part + "/";
}

}  // namespace

std::int32_t DefaultWebDeadlineMs() { return DeadlineSetting(); }
void SetDefaultWebDeadlineMs(std::int32_t ms) { DeadlineSetting() = ms; }
std::int32_t DefaultWebRateWindowMs() { return RateWindowSetting(); }
void SetDefaultWebRateWindowMs(std::int32_t ms) { RateWindowSetting() = ms; }
void SetWebWaitFactory(tWebWaitFactory factory) { WaitFactory() = std::move(factory); }

// Returns a copy, so later changes through SetMakerSiteHost do not alter text a caller already
// holds.
std::string MakerSiteHost() { return SiteHostSetting(); }
void SetMakerSiteHost(const std::string& host) { SiteHostSetting() = host; }
std::string DefaultCaBundle() { return CaBundleSetting(); }
void SetDefaultCaBundle(const std::string& path) { CaBundleSetting() = path; }

// Accepts only ASCII letters, digits, '.', '_' and '-', at most 255 bytes. Example:
// "setup-1.2.tar" passes, while "a..b" and "x/y" fail.
bool IsPlainFileName(const std::string& name) {
  if (name.empty() || name.size() > 255) return false;
  // The first character is a letter or a digit: "-rf" would pass as an option to a
  // program it is given to, ".setup" would be a hidden file.
  const auto first = static_cast<unsigned char>(name[0]);
  // The u < 128 test stops locale-dependent isalnum from accepting bytes above ASCII.
  if (!(std::isalnum(first) && first < 128)) return false;
  for (const char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (!(std::isalnum(u) && u < 128) && c != '.' && c != '_' && c != '-') return false;
  }
  return name.find("..") == std::string::npos;
}

// Keeps the unreserved characters of RFC 3986 and percent-encodes every other byte in upper-case
// hex. Example: "a b/c" gives "a%20b%2Fc".
std::string UrlEncodeSegment(const std::string& segment) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (const char c : segment) {
    const auto u = static_cast<unsigned char>(c);
    if ((std::isalnum(u) && u < 128) || c == '-' || c == '.' || c == '_' || c == '~') {
      out += c;
    } else {
      out += '%';
      out += hex[u >> 4];
      out += hex[u & 15];
    }
  }
  return out;
}

// Encodes each "/"-separated segment. An empty segment (leading, trailing or doubled slash), "."
// or ".." fails and leaves encoded untouched. Example: "docs/a b.txt" gives "docs/a%20b.txt".
bool UrlEncodePath(const std::string& path, std::string& encoded) {
  std::string out;
  size_t start = 0;
  while (true) {
    const size_t end = path.find('/', start);
    const std::string part = path.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty() || part == "." || part == "..") return false;
    if (!out.empty()) out += '/';
    out += UrlEncodeSegment(part);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  encoded = out;
  return true;
}

// --- tTransferRate ---

tTransferRate::tTransferRate(std::int64_t windowMs, std::int64_t minBytesPerSecond)
    : windowMs_(std::max<std::int64_t>(windowMs, 1)),
      minBytes_(std::max<std::int64_t>(minBytesPerSecond, 0) * windowMs_ / 1000),
      stepMs_(std::max<std::int64_t>(windowMs_ / 64, 1)),
      samples_{{0, 0}} {}

// Samples are at least stepMs_ apart, about 64 per window. minBytes_ is the per-second minimum
// scaled to the window: 100 bytes a second over 10,000 ms needs 1,000 bytes.
bool tTransferRate::TooSlow(std::int64_t activeMs, std::int64_t bytes) {
  // A few dozen samples a window, however often it is asked: the window it measures is at
  // most one step longer.
  if (activeMs - samples_.back().ms >= stepMs_) samples_.push_back({activeMs, bytes});
  // While activeMs is under one window, no full window has passed yet, so the transfer is never
  // judged.
  const std::int64_t windowStart = activeMs - windowMs_;
  if (windowStart < 0) return false;  // the first window is not over yet
  // The newest sample at or before the window's start is its base.
  while (samples_.size() > 1 && samples_[1].ms <= windowStart) samples_.pop_front();
  // Example: window 10,000 ms, minimum 1,000 bytes; at 12,000 ms the base is the newest sample at
  // or before 2,000 ms; 500 bytes then and 1,400 now gives 900, which is too slow.
  return bytes - samples_.front().bytes < minBytes_;
}

// --- tAbstractWebAccess ---

tAbstractWebAccess::tAbstractWebAccess(const std::string& server, const std::string& user, const std::string& password)
    : Agent(ProgramFileName()), FtpMode(!user.empty()), Server(server), User(user), CaBundle(DefaultCaBundle()),
      password_(password) {}

// Perform's guard has already removed the easy handle from the multi handle, so each can be
// cleaned up on its own.
tAbstractWebAccess::~tAbstractWebAccess() {
  if (session_) curl_easy_cleanup(static_cast<CURL*>(session_));
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
  // Overwrites the password's characters in place before the string is freed.
  std::fill(password_.begin(), password_.end(), '\0');
}

// curl_easy_reset clears every option, including URL, NOBODY, callbacks and quote lists, while
// keeping live connections. Each request therefore calls this first and sets its own options
// after.
void tAbstractWebAccess::ResetSession() {
  CURL* curl = static_cast<CURL*>(session_);
  curl_easy_reset(curl);
  // Stops libcurl from using signals for timeouts, which matters in a program with several
  // threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
#if LIBCURL_VERSION_NUM >= 0x075700
  // Ending a request does not wait for a name lookup that hangs: its thread is left to end
  // by itself.
  curl_easy_setopt(curl, CURLOPT_QUICK_EXIT, 1L);
#endif
  curl_easy_setopt(curl, CURLOPT_USERAGENT, Agent.c_str());
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
  // An empty bundle leaves libcurl's built-in CA setting in force.
  if (!CaBundle.empty()) curl_easy_setopt(curl, CURLOPT_CAINFO, CaBundle.c_str());
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, kLowSpeedBytes);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, kLowSpeedSeconds);
  // libcurl refuses a download announced as larger than this; HeadRequest lifts it because it
  // reads no body.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(MaxDownloadBytes()));
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
  // FtpMode is set whenever a user name was given. FTP then requires TLS on control and data
  // connections, while HTTP is limited to HTTPS, redirects included.
  if (FtpMode) {
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    curl_easy_setopt(curl, CURLOPT_USERNAME, User.c_str());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password_.c_str());
  } else {
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, kMaxRedirects);
  }
}

// Creates the easy handle lazily. For HTTP no network traffic happens here; for FTP the login
// probe runs once and its success is kept in connected_.
bool tAbstractWebAccess::Connect() {
  // A request made while one of this object waits (from a message let through) would
  // reset the session under it.
  if (performing_) return false;
  if (!session_) {
    GlobalInit();
    session_ = curl_easy_init();
    if (!session_) return false;
  }
  if (!FtpMode) return true;
  if (!connected_) connected_ = OpenConnection();
  return connected_;
}

// Returns a CURLcode as int. The status flags start cleared so each request's outcome stands
// alone.
int tAbstractWebAccess::Perform(tLimit limit) {
  cancelled_ = false;
  tooSlow_ = false;
  answered_ = false;
  CURL* curl = static_cast<CURL*>(session_);
  if (!curl) return CURLE_FAILED_INIT;
  // Blocks a nested request made from inside Pump or the progress procedure.
  if (performing_) return CURLE_RECURSIVE_API_CALL;
  // Driven through a multi handle, which keeps the connections between requests: the loop
  // below looks at the limit and lets window messages through while nothing arrives.
  if (!multi_) multi_ = curl_multi_init();
  CURLM* multi = static_cast<CURLM*>(multi_);
  if (!multi || curl_multi_add_handle(multi, curl) != CURLM_OK) return CURLE_FAILED_INIT;
  // However the request ends (also by a throw from the wait), the handle leaves the multi
  // handle and the object takes requests again.
  struct tPerforming {
    CURLM* multi;
    CURL* curl;
    bool& performing;
    ~tPerforming() {
      curl_multi_remove_handle(multi, curl);
      performing = false;
    }
  } performing{multi, curl, performing_};
  performing_ = true;
  // Restarted per request; CallProgress and the pump below add to it.
  heldMs_ = 0;
  std::unique_ptr<tRunProgress> wait = WaitFactory() ? WaitFactory()() : nullptr;
  // A fresh rate object per request, so its first window starts with this transfer.
  tTransferRate rate(RateWindowMs, kWebMinBytesPerSecond);
  const auto start = std::chrono::steady_clock::now();
  auto lastPump = start;
  CURLcode result = CURLE_OK;
  while (true) {
    int running = 0;
    if (curl_multi_perform(multi, &running) != CURLM_OK) {
      result = CURLE_FAILED_INIT;
      break;
    }
    bool done = false;
    int queued = 0;
    // Drains every queued message; only a DONE message for this handle ends the loop.
    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
      if (message->msg == CURLMSG_DONE && message->easy_handle == curl) {
        result = message->data.result;
        done = true;
      }
    }
    if (done) break;
    // No handle is running and no DONE message arrived, so the result is reported as a receive
    // error.
    if (running == 0) {
      result = CURLE_RECV_ERROR;  // ended without a result
      break;
    }
    // Example: 20,000 ms elapsed with 12,000 ms spent in a paused progress box leaves 8,000 ms
    // active.
    const std::int64_t activeMs = MsSince(start) - heldMs_;
    if (limit == tLimit::Deadline) {
      // A negative deadline is treated as 0, ending the request on the first pass after any active
      // time.
      if (activeMs > std::max<std::int64_t>(DeadlineMs, 0)) {
        LogFmt("Web request ended at its deadline (%d ms)", {static_cast<long long>(DeadlineMs)});
        result = CURLE_OPERATION_TIMEDOUT;
        break;
      }
    } else {
      curl_off_t down = 0, up = 0;
      curl_easy_getinfo(curl, CURLINFO_SIZE_DOWNLOAD_T, &down);
      curl_easy_getinfo(curl, CURLINFO_SIZE_UPLOAD_T, &up);
      // Negative sizes from libcurl count as 0, so upload and download bytes add into one total.
      if (rate.TooSlow(activeMs, std::max<curl_off_t>(down, 0) + std::max<curl_off_t>(up, 0))) {
        LogFmt("Web transfer ended: under %d bytes a second over %d ms",
               {static_cast<long long>(kWebMinBytesPerSecond), static_cast<long long>(RateWindowMs)});
        tooSlow_ = true;
        result = CURLE_OPERATION_TIMEDOUT;
        break;
      }
    }
    // The pump runs at most once per kWebWaitPollMs, however often the loop wakes.
    if (wait && MsSince(lastPump) >= kWebWaitPollMs) {
      // A pause or a box the pump shows counts toward no limit either.
      lastPump = std::chrono::steady_clock::now();
      const bool cancelled = wait->Pump();
      // Time spent inside Pump goes to heldMs_, and lastPump restarts after it.
      heldMs_ += MsSince(lastPump);
      lastPump = std::chrono::steady_clock::now();
      if (cancelled) {
        cancelled_ = true;
        result = CURLE_ABORTED_BY_CALLBACK;
        break;
      }
    }
    // Waits up to kWebWaitPollMs for socket activity, so limits and the pump are checked at least
    // that often.
    curl_multi_poll(multi, nullptr, 0, kWebWaitPollMs, nullptr);
  }
  long status = 0;
  // Any status above 0 means the server answered, even with an error code, which lets callers tell
  // a refusal from no reply.
  answered_ = curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status > 0;
  return result;
}

// A NOBODY request on the server's root logs in without transferring data. The server's entry path
// then becomes the current folder, with "/" used when it is missing or not absolute.
bool tAbstractWebAccess::OpenConnection() {
  CURL* curl = static_cast<CURL*>(session_);
  ResetSession();
  const std::string url = FtpBaseUrl() + "/";
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  if (Perform(tLimit::Deadline) != CURLE_OK) return false;
  char* entry = nullptr;
  std::string dir = "/";
  if (curl_easy_getinfo(curl, CURLINFO_FTP_ENTRY_PATH, &entry) == CURLE_OK && entry && *entry == '/') dir = entry;
  NormalizeFolder(dir);
  currentDir_ = dir;
  return true;
}

// The guard restores smallFileBytes_ even if GetFile throws. The clamp turns 0 into 1 and caps
// large values at kMaxWebTransferBytes.
void tAbstractWebAccess::GetSmallFile(const std::string& fileName, std::string& data, std::int64_t maxBytes) {
  struct tSmall {
    std::int64_t& bytes;
    std::int64_t before;
    ~tSmall() { bytes = before; }
  } small{smallFileBytes_, smallFileBytes_};
  smallFileBytes_ = std::clamp<std::int64_t>(maxBytes, 1, kMaxWebTransferBytes);
  GetFile(fileName, data);
}

// Both texts are searched case-insensitively anywhere in the page.
bool tAbstractWebAccess::IsNotFoundPage(const std::string& text) {
  const std::string lower = LowerCase(text);
  return lower.find("<!doctype html") != std::string::npos && lower.find("not found") != std::string::npos;
}

std::string tAbstractWebAccess::FtpBaseUrl() const {
  std::string host = Server;
  if (host.rfind("ftp://", 0) == 0) host = host.substr(6);
  while (!host.empty() && host.back() == '/') host.pop_back();
  if (host.find(':') == std::string::npos) host += ":21";
  return "ftp://" + host;
}

// Relative names are joined to currentDir_, which ends with "/" once OpenConnection or
// SetCurrentDir has set it.
std::string tAbstractWebAccess::FtpPath(const std::string& name) const {
  std::string path = !name.empty() && name[0] == '/' ? name : currentDir_ + name;
  return path;
}

// The leading "%2F" makes libcurl start the path at the server's root instead of the login folder.
// Example: "/pub/a b.txt" gives base + "/%2Fpub/a%20b.txt"; "/" gives base + "/%2F" with no
// trailing slash.
std::string tAbstractWebAccess::FtpUrl(const std::string& absolutePath, bool folder) const {
  std::string url = FtpBaseUrl() + "/%2F";
  size_t start = 1;
  bool first = true;
  while (start <= absolutePath.size()) {
    size_t end = absolutePath.find('/', start);
    if (end == std::string::npos) end = absolutePath.size();
    const std::string part = absolutePath.substr(start, end - start);
    if (!part.empty()) {
      if (!first) url += '/';
      url += UrlEncodeSegment(part);
      first = false;
    }
    start = end + 1;
  }
  if (folder && !first) url += '/';
  return url;
}

bool tAbstractWebAccess::DeleteFile(const std::string& fileName) {
  if (!FtpMode || fileName.empty() || !Connect()) return false;
  CURL* curl = static_cast<CURL*>(session_);
  ResetSession();
  const std::string command = "DELE " + FtpPath(fileName);
  // A CR or LF would end the FTP command early and start another, so such names are refused.
  if (command.find_first_of("\r\n") != std::string::npos) return false;
  curl_slist* quote = curl_slist_append(nullptr, command.c_str());
  // The quote command runs after login, before the NOBODY request on the root folder.
  const std::string url = FtpUrl("/", true);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  curl_easy_setopt(curl, CURLOPT_QUOTE, quote);
  const int result = Perform(tLimit::Deadline);
  // Cleared before freeing so the session holds no pointer to the freed list.
  curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
  curl_slist_free_all(quote);
  return result == CURLE_OK;
}

// Base default for size; thttpAccess and tftpAccess override it.
std::int32_t tAbstractWebAccess::GetFileSize(const std::string&) { return -1; }

// Drops the trailing "/" except at the root: "/pub/" gives "/pub" and "/" stays "/".
std::string tAbstractWebAccess::GetCurrentDir() {
  if (!FtpMode || !Connect()) return std::string();
  std::string dir = currentDir_;
  if (dir.size() > 1 && dir.back() == '/') dir.pop_back();
  return dir;
}

void tAbstractWebAccess::GetFile(const std::string&, std::string& data) { data.clear(); }

namespace {
// Feeds an upload from memory in blocks, calling the progress procedure after each block.
struct tBlockSender {
  const std::string* data = nullptr;
  std::string fileName;
  tWebProgressProc onProgress = nullptr;
  std::int64_t* heldMs = nullptr;
  size_t sent = 0;

  static size_t Read(char* buffer, size_t size, size_t count, void* self) {
    return static_cast<tBlockSender*>(self)->Give(buffer, size * count);
  }
  size_t Give(char* buffer, size_t room) {
    // Never more than the buffer's room, one block or what remains. A result of 0 signals the end
    // of the upload to libcurl.
    const size_t block = std::min({room, static_cast<size_t>(kWebBlockSize), data->size() - sent});
    if (block == 0) return 0;
    std::copy_n(data->data() + sent, block, buffer);
    sent += block;
    if (onProgress) {
      bool cancel = false;  // uploads do not stop on it
      CallProgress(onProgress, fileName, static_cast<std::int64_t>(sent), static_cast<std::int64_t>(data->size()),
                   cancel, heldMs);
    }
    return block;
  }
};
}  // namespace

bool tAbstractWebAccess::PutFile(const std::string& data, const std::string& fileName) {
  if (data.empty() || !FtpMode || fileName.empty() || !Connect()) return false;
  // The size must fit the transfer cap before anything is sent.
  if (static_cast<std::int64_t>(data.size()) > kMaxWebTransferBytes) return false;
  CURL* curl = static_cast<CURL*>(session_);
  ResetSession();
  tBlockSender sender;
  sender.data = &data;
  sender.fileName = fileName;
  sender.onProgress = OnProgress;
  sender.heldMs = &heldMs_;
  const std::string url = FtpUrl(FtpPath(fileName), false);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  // ASCII mode lets the server convert line endings; binary sends the bytes unchanged.
  curl_easy_setopt(curl, CURLOPT_TRANSFERTEXT, AsciiTransfer ? 1L : 0L);
  curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(data.size()));
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, tBlockSender::Read);
  curl_easy_setopt(curl, CURLOPT_READDATA, &sender);
  const int result = Perform(tLimit::Rate);
  // Success also needs every byte to have been read by libcurl, not only a clean end.
  return result == CURLE_OK && sender.sent == data.size();
}

// The target is checked by a NOBODY request on its folder URL, and currentDir_ changes only if
// that succeeds. Example: "/pub/" with "../x" gives "/x/".
bool tAbstractWebAccess::SetCurrentDir(const std::string& folder) {
  if (!FtpMode || folder.empty() || !Connect()) return false;
  std::string target = folder[0] == '/' ? folder : currentDir_ + folder;
  NormalizeFolder(target);
  CURL* curl = static_cast<CURL*>(session_);
  ResetSession();
  const std::string url = FtpUrl(target, true);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  if (Perform(tLimit::Deadline) != CURLE_OK) return false;
  currentDir_ = target;
  return true;
}

tDateTime tAbstractWebAccess::GetFileDate(const std::string&) { return 0; }

bool tAbstractWebAccess::FileExists(const std::string&) { return false; }

// A NOBODY request on a file makes libcurl ask the server for its size. The result is -1 on
// failure and stays -1 when the server reports none.
std::int64_t tAbstractWebAccess::FtpRemoteSize(const std::string& fileName) {
  if (!FtpMode || fileName.empty() || !Connect()) return -1;
  CURL* curl = static_cast<CURL*>(session_);
  ResetSession();
  const std::string url = FtpUrl(FtpPath(fileName), false);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  if (Perform(tLimit::Deadline) != CURLE_OK) return -1;
  curl_off_t length = -1;
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) return -1;
  return length;
}

// The size is fetched first; an empty, unknown or oversized file leaves data empty. ResetSession
// runs again because the size request left NOBODY set.
void tAbstractWebAccess::FtpDownload(const std::string& fileName, std::string& data) {
  data.clear();
  const std::int64_t size = FtpRemoteSize(fileName);
  if (size <= 0 || size > MaxDownloadBytes() || size > std::numeric_limits<std::int32_t>::max()) return;
  CURL* curl = static_cast<CURL*>(session_);
  ResetSession();
  std::string received;
  received.reserve(static_cast<size_t>(size));
  tBlockReceiver receiver;
  receiver.curl = curl;
  receiver.data = &received;
  receiver.fileName = fileName;
  receiver.onProgress = OnProgress;
  receiver.heldMs = &heldMs_;
  // Presetting total means Begin is never consulted, and the receiver refuses more bytes than the
  // size announced.
  receiver.total = size;
  receiver.maxBytes = MaxDownloadBytes();
  receiver.stopOnCancel = false;
  const std::string url = FtpUrl(FtpPath(fileName), false);
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, tBlockReceiver::Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver);
  const int result = Perform(DownloadLimit());
  // data is replaced only by a complete download.
  if (result == CURLE_OK && static_cast<std::int64_t>(received.size()) == size) data.swap(received);
}

// --- thttpAccess ---

std::string thttpAccess::FullUrl(const std::string& url) {
  return url.rfind("https://", 0) == 0 ? url : "https://" + url;
}

// The caller must have called ResetSession first. Redirects are followed, so the 200 test applies
// to the final response.
bool thttpAccess::HeadRequest(const std::string& url, bool fileTime) {
  CURL* curl = static_cast<CURL*>(Session());
  const std::string full = FullUrl(url);
  curl_easy_setopt(curl, CURLOPT_URL, full.c_str());
  curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
  // No body is read, so the size cap is the callers' to apply to the reported length.
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(0));
  // Asks libcurl to read the server's modification time so GetFileDate can read it afterwards.
  if (fileTime) curl_easy_setopt(curl, CURLOPT_FILETIME, 1L);
  if (Perform(tLimit::Deadline) != CURLE_OK) return false;
  long status = 0;
  return curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status) == CURLE_OK && status == 200;
}

bool thttpAccess::FileExists(const std::string& url) {
  if (!Connect()) return false;
  ResetSession();
  return HeadRequest(url, false);
}

// 0 stands for failure, for an unknown size and for a size over either cap alike.
std::int32_t thttpAccess::GetFileSize(const std::string& url) {
  if (!Connect()) return 0;
  ResetSession();
  CURL* curl = static_cast<CURL*>(Session());
  if (!HeadRequest(url, false)) return 0;
  curl_off_t length = -1;
  if (curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK || length < 0) return 0;
  if (length > kMaxWebTransferBytes || length > std::numeric_limits<std::int32_t>::max()) return 0;
  return static_cast<std::int32_t>(length);
}

tDateTime thttpAccess::GetFileDate(const std::string& url) {
  if (!Connect()) return 0;
  ResetSession();
  CURL* curl = static_cast<CURL*>(Session());
  if (!HeadRequest(url, true)) return 0;
  curl_off_t stamp = -1;
  if (curl_easy_getinfo(curl, CURLINFO_FILETIME_T, &stamp) != CURLE_OK || stamp < 0) return 0;
  // Converts Unix seconds to days and shifts them into tDateTime's day count. Example: stamp
  // 43,200 gives 0.5 + 25569 = 25569.5.
  return static_cast<double>(stamp) / 86400.0 + 25569.0;
}

// data stays empty unless the body arrives complete with status 200, matches its Content-Length,
// and is not an HTML not-found page.
void thttpAccess::GetFile(const std::string& url, std::string& data) {
  data.clear();
  if (!Connect()) return;
  ResetSession();
  CURL* curl = static_cast<CURL*>(Session());
  std::string received;
  tBlockReceiver receiver;
  receiver.curl = curl;
  receiver.data = &received;
  receiver.fileName = ProgressFileName(url);
  receiver.onProgress = OnProgress;
  receiver.heldMs = &heldMs_;
  receiver.checkHttpHead = true;
  receiver.maxBytes = MaxDownloadBytes();
  const std::string full = FullUrl(url);
  curl_easy_setopt(curl, CURLOPT_URL, full.c_str());
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, tBlockReceiver::Write);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &receiver);
  const int result = Perform(DownloadLimit());
  // Perform sees a cancel only as a write error, so the receiver's flag is copied into cancelled_.
  if (receiver.cancelled) cancelled_ = true;
  if (result != CURLE_OK || receiver.cancelled || receiver.refused) return;
  if (receiver.total < 0 && !receiver.Begin()) return;  // empty body: status and size still count
  // An empty file counts as failure, and the body must match the announced size exactly.
  if (receiver.total <= 0 || static_cast<std::int64_t>(received.size()) != receiver.total) return;
  // The not-found test looks at HTML only, so a file that merely holds those words is kept.
  char* type = nullptr;
  const bool typed = curl_easy_getinfo(curl, CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type;
  bool html;
  if (typed) {
    const std::string lower = LowerCase(type);
    html = lower.rfind("text/html", 0) == 0 || lower.rfind("application/xhtml+xml", 0) == 0;
  } else {
    const size_t first = received.find_first_not_of(" \t\r\n");
    // 14 is the length of "<!doctype html", compared after any leading whitespace.
    html = first != std::string::npos && LowerCase(received.substr(first, 14)) == "<!doctype html";
  }
  if (html && IsNotFoundPage(received)) return;
  data.swap(received);
}

// --- tftpAccess ---

std::int32_t tftpAccess::GetFileSize(const std::string& fileName) {
  // -1 stands for an unknown or failed size.
  const std::int64_t size = FtpRemoteSize(fileName);
  if (size < 0) return -1;
  // Keeps only the low 32 bits: a size of 4,294,967,297 gives 1.
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(size & 0xFFFFFFFF));
}

// Delegates to the shared FTP download, which ignores cancel requests from the progress procedure.
void tftpAccess::GetFile(const std::string& fileName, std::string& data) { FtpDownload(fileName, data); }

}  // namespace tavo
