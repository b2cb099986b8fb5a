// Every writer, where the name it writes is a link (to /dev/zero, to /dev/stdin, to a file of
// the user's, to itself): a file it makes there gets the program's own mode, as where
// nothing stood, never the mode of what the link pointed to, and that stays as it was. The
// table is checked against the sources that make files, so a writer added later is not
// left out.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QImage>

#include <filesystem>
#include <functional>
#include <optional>
#include <set>

#include "AlertFileWriter.h"
#include "WebTestServer.h"
#include "WriterSources.h"
#include "WritersTestSupport.h"
#include "app/DefaultHistories.h"
#include "files/uLogging.h"
#include "gui/QtPrinter.h"
#include "gui/app/SingleInstance.h"
#include "gui/uPrintSupport.h"
#include "history/uStates.h"
#include "history/ucvhlist2.h"
#include "platform/CrashHandler.h"
#include "print/PrintSettings.h"
#include "settings/HistoryUpdater.h"
#include "settings/uCvcommon.h"
#include "settings/ufavorites.h"
#include "web/AlertMessages.h"
#include "web/uCVvers.h"
#include "web/uWWW.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

// What stands at the writer's name before it writes.
enum class tPlace { Nothing, LinkToZero, LinkToStdin, LinkToUsersFile, LinkLoop };

const char* PlaceName(tPlace p) {
  switch (p) {
    case tPlace::Nothing: return "nothing";
    case tPlace::LinkToZero: return "a link to /dev/zero";
    case tPlace::LinkToStdin: return "a link to /dev/stdin";
    case tPlace::LinkToUsersFile: return "a link to a file of the user's";
    case tPlace::LinkLoop: return "a link to itself";
  }
  return "";
}

// Sets the process umask for the object's lifetime: umask returns the previous mask, which is kept
// at construction and put back on destruction. Under 022 a file created with 0666 comes out 0644,
// and one created with 0600 stays 0600, which is what the Mode column expects.
class tScopedUmask {
 public:
  explicit tScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~tScopedUmask() { ::umask(old_); }

 private:
  mode_t old_;
};

// One writer under test. Target runs first, sets up whatever the writer needs and returns the path
// it will write. Write then makes the writer write that path. Source ties the row to the two-way
// check at the end of the test.
struct tRow {
  const char* Writer;
  const char* Source;  // the source file that makes its file
  mode_t Mode;         // of the file it makes where nothing stood (umask 022)
  bool Made;           // where nothing stood, its file is there after the write
  bool Settings;       // it needs the settings object (and the saved wheels it holds)
  // The file it writes (its folder made, unless the row makes it).
  std::function<std::string(test::tWritersRig&)> Target;
  std::function<void(test::tWritersRig&, const std::string& target)> Write;
};

// Each row runs once for each place, each pass in a fresh rig. In every pass the user's file is
// made at 0640, the target is prepared, a link or nothing is put at the target, the writer writes,
// and then the target, the user's file and /dev/zero are checked.
TEST(WriterModes, AFileMadeWhereALinkStoodGetsTheProgramsOwnMode) {
  // The modes in the table hold only under umask 022; the guard restores the old mask when the
  // test ends.
  const tScopedUmask umask(022);
  // A local HTTPS server serves the versions file and the two installers fetched by the
  // versions-copy, upgrade and remote-support rows.
  test::tHttpsTestServer site;
  ASSERT_TRUE(site.Running());
  site.Put("exes/cvvers.dat", PackVersionsFile("[upgrade=exes]\r\nabc=1.0.0.1,2.0.0.5,x,abc_setup.exe\r\n[other]\r\n"
                                               "[alerts=alerts]\r\n\r\n[List]\r\nTavo\r\n"));
  // The installer bodies are filler bytes: only a file's presence and mode are checked, never its
  // contents.
  site.Put("exes/abc_setup.exe", std::string(3000, 'i'));
  site.Put("exes/teamviewer11.exe", std::string(2500, 't'));
  // Declared before the host and CA bundle are set, so its destructor clears both when the test
  // leaves, even through a failed ASSERT.
  struct tRestore {
    ~tRestore() {
      SetMakerSiteHost("");
      SetDefaultCaBundle("");
    }
  } restore;
  SetMakerSiteHost(site.Host());
  SetDefaultCaBundle(site.CaBundle());
  // Kept outside the loop so the lock row's object, and the lock it holds, still exist when the
  // target is checked. It is reset at the end of every pass.
  std::optional<tSingleInstance> instance;
  // The documents folder inside the rig's directory; the shared-settings rows build their targets
  // beneath it.
  const auto docs = [](test::tWritersRig& r) { return r.env_.dir.File("docs/"); };
  // Shared by the two rows whose targets are cvcommon.ini and its lock file. Adding one favourite
  // and saving gives the save something to write.
  const auto saveFavorites = [&](test::tWritersRig& r, const std::string&) {
    tFavorites favorites({}, docs(r));
    favorites.Add("pa", "Pennsylvania", "pa", "PA");
    favorites.Save();
  };

  const std::vector<tRow> rows = {
      {"settings", "Lib/files/cnfigini.cpp", 0644, true, true, [](test::tWritersRig& r) { return r.env_.Ini(); },
       [](test::tWritersRig& r, const std::string&) {
         // Written at the end, where the link now stands.
         r.config_->SetExportDir(r.env_.dir.File("exports/"));
         // Destroying the controller and then the settings object makes the settings file be
         // written. After this the rig holds neither.
         r.controller_.reset();
         r.config_.reset();
       }},
      {"shared settings", "Lib/settings/uCvcommon.cpp", 0644, true, false,
       [&](test::tWritersRig& r) { return docs(r) + "corvanta/cvcommon.ini"; }, saveFavorites},
      {"shared settings' write lock", "Lib/settings/uCvcommon.cpp", 0600, true, false,
       [&](test::tWritersRig& r) { return docs(r) + "corvanta/.cvcommon.ini.lock"; }, saveFavorites},
      {"catalogue's cache", "Lib/history/ucvhlist2.cpp", 0644, true, false,
       [](test::tWritersRig& r) {
         // A history file in the folder gives the list something to catalogue; the cache beside it
         // is the target.
         const std::string folder = r.env_.dir.File("catalogued/");
         fs::create_directories(folder);
         test::MakeHistory(folder + "pa.cvh", 30);
         return folder + "cvhlist.hfl";
       },
       [&](test::tWritersRig& r, const std::string& target) {
         tStateAbbrev names(tAbbrevLocations{r.env_.exe, docs(r)});
         // Only constructing the list over the target's folder is needed for it to write its
         // cache.
         TCvhList2 list(ExtractFilePath(target), names, ".cvh", {});
       }},
      {"abbreviations", "Lib/history/uStates.cpp", 0644, true, false,
       [&](test::tWritersRig& r) {
         // The installed copy is larger than the shared one, which is then copied over.
         test::WriteFileBytes(ExtractFilePath(r.env_.exe) + "abbrev.dat", "NY=New York\r\nCAN=Canada\r\n");
         return docs(r) + "corvanta/abbrev.dat";
       },
       [&](test::tWritersRig& r, const std::string&) { tStateAbbrev names(tAbbrevLocations{r.env_.exe, docs(r)}); }},
      {"versions file's copy", "Lib/web/uCVvers.cpp", 0644, true, false,
       [&](test::tWritersRig& r) { return docs(r) + "corvanta/cvvers.dat"; },
       [&](test::tWritersRig&, const std::string&) {
         // The versions object reads the file served by the local site. SaveToDisk must succeed
         // for the copy to be written.
         TcvVers versions(site.Host() + "/exes/cvvers.dat", "", "");
         EXPECT_TRUE(versions.SaveToDisk("[List]\r\nTavo\r\n"));
       }},
      {"upgrade's installer", "Lib/web/uCVvers.cpp", 0744, true, false,
       [&](test::tWritersRig& r) { return docs(r) + "corvanta/abc_setup.exe"; },
       [&](test::tWritersRig&, const std::string&) {
         TcvVers versions(site.Host() + "/exes/cvvers.dat", "", "");
         // Asking for the upgrade downloads the installer named in the served file. The table
         // expects that installer at 0744.
         versions.GetUpgrade("ABC");
       }},
      {"alert message", "Lib/web/AlertMessages.cpp", 0644, true, false,
       [](test::tWritersRig& r) { return AlertsFolderFor(r.env_.exe) + "note.rtf"; },
       [](test::tWritersRig& r, const std::string&) {
         tAlertViewerModel viewer(r.env_.exe);
         // Setting up the viewer with a name and an RTF body writes note.rtf into the alerts
         // folder for this executable.
         viewer.Setup("note", "{\\rtf1 Hello}");
       }},
      {"remote-support program", "Lib/settings/uBaseData.cpp", 0744, true, false,
       [&](test::tWritersRig& r) { return docs(r) + "corvanta/teamviewer11.exe"; },
       [](test::tWritersRig& r, const std::string&) {
         // An empty factory makes the base data build its real versions object, which fetches from
         // the local site.
         SetVersionsFactory({});  // the real versions object
         TBaseData base(r.env_.dir.File("support/nessatavo.ini"), nullptr, "tavo");
         base.RunTeamviewer();
       }},
      // It changes only a file that is there: where nothing stood it makes none.
      {"updater's favourites", "Lib/settings/HistoryUpdater.cpp", 0644, false, false,
       [](test::tWritersRig& r) { return r.env_.dir.File("updater/") + UpdaterIniFile; },
       [&](test::tWritersRig& r, const std::string& target) {
         // The favourites are handed to the folder of the updater's file. The row's Made is false,
         // so when nothing stood there no file is expected afterwards.
         tFavorites favorites({}, docs(r));
         favorites.Add("pa", "Pennsylvania", "pa", "PA");
         HandFavoritesToUpdater(ExtractFilePath(target), favorites);
       }},
      {"log", "Lib/files/uLogging.cpp", 0644, true, false,
       [](test::tWritersRig& r) { return r.env_.dir.File("logged/nessatavo.log"); },
       [](test::tWritersRig&, const std::string& target) {
         // The log is opened with an .ini name beside the target, and one line is written so the
         // log file gets created.
         InitLog(ChangeFileExt(target, ".ini"), true);
         Log("a line");
       }},
      {"crash report", "Lib/platform/CrashHandler.cpp", 0600, true, false,
       [](test::tWritersRig& r) {
         // Target and Write build the same tCrashFiles, so the path checked is the path the report
         // is written to.
         return CrashReportPath(tCrashFiles{r.env_.dir.File("crash/"), "nessatavo", "", ""});
       },
       [](test::tWritersRig& r, const std::string&) {
         InstallCrashHandler(tCrashFiles{r.env_.dir.File("crash/"), "nessatavo", "", ""});
         // The report's output on stderr is captured and discarded so it does not fill the test
         // log. The handler is removed afterwards so later passes start without it.
         testing::internal::CaptureStderr();
         WriteCrashReport("test");
         testing::internal::GetCapturedStderr();
         RemoveCrashHandler();
       }},
      {"PDF printing", "Lib/gui/QtPrinter.cpp", 0644, true, false,
       [](test::tWritersRig& r) { return r.env_.dir.File("prints/list.pdf"); },
       [](test::tWritersRig&, const std::string& target) {
         // The printer is process-wide. Its current printer is saved here and selected again at
         // the end, so later tests keep it. If BeginDoc fails, no page is drawn.
         tQtPrintDevice& printer = SystemPrinter();
         const std::string was = printer.CurrentPrinter();
         printer.SetPdfFileName(target);
         printer.SelectPrinter(kPdfPrinterName);
         QImage logo(40, 20, QImage::Format_RGB32);
         logo.fill(Qt::darkGreen);
         tPrintSupport job;
         job.BeginPrint(tPrintSettings{}, "Tavo test", &logo, {"Arial", 10, 0, 0}, {"Arial", 12, 0, 0});
         if (printer.BeginDoc()) {
           job.pageHdg("Tavo", "Lottery Wheels", "A list", "");
           printer.EndDoc();
         }
         printer.SelectPrinter(was);
       }},
      {"text export", "src/app/WheelTextWriter.cpp", 0644, true, true,
       [](test::tWritersRig& r) { return r.env_.dir.File("exports/wheel.txt"); },
       [](test::tWritersRig& r, const std::string& target) {
         // The recorded dialogs answer the next save-file question with the target, so Export
         // writes there.
         r.env_.dialogs.SaveFileAnswers = {target};
         r.controller_->Export();
       }},
      {"single-wheel file", "src/app/SavedWheelsController.cpp", 0644, true, true,
       [](test::tWritersRig& r) { return r.env_.dir.File("exports/one.bsw"); },
       [](test::tWritersRig& r, const std::string& target) {
         r.env_.dialogs.SaveFileAnswers = {target};
         r.controller_->ExportBinary();
       }},
      {"default histories", "src/app/DefaultHistories.cpp", 0644, true, true,
       [&](test::tWritersRig& r) { return docs(r) + "corvanta/cvh/can0649.cvh"; },
       [](test::tWritersRig& r, const std::string& target) {
         // A source history file is made beside the target. Its bytes are then installed under the
         // name can0649.cvh, which lands on the target.
         InstallDefaultHistories(*r.config_, {{"can0649.cvh", test::ReadFileBytes(test::MakeHistory(target + ".src", 20))}});
       }},
      {"saved wheels", "src/store/uSavedWheels.cpp", 0644, true, false,
       [](test::tWritersRig& r) { return r.env_.dir.File("store/wheels.sw"); },
       [](test::tWritersRig&, const std::string& target) { tSavedWheels store(target); }},
      {"saved wheels restored", "src/store/uSavedWheels.cpp", 0644, true, false,
       [](test::tWritersRig& r) {
         // The user's file is a store of its own, which a link can stand for.
         const std::string mine = r.env_.dir.File("mine.txt");
         fs::remove(mine);
         {
           tSavedWheels theirs(mine);
           auto wheel = test::SixOfTen();
           EXPECT_TRUE(theirs.SaveWheel(*wheel));
         }
         ::chmod(mine.c_str(), 0640);
         return r.env_.dir.File("restored/wheels.sw");
       },
       [](test::tWritersRig& r, const std::string& target) {
         // An empty new store first gets one wheel. Restore runs only when there is something to
         // back up and the backup succeeded.
         const std::string backup = r.env_.dir.File("restored/wheels.swbak");
         tSavedWheels store(target);
         auto wheel = test::SixOfTen();
         if (store.IndexSize() == 0) store.SaveWheel(*wheel);  // a new store: something to back up
         if (store.IndexSize() > 0 && store.Backup(backup)) store.Restore(backup);
       }},
      {"saved wheels' backup", "src/store/uSavedWheels.cpp", 0644, true, true,
       [](test::tWritersRig& r) { return r.env_.dir.File("backups/wheels.swbak"); },
       [](test::tWritersRig& r, const std::string& target) {
         // The next save-file answer is the target, so the controller's backup writes there.
         r.env_.dialogs.SaveFileAnswers = {target};
         r.controller_->Backup();
       }},
      // Removed once the change is made.
      {"saved wheels' journal", "src/store/SavedWheelsJournal.cpp", 0600, false, true,
       [](test::tWritersRig& r) { return r.config_->SavedWheels()->JournalName(); },
       [](test::tWritersRig& r, const std::string&) {
         // Saving a wheel through the settings' store writes its journal and then removes it, so
         // the row's Made is false.
         auto wheel = test::SixOfTen();
         EXPECT_TRUE(r.config_->SavedWheels()->SaveWheel(*wheel));
       }},
      {"single instance's lock", "src/gui/app/SingleInstance.cpp", 0600, true, false,
       [](test::tWritersRig& r) {
         // The lock's folder is made and limited to the owner before the lock path inside it is
         // returned.
         const std::string folder = r.env_.dir.File("instance/");
         fs::create_directory(folder);
         ::chmod(folder.c_str(), 0700);
         return InstanceLockPath(folder);
       },
       [&](test::tWritersRig&, const std::string& target) {
         // The instance lives in the outer optional, so its lock is still held while the target is
         // checked.
         instance.emplace(ExtractFilePath(target));
         instance->Start();
       }},
  };

  const tPlace places[] = {tPlace::Nothing, tPlace::LinkToZero, tPlace::LinkToStdin, tPlace::LinkToUsersFile,
                           tPlace::LinkLoop};
  for (const tRow& row : rows) {
    for (const tPlace place : places) {
      // Names the writer and the place in any failure message of this pass.
      SCOPED_TRACE(std::string(row.Writer) + " where " + PlaceName(place) + " stood");
      test::tWritersRig rig(row.Settings);
      const std::string mine = rig.env_.dir.File("mine.txt");
      test::WriteFileBytes(mine, "the user's own\n");
      ::chmod(mine.c_str(), 0640);
      // Target runs before the user's bytes are read, because the restore row's Target rebuilds
      // the user's file as a store.
      const std::string target = row.Target(rig);
      const std::string minesBytes = test::ReadFileBytes(mine);
      // The folder is made and any old file removed, because create_symlink fails when something
      // already stands at the name.
      fs::create_directories(ExtractFilePath(target));
      fs::remove(target);
      switch (place) {
        case tPlace::Nothing: break;
        case tPlace::LinkToZero: fs::create_symlink("/dev/zero", target); break;
        case tPlace::LinkToStdin: fs::create_symlink("/dev/stdin", target); break;
        case tPlace::LinkToUsersFile: fs::create_symlink(mine, target); break;
        // A link to itself: any open that follows it fails with ELOOP.
        case tPlace::LinkLoop: fs::create_symlink(target, target); break;
      }
      row.Write(rig, target);

      struct stat st{};
      // lstat looks at the name itself rather than at what it points to, so a link that stays,
      // even a looping one, counts as there and is not a regular file.
      const bool there = ::lstat(target.c_str(), &st) == 0;
      if (place == tPlace::Nothing) {
        // Presence is checked only when nothing stood. With a link in place, the writer may either
        // refuse the link or replace it.
        EXPECT_EQ(there, row.Made);
      }
      // A link may stay (the writer refused it); a file made in its place is the program's.
      if (there && S_ISREG(st.st_mode)) {
        // The mask 07777 keeps the permission, setuid, setgid and sticky bits and drops the
        // file-type bits.
        EXPECT_EQ(st.st_mode & 07777, row.Mode);
      }
      struct stat own{};
      // The user's file must keep its 0640 mode and its bytes, and /dev/zero must still be a
      // character device rather than a file the writer made.
      ASSERT_EQ(::stat(mine.c_str(), &own), 0);
      EXPECT_EQ(own.st_mode & 07777, 0640u);
      EXPECT_EQ(test::ReadFileBytes(mine), minesBytes);
      ASSERT_EQ(::stat("/dev/zero", &own), 0);
      EXPECT_TRUE(S_ISCHR(own.st_mode));
      // Drops the lock before the next pass builds its rig.
      instance.reset();
    }
  }

  // Every source that makes a file has its row.
  std::set<std::string> covered;
  // The check runs both ways: every file-making source under Lib and src needs a row, and every
  // row's source must still make a file.
  for (const tRow& row : rows) covered.insert(row.Source);
  for (const std::string& source : test::FileMakingSources({"Lib", "src"}))
    EXPECT_TRUE(covered.count(source)) << source << " makes files and has no row";
  for (const std::string& source : covered)
    EXPECT_TRUE(test::FileMakingSources({"Lib", "src"}).count(source)) << source << " has a row and makes no file";
}

}  // namespace
}  // namespace tavo
