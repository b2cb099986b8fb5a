#pragma once
// The user's number and date conventions (Windows' locale settings stand-in).
// Injectable so that tests pin English separators.
#include <string>

namespace tavo {

struct tFormatSettings {
  std::string ThousandSeparator = ",";  // may be empty
  char DecimalSeparator = '.';
  char DateSeparator = '/';
  std::string ShortDateFormat = "m/d/yyyy";  // letters of FormatDateTime
};

// The settings in force for the whole program.
const tFormatSettings& FormatSettings();
void SetFormatSettings(const tFormatSettings& settings);

// Reads the separators from the system locale (LC_NUMERIC / QLocale); used at start-up.
tFormatSettings SystemFormatSettings();
// Takes a locale's short date pattern, in Qt's letters ("M/d/yy"), as the short date
// format and its separator. A pattern without numeric day, month and year fields or
// without a separator between them (the C locale's "d MMM yyyy") leaves the program's
// default, "m/d/yyyy" with "/".
void TakeShortDatePattern(tFormatSettings& settings, const std::string& pattern);

// Restores the previous settings when it goes out of scope (tests).
class ScopedFormatSettings {
 public:
  explicit ScopedFormatSettings(const tFormatSettings& settings);
  ~ScopedFormatSettings();
  ScopedFormatSettings(const ScopedFormatSettings&) = delete;
  ScopedFormatSettings& operator=(const ScopedFormatSettings&) = delete;

 private:
  tFormatSettings saved_;
};

}  // namespace tavo
