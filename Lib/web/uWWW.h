#pragma once
// Fetching files from the maker's web site: HTTPS requests and FTP transfers on libcurl.
// Every operation is synchronous; the progress callback runs after every 1,024-byte block
// and may cancel. Every request ends at its deadline, and while it waits for the site it
// lets window messages through (see SetWebWaitFactory).
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "platform/Clock.h"
#include "platform/RunProgress.h"

namespace tavo {

// File name, bytes so far, total bytes, cancel (set it to stop the transfer).
using tWebProgressProc = void (*)(const std::string& fileName, std::int32_t bytesSoFar, std::int32_t total,
                                  bool& cancel);

// Largest response or file that a transfer accepts.
inline constexpr std::int64_t kMaxWebTransferBytes = 512LL * 1024 * 1024;
// Bytes between two progress calls.
inline constexpr std::int32_t kWebBlockSize = 1024;

// How long a request may run (ms) before it counts as failed, the site as not reached.
// Small files (the versions file, alert files) and requests for a size, a date or a folder
// end within kWebDeadlineMs in all, lookup, connection and handshake included. A download
// or upload runs as long as it keeps arriving: it ends as failed when fewer than
// kWebMinBytesPerSecond per second arrived over the last kWebRateWindowMs, be it while the
// name is looked up, the connection made or the data sent. Time held in the progress
// procedure or the wait's Pump (a paused download) counts toward neither.
inline constexpr std::int32_t kWebDeadlineMs = 30000;
inline constexpr std::int32_t kWebRateWindowMs = 30000;
inline constexpr std::int64_t kWebMinBytesPerSecond = 1024;
// The largest small file (see GetSmallFile).
inline constexpr std::int64_t kSmallWebFileBytes = 4 * 1024 * 1024;
// How often a request that waits lets window messages through (ms).
inline constexpr int kWebWaitPollMs = 100;

// The deadline and the rate window that new web objects take (ms); tests shorten them.
std::int32_t DefaultWebDeadlineMs();
void SetDefaultWebDeadlineMs(std::int32_t ms);
std::int32_t DefaultWebRateWindowMs();
void SetDefaultWebRateWindowMs(std::int32_t ms);

// Watches a transfer: TooSlow is true once, over the last window of active time, fewer
// than minBytesPerSecond per second arrived. A transfer that keeps that rate is never too
// slow, however long it runs.
class tTransferRate {
 public:
  tTransferRate(std::int64_t windowMs, std::int64_t minBytesPerSecond);
  // activeMs: the time since the request began, without the time held; bytes: the bytes
  // moved so far. Calls come with activeMs and bytes that do not decrease.
  bool TooSlow(std::int64_t activeMs, std::int64_t bytes);

 private:
  struct tSample {
    std::int64_t ms;
    std::int64_t bytes;
  };
  std::int64_t windowMs_;
  std::int64_t minBytes_;
  std::int64_t stepMs_;  // samples kept at least this far apart
  std::deque<tSample> samples_;  // oldest first; the first one lies at or before the window
};

// What a request does while it waits: about every kWebWaitPollMs, also while no byte
// arrives, it calls the Pump of a wait object made for the request, which lets window
// messages through; Pump true cancels the request. The windows layer installs the
// factory; without one (or when it gives null) a request waits without letting anything
// through.
using tWebWaitFactory = std::function<std::unique_ptr<tRunProgress>()>;
void SetWebWaitFactory(tWebWaitFactory factory);

// The maker's web site: a host, optionally with ":port" (no scheme, no "/").
// TAVO_SITE_HOST overrides the built-in host.
std::string MakerSiteHost();
void SetMakerSiteHost(const std::string& host);

// The CA bundle new web objects trust; empty means the system's bundle.
// TAVO_CA_BUNDLE overrides the built-in default.
std::string DefaultCaBundle();
void SetDefaultCaBundle(const std::string& path);

// A name that may become a file: letters, digits, ".", "_" and "-", beginning with a
// letter or a digit, no "..", at most 255 characters. Every name from downloaded data or
// a command line that becomes a file passes this test.
bool IsPlainFileName(const std::string& name);
// Percent-encodes one path segment (everything but letters, digits, "-", ".", "_", "~").
std::string UrlEncodeSegment(const std::string& segment);
// Percent-encodes each "/"-separated segment; false for an empty, "." or ".." segment.
bool UrlEncodePath(const std::string& path, std::string& encoded);

class tAbstractWebAccess {
 public:
  tAbstractWebAccess(const std::string& server, const std::string& user, const std::string& password);
  virtual ~tAbstractWebAccess();
  tAbstractWebAccess(const tAbstractWebAccess&) = delete;
  tAbstractWebAccess& operator=(const tAbstractWebAccess&) = delete;

  // FTP operations on the connection; false or empty on an HTTP object.
  virtual bool DeleteFile(const std::string& fileName);
  virtual std::int32_t GetFileSize(const std::string& fileName);
  virtual std::string GetCurrentDir();
  virtual void GetFile(const std::string& fileName, std::string& data);
  virtual bool PutFile(const std::string& data, const std::string& fileName);
  virtual bool SetCurrentDir(const std::string& folder);
  virtual tDateTime GetFileDate(const std::string& url);
  virtual bool FileExists(const std::string& url);

  // Opens the session and, in FTP mode, the connection; false when that fails, and while
  // a request of this object waits.
  bool Connect();
  // The text is an HTML page that says "not found".
  static bool IsNotFoundPage(const std::string& text);
  // The last request ended by a cancel: its progress procedure set cancel, or the wait's
  // Pump said so.
  bool Cancelled() const { return cancelled_; }
  // The last request (a download) ended because the site sent too slowly: fewer than
  // kWebMinBytesPerSecond a second over the rate window.
  bool TooSlow() const { return tooSlow_; }
  // The site answered the last request with a status (of any kind): false when it could
  // not be reached, or sent nothing back in time.
  bool SiteAnswered() const { return answered_; }
  // GetFile of a small file: a size above maxBytes, announced or arriving, is refused at
  // once, and the request ends within DeadlineMs in all.
  void GetSmallFile(const std::string& fileName, std::string& data, std::int64_t maxBytes = kSmallWebFileBytes);

  std::string Agent;
  bool AsciiTransfer = false;
  bool FtpMode = false;
  tWebProgressProc OnProgress = nullptr;
  std::string Server;
  std::string User;
  // The CA bundle to trust (a PEM file); empty for the system's.
  std::string CaBundle;
  // The deadline of small requests and the rate window of transfers (ms).
  std::int32_t DeadlineMs = DefaultWebDeadlineMs();
  std::int32_t RateWindowMs = DefaultWebRateWindowMs();

 protected:
  // The libcurl easy handle of the session, or null.
  void* Session() const { return session_; }
  bool Connected() const { return connected_; }
  // Resets the session handle to this object's fixed options.
  void ResetSession();
  // "ftp://host:port" of Server.
  std::string FtpBaseUrl() const;
  // The absolute FTP path of a name (relative names below the current folder).
  std::string FtpPath(const std::string& name) const;
  // The URL of an absolute FTP path, each segment percent-encoded.
  std::string FtpUrl(const std::string& absolutePath, bool folder) const;
  // Downloads an FTP file of a known size in blocks with progress.
  void FtpDownload(const std::string& fileName, std::string& data);
  std::int64_t FtpRemoteSize(const std::string& fileName);
  // How a request is bounded: in all by DeadlineMs, or by the rate it keeps.
  enum class tLimit { Deadline, Rate };
  // Runs the transfer set up on the session to its end, its limit or a cancel from the
  // wait object. A request made while another one of this object waits (from a window
  // message let through) fails at once.
  int Perform(tLimit limit);
  // The limit of a download: by its deadline while a small file is fetched.
  tLimit DownloadLimit() const { return smallFileBytes_ > 0 ? tLimit::Deadline : tLimit::Rate; }
  // The largest size a download accepts.
  std::int64_t MaxDownloadBytes() const { return smallFileBytes_ > 0 ? smallFileBytes_ : kMaxWebTransferBytes; }
  // Milliseconds spent in the progress procedure and the wait's Pump (a paused download
  // waits there); they count toward neither the deadline nor the rate window.
  std::int64_t heldMs_ = 0;
  bool cancelled_ = false;
  bool tooSlow_ = false;
  bool answered_ = false;

  std::string password_;
  std::string currentDir_;  // absolute FTP folder, with trailing "/"

 private:
  bool OpenConnection();
  void* session_ = nullptr;
  void* multi_ = nullptr;
  bool connected_ = false;
  bool performing_ = false;
  std::int64_t smallFileBytes_ = 0;  // while GetSmallFile runs
};

// HTTPS requests: whole URLs, "https://" put in front unless given.
class thttpAccess : public tAbstractWebAccess {
 public:
  using tAbstractWebAccess::tAbstractWebAccess;
  std::int32_t GetFileSize(const std::string& url) override;
  void GetFile(const std::string& url, std::string& data) override;
  tDateTime GetFileDate(const std::string& url) override;
  bool FileExists(const std::string& url) override;

  // The URL as requested.
  static std::string FullUrl(const std::string& url);

 private:
  // A request that reads the head only; false unless it answered with status 200.
  bool HeadRequest(const std::string& url, bool fileTime);
};

// FTP over TLS with the credentials given to the constructor; names are relative to the
// current folder. Server is "host" or "host:port" (port 21 by default).
class tftpAccess : public tAbstractWebAccess {
 public:
  using tAbstractWebAccess::tAbstractWebAccess;
  std::int32_t GetFileSize(const std::string& fileName) override;
  void GetFile(const std::string& fileName, std::string& data) override;
};

}  // namespace tavo
