#pragma once
// Calendar arithmetic on date-times: days since 1899-12-30, the fraction being the time.
#include <string>

#include "platform/Clock.h"

namespace tavo {

bool IsLeapYear(int year);
int DaysInMonth(int year, int month);
bool IsValidDate(int year, int month, int day);
// The day number of a date; the date must be valid (1..9999).
int EncodeDate(int year, int month, int day);
// False when the date is invalid (the result is then 0).
bool TryEncodeDate(int year, int month, int day, int& result);
// Raises ERangeError for a value outside 0001-01-01 .. 9999-12-31 or not a number.
void DecodeDate(tDateTime date, int& year, int& month, int& day);
double EncodeTime(int hour, int minute, int second, int ms);
void DecodeTime(tDateTime time, int& hour, int& minute, int& second, int& ms);
// 1 = Sunday .. 7 = Saturday.
int DayOfWeek(tDateTime date);

// Date and time as text with the format letters yy, yyyy, m, mm, mmm, d, dd, ddd, h, hh,
// n, nn, s, ss, z, zzz, am/pm, a/p and ampm (the hours before them on a 12-hour clock);
// "/" stands for the locale's date separator; text in quotes is copied. "m" right after
// an hour (only non-letters between) is minutes.
std::string FormatDateTime(const std::string& format, tDateTime value);
// The date in the locale's short date format.
std::string DateToStr(tDateTime date);

}  // namespace tavo
