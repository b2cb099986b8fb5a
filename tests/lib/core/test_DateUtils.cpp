#include "core/DateUtils.h"

#include <gtest/gtest.h>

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
  for (int day = -700000; day < 3000000; day += 997) {
    int y, m, d;
    DecodeDate(day, y, m, d);
    if (y < 1 || y > 9999) continue;
    ASSERT_EQ(EncodeDate(y, m, d), day) << y << "-" << m << "-" << d;
  }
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

}  // namespace
}  // namespace tavo
