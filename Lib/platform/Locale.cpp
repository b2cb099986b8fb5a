/*
 * Keeps the program-wide number and date settings in a static that is never destroyed, so lines
 * logged during exit still read them. SystemFormatSettings fills a fresh set from Qt's system
 * locale, with TakeShortDatePattern turning Qt's short date pattern into the program's lowercase
 * letters. ScopedFormatSettings saves the current set, installs another and puts the saved one
 * back.
 */
#include "platform/Locale.h"

#include <QLocale>
#include <cctype>

#include "platform/Lasting.h"

namespace tavo {

namespace {
// Built on the first call with tFormatSettings' defaults.
tFormatSettings& Current() {
  static tLasting<tFormatSettings> settings;
  return *settings;
}

// An empty string, or a first character outside Latin-1 (such as U+202F, the narrow no-break
// space), gives the fallback.
char FirstLatin1(const QString& s, char fallback) {
  if (s.isEmpty()) return fallback;
  const QChar c = s.at(0);
  return c.unicode() < 256 ? static_cast<char>(c.unicode()) : fallback;
}
}  // namespace

const tFormatSettings& FormatSettings() { return Current(); }

void SetFormatSettings(const tFormatSettings& settings) { Current() = settings; }

void TakeShortDatePattern(tFormatSettings& settings, const std::string& pattern) {
  // Fields of Qt's letters: "d"/"dd" day, "M"/"MM" month, "yy"/"yyyy" year; "ddd" and
  // "MMM" are names, which the dates read back from the settings cannot hold.
  bool day = false, month = false, year = false;
  char separator = 0;
  bool quoted = false;
  // A run of one letter counts as one field. A quote toggles quoting, and quoted characters are
  // stepped over one at a time without being checked. "M/d/yy": M marks the month, the first '/'
  // becomes the separator, d marks the day, yy marks the year. In "d MMM yyyy" the run MMM has n=3
  // and is no month, and the blanks are skipped, so nothing qualifies and the defaults stay.
  for (std::size_t i = 0; i < pattern.size();) {
    const char c = pattern[i];
    if (c == '\'') {
      quoted = !quoted;
      ++i;
      continue;
    }
    std::size_t n = 1;
    while (!quoted && i + n < pattern.size() && pattern[i + n] == c) ++n;
    if (!quoted) {
      if (c == 'd' && n <= 2) day = true;
      else if (c == 'M' && n <= 2) month = true;
      else if (c == 'y' && (n == 2 || n == 4)) year = true;
      else if (separator == 0 && c != ' ' && !std::isalnum(static_cast<unsigned char>(c)) &&
               static_cast<unsigned char>(c) < 0x80)
        separator = c;
    }
    i += n;
  }
  // Format and separator fall back together, so they never disagree.
  if (!day || !month || !year || separator == 0) {
    const tFormatSettings defaults;
    settings.ShortDateFormat = defaults.ShortDateFormat;
    settings.DateSeparator = defaults.DateSeparator;
    return;
  }
  // The whole pattern is lowercased, quoted text included: "dd.MM.yyyy" becomes "dd.mm.yyyy".
  settings.ShortDateFormat = QString::fromStdString(pattern).toLower().toLatin1().toStdString();  // Qt writes months as "M"
  settings.DateSeparator = separator;
}

tFormatSettings SystemFormatSettings() {
  const QLocale locale = QLocale::system();
  tFormatSettings s;
  const QString group = locale.groupSeparator();
  // Narrow no-break spaces and the like become a plain blank in 8-bit text.
  s.ThousandSeparator = group.isEmpty() ? std::string() : std::string(1, FirstLatin1(group, ' '));
  s.DecimalSeparator = FirstLatin1(locale.decimalPoint(), '.');
  TakeShortDatePattern(s, locale.dateFormat(QLocale::ShortFormat).toStdString());
  return s;
}

// saved_ is copied before the new settings go in. Nested scopes therefore restore in reverse
// order.
ScopedFormatSettings::ScopedFormatSettings(const tFormatSettings& settings) : saved_(FormatSettings()) {
  SetFormatSettings(settings);
}

ScopedFormatSettings::~ScopedFormatSettings() { SetFormatSettings(saved_); }

}  // namespace tavo
