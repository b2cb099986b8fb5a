/*
 * Checks the file-system, path, URL, link and process helpers on a real file system. Each test
 * works inside a TempDir. Folder lookups follow the TAVO_* variables and XDG_DATA_HOME, so tests
 * set them through ScopedEnv, which puts the old value back when the scope ends. Write tests
 * record message boxes through tRecordingDialogs and check that a failed write leaves the old file
 * and no stray files. The read-limit test installs a refusal observer that fills a static list,
 * and it resets the observer to nullptr at the end, because otherwise the observer would stay
 * installed for later tests.
 */
#include "version.h"
#include "RecordingDialogs.h"
#include "ScopedSeams.h"
#include "files/QorUtilsFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <optional>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string_view>
#include <vector>
#include <gtest/gtest.h>

#include "FilesTestSupport.h"
#include "TestSupport.h"
#include "core/DateUtils.h"
#include "files/uLogging.h"
#include "platform/Locale.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using test::ReadFileBytes;
using test::ScopedEnv;
using test::TempDir;
using test::WriteFileBytes;

// Holds one input and its expected output for the table tests below.
struct tCase {
  std::string in, out;
};

TEST(QorUtilsPaths, Table) {
  // AddBackslash leaves exactly one trailing '/' by collapsing repeats, and empty text stays
  // empty.
  const tCase add[] = {{"", ""}, {"/a/b", "/a/b/"}, {"/a/b///", "/a/b/"}, {"/", "/"}, {"x/", "x/"}};
  for (const auto& c : add) EXPECT_EQ(AddBackslash(c.in), c.out) << c.in;
  // Stripping trailing slashes from "/" leaves empty text.
  const tCase strip[] = {{"/a/b///", "/a/b"}, {"/", ""}, {"a", "a"}, {"", ""}};
  for (const auto& c : strip) EXPECT_EQ(StripTrailingBackslashes(c.in), c.out) << c.in;
  // ParentDir skips trailing slashes of the input and keeps the slash at the end of its result. A
  // bare name has no parent.
  const tCase parent[] = {{"/a/b/c", "/a/b/"}, {"/a/b/c//", "/a/b/"}, {"/a", "/"}, {"abc", ""}, {"", ""}};
  for (const auto& c : parent) EXPECT_EQ(ParentDir(c.in), c.out) << c.in;
  // The base name is lowercased and cut at its first dot, so "Pa.Pick3.CVH" gives "pa". A path
  // ending in '/' has no name.
  const tCase base[] = {{"/x/y/Pa.Pick3.CVH", "pa"}, {"/x/NoExt", "noext"}, {"File.TXT", "file"}, {"/x/dir/", ""}};
  for (const auto& c : base) EXPECT_EQ(BaseNameLower(c.in), c.out) << c.in;
  // Only the last dot of the file name counts, never a dot in a folder. A name without a dot
  // simply gains the extension.
  EXPECT_EQ(ChangeFileExt("/a.b/Tavo.ini", ".log"), "/a.b/Tavo.log");
  EXPECT_EQ(ChangeFileExt("/a.b/tavo", ".log"), "/a.b/tavo.log");
}

TEST(QorUtilsUrls, Table) {
  // UrlRoot keeps the scheme, the user and the port. Without a scheme, the first path segment is
  // the root.
  const tCase root[] = {{"https://host/a/b", "https://host"},
                        {"https://host", "https://host"},
                        {"host/a/b", "host"},
                        {"ftp://user@host:21/x", "ftp://user@host:21"},
                        {"", ""}};
  for (const auto& c : root) EXPECT_EQ(UrlRoot(c.in), c.out) << c.in;
  // UrlFileName drops the query from '?' onward, and a trailing slash yields the last folder's
  // name.
  const tCase name[] = {{"https://host/x/file.dat?v=1", "file.dat"},
                        {"https://host/x/dir/", "dir"},
                        {"https://host/x/a?b/c", "a"},
                        {"?abc/def", "def"},
                        {"file.dat", "file.dat"},
                        {"", ""}};
  for (const auto& c : name) EXPECT_EQ(UrlFileName(c.in), c.out) << c.in;
  const tCase slash[] = {{"", ""}, {"https://h/x", "https://h/x/"}, {"https://h/x/", "https://h/x/"}};
  for (const auto& c : slash) EXPECT_EQ(AddSlash(c.in), c.out) << c.in;
}

TEST(QorUtilsFolders, SpecialFoldersFollowTheEnvironment) {
  TempDir dir;
  const std::string docs = dir.File("Docs"), progs = dir.File("Progs"), desk = dir.File("Desk");
  // The docs value is given with a trailing '/', and CommonDocsDir must not double it.
  // ProgramFilesDir adds the missing slash.
  ScopedEnv d("TAVO_DOCS_DIR", docs + "/"), p("TAVO_PROGRAMS_DIR", progs), k("TAVO_DESKTOP_DIR", desk);
  EXPECT_EQ(CommonDocsDir(), docs + "/");  // keeps its case: a path to open
  EXPECT_EQ(ProgramFilesDir(), progs + "/");
  // SpecialFolder returns the variable's value without a slash added, and an unknown folder id
  // gives empty text.
  EXPECT_EQ(SpecialFolder(CSIDL_DESKTOPDIRECTORY), desk);
  EXPECT_EQ(SpecialFolder(CSIDL_COMMON_DOCUMENTS), docs);
  EXPECT_EQ(SpecialFolder(12345), "");
}

TEST(QorUtilsFolders, DefaultsWithoutOverrides) {
  // An empty TAVO_DOCS_DIR counts as unset, so the docs folder falls back to XDG_DATA_HOME.
  ScopedEnv d("TAVO_DOCS_DIR", ""), x("XDG_DATA_HOME", "/srv/xdg"), p("TAVO_PROGRAMS_DIR", "");
  EXPECT_EQ(CommonDocsDir(), "/srv/xdg/");
  // The tests run from the build tree, not from an installation prefix.
  EXPECT_EQ(ProgramFilesDir(), "/usr/");
}

TEST(QorUtilsFolders, DisplayPath) {
  TempDir dir;
  const std::string docs = dir.File("Docs");
  ScopedEnv d("TAVO_DOCS_DIR", docs), p("TAVO_PROGRAMS_DIR", "/opt/Progs");
  // DisplayPath lowercases its whole result, so the expected texts need a lowercase copy of the
  // temp path.
  const std::string lowerDocs = [&] {
    std::string s = docs;
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  }();
  // A known folder at the start of the path becomes a {Docs}, {Progs} or {Exe} token, and the rest
  // of the path is lowercased.
  EXPECT_EQ(DisplayPath(docs + "/Corvanta/Tavo/Tavo.INI"), "{Docs}/corvanta/tavo/tavo.ini");
  EXPECT_EQ(DisplayPath(lowerDocs + "/x.ini"), "{Docs}/x.ini");  // compared ignoring case
  EXPECT_EQ(DisplayPath("/opt/progs/Tavo/x"), "{Progs}/tavo/x");
  // The folder must be the path's prefix. Found deeper inside, it is only lowercased.
  EXPECT_EQ(DisplayPath("/Other" + docs + "/A"), "/other" + lowerDocs + "/a");
  EXPECT_EQ(DisplayPath(ExeDir() + "Hist/A.cvh"), "{Exe}/hist/a.cvh");
  // The first rule that matches wins.
  ScopedEnv p2("TAVO_PROGRAMS_DIR", docs);
  // With both variables naming the same folder, {Docs} wins.
  EXPECT_EQ(DisplayPath(docs + "/a"), "{Docs}/a");
}

TEST(QorUtilsFolders, IsSuiteInstall) {
  TempDir dir;
  // Only "Suite" has the menu executable next to its NZ folder. The lowercase "nz" folder in
  // "Plain" has none.
  fs::create_directories(dir.Path() / "Suite" / "NZ");
  fs::create_directories(dir.Path() / "Plain" / "nz");
  WriteFileBytes(dir.Path() / "Suite" / "NZMenu.EXE", "x");
  // A program named like the menu counts on its name alone, in any case.
  EXPECT_TRUE(IsSuiteInstall("/somewhere/NZMENU.exe"));
  EXPECT_TRUE(IsSuiteInstall(dir.File("Suite/NZ/tavo")));
  EXPECT_FALSE(IsSuiteInstall(dir.File("Plain/nz/tavo")));
  EXPECT_FALSE(IsSuiteInstall(dir.File("Suite/tavo")));
}

TEST(QorUtilsFolders, EnsureDirExists) {
  TempDir dir;
  // The path is taken by reference and can be rewritten, so it must be an lvalue.
  std::string empty;
  EXPECT_FALSE(EnsureDirExists(empty));
  std::string deep = dir.File("a/b/c/");
  EXPECT_TRUE(EnsureDirExists(deep));
  EXPECT_TRUE(fs::is_directory(dir.Path() / "a/b/c"));

  const fs::path old = fs::current_path();
  // Changing the working folder lets the relative path resolve inside the temp folder. It is
  // restored right after the call, so the checks and later tests run from the old folder.
  fs::current_path(dir.Path());
  std::string rel = "one//";
  const bool ok = EnsureDirExists(rel);
  fs::current_path(old);
  EXPECT_TRUE(ok);
  // On success, a relative path is rewritten as absolute and without trailing slashes.
  EXPECT_EQ(rel, dir.Path().string() + "/one");
  EXPECT_TRUE(fs::is_directory(dir.Path() / "one"));

  WriteFileBytes(dir.Path() / "file", "x");
  std::string blocked = dir.File("file/sub");
  // A plain file in the way makes creation fail.
  EXPECT_FALSE(EnsureDirExists(blocked));
  EXPECT_EQ(blocked, dir.File("file/sub"));  // left as it was
}

TEST(QorUtilsFiles, MasksAndSizes) {
  TempDir dir;
  WriteFileBytes(dir.Path() / "PA.CVH", "12345");
  WriteFileBytes(dir.Path() / "ny.cvh", "12");
  WriteFileBytes(dir.Path() / "notes.txt", "");
  fs::create_directory(dir.Path() / "sub.cvh");
  // MatchesMask treats "*.*" as matching a name without a dot, and an extension must match whole:
  // "cvhx" fails "*.cvh".
  EXPECT_TRUE(MatchesMask("PA.CVH", "*.cvh"));
  EXPECT_TRUE(MatchesMask("abc", "*.*"));
  EXPECT_TRUE(MatchesMask("a1c.dat", "a?c*"));
  EXPECT_FALSE(MatchesMask("abc.cvhx", "*.cvh"));
  // An exact-name lookup fails here, so a case-ignoring match finds "PA.CVH".
  EXPECT_EQ(FileSize64(dir.File("pa.cvh")), 5);  // case ignored
  WriteFileBytes(dir.Path() / "Ny.cvh", "123");
  EXPECT_EQ(FileSize64(dir.File("ny.cvh")), 2);  // the name as written comes first
  EXPECT_EQ(FileSize64(dir.File("NY.CVH")), 3);
  std::filesystem::remove(dir.Path() / "Ny.cvh");
  // In byte order "PA.CVH" sorts before "ny.cvh", which gives 5 bytes. The folder "sub.cvh"
  // matches the mask but is skipped.
  EXPECT_EQ(FileSize64(dir.File("*.cvh")), 5);  // first file in byte order; the folder is no file
  EXPECT_EQ(FileSize64(dir.File("missing.cvh")), -1);
  EXPECT_EQ(FileSize64(""), -1);
  // The mask is matched ignoring case, and at least two matches are needed.
  EXPECT_TRUE(MultipleFilesMatch(dir.File("*.CVH")));
  EXPECT_FALSE(MultipleFilesMatch(dir.File("*.txt")));  // exactly one match
  EXPECT_TRUE(FileMaskExists(dir.Path().string(), "SUB.*"));  // folders count
  EXPECT_FALSE(FileMaskExists(dir.Path().string(), "*.bsw"));
}

TEST(QorUtilsFiles, FileDateAndVersionText) {
  TempDir dir;
  ScopedFormatSettings english(test::EnglishFormat());
  const std::string f = dir.File("a.dat");
  // A missing file has date 0.
  EXPECT_EQ(FileDate(f), 0);
  WriteFileBytes(f, "x");
  std::tm tm{};
  tm.tm_year = 2026 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 7;
  tm.tm_hour = 10;
  // tm_isdst = -1 lets mktime decide daylight saving, so the file time is this local wall-clock
  // time.
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  const struct timespec times[2] = {{t, 0}, {t, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
  // FileDate returns the local modification time as a date value.
  EXPECT_DOUBLE_EQ(FileDate(f), EncodeDate(2026, 3, 7) + EncodeTime(10, 0, 0, 0));
  // A data file has no version resource, so its text falls back to "date: " plus the short date in
  // the English format.
  EXPECT_EQ(FileVersionText(f), "date: 3/7/2026");
  EXPECT_EQ(ExeVersionText(), TAVO_VERSION_TEXT);
  EXPECT_EQ(FileVersionText(ExeFileName()), ExeVersionText());
}

TEST(QorUtilsFiles, DosDateTimeOfAFile) {
  TempDir dir;
  const std::string f = dir.File("a.cvh");
  // A missing file gives 0.
  EXPECT_EQ(FileDosDateTime(f), 0u);
  WriteFileBytes(f, "x");
  std::tm tm{};
  tm.tm_year = 2024 - 1900;
  tm.tm_mon = 2;
  tm.tm_mday = 10;
  tm.tm_hour = 13;
  tm.tm_min = 45;
  tm.tm_sec = 31;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  // A fraction of a second just below the next one must not round up.
  const struct timespec times[2] = {{t, 999999999}, {t, 999999999}};
  ASSERT_EQ(utimensat(AT_FDCWD, f.c_str(), times, 0), 0);
  // Packed as in FAT: the year counted from 1980 in the top 7 bits, then 4 bits of month and 5 of
  // day. The time holds hour<<11, minute<<5 and seconds halved, so 31 s gives 15.
  const std::uint32_t date = (44u << 9) | (3u << 5) | 10u;
  const std::uint32_t time = (13u << 11) | (45u << 5) | 15u;  // seconds halved
  EXPECT_EQ(FileDosDateTime(f), (date << 16) | time);
  // Dates outside the 7-bit year range from 1980 through 2107 give 0.
  EXPECT_EQ(DateTimeToDos(EncodeDate(1979, 12, 31)), 0u);
  EXPECT_EQ(DateTimeToDos(EncodeDate(1980, 1, 1)), (1u << 5 | 1u) << 16);
  EXPECT_EQ(DateTimeToDos(EncodeDate(2108, 1, 1)), 0u);
  // FindFiles matches the name ignoring case and returns names as stored, without their folder.
  EXPECT_EQ(FindFiles(dir.File("A.CVH")), (std::vector<std::string>{"a.cvh"}));
  EXPECT_TRUE(FindFiles(dir.File("b.cvh")).empty());
}

// Allows whole reads of up to 16 bytes. The text names the reader in refusal reports.
constexpr tReadLimit kSmallText{"small text", 16};

TEST(QorUtilsFiles, SavestringAndLoadstring) {
  TempDir dir;
  const std::string f = dir.File("out.txt");
  EXPECT_EQ(Loadstring(f, kSmallText), "");
  // The data includes a NUL and a high byte, so it must be saved and loaded as raw bytes.
  EXPECT_TRUE(Savestring(f, std::string("a\0b\xE9", 4)));
  EXPECT_EQ(Loadstring(f, kSmallText), std::string("a\0b\xE9", 4));
  EXPECT_TRUE(Savestring(f, "second"));
  EXPECT_EQ(Loadstring(f, kSmallText), "second");
  EXPECT_TRUE(Savestring(f, "seventeen bytes!!"));
  // 17 bytes is over the 16-byte limit, so Loadstring returns empty text.
  EXPECT_EQ(Loadstring(f, kSmallText), "");  // beyond the limit
  EXPECT_TRUE(Savestring(f, ""));  // an empty text deletes the file
  EXPECT_FALSE(fs::exists(f));
  // No temporary files are left behind.
  EXPECT_TRUE(fs::is_empty(dir.Path()));
}

struct tRefusal {
  std::string Reader, Path;
  std::uint64_t Size = 0;
};
// A function-local static lets SeeRefusal, a plain function that can be passed as the observer,
// collect reports the test can inspect.
std::vector<tRefusal>& Refusals() {
  static std::vector<tRefusal> seen;
  return seen;
}
void SeeRefusal(const tReadLimit& limit, const std::string& path, std::uint64_t size) {
  Refusals().push_back({limit.Reader, path, size});
}

// A whole read takes a plain file no larger than its limit and no more of it than it held
// when opened; anything else is refused unread and without waiting.
TEST(QorUtilsFiles, WholeReadsKeepToTheirLimit) {
  TempDir dir;
  SetReadRefusalObserver(SeeRefusal);
  Refusals().clear();
  // Allows 8 bytes: empty and exactly 8 bytes are read, and 9 bytes are refused.
  constexpr tReadLimit limit{"eight bytes", 8};
  const struct {
    const char* what;
    std::string bytes;
    bool read;
  } sizes[] = {{"empty", "", true}, {"at the limit", "12345678", true}, {"one byte over", "123456789", false}};
  for (const auto& c : sizes) {
    SCOPED_TRACE(c.what);
    const std::string f = dir.File("f.txt");
    WriteFileBytes(f, c.bytes);
    std::string out = "old";
    // errno is cleared first so the EFBIG check reflects this call only.
    errno = 0;
    EXPECT_EQ(ReadWholeFile(f, out, limit), c.read);
    // On refusal the output is emptied, not left holding "old".
    EXPECT_EQ(out, c.read ? c.bytes : "");
    if (!c.read) {
      EXPECT_EQ(errno, EFBIG);
    }
    const int fd = OpenFileToRead(f, limit, O_RDONLY);
    EXPECT_EQ(fd >= 0, c.read);
    if (fd >= 0) ::close(fd);
  }
  // Only the 9-byte file is refused, once by ReadWholeFile and once by OpenFileToRead, and each
  // refusal reports the file's size.
  ASSERT_EQ(Refusals().size(), 2u);  // the whole read and the open
  EXPECT_EQ(Refusals()[0].Reader, "eight bytes");
  EXPECT_EQ(Refusals()[0].Path, dir.File("f.txt"));
  EXPECT_EQ(Refusals()[0].Size, 9u);

  // Not a plain file: refused at once, nothing read.
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  fs::create_symlink("/dev/zero", dir.File("zero"));
  fs::create_directory(dir.File("folder"));
  WriteFileBytes(dir.File("plain"), "x");
  fs::create_symlink(dir.File("plain"), dir.File("link"));
  const struct {
    std::string path;
    bool noFollow;
    int error;
  } others[] = {{fifo, false, EINVAL},         {dir.File("zero"), false, EINVAL}, {"/dev/zero", false, EINVAL},
                {dir.File("folder"), false, EINVAL}, {dir.File("missing"), false, ENOENT},
                {dir.File("link"), true, ELOOP}};
  for (const auto& c : others) {
    SCOPED_TRACE(c.path);
    std::string out;
    errno = 0;
    EXPECT_FALSE(ReadWholeFile(c.path, out, limit, c.noFollow));
    EXPECT_EQ(errno, c.error);
    // OpenFileToRead is given no no-follow argument, so only the cases that follow links apply to
    // it.
    if (!c.noFollow) {
      EXPECT_LT(OpenFileToRead(c.path, limit, O_RDONLY), 0);
    }
  }
  std::string linked;
  // Links are followed by default, so the same link reads fine.
  EXPECT_TRUE(ReadWholeFile(dir.File("link"), linked, limit));
  EXPECT_EQ(linked, "x");

  // Growing while it is read: the bytes it held when opened, even when it grows past the
  // limit meanwhile.
  const std::string growing = dir.File("growing");
  WriteFileBytes(growing, "1234567");
  // Called with the first 2 bytes, this appends 8 bytes while the read is under way and reports 8
  // as the length. The result must still be the 7 bytes present at open.
  auto grow = [&](std::string_view head) -> std::uint64_t {
    EXPECT_EQ(head, "12");
    const int fd = ::open(growing.c_str(), O_WRONLY | O_APPEND);
    EXPECT_EQ(::write(fd, "89abcdef", 8), 8);
    ::close(fd);
    return 8;
  };
  std::string out;
  EXPECT_TRUE(ReadWholeFile(growing, out, limit, 2, grow));
  EXPECT_EQ(out, "1234567");

  // A length its head gives: up to it the file is read, one byte over it is refused
  // after the head alone.
  int asked = 0;
  // Claims a length of 7 and counts its calls.
  auto sevenBytes = [&](std::string_view) -> std::uint64_t {
    ++asked;
    return 7;
  };
  Refusals().clear();
  for (const std::string& bytes : {std::string("1234567"), std::string("12345678"), std::string("12")}) {
    SCOPED_TRACE(bytes);
    WriteFileBytes(dir.File("h"), bytes);
    EXPECT_EQ(ReadWholeFile(dir.File("h"), out, limit, 2, sevenBytes), bytes.size() <= 7);
    EXPECT_EQ(out, bytes.size() <= 7 ? bytes : "");
  }
  // The 2-byte file is no longer than the head, so the callback is never asked about it. Only the
  // 8-byte file is refused, with size 8.
  EXPECT_EQ(asked, 2);  // a file no longer than the head is read whole
  ASSERT_EQ(Refusals().size(), 1u);
  EXPECT_EQ(Refusals()[0].Size, 8u);
  // Read as a part: what lies behind the length is left unread, and a file beyond the
  // limit is refused all the same.
  WriteFileBytes(dir.File("h"), "12345678");
  // ReadFilePart stops at the 7 bytes the head gives and ignores the eighth.
  EXPECT_TRUE(ReadFilePart(dir.File("h"), out, limit, 2, sevenBytes));
  EXPECT_EQ(out, "1234567");
  WriteFileBytes(dir.File("h"), "123456789");
  EXPECT_FALSE(ReadFilePart(dir.File("h"), out, limit, 2, sevenBytes));
  EXPECT_EQ(errno, EFBIG);
  EXPECT_FALSE(ReadFilePart(fifo, out, limit, 2, sevenBytes));
  EXPECT_EQ(errno, EINVAL);
  // Clears the process-wide observer so later tests are not recorded.
  SetReadRefusalObserver(nullptr);
}

TEST(QorUtilsFiles, FailedWritesKeepTheOldFileAndReportFailure) {
  TempDir dir;
  tRecordingDialogs dialogs;
  test::tScopedDialogs dialogsGuard(&dialogs);
  // A folder that cannot be made: nothing written, false, no box (as a failed create).
  WriteFileBytes(dir.Path() / "plain", "x");
  // The target folder's path passes through a plain file, so the folder cannot be made. Both
  // writers fail quietly, as the empty message list checked at the end shows.
  EXPECT_FALSE(Savestring(dir.File("plain/out.txt"), "data"));
  EXPECT_FALSE(WriteFileAtomic(dir.File("plain/out.txt"), "data"));
  // A read-only file is not replaced.
  const std::string ro = dir.File("ro.txt");
  WriteFileBytes(ro, "old");
  test::MakeReadOnly(ro);
  EXPECT_FALSE(Savestring(ro, "new"));
  EXPECT_EQ(ReadFileBytes(ro), "old");
  // A file another writer holds is not replaced.
  const std::string held = dir.File("held.txt");
  WriteFileBytes(held, "old");
  const int fd = ::open(held.c_str(), O_RDWR);
  // A held exclusive flock makes the file count as locked, and the atomic write refuses to replace
  // it.
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  EXPECT_TRUE(IsFileLocked(held));
  EXPECT_FALSE(WriteFileAtomic(held, "new"));
  EXPECT_EQ(ReadFileBytes(held), "old");
  ::close(fd);
  EXPECT_FALSE(IsFileLocked(held));
  // Once the descriptor is closed, the lock is gone and the same write succeeds.
  EXPECT_TRUE(WriteFileAtomic(held, "new"));
  EXPECT_EQ(ReadFileBytes(held), "new");
  EXPECT_TRUE(dialogs.Messages.empty());
}

TEST(QorUtilsFiles, ShortWriteShowsTheBoxAndKeepsTheOldFile) {
  TempDir dir;
  tRecordingDialogs dialogs;
  test::tScopedDialogs dialogsGuard(&dialogs);
  const std::string f = dir.File("wheels.txt");
  WriteFileBytes(f, "old");
  {
    // The 4-byte limit makes the write fail with EFBIG. ScopedFileSizeLimit ignores SIGXFSZ while
    // it lasts, so the process is not killed.
    test::ScopedFileSizeLimit full(4);  // stands in for a full disk
    EXPECT_FALSE(Savestring(f, "0123456789"));
  }
  ASSERT_EQ(dialogs.Messages.size(), 1u);
  // The box names the function, the path and the errno value.
  EXPECT_EQ(dialogs.Messages[0].Text, "QorUtils: Savestring: " + f + "\nFailed to write with error code=" + std::to_string(EFBIG));
  EXPECT_EQ(ReadFileBytes(f), "old");
  // Only the old file remains, so the partly written temporary was removed.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1);
}

TEST(QorUtilsFiles, IsFileLocked) {
  TempDir dir;
  const std::string f = dir.File("x.ini");
  // A missing file is not locked.
  EXPECT_FALSE(IsFileLocked(f));  // missing
  WriteFileBytes(f, "x");
  EXPECT_FALSE(IsFileLocked(f));
  const int fd = ::open(f.c_str(), O_RDONLY);
  ASSERT_EQ(::flock(fd, LOCK_SH), 0);  // even a reader's lock stops a writer
  EXPECT_TRUE(IsFileLocked(f));
  ::close(fd);
  test::MakeReadOnly(f);
  // A file this process cannot write also counts as locked.
  EXPECT_TRUE(IsFileLocked(f));
}

TEST(QorUtilsFiles, OpenFileStream) {
  TempDir dir;
  const std::string f = dir.File("s.log");
  // Opening a missing file for reading and writing fails rather than creating it.
  EXPECT_EQ(OpenFileStream(f, fmOpenReadWrite, fmShareExclusive), nullptr);  // missing
  {
    // The inner scope keeps this stream open while the second exclusive open is tried, then closes
    // it.
    auto s = OpenFileStream(f, fmCreate, fmShareExclusive);
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->Write("abc"));
    // A second exclusive open fails at once.
    EXPECT_EQ(OpenFileStream(f, fmOpenWrite, fmShareExclusive), nullptr);
  }
  auto s = OpenFileStream(f, fmOpenReadWrite, fmShareExclusive);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->Size(), 3);
  // SeekEnd makes the next write append after the 3 existing bytes.
  EXPECT_TRUE(s->SeekEnd());
  EXPECT_TRUE(s->Write("de"));
  // Releasing the stream closes it before the bytes are read back.
  s.reset();
  EXPECT_EQ(ReadFileBytes(f), "abcde");
}

TEST(QorUtilsFiles, DeleteToRecycleBinAndDeletePath) {
  TempDir dir;
  // Pointing XDG_DATA_HOME into the temp folder keeps the trash inside it.
  ScopedEnv xdg("XDG_DATA_HOME", dir.File("share"));
  fs::create_directories(dir.Path() / "share");
  const std::string f = dir.File("gone.cvh");
  WriteFileBytes(f, "x");
  EXPECT_TRUE(DeleteToRecycleBin(f));
  EXPECT_FALSE(fs::exists(f));
  // The file moves to $XDG_DATA_HOME/Trash/files under its own name.
  EXPECT_TRUE(fs::exists(dir.Path() / "share" / "Trash" / "files" / "gone.cvh"));
  EXPECT_FALSE(DeleteToRecycleBin(f));  // missing

  fs::create_directories(dir.Path() / "tree" / "sub");
  WriteFileBytes(dir.Path() / "tree" / "sub" / "a", "x");
  // Passed false, DeletePath removes a whole tree outright. A second call on the missing tree
  // returns false.
  EXPECT_TRUE(DeletePath(dir.File("tree"), false));
  EXPECT_FALSE(fs::exists(dir.Path() / "tree"));
  EXPECT_FALSE(DeletePath(dir.File("tree"), false));
  fs::create_directories(dir.Path() / "tree2");
  // Passed true, DeletePath sends the tree to the trash instead.
  EXPECT_TRUE(DeletePath(dir.File("tree2"), true));
  EXPECT_TRUE(fs::exists(dir.Path() / "share" / "Trash" / "files" / "tree2"));
}

// A new user has no ~/.local/share yet: the trash is made there, and where it cannot be
// made nothing is deleted (never "files" and "info" in the working folder).
TEST(QorUtilsFiles, DeleteToRecycleBinWithoutADataFolderYet) {
  TempDir dir;
  fs::create_directories(dir.Path() / "work");
  // The working folder is moved into "work", so a trash wrongly made relative would show up there
  // as "files".
  const fs::path wasIn = fs::current_path();
  fs::current_path(dir.Path() / "work");
  WriteFileBytes(dir.Path() / "blocked", "a file where a folder would go");
  const struct {
    std::string dataHome;
    bool trashed;
  } cases[] = {{dir.File("new/share"), true}, {dir.File("blocked/share"), false}};
  for (const auto& t : cases) {
    ScopedEnv xdg("XDG_DATA_HOME", t.dataHome);
    const std::string f = dir.File("ny0649.cvh");
    WriteFileBytes(f, "x");
    EXPECT_EQ(DeleteToRecycleBin(f), t.trashed) << t.dataHome;
    EXPECT_EQ(fs::exists(f), !t.trashed) << t.dataHome;
    EXPECT_EQ(fs::exists(fs::path(t.dataHome) / "Trash" / "files" / "ny0649.cvh"), t.trashed) << t.dataHome;
    EXPECT_FALSE(fs::exists(dir.Path() / "work" / "files")) << t.dataHome;
    fs::remove(f);
  }
  fs::current_path(wasIn);
}

TEST(QorUtilsLinks, DesktopFilesAndPif) {
  TempDir dir;
  const std::string link = dir.File("Updater.desktop");
  WriteFileBytes(link,
                 "[Desktop Entry]\nType=Application\nName=Updater\n"
                 "Exec=\"/opt/Corvanta Apps/cvhhttp.exe\" --quiet %f\nPath=/opt/corvanta\n"
                 "Comment=History updater\nIcon=/opt/corvanta/cv.png\n[Desktop Action x]\nExec=other\n");
  // A quoted Exec path is taken whole, blanks and all.
  EXPECT_EQ(ShortcutTarget(link), "/opt/Corvanta Apps/cvhhttp.exe");
  TShellLink l;
  ASSERT_TRUE(ReadShellLink(link, l));
  EXPECT_EQ(l.Target, "/opt/Corvanta Apps/cvhhttp.exe");
  // Arguments follow the path, and the %f field code is dropped.
  EXPECT_EQ(l.Arguments, "--quiet");
  EXPECT_EQ(l.WorkingFolder, "/opt/corvanta");
  EXPECT_EQ(l.Description, "History updater");
  EXPECT_EQ(l.IconLocation, "/opt/corvanta/cv.png");
  // Clearing empties every field read above.
  ClearShellLink(l);
  EXPECT_EQ(l.Target, "");
  EXPECT_EQ(l.Description, "");

  EXPECT_FALSE(ReadShellLink(dir.File("missing.desktop"), l));
  EXPECT_EQ(ShortcutTarget(dir.File("missing.desktop")), "");
  WriteFileBytes(dir.Path() / "junk.desktop", "no group here\n");
  // A file with no group header is not a link.
  EXPECT_FALSE(ReadShellLink(dir.File("junk.desktop"), l));

  // The program path goes at offset 36 of a 368-byte file filled with NUL bytes, which end the
  // path.
  std::string pif(368, '\0');
  const std::string prog = "C:\\CV\\KESTRIN.EXE";
  pif.replace(36, prog.size(), prog);
  WriteFileBytes(dir.Path() / "k.PIF", pif);
  EXPECT_EQ(ShortcutTarget(dir.File("k.PIF")), prog);
  std::string full(368, 'x');
  WriteFileBytes(dir.Path() / "f.pif", full);
  // With no NUL to end it, the target stops at 63 bytes.
  EXPECT_EQ(ShortcutTarget(dir.File("f.pif")), std::string(63, 'x'));  // 63 bytes at most
  WriteFileBytes(dir.Path() / "short.pif", pif.substr(0, 100));
  // A file cut short before the full length gives no target.
  EXPECT_EQ(ShortcutTarget(dir.File("short.pif")), "");
}

TEST(QorUtilsProcesses, RunAndWait) {
  TempDir dir;
  // A program that cannot be started, or an empty name, gives -1.
  EXPECT_EQ(RunAndWait(dir.File("no-such-program"), {}), -1);
  EXPECT_EQ(RunAndWait("", {}), -1);
  const std::string script = dir.File("exit3.sh");
  WriteFileBytes(script, "#!/bin/sh\necho \"$1\" > \"$2\"\nexit 3\n");
  // The script must be executable to run without a shell.
  fs::permissions(script, fs::perms::owner_all);
  // Arguments reach the program as they are: no shell splits or expands them.
  const std::string out = dir.File("out file.txt");
  // The exit status 3 comes back as the result.
  EXPECT_EQ(RunAndWait(script, {"a b;$(touch x)", out}), 3);
  EXPECT_EQ(ReadFileBytes(out), "a b;$(touch x)\n");
  // No "x" appears, which shows that the $(touch x) text in the arguments was never run.
  EXPECT_FALSE(fs::exists(dir.Path() / "x"));
}

TEST(QorUtilsProcesses, ProcessRunning) {
  const std::string self = ExtractFileName(ExeFileName());
  std::string upper = self;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // Process names match ignoring case.
  EXPECT_TRUE(ProcessRunning(upper));
  EXPECT_TRUE(AnyProcessRunning({"no-such-process.exe", self}));
  EXPECT_FALSE(ProcessRunning("no-such-process.exe"));
  // An empty list matches nothing.
  EXPECT_FALSE(AnyProcessRunning({}));
  EXPECT_FALSE(IsWow64());
  EXPECT_GT(ProcessWorkingSet(), 0u);
}

}  // namespace
}  // namespace tavo
