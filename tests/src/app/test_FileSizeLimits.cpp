// Every reader of a file from outside refuses a file larger than any valid one of its kind
// before reading it: with the message it has for any bad file, and with little memory. A
// kind whose reader passes over what lies behind the length its head gives (the wheel
// files) refuses no size: it reads that length alone, with little memory.
//
// The readers are found in the sources. Each takes a file whole through the file layer
// with a limit named for its kind (a tReadLimit), or reads pieces that its format bounds
// in a file of the list below; every kind of limit needs a row of the table, and a file
// read any other way fails the test.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "AppTestSupport.h"
#include "CvhTestEncoder.h"
#include "SwappedFile.h"
#include "WheelFixtures.h"
#include "app/SavedWheelListModel.h"
#include "app/SavedWheelsController.h"
#include "app/WheelTextWriter.h"
#include "core/ByteOrder.h"
#include "files/QorUtilsFiles.h"
#include "files/cnfigini.h"
#include "files/uLogging.h"
#include "history/cvhu.h"
#include "history/uStates.h"
#include "history/ucvhlist2.h"
#include "platform/DesktopLinks.h"
#include "settings/HistoryUpdater.h"
#include "settings/uCvcommon.h"
#include "settings/uData.h"
#include "settings/ufavorites.h"
#include "store/SavedWheelsFormat.h"
#include "store/uSavedWheels.h"
#include "store/uWheelStream.h"
#include "web/AlertMessages.h"
#include "web/uCVvers.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

constexpr std::uint64_t kGiB = 1ull << 30;
// What a refused file may cost at most: far below any of the files.
constexpr std::int64_t kSmallPeakKiB = 64 * 1024;

// ---- The readers in the sources

// Files that read pieces of a file themselves, and what bounds each piece.
const std::map<std::string, std::string> kPieceReaders = {
    {"Lib/platform/PosixFiles.cpp", "the file layer"},
    {"Lib/platform/PosixFiles.h", "the file layer"},
    {"Lib/platform/FileLocks.cpp", "the file layer's locked files"},
    {"Lib/files/QorUtilsFiles.cpp", "the 368-byte head of a program information file"},
    {"Lib/history/cvhu.cpp", "a history's header and the packed data it sizes"},
    {"src/store/uSavedWheels.cpp", "the header, the index and each wheel's stream as they size one another"},
    {"src/store/SavedWheelsJournal.cpp", "the old bytes of the regions a change of the open store overwrites"},
    {"Lib/gui/QtPrinter.cpp", "the last kilobyte of the PDF file it has just written"},
    {"Lib/platform/CrashHandler.cpp", "copies the log and settings in 8 KiB pieces, never holding a file"},
    {"Lib/platform/EndSignals.cpp", "its own pipe"},
    {"Lib/platform/CommandLine.cpp", "the process's own /proc entry"},
    {"Lib/platform/Processes.cpp", "the /proc entries of processes"},
    {"src/gui/app/EmbeddedHistories.cpp", "the histories compiled into the program"},
    {"src/gui/app/SingleInstance.cpp", "the first 23 bytes of the lock file: its holder's process number"},
    {"src/engine/ResultMemory.cpp", "anonymous memory, no file"},
};

// The calls that take file bytes into memory without the file layer's whole reads.
const char* const kPieceReads[] = {"fread(", "::read(", "::pread(", "PreadAll(", "fstream", "QFile", "QSettings",
                                   "QImageReader", "readAll(", "->Read(", "mmap(", "fopen(", "fgets(", "fscanf("};
// The file layer's reads, each of which names a limit.
const char* const kLayerReads[] = {"ReadWholeFile(", "ReadFilePart(", "Loadstring(", "OpenFileToRead(",
                                   "FopenRegularFile(", "FitsReadLimit("};

bool IsNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

std::string WithoutComments(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    std::size_t end = text.find('\n', at);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(at, end - at);
    const std::size_t slash = line.find("//");
    if (slash != std::string::npos && line.compare(slash - (slash > 0 ? 1 : 0), 3, "://") != 0) line.resize(slash);
    if (line.find("#include") == std::string::npos) out += line;
    out += '\n';
    at = end + 1;
  }
  return out;
}

struct tSourceReaders {
  std::map<std::string, std::string> Limits;  // the limit's name: its kind
  std::vector<std::string> Findings;
  int LayerCalls = 0;
};

tSourceReaders ScanSources() {
  tSourceReaders found;
  const fs::path root = TAVO_SOURCE_DIR;
  std::vector<std::pair<std::string, std::string>> files;  // relative path, text
  for (const char* top : {"Lib", "src", "runvale"})
    for (const auto& entry : fs::recursive_directory_iterator(root / top)) {
      const std::string ext = entry.path().extension().string();
      if (!entry.is_regular_file() || (ext != ".cpp" && ext != ".h")) continue;
      files.emplace_back(fs::relative(entry.path(), root).generic_string(),
                         WithoutComments(test::ReadFileBytes(entry.path())));
    }
  const std::regex definition(R"re(tReadLimit\s+(k\w+)\s*\{\s*"([^"]+)")re");
  for (const auto& [path, text] : files)
    for (std::sregex_iterator m(text.begin(), text.end(), definition), end; m != end; ++m)
      found.Limits[(*m)[1].str()] = (*m)[2].str();

  const std::regex limitName(R"(\bk[A-Z]\w*Limit\b)");
  for (const auto& [path, text] : files) {
    const bool layer = path == "Lib/platform/PosixFiles.cpp" || path == "Lib/files/QorUtilsFiles.cpp";
    // Statements: a call and its arguments lie between two semicolons.
    std::size_t start = 0;
    while (start < text.size()) {
      std::size_t end = text.find(';', start);
      if (end == std::string::npos) end = text.size();
      const std::string statement = text.substr(start, end - start);
      start = end + 1;
      const bool call = std::any_of(std::begin(kLayerReads), std::end(kLayerReads),
                                    [&](const char* r) { return statement.find(r) != std::string::npos; });
      if (!call || statement.find("tReadLimit") != std::string::npos) continue;  // a declaration
      ++found.LayerCalls;
      bool named = false;
      for (std::sregex_iterator m(statement.begin(), statement.end(), limitName), e; m != e; ++m) {
        named = true;
        if (!found.Limits.count(m->str())) found.Findings.push_back(path + ": reads under " + m->str() + ", which is no limit");
      }
      if (!named && !(layer && std::regex_search(statement, std::regex(R"(\blimit\b)"))))
        found.Findings.push_back(path + ": reads a file under no named limit: " + statement);
    }
    if (kPieceReaders.count(path)) continue;
    std::size_t lineNumber = 0;
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      if (end == std::string::npos) end = text.size();
      const std::string line = text.substr(at, end - at);
      at = end + 1;
      ++lineNumber;
      for (const char* r : kPieceReads) {
        const std::size_t hit = line.find(r);
        if (hit == std::string::npos) continue;
        const std::size_t after = hit + std::strlen(r);
        // "::read(" of a class ("QIODevice::read(") is no system call; "QFile" is not
        // "QFileDialog".
        if (r[0] == ':' && hit > 0 && IsNameChar(line[hit - 1])) continue;
        if (IsNameChar(r[std::strlen(r) - 1]) && after < line.size() && IsNameChar(line[after])) continue;
        // QFile's own functions of a name (moveToTrash, rename) read nothing.
        if (std::strcmp(r, "QFile") == 0 && line.compare(after, 2, "::") == 0) continue;
        found.Findings.push_back(path + ":" + std::to_string(lineNumber) + ": reads a file past the file layer: " + line);
      }
    }
  }
  return found;
}

// ---- Memory

std::int64_t StatusKiB(const char* field) {
  const std::string status = test::ReadFileBytes("/proc/self/status");
  const std::size_t at = status.find(field);
  return at == std::string::npos ? -1 : std::atoll(status.c_str() + at + std::strlen(field));
}

// How far the resident memory rose above where it stood while Work ran.
std::int64_t PeakGrowthKiB(const std::function<void()>& work) {
  // Writing 5 there starts the high-water mark afresh at the current size.
  const int fd = ::open("/proc/self/clear_refs", O_WRONLY | O_CLOEXEC);
  const bool reset = fd >= 0 && ::write(fd, "5", 1) == 1;
  if (fd >= 0) ::close(fd);
  const std::int64_t before = reset ? StatusKiB("VmRSS:") : StatusKiB("VmHWM:");
  work();
  return StatusKiB("VmHWM:") - before;
}

// ---- The files

// A file of Size bytes that begins with Head and holds nothing more: the rest is a hole.
void Sparse(const std::string& path, const std::string& head, std::uint64_t size, const std::string& tail = {}) {
  ASSERT_TRUE(test::WriteSparseFile(path, head, size, tail)) << path;
}

std::string BlankStoreHeader() { return EncodeSavedWheelsHeader(BlankSavedWheelsHeader()); }

// A whole stream of the full wheel of 6 of 10 numbers.
std::string SmallWheelStream() {
  tWheelStreamData data;
  data.Date = 45000.5;
  data.PickSize = 6;
  data.NumberCount = 10;
  data.MaxNumber = 49;
  for (int i = 1; i <= 10; ++i) data.Numbers += static_cast<char>(i);
  return EncodeWheelStream(data);
}

// One reader: where its file lies, how the program reads it, and what it says.
struct tReaderRow {
  const char* Kind;  // the kind of its limit
  const char* What;
  // Makes the file beyond the limit; its path.
  std::function<std::string(test::tSettingsEnv& env)> Make;
  // Reads it as the program does; true when the file was refused (or, for the wheel
  // files, read as the length its head gives and no more).
  std::function<bool(test::tSettingsEnv& env, const std::string& path)> Refused;
  // What the user or the log is told, as for any bad file of the kind; empty where the
  // reader says nothing of any bad file.
  const char* Said;
  // The program's own scratch (a cache made again from the files, a journal of its own
  // change), which it may replace; the user's files are kept.
  bool Scratch = false;
  // The bytes at the file's start that its format holds, where its reader passes over the
  // rest (which a rewrite may drop); 0: the whole file.
  std::uint64_t Holds = 0;
};

std::string Docs(test::tSettingsEnv& env, const std::string& name) { return env.dir.File("docs/corvanta/" + name); }

std::vector<tReaderRow> Readers() {
  return {
      {"ini file", "the settings at start",
       [](test::tSettingsEnv& env) {
         Sparse(env.Ini(), "[nessatavo]\r\nLastBetsize=5\r\n", kGiB);
         return env.Ini();
       },
       [](test::tSettingsEnv& env, const std::string&) {
         tConfigdata config(env.Ini(), nullptr);
         return config.PickSize() == 6;  // the stored 5 was not read
       },
       "cannot read the file"},
      {"ini file", "the shared settings",
       [](test::tSettingsEnv& env) {
         Sparse(Docs(env, "cvcommon.ini"), "[cvcommon]\r\ncreated=45000\r\nshow_dead_files=1\r\n", kGiB);
         return Docs(env, "cvcommon.ini");
       },
       [](test::tSettingsEnv& env, const std::string&) { return !tCvcommon(true, env.exe).ShowDeadFiles(); },
       "cvcommon: cannot read"},
      {"ini file", "the favourites of the old store",
       [](test::tSettingsEnv& env) {
         Sparse(Docs(env, FavoritesRegistryFile), "[favorites]\r\n", kGiB);
         return Docs(env, FavoritesRegistryFile);
       },
       [](test::tSettingsEnv& env, const std::string&) { return tFavorites(env.exe).Count() == 0; },
       "cannot be read"},
      {"ini file", "the history updater's settings",
       [](test::tSettingsEnv& env) {
         Sparse(env.dir.File("updater/") + UpdaterIniFile, "[Settings]\r\nFavorites=ny0649\r\n", kGiB);
         return env.dir.File("updater/") + UpdaterIniFile;
       },
       [](test::tSettingsEnv& env, const std::string&) {
         tFavorites favorites(env.exe);
         return !HandFavoritesToUpdater(env.dir.File("updater/"), favorites);
       },
       "Updater ini file"},
      {"saved-wheels file", "the saved wheels at start, 4 GiB behind the index",
       [](test::tSettingsEnv& env) {
         Sparse(env.dir.File("app/nessatavo.sw"), BlankStoreHeader(), 0x100000000ull);
         return env.dir.File("app/nessatavo.sw");
       },
       [](test::tSettingsEnv&, const std::string& path) {
         {
           tSavedWheels store(path);
           if (!store.Ok() || store.Count() != 0 || fs::exists(path + ".bad")) return false;
         }
         std::error_code ec;
         return fs::file_size(path, ec) == kSavedWheelsHeaderSize;  // an empty store is cut to its header
       },
       "", false, kSavedWheelsHeaderSize},
      {"saved-wheels file", "a wheel of the saved wheels",
       [](test::tSettingsEnv& env) {
         const std::string path = env.dir.File("app/nessatavo.sw");
         tSavedWheelsHeader h = BlankSavedWheelsHeader();
         h.Count = 1;
         h.IndexOffset = static_cast<std::uint32_t>(kGiB - kSavedWheelRecSize);
         h.IndexSize = kSavedWheelRecSize;
         tSavedWheelRec rec;
         rec.PickSize = 6;
         rec.NumberCount = 10;
         rec.HighestNumber = 49;
         rec.CombinationCount = 210;
         rec.SavedDate = 45000.5;
         rec.BlobOffset = kSavedWheelsHeaderSize;
         rec.BlobSize = h.IndexOffset - kSavedWheelsHeaderSize;  // a hole
         Sparse(path, EncodeSavedWheelsHeader(h), kGiB, EncodeSavedWheelRec(rec));
         return path;
       },
       [](test::tSettingsEnv&, const std::string& path) {
         tSavedWheels store(path);
         return store.Ok() && store.Count() == 0 && fs::exists(path + ".bad");
       },
       "wheel 1 refused"},
      {"saved-wheels file", "a backup to restore, 1 GiB behind the index",
       [](test::tSettingsEnv& env) {
         Sparse(env.dir.File("backup.swbak"), BlankStoreHeader(), kGiB);
         return env.dir.File("backup.swbak");
       },
       [](test::tSettingsEnv& env, const std::string& path) {
         tSavedWheels store(env.dir.File("app/nessatavo.sw"));
         return store.Restore(path) && fs::file_size(env.dir.File("app/nessatavo.sw")) == kSavedWheelsHeaderSize;
       },
       "restored from"},
      {"saved-wheels journal", "the journal of an unfinished change",
       [](test::tSettingsEnv& env) {
         test::WriteFileBytes(env.dir.File("app/nessatavo.sw"), BlankStoreHeader());
         std::string head;
         PutU32(head, 0x4A766174);  // "tavJ", version 1, of another file
         PutU32(head, 1);
         head.append(28, '\0');
         Sparse(env.dir.File("app/nessatavo.sw.journal"), head, kGiB);
         return env.dir.File("app/nessatavo.sw.journal");
       },
       [](test::tSettingsEnv& env, const std::string& path) {
         tSavedWheels store(env.dir.File("app/nessatavo.sw"));
         return store.Ok() && !fs::exists(path);
       },
       "incomplete journal discarded", true},
      {"single-wheel file", "a single-wheel file to view, 1 GiB behind its stream",
       [](test::tSettingsEnv& env) {
         Sparse(env.dir.File("x.bsw"), SmallWheelStream(), kGiB);
         return env.dir.File("x.bsw");
       },
       [](test::tSettingsEnv& env, const std::string& path) {
         tConfigdata config(env.Ini(), nullptr);
         tSavedWheelListModel list;
         test::tNoSavedWheelsView view;
         bool opened = false;
         tSavedWheelsWindows windows;
         windows.RunWorkflow = [&](tFilteredWheel&, int) { opened = true; };
         tSavedWheelsController controller(config, list, view, std::move(windows), env.dialogs);
         env.dialogs.OpenFileAnswers = {path};
         controller.ViewBinary();
         return opened;  // the stream at its head, the rest unread
       },
       ""},
      {"catalogue cache", "the catalogue of a history folder",
       [](test::tSettingsEnv& env) {
         std::string head(kCvhListHeaderSize, '\0');
         head[kCvhListHeaderSize - 1] = static_cast<char>(kCvhListVersion);  // no records
         Sparse(env.Hist(CvhListFileName), head, kGiB);
         return env.Hist(CvhListFileName);
       },
       [](test::tSettingsEnv& env, const std::string& path) {
         test::MakeHistory(env.Hist("ny0649.cvh"), 5);
         tStateAbbrev abbrev{tAbbrevLocations{env.dir.File("none/prog"), env.dir.File("none")}};
         {
           TCvhList2 list(env.dir.File("hist/"), abbrev, ".cvh", {});
           if (list.Count() != 1) return false;
         }
         return fs::file_size(path) < kGiB;  // written anew
       },
       "is not a catalogue cache", true},
      {"history file", "a history",
       [](test::tSettingsEnv& env) {
         const std::string path = test::MakeHistory(env.Hist("ny0649.cvh"), 5);
         // One byte more than the header, the largest packed data and the number groups.
         Sparse(path, test::ReadFileBytes(path), kCvhHeaderSize + 0xFFFFFFull + kNumberGroupsSize + 1);
         return path;
       },
       [](test::tSettingsEnv&, const std::string& path) {
         tCvh history;
         return !history.LoadHistory(path) && !history.IsLoaded();
       },
       "Unable to Read file"},
      {"abbreviations", "the state and country names",
       [](test::tSettingsEnv& env) {
         Sparse(Docs(env, AbbrevFileName), "ny=New York\r\n", kGiB);
         return Docs(env, AbbrevFileName);
       },
       [](test::tSettingsEnv& env, const std::string&) {
         return tStateAbbrev(tAbbrevLocations{env.exe, env.dir.File("docs")}).NameOf("ny") == ".No state for ny";
       },
       "Abbrev file cannot be read"},
      {"versions cache", "the versions file's copy",
       [](test::tSettingsEnv& env) {
         Sparse(Docs(env, "cvvers.dat"), "#CVV00000000", kGiB);
         return Docs(env, "cvvers.dat");
       },
       [](test::tSettingsEnv&, const std::string&) {
         // Nothing listens there: the download fails at once.
         return !TcvVers("127.0.0.1:9/exes/cvvers.dat", "", "").Valid;
       },
       "Cvvers.LoadFromDisk: No File"},
      {"saved alert", "a saved alert message",
       [](test::tSettingsEnv& env) {
         Sparse(Docs(env, "alerts/big.rtf"), "{\\rtf1 ", kGiB);
         return Docs(env, "alerts/big.rtf");
       },
       [](test::tSettingsEnv& env, const std::string&) {
         tAlertViewerModel viewer(env.exe);
         viewer.Setup("", "");
         return viewer.Page().Found && viewer.Page().Rtf.empty();
       },
       "is not readable"},
      {"desktop entry", "a link on the desktop",
       [](test::tSettingsEnv& env) {
         Sparse(env.dir.File("desk/x.desktop"), "[Desktop Entry]\nExec=/bin/true\n", kGiB);
         return env.dir.File("desk/x.desktop");
       },
       [](test::tSettingsEnv&, const std::string& path) {
         tDesktopEntry entry;
         return !ReadDesktopEntry(path, entry);
       },
       ""},
      {"program information file", "a program information file on the desktop",
       [](test::tSettingsEnv& env) {
         std::string head(368, '\0');
         std::memcpy(head.data() + 36, "C:\\PROG.EXE", 11);
         Sparse(env.dir.File("desk/x.pif"), head, kGiB);
         return env.dir.File("desk/x.pif");
       },
       [](test::tSettingsEnv&, const std::string& path) { return ShortcutTarget(path).empty(); },
       ""},
      {"exported text", "the exported text for the clipboard",
       [](test::tSettingsEnv& env) { return env.dir.File("big.txt"); },
       [](test::tSettingsEnv& env, const std::string& path) {
         // 230,230 lines of 300 bytes: more than the clipboard takes.
         tFilteredWheel wheel{test::WheelDef(6, 26)};
         tExportRules rules;
         rules.Flags = erClipboard;
         rules.Margin = 281;
         return WriteWheelText(wheel, rules, path, env.dialogs) == tExportResult::Written &&
                env.dialogs.ClipboardWrites == 0;
       },
       "too large for the clipboard"},
  };
}

TEST(FileSizeLimits, EveryReaderRefusesAFileLargerThanAnyValidOneWithLittleMemory) {
  const tSourceReaders sources = ScanSources();
  for (const std::string& f : sources.Findings) ADD_FAILURE() << f;
  EXPECT_GT(sources.LayerCalls, 10);  // the scan sees the readers at all

  const std::vector<tReaderRow> rows = Readers();
  std::set<std::string> covered;
  for (const tReaderRow& row : rows) covered.insert(row.Kind);
  for (const auto& [name, kind] : sources.Limits)
    EXPECT_TRUE(covered.count(kind)) << "no row reads a file beyond " << name << " (\"" << kind << "\")";
  EXPECT_FALSE(sources.Limits.empty()) << "no reader takes a file under a limit";

  for (const tReaderRow& row : rows) {
    SCOPED_TRACE(std::string(row.What) + " (" + row.Kind + ")");
    test::tSettingsEnv env;
    fs::create_directories(env.dir.File("log"));
    InitLog(env.dir.File("log/tavo.ini"), true);
    const std::string path = row.Make(env);
    bool refused = false;
    const std::int64_t peak = PeakGrowthKiB([&] { refused = row.Refused(env, path); });
    LogEnabled = false;
    const std::string log = test::ReadFileBytes(env.dir.File("log/tavo.log"));
    LogFileName.clear();
    EXPECT_TRUE(refused);
    EXPECT_LT(peak, kSmallPeakKiB) << "KiB";
    if (row.Said[0] != '\0') {
      std::string said = log;
      for (const std::string& m : env.dialogs.MessageTexts()) said += "\n" + m;
      EXPECT_NE(said.find(row.Said), std::string::npos) << said;
    }
  }
}

// The same readers, each with a FIFO or a device put in its file's place just after it
// looked at the name: each passes through the file layer's one open of a name, and opens
// only the plain file it looked at, never what took its place.
TEST(FileSizeLimits, EveryReaderOpensOnlyThePlainFileItLookedAt) {
  for (const auto kind : {test::tSwappedFile::tKind::Fifo, test::tSwappedFile::tKind::Device}) {
    for (const tReaderRow& row : Readers()) {
      SCOPED_TRACE(std::string(row.What) + (kind == test::tSwappedFile::tKind::Fifo ? ", a FIFO" : ", a device"));
      test::tSettingsEnv env;
      const std::string path = row.Make(env);
      test::tSwappedFile swap(path, kind);
      if (!swap.Ready()) {
        if (kind == test::tSwappedFile::tKind::Device) GTEST_SKIP() << "no device can be made here";
        ADD_FAILURE() << "no FIFO can be made in place of " << path;
        continue;
      }
      (void)row.Refused(env, path);
      EXPECT_TRUE(swap.Swapped()) << "the reader did not open " << path << " through the file layer";
      EXPECT_EQ(swap.Opens(), 0);
    }
  }
}

// A file refused is never lost: once its reader and everything it made are gone (a
// settings object writes its file at the end), the file is where it was, whole, or kept
// beside it whole, and a message names both.
TEST(FileSizeLimits, AFileRefusedIsKeptWholeWhereItWasOrBesideIt) {
  for (const tReaderRow& row : Readers()) {
    if (row.Scratch) continue;
    SCOPED_TRACE(std::string(row.What) + " (" + row.Kind + ")");
    test::tSettingsEnv env;
    const std::string path = row.Make(env);
    if (!fs::exists(path)) continue;  // the reader's own output: nothing there before
    const std::uint64_t size = row.Holds ? row.Holds : fs::file_size(path);
    const std::string head = test::FileHead(path, static_cast<std::size_t>(std::min<std::uint64_t>(size, 256)));
    EXPECT_TRUE(row.Refused(env, path));
    if (fs::is_regular_file(path) && fs::file_size(path) == size && test::FileHead(path, head.size()) == head) continue;
    bool kept = false;
    for (const tMessageRequest& m : env.dialogs.Messages) {
      const std::string said = m.Text + "\n" + m.Detail;
      if (said.find(path + " ") == std::string::npos && said.find(path + ":") == std::string::npos) continue;
      for (const auto& entry : fs::directory_iterator(fs::path(path).parent_path())) {
        const std::string other = entry.path().string();
        kept = kept || (other != path && said.find(other) != std::string::npos && entry.is_regular_file() &&
                        fs::file_size(other) == size && test::FileHead(other, head.size()) == head);
      }
    }
    EXPECT_TRUE(kept) << "the file was changed, and no message names where it was kept: "
                      << testing::PrintToString(env.dialogs.MessageTexts());
  }
}

// An ini text of exactly the reader's cap, LF line ends and no end after its last line, so
// that any write of it (CRLF line ends, a key more) grows past the cap.
std::string IniTextAtTheCap(const std::string& lines) {
  std::string text = lines + "pad=";
  text.append(kIniFileLimit.MaxBytes - text.size(), 'v');
  return text;
}

// No writer of an ini file leaves one that its reader refuses: a run over a file just
// within the cap writes nothing larger; the file stays as it was and reads.
TEST(FileSizeLimits, NoIniWriterWritesAFileItsReaderRefuses) {
  struct tWriterRow {
    const char* What;
    std::function<std::string(test::tSettingsEnv& env)> File;  // made at the cap; its path
    std::function<void(test::tSettingsEnv& env)> Run;
  };
  const std::vector<tWriterRow> rows = {
      {"the settings store",
       [](test::tSettingsEnv& env) {
         test::WriteFileBytes(env.Ini(), IniTextAtTheCap("[nessatavo]\nLastBetsize=5\n"));
         return env.Ini();
       },
       [](test::tSettingsEnv& env) {
         tConfigdata config(env.Ini(), nullptr);
         config.SetExportDir(env.dir.File("exports"));
       }},
      {"the shared settings",
       [](test::tSettingsEnv& env) {
         test::WriteFileBytes(Docs(env, "cvcommon.ini"), IniTextAtTheCap("[cvcommon]\ncreated=45000\n"));
         return Docs(env, "cvcommon.ini");
       },
       [](test::tSettingsEnv& env) { tCvcommon(true, env.exe).SetFavorites("ny0649"); }},
      {"the history updater's settings",
       [](test::tSettingsEnv& env) {
         fs::create_directories(env.dir.File("updater"));
         test::WriteFileBytes(env.dir.File("updater/") + UpdaterIniFile, IniTextAtTheCap("[Settings]\n"));
         return env.dir.File("updater/") + UpdaterIniFile;
       },
       [](test::tSettingsEnv& env) {
         tFavorites favorites(env.exe);
         favorites.Add("ny0649", "New York", "ny", "NY");
         HandFavoritesToUpdater(env.dir.File("updater/"), favorites);
       }},
  };
  for (const tWriterRow& row : rows) {
    SCOPED_TRACE(row.What);
    test::tSettingsEnv env;
    fs::create_directories(env.dir.File("docs/corvanta"));
    const std::string path = row.File(env);
    const std::string before = test::ReadFileBytes(path);
    row.Run(env);
    EXPECT_LE(fs::file_size(path), kIniFileLimit.MaxBytes);
    std::string text;
    EXPECT_TRUE(ReadIniFileText(path, text));
    EXPECT_EQ(text == before, true) << "the file was changed";
  }
}

// The catalogue's cache holds no more records than its reader takes: a folder that lists
// more is read afresh at each opening, and no cache is left that every opening refuses.
TEST(FileSizeLimits, TheCatalogueWritesNoCacheItsReaderRefuses) {
  test::tSettingsEnv env;
  // One game listed under 300 other states: about 300 records a file.
  std::string abbrev = "pb=Multi-State Powerball;";
  for (int i = 0; i < 300; ++i) abbrev += (i ? "," : "") + std::to_string(100 + i);
  abbrev += "\n";
  fs::create_directories(env.dir.File("docs/corvanta"));
  test::WriteFileBytes(Docs(env, AbbrevFileName), abbrev);
  const int files = static_cast<int>(kCvhListMaxRecords / 250);
  for (int i = 0; i < files; ++i) test::MakeHistory(env.Hist("pb" + std::to_string(1000 + i) + ".cvh"), 2);
  tStateAbbrev names(tAbbrevLocations{env.exe, env.dir.File("docs")});
  {
    TCvhList2 list(env.dir.File("hist/"), names, ".cvh", {});
    ASSERT_GT(static_cast<std::uint32_t>(list.Count()), kCvhListMaxRecords);
  }
  const std::string cache = env.Hist(CvhListFileName);
  if (fs::exists(cache)) {
    std::string bytes;
    EXPECT_TRUE(ReadFilePart(cache, bytes, kCvhListCacheLimit, kCvhListHeaderSize, CvhListCacheLength));
    std::vector<tCvhListRec> records;
    EXPECT_TRUE(DecodeCvhListCache(bytes, records)) << "a cache its reader refuses";
  }
}

}  // namespace
}  // namespace tavo
