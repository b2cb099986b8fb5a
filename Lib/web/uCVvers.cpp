/*
 * Fetches, caches and reads the versions file from the site, downloads and starts the installers
 * it names, and picks and fetches alert messages. TcvVers's constructor sets up the shared folder
 * and the web access (FTP when a password is given, HTTP otherwise) and calls LoadFile. LoadFile
 * goes through DownloadVerionsFile (cache first, web when stale or forced), UnpackVersionsFile and
 * InitializeData, filling the section strings Upgrades, Alerts and Extra that the later methods
 * search. Downloads with a window run inside a tProgressScope, which publishes the window in a
 * file-level pointer so WebGetFileProgress, installed as the web object's OnProgress, can move it
 * and pick up a cancel. FindAlert must run before AlertName, AlertCaption, MarkAlertHandled or
 * DownloadAlert return anything.
 */
#include "web/uCVvers.h"

#include <zlib.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>
#include <vector>

#include "core/Format.h"
#include "core/QorUtilsBytes.h"
#include "core/QorUtilsDates.h"
#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "files/uLogging.h"
#include "platform/UserDialogs.h"
#include "web/AlertFile.h"
#include "web/uEligible.h"

namespace tavo {

namespace {

constexpr const char* kTag = "#CVV";
// The head is the 4-character tag followed by 8 hex digits.
constexpr size_t kHeadLength = 12;

// --- progress window ---

class tSilentProgress final : public tDownloadProgress {
 public:
  void Prepare(const std::string&, const std::string&, std::int32_t) override {}
  void SetPosition(std::int32_t) override {}
  bool IsCancelled() const override { return false; }
};

std::unique_ptr<tDownloadProgress> SilentProgress() { return std::make_unique<tSilentProgress>(); }

// Null means CreateDownloadProgress falls back to the silent window.
tDownloadProgressFactory g_progressFactory = nullptr;
// Not owning: it is set only while a tProgressScope lives.
tDownloadProgress* g_progressWindow = nullptr;

// The one progress window of a running download, in the global reference while it lives;
// the callback is removed from the web object when it goes.
class tProgressScope {
 public:
  tProgressScope(tAbstractWebAccess& web, const std::string& title, const std::string& fileName, std::int32_t size,
                 bool colours)
      : web_(web), window_(CreateDownloadProgress()) {
    // The window is prepared and shown before it is published and the callback is hooked. The
    // destructor undoes these in reverse, so the callback never reaches a destroyed window.
    window_->Prepare(title, fileName, size);
    if (colours) window_->ApplyColours();
    window_->ShowProgress();
    window_->ProcessMessages();
    g_progressWindow = window_.get();
    web_.OnProgress = WebGetFileProgress;
  }
  ~tProgressScope() {
    web_.OnProgress = nullptr;
    g_progressWindow = nullptr;
    window_.reset();
  }
  bool Cancelled() const { return window_->IsCancelled(); }

 private:
  tAbstractWebAccess& web_;
  std::unique_ptr<tDownloadProgress> window_;
};

bool Inflate(const std::string& payload, std::uint32_t expected, std::string& text) {
  if (expected > kMaxVersionsTextLength) return false;
  // One byte of spare room catches a stream longer than announced. With 100 expected, a 150-byte
  // stream fills all 101 bytes without reaching its end and fails below.
  std::string out(static_cast<size_t>(expected) + 1, '\0');
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return false;
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(payload.data()));
  zs.avail_in = static_cast<uInt>(payload.size());
  zs.next_out = reinterpret_cast<Bytef*>(out.data());
  zs.avail_out = static_cast<uInt>(out.size());
  // A single call with Z_FINISH: the whole output must fit the buffer.
  const int rc = inflate(&zs, Z_FINISH);
  const size_t produced = out.size() - zs.avail_out;
  inflateEnd(&zs);
  // Both a complete stream and the exact length are required.
  if (rc != Z_STREAM_END || produced != expected) return false;
  out.resize(produced);
  text.swap(out);
  return true;
}

// Splits "a/b/c" into its folder part and the name; the folder's segments and the name are
// percent-encoded. False when the name is not a plain file name or a segment is empty or "..".
bool EncodeWebPath(const std::string& folder, const std::string& path, std::string& encoded, std::string& fileName) {
  const size_t slash = path.rfind('/');
  fileName = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!IsPlainFileName(fileName)) return false;
  std::string result;
  std::string part;
  std::string dir = folder;
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  if (!dir.empty()) {
    if (!UrlEncodePath(dir, part)) return false;
    result = part + "/";
  }
  if (!UrlEncodePath(path, part)) return false;
  encoded = result + part;
  return true;
}

// The entries of the alerts section: the ";"-separated texts after its first "]".
std::vector<std::string> AlertEntries(const std::string& alerts) {
  std::vector<std::string> entries;
  // Everything up to the first "]" is the section head.
  const size_t close = alerts.find(']');
  if (close == std::string::npos) return entries;
  std::string rest = alerts.substr(close + 1);
  while (!rest.empty()) {
    std::string entry;
    SplitHead(rest, ";", entry);
    // Empty entries, as from ";;", are dropped.
    if (!entry.empty()) entries.push_back(entry);
  }
  return entries;
}

// The folder a section names in its head "[...=folder]", with "/"; empty without one of at
// least two characters.
std::string SectionBaseDir(const std::string& section) {
  const size_t eq = section.find('=');
  if (eq == std::string::npos) return {};
  const size_t close = section.find(']', eq);
  // close is after eq, so the subtraction cannot wrap. "[a=ab]" gives "ab/", while "[a=x]" gives
  // empty.
  if (close == std::string::npos || close - eq - 1 < 2) return {};
  return section.substr(eq + 1, close - eq - 1) + "/";
}

// The text of an alert entry after its "=" (empty without one).
std::string AfterEquals(const std::string& entry) {
  const size_t eq = entry.find('=');
  return eq == std::string::npos ? std::string() : entry.substr(eq + 1);
}

void ShowUpdateFailed(const std::string& text, const std::string& detail) {
  tMessageRequest box;
  box.Caption = "Update Failed";
  box.Icon = tDialogIcon::Error;
  box.Text = text;
  box.Detail = detail;
  UserDialogs().ShowMessage(box);
}

// The user's own cancel is no failure.
void ShowUpdateCancelled(const std::string& text) {
  tMessageRequest box;
  box.Caption = "Update Cancelled";
  box.Icon = tDialogIcon::Information;
  box.Text = text;
  UserDialogs().ShowMessage(box);
}

}  // namespace

std::string TooSlowText(const std::string& fileName) {
  return Format("The Corvanta web site sent %s too slowly (less than %d KiB a second), so the download was stopped.",
                {fileName, static_cast<long long>(kWebMinBytesPerSecond / 1024)});
}

void SetDownloadProgressFactory(tDownloadProgressFactory factory) { g_progressFactory = factory; }

std::unique_ptr<tDownloadProgress> CreateDownloadProgress() {
  auto window = g_progressFactory ? g_progressFactory() : nullptr;
  // A factory that returns null also falls back to the silent window.
  return window ? std::move(window) : SilentProgress();
}

tDownloadProgress* DownloadProgressWindow() { return g_progressWindow; }

void WebGetFileProgress(const std::string&, std::int32_t bytesSoFar, std::int32_t, bool& cancel) {
  // Ignored outside a tProgressScope. Otherwise cancel follows the window on every call.
  if (!g_progressWindow) return;
  g_progressWindow->SetPosition(bytesSoFar);
  cancel = g_progressWindow->IsCancelled();
}

bool AlertHandled(tAlertLog& log, const std::string& entry) {
  const std::string key = TextBefore(entry, '=');
  bool handled = false;
  // An entry without a key is never handled.
  const std::string value = key.empty() ? std::string() : log.ReadValue(key);
  if (!value.empty()) {
    const long long day = ParseInt(TextBefore(value, ','));
    const long long alertDay = static_cast<long long>(std::floor(MdyToDate(CsvField(AfterEquals(entry), ',', 1))));
    const std::string flag = CsvField(value, ',', 2);
    // Flags 0 and 1 are handled for good; anything else from the alert's first day on.
    handled = (!flag.empty() && (flag[0] == '0' || flag[0] == '1')) || day >= alertDay;
  }
  LogFmt("AlertHandled: <%s> %s", {key, handled ? "T" : "F"});
  return handled;
}

bool UnpackVersionsFile(const std::string& raw, const std::string& fileName, std::string& text, std::string& error) {
  text.clear();
  error.clear();
  // Too short or lacking the tag.
  if (raw.size() < kHeadLength || raw.compare(0, 4, kTag) != 0) {
    error = "Data is not in correct format";
    return false;
  }
  const std::uint32_t packed = HexToCard(raw.data() + 4, 8);
  const std::string payload = raw.substr(kHeadLength);
  // A zero length field means the payload is stored uncompressed.
  if (packed == 0) {
    text = payload;
    return true;
  }
  // The announced length is XORed with kVersionsLengthMask to give the expected unpacked length.
  if (!Inflate(payload, packed ^ kVersionsLengthMask, text)) {
    text.clear();
    error = Format("Error decompressing file %s.", {fileName});
    return false;
  }
  return true;
}

TcvVers::TcvVers(const std::string& url, const std::string& ftpUser, const std::string& ftpPassword)
    : urlAsGiven_(url) {
  Url = url;
  InitSharedDir();
  if (!ftpPassword.empty()) {
    const size_t q = url.find('?');
    FtpServer = url.substr(0, q);
    // The "server?path" form: "ftp.x?exes/cvvers.dat" gives the server "ftp.x" and the Url
    // "exes/cvvers.dat"; without a '?' the Url is empty.
    Url = q == std::string::npos ? std::string() : url.substr(q + 1);
    FtpUser = ftpUser;
    Web = std::make_unique<tftpAccess>(FtpServer, FtpUser, ftpPassword);
  } else {
    // SiteRoot is what installer and alert addresses are later built on.
    SiteRoot = UrlRoot(url);
    Web = std::make_unique<thttpAccess>("", "", "");
  }
  // Not forced, so a cache copy dated today is used without any download.
  LoadFile(false);
}

TcvVers::~TcvVers() { ClearData(); }

void TcvVers::ClearData() {
  VersionsText.clear();
  Upgrades.clear();
  Alerts.clear();
  Extra.clear();
  Head.clear();
  Valid = false;
  alertCount_ = 0;
  selectedAlert_ = -1;
}

void TcvVers::Refresh() {
  // Reloads with a forced download.
  if (!CachePath.empty()) LoadFile(true);
}

void TcvVers::SetError(const std::string& text) {
  LastError = text;
  Valid = false;
}

void TcvVers::InitSharedDir() {
  const std::string exe = ExeFileName();
  ProgramDir = ExeDir();
  if (!IsSuiteInstall(exe)) {
    SharedDir = CommonDocsDir() + "corvanta/";
  } else {
    const size_t nz = LowerCase(exe).find("/nz/");
    // The same rule as AlertsFolderFor.
    SharedDir = nz != std::string::npos ? exe.substr(0, nz + 4) : ProgramDir + "nz/";
  }
  InstallerUpdateRunParms = "/dir=\"" + ProgramDir + "\"";
  // The text after the last "/", cut before any "?" (so "server?exes/cvvers.dat" names cvvers.dat).
  std::string name = urlAsGiven_.substr(urlAsGiven_.rfind('/') == std::string::npos ? 0 : urlAsGiven_.rfind('/') + 1);
  name = name.substr(0, name.find('?'));
  CachePath = SharedDir + name;
  SharedIni = SharedDir + "CVCommon.ini";
  LogFmt("Cvvers.InitSharedDir: Shared=<%s>", {DisplayPath(SharedDir)});
  LogFmt("Cvvers.InstallerUpdateRunParms=<%s>", {InstallerUpdateRunParms});
}

std::string TcvVers::LoadFromDisk() {
  // The key is reset on each load, before the cache is unscrambled.
  ScrambleKey = DefaultScrambleKey();
  Stale = true;
  std::string data;
  if (FileExists(CachePath)) {
    CacheDate = FileDate(CachePath);
    data = Loadstring(CachePath, kVersionsCacheLimit);
    KeyUnscramble(ScrambleKey, data);
    // Stale when the cache is dated before today; with no cache the Stale set above stays.
    Stale = std::floor(CacheDate) < Today();
  }
  LogFmt("Cvvers.LoadFromDisk: %s", {data.empty() ? "No File" : "Success"});
  return data;
}

bool TcvVers::SaveToDisk(const std::string& data) {
  std::string copy = data;
  // The raw, still-packed file is what gets scrambled and stored.
  KeyScramble(ScrambleKey, copy);
  std::string dir = SharedDir;
  // A folder failure shows up as a failed write.
  EnsureDirExists(dir);
  const bool ok = WriteFileAtomic(CachePath, copy);
  Log("Cvvers.SaveToDisk");
  return ok;
}

std::string TcvVers::DownloadVerionsFile(bool forced) {
  std::string data = LoadFromDisk();
  std::string outcome = data.empty() ? "No Disk copy found." : Format("Disk File found=%s.", {DisplayPath(CachePath)});
  if (forced) outcome += " (forced)";
  Cancelled = false;
  if (forced || Stale) {
    const std::string kept = data;
    data.clear();
    // Cancelled is reset above, so it reflects only this download.
    Web->GetSmallFile(Url, data);
    Cancelled = Web->Cancelled();
    // Only a file that passes its checks replaces the cache.
    std::string text, error;
    // An unpack only to check the file; LoadFile unpacks it again.
    if (!data.empty() && UnpackVersionsFile(data, UrlFileName(Url), text, error)) {
      if (SaveToDisk(data)) {
        CacheDate = Now();
        Stale = false;  // the cache is of today now
      }
      outcome = Format("New File Downloaded and saved (%s).", {DisplayPath(CachePath)});
    } else if (!kept.empty()) {
      // A failed download falls back to the cache copy, even a stale one.
      data = kept;
      outcome = "Download file restored";
    } else if (data.empty()) {
      outcome = "No Download file available.";
    } else {
      // Handed on so that its fault is reported; it is not cached.
      outcome = "Version file download failed.";
    }
  }
  LastOutcome = outcome;
  Log("Cvvers.DownloadVerionsFile." + outcome);
  return data;
}

void TcvVers::LoadFile(bool forced) {
  VersionsText.clear();
  Valid = false;
  alertCount_ = 0;
  selectedAlert_ = -1;
  const std::string raw = DownloadVerionsFile(forced);
  std::string error;
  if (raw.empty()) {
    error = Format("No file: %s.", {Url});
  } else {
    // Head keeps the first 12 bytes, or fewer when the file is shorter.
    Head = raw.substr(0, kHeadLength);
    if (raw.size() >= kHeadLength && raw.compare(0, 4, kTag) == 0) {
      const bool packed = HexToCard(raw.data() + 4, 8) != 0;
      Log(packed ? "Cvvers.LoadFile: decompress" : "Cvvers.LoadFile: Data not compressed");
    }
    // The return value is not needed: a non-empty error is what fails the load.
    UnpackVersionsFile(raw, UrlFileName(Url), VersionsText, error);
  }
  if (!error.empty()) {
    SetError(error);
    LogFmt("Cvvers.LoadFile.Error %s", {error});
    return;
  }
  InitializeData();
  Log("Cvvers.LoadFile.InitializeData");
}

std::string TcvVers::ReadSection(const std::string& text, size_t& position) {
  std::string out;
  // The position is clamped, so reading past the end returns empty.
  size_t p = std::min(position, text.size());
  auto lineEnd = [&](size_t from) {
    const size_t e = text.find_first_of("\r\n", from);
    return e == std::string::npos ? text.size() : e;
  };
  auto skipBreaks = [&](size_t from) {
    while (from < text.size() && (text[from] == '\r' || text[from] == '\n')) ++from;
    return from;
  };
  size_t e = lineEnd(p);
  // The first line (the section head) gets no ';'. Each later line up to one starting with '['
  // gets one: "[u=exes]\r\nA=1\r\nB=2\r\n[x]" gives "[u=exes]A=1;B=2;", with position left at
  // "[x]". Blank lines are skipped.
  out.append(text, p, e - p);
  p = skipBreaks(e);
  while (p < text.size() && text[p] != '[') {
    e = lineEnd(p);
    out.append(text, p, e - p);
    out += ';';
    p = skipBreaks(e);
  }
  position = p;
  return out;
}

void TcvVers::InitializeData() {
  size_t position = 0;
  Upgrades = ReadSection(VersionsText, position);
  // The second section is read past and dropped.
  ReadSection(VersionsText, position);
  Alerts = ReadSection(VersionsText, position);
  Extra = LowerCase(ReadSection(VersionsText, position));
  auto good = [](const std::string& s) { return !s.empty() && s[0] == '['; };
  // Valid only when all three kept sections start with '['.
  Valid = good(Upgrades) && good(Alerts) && good(Extra);
}

int TcvVers::FindUpgradeKey(const std::string& key) const {
  if (key.empty()) return -1;
  const std::string needle = LowerCase(key) + "=";
  // The whole key: an occurrence inside a longer key ("bc" in "abc=") does not count.
  for (size_t at = Upgrades.find(needle); at != std::string::npos; at = Upgrades.find(needle, at + 1)) {
    // The result is 1-based. In "[u]ab=1;bc=2;" the key "BC" matches at index 8 after a ';' and
    // returns 9, while "b=" inside "ab=" is passed over.
    if (at > 0 && (Upgrades[at - 1] == ';' || Upgrades[at - 1] == ']')) return static_cast<int>(at) + 1;
  }
  return -1;
}

std::string TcvVers::EntryValue(const std::string& text, int position, int n) {
  // The position is 1-based and must leave room for the separator before it.
  if (position < 2 || n < 1 || static_cast<size_t>(position) > text.size()) return {};
  const size_t start = static_cast<size_t>(position) - 1;
  const char before = text[start - 1];
  if (before != ';' && before != ']') return {};
  const size_t end = text.find(';', start);
  // An entry needs its closing ';', which ReadSection always adds.
  if (end == std::string::npos) return {};
  const std::string entry = text.substr(start, end - start);
  const size_t eq = entry.find('=');
  if (eq == std::string::npos) return {};
  size_t from = eq + 1;
  for (int i = 1;; ++i) {
    const size_t comma = entry.find(',', from);
    // Field n counts from 1 after '='. Position 9 in the example above gives the entry "bc=2",
    // whose field 1 is "2".
    if (i == n) return entry.substr(from, comma == std::string::npos ? std::string::npos : comma - from);
    if (comma == std::string::npos) return {};
    from = comma + 1;
  }
}

std::string TcvVers::UpgradeMinVersion(int position) const { return EntryValue(Upgrades, position, 1); }
std::string TcvVers::UpgradeVersion(int position) const { return EntryValue(Upgrades, position, 2); }

std::string TcvVers::UpgradeBaseDir() const { return SectionBaseDir(Upgrades); }

std::string TcvVers::UpgradeFileUrl(int position) const { return UpgradeBaseDir() + EntryValue(Upgrades, position, 4); }

bool TcvVers::GetUpgrade(const std::string& key) {
  Log("Cvvers.GetUpgrade");
  SetError("");
  Cancelled = false;
  TooSlow = false;
  std::string fileName;
  bool cancelled = false;
  bool tooSlow = false;
  bool unreached = false;  // the site did not answer: no file is known to be missing
  bool boxShown = false;
  const int position = FindUpgradeKey(key);
  if (position == -1) {
    SetError("Versions file does not show an update for key, " + key);
  } else {
    std::string path;
    if (!EncodeWebPath(UpgradeBaseDir(), EntryValue(Upgrades, position, 4), path, fileName)) {
      SetError("The versions file names an installer that is not a plain file name: " +
               EntryValue(Upgrades, position, 4));
      // LastError is now set, which blocks every later step.
      fileName.clear();
    }
    std::string url = SiteRoot;
    if (!url.empty() && url.back() != '/') url += '/';
    url += path;
    if (url.find("https://") == std::string::npos) url = "https://" + url;
    std::int32_t size = 0;
    if (LastError.empty()) {
      LogFmt("Cvvers.GetUpgrade.Filesize %s", {url});
      size = Web->GetFileSize(url);
      // A cancel during the size check ends the upgrade: no download follows.
      cancelled = Web->Cancelled();
      // A missing file and an unreachable site are kept apart because they lead to different
      // messages below.
      unreached = !cancelled && size <= 0 && !Web->SiteAnswered();
      if (cancelled)
        SetError("Download Cancelled!");
      else if (unreached)
        SetError("The Corvanta web site could not be reached, so the update could not be downloaded.");
      else if (size <= 0)
        SetError(
            "Update item was found in the versions file\rbut update file was NOT found on web site.\rThis is almost "
            "certainly due to an anti-virus\rprogram.");
    }
    std::string data;
    if (LastError.empty()) {
      LogFmt("Cvvers.GetUpgrade.Filesize %d", {size});
      {
        // The inner block closes the progress window before any message is shown.
        tProgressScope progress(*Web, AppTitle(), fileName, size, false);
        Web->GetFile(url, data);
        cancelled = progress.Cancelled() || Web->Cancelled();
        tooSlow = !cancelled && Web->TooSlow();
      }
      if (static_cast<std::int64_t>(data.size()) != size)
        SetError(cancelled ? "Download Cancelled!" : tooSlow ? TooSlowText(fileName) : "Download of file failed.");
    }
    if (LastError.empty()) {
      Log("Cvvers.GetUpgrade.RunUpgrade");
      std::string folder = AddBackslash(CommonDocsDir()) + "corvanta/";
      EnsureDirExists(folder);
      LogFmt("Cvvers.GetUpgrade.Run.EnsureDirExists=%s", {DisplayPath(folder)});
      const std::string target = folder + fileName;
      std::string oldVersion;
      if (FileExists(target)) {
        // This case shows its own box and returns at once.
        if (ProcessRunning(fileName)) {
          SetError(Format(
              "The previous version of %s is apparently still running, so the executable cannot be deleted and "
              "replaced by the new download.\n\nPlease close that program if you can find it, then start this "
              "installer again. You may need to use task manager to find and kill the process which should appear "
              "as %s.",
              {target, fileName}));
          ShowUpdateFailed(LastError, "");
          LogFmt("Cvvers.GetUpgrade.error %s", {LastError});
          return false;
        }
        oldVersion = FileVersionText(target);
        int tries = 0;
        // Up to five removals, each wrapped in 100 ms pauses. Remove errors are ignored; the loop
        // only checks whether the file is still there.
        while (tries < 5 && FileExists(target)) {
          ++tries;
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
          std::error_code ec;
          std::filesystem::remove(target, ec);
          std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        LogFmt("Installer %s %s (tries: %d).",
               {target, FileExists(target) ? "Failed to delete" : "was deleted successfully", tries});
      }
      Log("Cvvers.GetUpgrade.run.Save");
      // Written whole under a temporary name and renamed, then checked before it is started.
      const tReplaceResult saved = ReplaceFileAtomically(target, data);
      // A successful write alone is not enough: the size on disk must also equal the announced
      // size.
      const bool written = saved.Ok && FileSize64(target) == size;
      if (!written) {
        InfoBox("QorUtils: Savestring: " + target + "\nFailed to write with error code=" + std::to_string(saved.Error));
        SetError("Download of file failed.");
        // Prevents a second message box for the same failure.
        boxShown = true;
      } else {
        std::error_code ec;
        // The execute bit is added, and an error here is ignored.
        std::filesystem::permissions(target, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add,
                                     ec);
        if (!oldVersion.empty() && FileVersionText(target) == oldVersion)
          Log("After saving download, Version number did not change");
        Log("Cvvers.GetUpgrade.Run.ShellExecute");
        // On success Cancelled and TooSlow keep the false they were given at the start.
        if (UserDialogs().StartProgram(target, {"/dir=" + ProgramDir})) return true;
        SetError("The installer " + fileName + " could not be started.");
      }
    }
  }
  Cancelled = cancelled;
  TooSlow = tooSlow;
  if (!boxShown) {
    if (cancelled)
      ShowUpdateCancelled(LastError);
    else if (tooSlow || unreached)
      ShowUpdateFailed(LastError, kTryLaterText);  // the line: nothing for the maker to look into
    else
      ShowUpdateFailed(LastError, Format("Please report this problem by e-mail to %s with the subject line \"%s "
                                         "Install Error\".",
                                         {kSupportAddress, fileName}));
  }
  LogFmt("Cvvers.GetUpgrade.error %s", {LastError});
  return false;
}

void TcvVers::WebGetFile(const std::string& title, const std::string& url, std::string& data) {
  data.clear();
  LogFmt("Cvvers.WebGetFile %s", {url});
  // The address is given without a scheme.
  const std::string full = "https://" + url;
  const std::string fileName = UrlFileName(url);
  Cancelled = false;
  TooSlow = false;
  const std::int32_t size = Web->GetFileSize(full);
  // A cancel during the size check stops before any download.
  if (Web->Cancelled()) {
    Cancelled = true;
    SetError("Download Cancelled!");
    LogFmt("Cvvers.WebGetFile %s %s", {full, LastError});
    return;
  }
  if (size <= 0) {
    SetError(Web->SiteAnswered() ? "File was not found on site: " + title
                                 : "The Corvanta web site could not be reached for " + title + ".");
    return;
  }
  bool cancelled = false;
  {
    // Unlike GetUpgrade, this window gets colours.
    tProgressScope progress(*Web, title, fileName, size, true);
    Web->GetFile(full, data);
    cancelled = progress.Cancelled() || Web->Cancelled();
  }
  Cancelled = cancelled;
  TooSlow = !cancelled && Web->TooSlow();
  if (static_cast<std::int64_t>(data.size()) != size) {
    SetError(cancelled ? "Download Cancelled!" : TooSlow ? TooSlowText(fileName) : "Download of file failed.");
    LogFmt("Cvvers.WebGetFile %s %s", {full, LastError});
    // Cleared so the caller sees a failure as empty data.
    data.clear();
  }
}

}  // namespace tavo

namespace tavo {

std::string TcvVers::ListAlerts() {
  std::string names;
  const auto entries = AlertEntries(Alerts);
  for (const auto& entry : entries) names += TextBefore(entry, '=') + ";";
  // Besides returning the names, this refreshes the cached count.
  alertCount_ = static_cast<int>(entries.size());
  return names;
}

int TcvVers::AlertCount() {
  // A count of 0 also lists again, so an empty section is parsed again on every call.
  if (alertCount_ <= 0) ListAlerts();
  return alertCount_;
}

std::string TcvVers::AlertEntry(int i) const {
  // Parses the section anew on each call.
  const auto entries = AlertEntries(Alerts);
  if (i < 0 || static_cast<size_t>(i) >= entries.size()) return {};
  return entries[static_cast<size_t>(i)];
}

std::string TcvVers::AlertBaseDir() const { return SectionBaseDir(Alerts); }

std::string TcvVers::AlertFileName(int i) const {
  const std::string entry = AlertEntry(i);
  if (entry.find('=') == std::string::npos) return {};
  // The entry's name plus ".dat", under the section's folder.
  return AlertBaseDir() + TextBefore(entry, '=') + ".dat";
}

bool TcvVers::FindAlert() {
  selectedAlert_ = -1;
  ListAlerts();
  // Without a log, every entry counts as not yet handled.
  if (!AlertLog) Log("Cvvers.FindAlert: no alert log");
  for (int i = 0; i < alertCount_; ++i) {
    const std::string entry = AlertEntry(i);
    const std::string name = TextBefore(entry, '=');
    // The name becomes a settings key and a file name.
    if (entry.find('=') == std::string::npos || !IsPlainFileName(name)) {
      LogFmt("Cvvers.FindAlert: entry skipped, its name is not a plain name <%s>", {name});
      continue;
    }
    if (AlertLog && AlertHandled(*AlertLog, entry)) continue;
    std::string fileName;
    // The first plain-named, unhandled entry for which AlertEligible yields a file name is chosen.
    AlertEligible(entry, fileName);
    if (!fileName.empty()) {
      selectedAlert_ = i;
      return true;
    }
  }
  return false;
}

std::string TcvVers::AlertCaption() const {
  if (selectedAlert_ < 0) return {};
  // The caption is the third field after '='.
  return CsvField(AfterEquals(AlertEntry(selectedAlert_)), ',', 3);
}

std::string TcvVers::AlertName() const {
  if (selectedAlert_ < 0) return {};
  return TextBefore(AlertEntry(selectedAlert_), '=');
}

void TcvVers::MarkAlertHandled() {
  if (selectedAlert_ < 0) return;
  const std::string name = AlertName();
  if (!AlertLog) {
    LogFmt("Cvvers.MarkAlertHandled: no alert log for <%s>", {name});
    return;
  }
  // Flag 1 makes AlertHandled treat this alert as handled from now on.
  if (!AlertLog->WriteValue(name, Format("%d,1,%s", {Today(), AlertCaption()})))
    LogFmt("Cvvers.MarkAlertHandled: <%s> could not be recorded", {name});
}

std::string TcvVers::DownloadAlert() {
  if (selectedAlert_ < 0) return {};
  const std::string name = AlertName();
  std::string path, fileName;
  if (!EncodeWebPath(AlertBaseDir(), name + ".dat", path, fileName)) {
    LogFmt("Cvvers.DownloadAlert: no plain path for <%s>", {name});
    return {};
  }
  std::string url = SiteRoot;
  if (!url.empty() && url.back() != '/') url += '/';
  url += path;
  std::string data;
  // Alerts are fetched without a progress window.
  Web->OnProgress = nullptr;
  Web->GetSmallFile(url, data);
  Cancelled = Web->Cancelled();
  if (data.empty()) {
    LogFmt("Cvvers.DownloadAlert: nothing fetched from %s", {url});
    return {};
  }
  std::string text = UnpackAlertFile(data);
  // UnpackAlertFile returns empty for a short, oversized or broken file.
  if (text.empty()) LogFmt("Cvvers.DownloadAlert: %s is damaged (%d bytes)", {fileName, static_cast<int>(data.size())});
  return text;
}

}  // namespace tavo
