#pragma once
// The text export of a wheel: one or several combinations per line, optional page
// headings, form feeds, the wheel's numbers, column headings, line numbers and sums; bytes
// in Windows-1252 with CR LF. The writer streams: combinations are formatted one at a
// time into large buffered writes, so memory does not grow with the wheel or with the
// lines per page.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/ExportRules.h"
#include "platform/PosixFiles.h"
#include "platform/UserDialogs.h"

namespace tavo {

class tFilteredWheel;
class tRunProgress;
class tUserDialogs;

// Where the text goes.
class tTextOutput {
 public:
  virtual ~tTextOutput() = default;
  // False when the bytes could not be written (the run then fails).
  virtual bool Write(std::string_view bytes) = 0;
};

// The text collected in memory (tests, small exports).
class tStringTextOutput final : public tTextOutput {
 public:
  bool Write(std::string_view bytes) override {
    Text.append(bytes);
    return true;
  }
  std::string Text;
};

enum class tExportResult { Written, Cancelled, Failed };

// The figures the layout is made of, worked out once per export.
struct tWheelTextPlan {
  std::int64_t Count = 0;  // combinations written
  int NumWidth = 0;        // digits of Count
  int SumWidth = 0;        // digits of the highest possible sum
  int ColWidth = 0;        // multi-column: room one combination takes
  int Columns = 1;         // combinations per line
  std::vector<std::string> YourNumbers;  // the lines of the your-numbers block
  std::string ColumnHeadings;            // the column headings line (empty when off)
  // Rows of combinations on the first page and on every later one (0: no limit).
  std::int64_t FirstPageRows = 0;
  std::int64_t PageRows = 0;
};

// The plan of the wheel's text with these rules (the rules are limited first).
tWheelTextPlan PlanWheelText(const tFilteredWheel& wheel, tExportRules rules);

// The "Your Numbers: " lines: two digits joined by "-", a new line of 14 blanks before a
// number would push the line past LineWidth - 3; every line holds at least one number.
std::vector<std::string> YourNumbersLines(const tFilteredWheel& wheel, int lineWidth);

// Writes the wheel's text into Out. Progress (may be null) is started over the
// combinations, reported to as they are written, and a cancel ends the run.
tExportResult WriteWheelTextTo(const tFilteredWheel& wheel, const tExportRules& rules, tTextOutput& out,
                               tRunProgress* progress = nullptr);

// Writes the text to a temporary file beside FileName and renames it over FileName at
// the end; a failure or a cancel removes the temporary file and keeps the old one. On a
// failure, Error holds the reason.
tExportResult WriteWheelTextFile(const tFilteredWheel& wheel, const tExportRules& rules, const std::string& fileName,
                                 tRunProgress* progress, std::string& error);

// The exported text that goes to the clipboard: no more than the clipboard takes.
inline constexpr tReadLimit kExportedTextLimit{"exported text", kClipboardTextCap};

// The export: the file, then, once written, opening it ("notepad") and copying its text
// to the clipboard ("Clipboard") as the rules say; the progress window (may be null) is
// freed before that. A failure is logged and shown; after a failure or a cancel nothing
// is opened or copied.
tExportResult WriteWheelText(const tFilteredWheel& wheel, const tExportRules& rules, const std::string& fileName,
                             tUserDialogs& dialogs, std::unique_ptr<tRunProgress> progress = nullptr);

}  // namespace tavo
