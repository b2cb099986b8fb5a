#include "core/DateUtils.h"

#include <gtest/gtest.h>

#include <limits>

#include "core/Errors.h"

#include "platform/Locale.h"

namespace tavo {
namespace {

TEST(DateUtils, DayNumbersRoundTrip) {
  EXPECT_EQ(EncodeDate(1899, 12, 30), 0);
  EXPECT_EQ(EncodeDate(1900, 1, 1), 2);
  EXPECT_EQ(EncodeDate(1950, 1, 1), 18264);
  EXPECT_EQ(EncodeDate(2000, 2, 29), 36585);
  int r = 1;
  EXPECT_FALSE(TryEncodeDate(2001, 2, 29, r));
  EXPECT_EQ(r, 0);
  for (int day = EncodeDate(1, 1, 1); day <= EncodeDate(9999, 12, 31); day += 997) {
    int y, m, d;
    DecodeDate(day, y, m, d);
    ASSERT_EQ(EncodeDate(y, m, d), day) << y << "-" << m << "-" << d;
  }
  int y, m, d;
  DecodeDate(EncodeDate(9999, 12, 31) + 0.5, y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 99991231);
  DecodeDate(EncodeDate(1, 1, 1), y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 10101);
  // A value read from a damaged file is no date: the program's error, not a cast overflow.
  for (double bad : {1e300, -1e300, std::numeric_limits<double>::quiet_NaN(), EncodeDate(9999, 12, 31) + 1.0,
                     EncodeDate(1, 1, 1) - 1.0})
    EXPECT_THROW(DecodeDate(bad, y, m, d), ERangeError) << bad;
  EXPECT_THROW(FormatDateTime("yyyy", 1e300), ERangeError);
  EXPECT_EQ(DayOfWeek(EncodeDate(2026, 12, 15)), 3);  // a Tuesday
}

TEST(DateUtils, FormatDateTime) {
  ScopedFormatSettings english{tFormatSettings{}};
  const tDateTime t = EncodeDate(2026, 3, 7) + EncodeTime(9, 5, 4, 32);
  EXPECT_EQ(FormatDateTime("yymmdd hh:nn:ss.zzz", t), "260307 09:05:04.032");
  EXPECT_EQ(FormatDateTime("hh:mm", t), "09:05");
  EXPECT_EQ(FormatDateTime("mmm d, yyyy", t), "Mar 7, 2026");
  EXPECT_EQ(DateToStr(t), "3/7/2026");
}

// "am/pm" and "a/p" give the half of the day in the case written and turn the hours
// before them to a 12-hour clock; "m" right after an hour (separators between) is minutes.
TEST(DateUtils, FormatDateTimeTwelveHourClock) {
  ScopedFormatSettings english{tFormatSettings{}};
  const tDateTime day = EncodeDate(2026, 3, 7);
  struct Case { const char* format; tDateTime value; const char* expected; };
  const Case cases[] = {
      {" hh:nn am/pm", day + EncodeTime(9, 5, 0, 0), " 09:05 am"},
      {" hh:nn am/pm", day + EncodeTime(21, 5, 0, 0), " 09:05 pm"},
      {" hh:nn am/pm ", day + EncodeTime(0, 30, 0, 0), " 12:30 am "},
      {"h:nn AM/PM", day + EncodeTime(12, 0, 0, 0), "12:00 PM"},
      {"h:nn a/p", day + EncodeTime(13, 1, 0, 0), "1:01 p"},
      {"h:nn ampm", day + EncodeTime(13, 1, 0, 0), "1:01 PM"},
      {"hh:nn", day + EncodeTime(21, 5, 0, 0), "21:05"},
      {"hh \"am/pm\"", day + EncodeTime(21, 5, 0, 0), "21 am/pm"},
      {"hh.mm", day + EncodeTime(21, 5, 0, 0), "21.05"},
      {"hh:nn:ss mm", day + EncodeTime(21, 5, 0, 0), "21:05:00 03"},
      {"a", day, "a"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatDateTime(c.format, c.value), c.expected) << c.format;
}

}  // namespace
}  // namespace tavo
