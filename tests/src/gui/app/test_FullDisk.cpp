// Every writer whose result the user expects to last, against a full disk: each says what
// failed, leaves the old file as it was (and says so only of a file that was there) and
// leaves nothing behind (no empty or temporary file). The full disk is the file layer's
// seam: data written under its folder fails with ENOSPC, so a writer added later through
// the layer meets it too.
#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "BaseDataTestSupport.h"
#include "WritersTestSupport.h"
#include "app/ExportRules.h"
#include "app/SavedWheelListModel.h"
#include "app/SavedWheelsController.h"
#include "engine/uWheel.h"
#include "gui/QtPrinter.h"
#include "history/uStates.h"
#include "history/ucvhlist2.h"
#include "platform/CrashHandler.h"
#include "platform/PosixFiles.h"
#include "print/PrintSettings.h"
#include "gui/uPrintSupport.h"
#include "settings/uData.h"
#include "settings/uCvcommon.h"
#include "settings/ufavorites.h"
#include "store/uSavedWheels.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;
using tFolderBytes = std::map<std::string, std::string>;

tFolderBytes FolderBytes(const std::string& folder) {
  tFolderBytes files;
  for (const auto& e : fs::directory_iterator(folder))
    if (e.is_regular_file()) files[e.path().filename().string()] = test::ReadFileBytes(e.path());
  return files;
}

// What a row's writer works with. Full(folder) makes that folder's disk full from then on
// and remembers what the folder holds, so the harness can tell what the writer left.
class FullDiskTest : public ::testing::Test, protected test::tWritersRig {
 protected:
  ~FullDiskTest() override { SetFullDiskFolder(""); }

  void Full(const std::string& folder) {
    folder_ = folder;
    before_ = FolderBytes(folder);
    SetFullDiskFolder(folder);
  }
  std::string Old(const std::string& path) {
    fs::create_directories(ExtractFilePath(path));
    test::WriteFileBytes(path, "old bytes of " + ExtractFileName(path));
    return path;
  }

  std::string folder_;
  tFolderBytes before_;
  std::string stderr_;
};

struct tRow {
  const char* Writer;
  // Runs the writer against the full disk (the row calls Full); the file it writes.
  std::function<std::string()> Write;
};

TEST_F(FullDiskTest, EveryLastingWriterSaysWhatFailedAndLeavesTheOldFile) {
  const std::vector<tRow> rows = {
      {"saved wheels",
       [&] {
         Full(DataFolder());
         auto wheel = test::SixOfTen();
         EXPECT_FALSE(config_->SavedWheels()->SaveWheel(*wheel));
         return config_->SavedWheelsPath();
       }},
      {"single-wheel file",
       [&] {
         const std::string path = Old(env_.dir.File("exports/one.bsw"));
         env_.dialogs.SaveFileAnswers = {path};
         Full(ExtractFilePath(path));
         controller_->ExportBinary();
         return path;
       }},
      {"backup",
       [&] {
         // Beside the store, on the same full disk: only the backup is written.
         const std::string path = Old(DataFolder() + "wheels.swbak");
         env_.dialogs.SaveFileAnswers = {path};
         Full(DataFolder());
         controller_->Backup();
         return path;
       }},
      {"restore",
       [&] {
         const std::string backup = env_.dir.File("elsewhere/wheels.swbak");
         fs::create_directories(ExtractFilePath(backup));
         EXPECT_TRUE(config_->SavedWheels()->Backup(backup));
         env_.dialogs.Answers = {tDialogResult::Yes};
         env_.dialogs.OpenFileAnswers = {backup};
         Full(DataFolder());
         controller_->Restore();
         return config_->SavedWheelsPath();
       }},
      {"text export",
       [&] {
         const std::string path = Old(env_.dir.File("exports/wheel.txt"));
         env_.dialogs.SaveFileAnswers = {path};
         Full(ExtractFilePath(path));
         controller_->Export();
         return path;
       }},
      {"PDF printing",
       [&] {
         const std::string path = Old(env_.dir.File("prints/list.pdf"));
         tQtPrintDevice& printer = SystemPrinter();
         const std::string was = printer.CurrentPrinter();
         printer.SetPdfFileName(path);
         printer.SelectPrinter(kPdfPrinterName);
         Full(ExtractFilePath(path));
         QImage logo(40, 20, QImage::Format_RGB32);
         logo.fill(Qt::darkGreen);
         tPrintSupport job;
         job.BeginPrint(tPrintSettings{}, "Tavo test", &logo, {"Arial", 10, 0, 0}, {"Arial", 12, 0, 0});
         EXPECT_TRUE(printer.BeginDoc());
         job.pageHdg("Tavo", "Lottery Wheels", "A list", "");
         EXPECT_FALSE(printer.EndDoc());
         printer.SelectPrinter(was);
         return path;
       }},
      {"favourites",
       [&] {
         const std::string docs = env_.dir.File("docs/");
         tFavorites favorites({}, docs);
         Full(docs + "corvanta/");
         favorites.Add("pa", "Pennsylvania", "pa", "PA");
         EXPECT_FALSE(favorites.Save());
         EXPECT_FALSE(favorites.Save());  // the same list again (its window closing): said once
         EXPECT_EQ(env_.dialogs.Messages.size(), 1u);
         return favorites.Cvcommon().IniPath();
       }},
      {"abbreviations",
       [&] {
         // The installed copy is larger than the shared one, which is then copied over.
         const tAbbrevLocations where{env_.exe, env_.dir.File("docs/")};
         test::WriteFileBytes(ExtractFilePath(env_.exe) + "abbrev.dat", "NY=New York\r\nCAN=Canada\r\n");
         const std::string shared = Old(where.DocsDir + "corvanta/abbrev.dat");
         test::WriteFileBytes(shared, "NY=New\r\n");
         Full(ExtractFilePath(shared));
         tStateAbbrev names(where);
         EXPECT_EQ(names.NameOf("ny"), "New York");
         EXPECT_EQ(names.NameOf("can"), "Canada");
         return shared;
       }},
      {"catalogue's cache",
       [&] {
         const std::string folder = env_.dir.File("hist/");
         test::MakeHistory(folder + "pa.cvh", 30);
         const std::string cache = Old(folder + "cvhlist.hfl");
         tStateAbbrev names(tAbbrevLocations{env_.exe, env_.dir.File("docs/")});
         Full(folder);
         { TCvhList2 list(folder, names, ".cvh", {}); }
         return cache;
       }},
      {"catalogue's cache, none there before",
       [&] {
         const std::string folder = env_.dir.File("hist2/");
         fs::create_directories(folder);
         test::MakeHistory(folder + "pa.cvh", 30);
         tStateAbbrev names(tAbbrevLocations{env_.exe, env_.dir.File("docs/")});
         Full(folder);
         { TCvhList2 list(folder, names, ".cvh", {}); }
         return folder + "cvhlist.hfl";
       }},
      {"crash report",
       [&] {
         const std::string folder = env_.dir.File("crash/");
         const tCrashFiles files{folder, "nessatavo", Old(env_.dir.File("crashsrc/nessatavo.log")),
                                 Old(env_.dir.File("crashsrc/nessatavo.ini"))};
         for (const std::string& f : {CrashReportPath(files), CrashLogCopyPath(files), CrashIniCopyPath(files)}) Old(f);
         InstallCrashHandler(files);
         Full(folder);
         testing::internal::CaptureStderr();
         EXPECT_TRUE(WriteCrashReport("test"));
         stderr_ = testing::internal::GetCapturedStderr();
         RemoveCrashHandler();
         return CrashReportPath(files);
       }},
      {"settings",  // last: the settings are written when the object goes
       [&] {
         config_->SetExportDir(env_.dir.File("exports/"));
         Full(ExtractFilePath(env_.Ini()));
         controller_.reset();
         // As the orderly close does: the last write, then its word once the object is gone.
         tReplaceResult last;
         last.Ok = true;
         config_->ReportEndTo(&last);
         config_.reset();
         TellSettingsNotWritten(env_.Ini(), last);
         return env_.Ini();
       }},
  };
  for (const tRow& row : rows) {
    SCOPED_TRACE(row.Writer);
    env_.dialogs.Messages.clear();
    stderr_.clear();
    const std::string target = row.Write();
    SetFullDiskFolder("");
    ASSERT_FALSE(folder_.empty());
    // What failed is said, naming the file (a crash report can only say so on stderr).
    std::string said = stderr_;
    for (const tMessageRequest& m : env_.dialogs.Messages) said += m.Text + "\n" + m.Detail + "\n";
    EXPECT_NE(said.find(target), std::string::npos) << said;
    EXPECT_TRUE(said.find("No space left on device") != std::string::npos ||
                said.find("no space left") != std::string::npos)
        << said;
    // Only a file that was there is said to be left as it was.
    if (!before_.count(ExtractFileName(target)) && ExtractFilePath(target) == folder_) {
      EXPECT_EQ(said.find("there has been left as it was"), std::string::npos) << said;
      EXPECT_EQ(said.find("file has been left as it was"), std::string::npos) << said;
    }
    // The folder holds what it held: the old file whole, nothing new, empty or temporary.
    EXPECT_EQ(FolderBytes(folder_), before_);
    folder_.clear();
  }
}

}  // namespace
}  // namespace tavo
