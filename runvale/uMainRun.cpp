/*
 * Runs the download-and-run flow. PrepareDownload turns the three command-line parameters into
 * names and a URL on the maker's site. DownloadAndRun then asks the site for the file's size,
 * downloads the file with the progress window up, saves it into the install folder and starts it.
 * RunMain calls the two in that order and turns the outcome into the exit code. During the
 * download, ProgressForm, the web wait factory and the web progress callback point at the window,
 * and all three are cleared before the window is destroyed.
 */
#include "uMainRun.h"

#include <QCoreApplication>
#include <filesystem>

#include "core/QorUtilsText.h"
#include "files/QorUtilsFiles.h"
#include "fmProgress.h"
#include "platform/CommandLine.h"
#include "platform/MessagePump.h"
#include "platform/UserDialogs.h"

namespace tavo {

std::string SiteBase() { return "https://" + MakerSiteHost() + "/"; }

void ShowInfoCaptioned(const std::string& caption, const std::string& text) {
  tMessageRequest box;
  box.Caption = caption;
  box.Text = text;
  box.Icon = tDialogIcon::Information;
  box.Buttons = tDialogButtons::Ok;
  // The box goes through whichever tUserDialogs is installed; Runvale's main installs the Qt
  // dialogs.
  UserDialogs().ShowMessage(box);
}

tMainRun::tMainRun() : Web(std::make_unique<thttpAccess>(SiteBase(), "", "")) {
  // The installer is saved in a fixed subfolder of the shared documents folder.
  InstallDir = CommonDocsDir() + "corvanta/";
}

tMainRun::~tMainRun() = default;

void tMainRun::ShowUsage(const std::string& message) {
  ShowInfoCaptioned(kUsageCaption, message +
                                       "\r\n\r\n"
                                       "syntax:  Runvale #1  #2  #3\r\n"
                                       "     #1 = quoted program-name\r\n"
                                       "     #2 = web-directory\r\n"
                                       "     #3 = installer-filename\r\n"
                                       "\r\n"
                                       "Example:\r\n"
                                       "  RunVale \"Kestrin\" exes kestrinsetup.exe");
}

bool tMainRun::PrepareDownload() {
  const std::vector<std::string> params = CommandLineArgs();
  // Only the first three parameters are used: more are ignored, and fewer stop the run with the
  // usage box.
  if (params.size() < 3) {
    ShowUsage("Program requires three parameters.");
    return false;
  }
  SetProgramName(Unquote(params[0]));
  SetWebDir(Unquote(params[1]));
  SetInstallerName(Unquote(params[2]));
  // The name becomes a file in the shared folder: a plain name only.
  if (!IsPlainFileName(InstallerName)) {
    ShowUsage("Installer name is not a plain file name: " + InstallerName);
    return false;
  }
  // Slashes at either end are dropped so the join below adds exactly one: "/exes/" becomes "exes",
  // and "/" or an empty value puts the installer at the site root.
  std::string dir = WebDir;
  while (!dir.empty() && dir.front() == '/') dir.erase(dir.begin());
  while (!dir.empty() && dir.back() == '/') dir.pop_back();
  std::string encodedDir;
  // An empty directory needs no encoding; a non-empty one that UrlEncodePath rejects stops the
  // run.
  if (!dir.empty() && !UrlEncodePath(dir, encodedDir)) {
    ShowUsage("Web directory is not valid: " + WebDir);
    return false;
  }
  // For example, the parameters exes and setup.exe give SiteBase() + "exes/setup.exe".
  SetWebFile(SiteBase() + (encodedDir.empty() ? "" : encodedDir + "/") + UrlEncodeSegment(InstallerName));
  return true;
}

// The name and total go unused because the window already holds the total from Prepare. Without a
// window, the cancel flag stays as the caller set it.
void DownloadProgress(const std::string&, std::int32_t bytesSoFar, std::int32_t, bool& cancel) {
  if (!ProgressForm) return;
  ProgressForm->SetPosition(bytesSoFar);
  cancel = ProgressForm->Cancelled;
}

bool tMainRun::DownloadAndRun() {
  // data is declared outside the block so it outlives the window, which the block's end destroys
  // before the file is saved and started.
  std::string data;
  {
    std::unique_ptr<TProgressForm> form;
    try {
      // A failure to make the window ends the run with a message, where an exception reaching
      // RunMain would end it silently.
      form = std::make_unique<TProgressForm>();
    } catch (...) {
      ShowUsage("Unable to create progress form.");
      return false;
    }
    // The window shows before the site is asked anything: the size comes second.
    ProgressForm = form.get();
    // The first call uses total 0 because the size is not known until the site answers.
    form->Prepare(ProgramName, WebFile, 0);
    form->show();
    QCoreApplication::processEvents();
    // While the site keeps a request waiting, the window still answers and Cancel ends the
    // request at once.
    SetWebWaitFactory([] { return NewMessagePump([] { return ProgressForm && ProgressForm->Cancelled; }); });
    // Declared after form, so on every exit from the block it runs before form is destroyed. The
    // wait factory, the progress callback and ProgressForm are cleared while the window still
    // exists.
    struct tWaitInstalled {
      thttpAccess& web;
      ~tWaitInstalled() {
        SetWebWaitFactory(nullptr);
        web.OnProgress = nullptr;
        ProgressForm = nullptr;
      }
    } installed{*Web};
    const std::int32_t size = Web->GetFileSize(WebFile);
    // A size of zero or less, a failed request included, is stored as 0.
    SetFileSize(size > 0 ? static_cast<std::uint32_t>(size) : 0);
    // A cancel during the size request ends the run without a message.
    if (form->Cancelled) return false;
    if (FileSize == 0) {
      const bool answered = Web->SiteAnswered();
      // ProgressForm is cleared before the window is deleted, so the message box appears with the
      // window already gone.
      ProgressForm = nullptr;
      form.reset();
      ShowUsage("Web file: " + WebFile + (answered ? " was not found." : " could not be reached: the web site did not answer."));
      return false;
    }
    form->Prepare(ProgramName, WebFile, static_cast<std::int32_t>(FileSize));
    // The callback is attached only now, so the size request never moved the bar.
    Web->OnProgress = DownloadProgress;
    try {
      Web->GetFile(WebFile, data);
    } catch (...) {
      // A failed download leaves data empty, and the size check below then ends the run with no
      // file and no message.
      data.clear();
    }
  }
  // Cancelled, failed or of another size: nothing is saved or started.
  if (data.size() != FileSize) return false;

  std::string folder = InstallDir;
  if (!EnsureDirExists(folder)) {
    ShowInfoCaptioned(kUsageCaption, "Unable to create the folder " + InstallDir);
    return false;
  }
  // InstallerName passed the plain-name check, so target stays inside the folder.
  const std::string target = AddBackslash(folder) + InstallerName;
  const tReplaceResult saved = ReplaceFileAtomically(target, data);
  // The saved file's size on disk must also match, so a short write fails the same way an error
  // does.
  if (!saved.Ok || FileSize64(target) != static_cast<std::int64_t>(FileSize)) {
    ShowInfoCaptioned(kUsageCaption, "QorUtils: Savestring: " + target + "\nFailed to write with error code=" +
                                         std::to_string(saved.Error));
    return false;
  }
  std::error_code ec;
  // Adds owner execute permission. The error_code overload does not throw, and a failure here is
  // not checked.
  std::filesystem::permissions(target, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add, ec);
  // The installer starts with no arguments; only a successful start makes the run return true.
  if (!UserDialogs().StartProgram(target, {})) {
    ShowInfoCaptioned(kUsageCaption, "Unable to open " + target);
    return false;
  }
  return true;
}

int RunMain() {
  tMainRun run;
  bool opened = false;
  try {
    // DownloadAndRun runs only after PrepareDownload has filled in the names and URL; an exception
    // from either gives exit code 1.
    if (run.PrepareDownload()) opened = run.DownloadAndRun();
  } catch (...) {
    opened = false;
  }
  return opened ? 0 : 1;
}

}  // namespace tavo
