/*
 * Tests PackedDateToDate, which turns a 16-bit packed date into a day number, clamping a bad month
 * or day, and MdyToDate, which reads month/day/year text and gives 0 when it cannot.
 */
#include "core/QorUtilsDates.h"

#include <gtest/gtest.h>

#include "core/DateUtils.h"

namespace tavo {
namespace {

// The year since 1950 sits in bits 9 and up, the month in bits 5 to 8 and the day in bits 0 to 4.
// So 0 is 1950-01-01, and 0xFFFF is 1950 + 127 = 2077 with month 15 clamped to 12 and day 31.
tPackedDate Pack(int year, int month, int day) {
  return static_cast<tPackedDate>(((year - 1950) << 9) | (month << 5) | day);
}

TEST(QorUtilsDates, PackedDateToDate) {
  struct Case { tPackedDate packed; int year, month, day; };
  const Case cases[] = {
      {Pack(2024, 1, 2), 2024, 1, 2},
      {Pack(1950, 1, 1), 1950, 1, 1},
      {Pack(2077, 12, 31), 2077, 12, 31},
      {Pack(2024, 2, 29), 2024, 2, 29},
      // Day 0 and month 0 or 13..15 are clamped.
      {Pack(2024, 3, 0), 2024, 3, 1},
      {Pack(2024, 0, 5), 2024, 1, 5},
      {Pack(2024, 13, 5), 2024, 12, 5},
      {Pack(2024, 15, 31), 2024, 12, 31},
      // A day beyond the month's length is its last day (leap years by the calendar).
      {Pack(2023, 2, 31), 2023, 2, 28},
      {Pack(2000, 2, 30), 2000, 2, 29},
      {Pack(2024, 4, 31), 2024, 4, 30},
  };
  for (const Case& c : cases)
    EXPECT_EQ(PackedDateToDate(c.packed), EncodeDate(c.year, c.month, c.day)) << c.year << "-" << c.month << "-" << c.day;
  EXPECT_EQ(PackedDateToDate(Pack(2024, 1, 2)), 45293);
  EXPECT_EQ(PackedDateToDate(0), EncodeDate(1950, 1, 1));
  EXPECT_EQ(PackedDateToDate(0xFFFF), EncodeDate(2077, 12, 31));
}

TEST(QorUtilsDates, MdyToDate) {
  struct Case { const char* text; int expected; };
  // A two-digit year is accepted only with a zero-padded month and day, and a year of 00 is
  // refused. Dates that do not exist, such as February 30 and month 13 or 0, give 0.
  const Case cases[] = {
      {"01/02/24", EncodeDate(2024, 1, 2)},
      {"1/2/24", 0},
      {"1/2/2024", EncodeDate(2024, 1, 2)},
      {"12/31/1999", EncodeDate(1999, 12, 31)},
      {"02/30/2024", 0},
      {"13/01/2024", 0},
      {"00/01/2024", 0},
      {"01/02/00", 0},
      {"garbage!", 0},
      {"", 0},
      {"02/29/2024", EncodeDate(2024, 2, 29)},
  };
  for (const Case& c : cases) EXPECT_EQ(MdyToDate(c.text), c.expected) << c.text;
}

}  // namespace
}  // namespace tavo
