// Every open of a file by a name that the user or a folder supplies refuses, without
// waiting, what is not a plain file: a FIFO (which would block the open until a writer
// came) or a device.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <future>
#include <thread>

#include "AppTestSupport.h"
#include "app/SavedWheelListModel.h"
#include "app/SavedWheelsController.h"
#include "files/QorUtilsFiles.h"
#include "files/cnfigini.h"
#include "history/cvhFormat.h"
#include "history/cvhu.h"
#include "history/uStates.h"
#include "platform/DesktopLinks.h"
#include "platform/FileLocks.h"
#include "platform/PosixFiles.h"
#include "settings/uData.h"
#include "store/uSavedWheels.h"

namespace tavo {
namespace {

namespace fs = std::filesystem;

struct tOpener {
  const char* What;
  const char* Name;  // the file's name in the folder
  // Opens the file at Path; true when it was refused (nothing read from it).
  std::function<bool(const std::string& path)> Refuses;
};

enum class tKind { Fifo, Device };

// Puts a FIFO, or a link to a device, at Path.
void MakeNotPlain(const std::string& path, tKind kind) {
  if (kind == tKind::Fifo)
    ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  else
    fs::create_symlink("/dev/zero", path);
}

TEST(PlainFilesOnly, EveryOpenByNameRefusesAFifoOrADeviceWithoutWaiting) {
  test::tSettingsEnv env;
  tConfigdata config(env.Ini(), nullptr);
  tSavedWheelListModel list;
  test::tNoSavedWheelsView view;
  bool opened = false;  // a single-wheel file reached the workflow
  tSavedWheelsWindows windows;
  windows.RunWorkflow = [&](tFilteredWheel&, int) { opened = true; };
  tSavedWheelsController controller(config, list, view, std::move(windows), env.dialogs);
  const tAbbrevLocations where{env.exe, env.dir.File("docs/")};

  const std::vector<tOpener> openers = {
      {"history header", "ny0649.cvh",
       [](const std::string& p) {
         tCvhHeader h;
         return !ReadHistoryHeader(h, p);
       }},
      {"history", "ny0649.cvh", [](const std::string& p) { return !tCvh().LoadHistory(p); }},
      {"text file", "abbrev.dat", [](const std::string& p) { return Loadstring(p, kAbbrevFileLimit).empty(); }},
      {"whole file", "x.swbak",
       [](const std::string& p) {
         std::string bytes;
         return !ReadWholeFile(p, bytes, kSavedWheelsFileLimit);
       }},
      {"ini file", "cvcommon.ini",
       [](const std::string& p) {
         tMemIniFile ini(p);
         ini.LoadFromFile();
         return ini.GetText().empty();
       }},
      {"file stream", "x.dat",
       [](const std::string& p) { return !OpenFileStream(p, fmOpenRead, fmShareDenyNone); }},
      {"new file stream", "x.dat",
       [](const std::string& p) { return !OpenFileStream(p, fmCreate, fmShareExclusive); }},
      {"log", "nessatavo.log",
       [](const std::string& p) {
         return !tLockedFile::Open(p, tLockedFile::tMode::Append, tLockedFile::tShare::Exclusive);
       }},
      {"desktop link", "x.desktop",
       [](const std::string& p) {
         tDesktopEntry entry;
         return !ReadDesktopEntry(p, entry);
       }},
      {"program information file", "x.pif", [](const std::string& p) { return ShortcutTarget(p).empty(); }},
      {"saved wheels", "nessatavo.sw", [](const std::string& p) { return !tSavedWheels(p).Ok(); }},
      {"single-wheel file", "x.bsw",
       [&](const std::string& p) {
         env.dialogs.OpenFileAnswers = {p};
         env.dialogs.Messages.clear();
         opened = false;
         controller.ViewBinary();
         // Said to be no wheel's file, as any other.
         const std::vector<std::string> said = env.dialogs.MessageTexts();
         return !opened && said.size() == 1 && said[0].find("is not a saved wheel that can be read") != std::string::npos;
       }},
      {"abbreviations", "abbrev.dat",
       [&](const std::string& p) {
         fs::create_directories(where.DocsDir + "corvanta");
         fs::rename(p, where.DocsDir + "corvanta/abbrev.dat");
         tStateAbbrev names(where);
         fs::remove(where.DocsDir + "corvanta/abbrev.dat");
         return names.NameOf("ny") == ".No state for ny";
       }},
  };

  for (const tKind kind : {tKind::Fifo, tKind::Device}) {
    for (const tOpener& opener : openers) {
      SCOPED_TRACE(std::string(opener.What) + (kind == tKind::Fifo ? " (FIFO)" : " (device)"));
      const std::string path = env.dir.File(opener.Name);
      fs::remove(path);
      MakeNotPlain(path, kind);
      std::packaged_task<bool()> task([&] { return opener.Refuses(path); });
      std::future<bool> refused = task.get_future();
      std::thread worker(std::move(task));
      if (refused.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // Blocked for good: the test cannot go on.
        std::fprintf(stderr, "FAILED: opening %s as %s blocks\n", path.c_str(), opener.What);
        std::_Exit(1);
      }
      worker.join();
      EXPECT_TRUE(refused.get());
      fs::remove(path);
    }
  }
}

}  // namespace
}  // namespace tavo
