/*
 * Checks how a locale's short date pattern becomes the program's date format and separator, and
 * that real locales and the C locale both come out usable.
 */
#include "platform/Locale.h"

#include <QLocale>
#include <gtest/gtest.h>

#include "core/DateUtils.h"
#include "settings/uBaseData.h"

namespace tavo {
namespace {

// Qt's M letters become m; a pattern lacking a separator, numeric fields or a day falls back to
// m/d/yyyy with '/'.
TEST(Locale, ShortDatePatternOrTheDefault) {
  struct {
    std::string pattern;
    const char* format;
    char separator;
  } cases[] = {
      {QLocale::c().dateFormat(QLocale::ShortFormat).toStdString(), "m/d/yyyy", '/'},  // "d MMM yyyy"
      {"M/d/yy", "m/d/yy", '/'},
      {"dd.MM.yy", "dd.mm.yy", '.'},
      {"yyyy-MM-dd", "yyyy-mm-dd", '-'},
      {"yyyy. MM. dd.", "yyyy. mm. dd.", '.'},
      {"d.MM.yy 'x'.", "d.mm.yy 'x'.", '.'},
      {"dd MM yyyy", "m/d/yyyy", '/'},         // no separator
      {"dddd, d MMMM yyyy", "m/d/yyyy", '/'},  // names, not numbers
      {"MM/yyyy", "m/d/yyyy", '/'},            // no day
      {"", "m/d/yyyy", '/'},
  };
  for (const auto& c : cases) {
    tFormatSettings s;
    // Both fields are seeded with '?' so each case proves that both are written, the fallback
    // included.
    s.ShortDateFormat = "?";
    s.DateSeparator = '?';
    TakeShortDatePattern(s, c.pattern);
    EXPECT_EQ(s.ShortDateFormat, c.format) << c.pattern;
    EXPECT_EQ(s.DateSeparator, c.separator) << c.pattern;
  }
}

TEST(Locale, RealLocalesKeepTheirFormat) {
  for (const char* name : {"en_US", "de_DE", "fr_FR", "ja_JP", "nl_NL", "hu_HU"}) {
    tFormatSettings s;
    TakeShortDatePattern(s, QLocale(QString::fromLatin1(name)).dateFormat(QLocale::ShortFormat).toStdString());
    // Each real locale must yield something other than the built-in default.
    EXPECT_NE(s.ShortDateFormat, tFormatSettings().ShortDateFormat) << name;
  }
}

// The C locale's dates read as the program's own default once the format is fixed up.
TEST(Locale, TheCLocaleDateReadsAsTheDefault) {
  tFormatSettings s;
  TakeShortDatePattern(s, QLocale::c().dateFormat(QLocale::ShortFormat).toStdString());
  // The fixed format is scoped so that DateToStr uses it: 16 December 2026 prints as 12/16/2026.
  s.ShortDateFormat = FixedDateFormat(s.ShortDateFormat);
  ScopedFormatSettings scoped(s);
  EXPECT_EQ(DateToStr(EncodeDate(2026, 12, 16)), "12/16/2026");
}

}  // namespace
}  // namespace tavo
