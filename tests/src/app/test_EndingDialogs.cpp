/*
 * Checks that tEndingDialogs, which wraps another dialogs object while the program ends on a
 * signal, never shows or waits on anything. Each message box is logged and answered as
 * EscapeAnswer gives for its buttons. Input, file, folder, document and program requests return
 * false and are logged as cancelled, and nothing reaches the wrapped tRecordingDialogs. The
 * clipboard still round-trips. The log is opened in a temporary directory, and its globals are
 * reset at the end.
 */
#include "app/EndingDialogs.h"

#include <gtest/gtest.h>

#include "RecordingDialogs.h"
#include "TestSupport.h"
#include "files/uLogging.h"

namespace tavo {
namespace {

// While the program ends on a signal no box waits: each goes to the log and gets the
// answer Esc would give; every other question is declined; the clipboard still works.
TEST(EndingDialogs, EveryBoxIsLoggedAndAnsweredAsEscWould) {
  test::TempDir dir;
  LogNoMemory = true;
  // The log must be open before the first dialog call, or the refusals below would have nowhere to
  // go and the log checks would fail.
  InitLog(dir.File("tavo.ini"), true);
  tRecordingDialogs inner;
  tEndingDialogs dialogs(&inner);
  struct tCase {
    tDialogButtons Buttons;
    tDialogResult Default;
    tDialogResult Answer;
    const char* Logged;
  };
  // The default button never decides the answer: YesNo with default Yes still gives No, and
  // RetryCancel with default Retry gives Cancel. Only a lone Ok box answers Ok, since Ok is its
  // only button.
  const tCase cases[] = {
      {tDialogButtons::Ok, tDialogResult::Ok, tDialogResult::Ok, "answered OK."},
      {tDialogButtons::OkCancel, tDialogResult::Ok, tDialogResult::Cancel, "answered Cancel."},
      {tDialogButtons::YesNo, tDialogResult::Yes, tDialogResult::No, "answered No."},
      {tDialogButtons::YesNoCancel, tDialogResult::Yes, tDialogResult::Cancel, "answered Cancel."},
      {tDialogButtons::RetryCancel, tDialogResult::Retry, tDialogResult::Cancel, "answered Cancel."},
  };
  for (const tCase& c : cases) {
    tMessageRequest request;
    request.Text = "Main text";
    request.Detail = "second text";
    request.Buttons = c.Buttons;
    request.Default = c.Default;
    EXPECT_EQ(EscapeAnswer(c.Buttons), c.Answer);
    EXPECT_EQ(dialogs.ShowMessage(request), c.Answer);
    const std::string log = test::ReadFileBytes(dir.File("tavo.log"));
    // The log grows over the loop, so each case searches the whole text for its own line. That
    // line joins the text and the detail and ends in CRLF.
    EXPECT_NE(log.rfind(std::string("Ending: not shown: box \"Main text\" second text; ") + c.Logged + "\r\n"),
              std::string::npos)
        << log;
  }
  std::string value = "typed", path = "/tmp/x.txt", folder = "/tmp";
  EXPECT_FALSE(dialogs.InputText("Name", "Enter a name", value));
  EXPECT_FALSE(dialogs.SaveFileName("Save as", "Text (*.txt)", path));
  EXPECT_FALSE(dialogs.OpenFileName("Open", "Text (*.txt)", path));
  EXPECT_FALSE(dialogs.BrowseFolder("Folder", folder));
  EXPECT_FALSE(dialogs.OpenDocument("https://www.corvanta.com/"));
  EXPECT_FALSE(dialogs.StartProgram("/bin/true", {}));
  const std::string log = test::ReadFileBytes(dir.File("tavo.log"));
  for (const char* line : {"input box \"Name\"", "file box \"Save as\"", "file box \"Open\"", "folder box \"Folder\"",
                           "document \"https://www.corvanta.com/\"", "program \"/bin/true\""})
    EXPECT_NE(log.find(std::string("Ending: not shown: ") + line + "; cancelled."), std::string::npos) << line;
  // An empty record proves the wrapper answered every box itself rather than passing it on.
  EXPECT_TRUE(inner.Messages.empty());
  EXPECT_TRUE(dialogs.SetClipboardText("numbers"));
  EXPECT_EQ(dialogs.ClipboardText(), "numbers");
  // These globals outlive the test; cleared here, later tests do not log into the deleted
  // temporary directory.
  LogEnabled = false;
  LogNoMemory = false;
  LogFileName.clear();
}

}  // namespace
}  // namespace tavo
