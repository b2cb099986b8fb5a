/*
 * Converts between calendar dates and day numbers counted from 1899-12-30, splits the fraction of
 * a day into clock fields, and renders both through a letter-driven format. FormatDateTime decodes
 * the value once with DecodeDate and DecodeTime, then walks the format left to right, handing each
 * run of one letter to a case of its switch. The helpers in the unnamed namespace look ahead for
 * the half-day markers that put hours on the 12-hour clock. DecodeDate raises on out-of-range
 * values, so formatting such a value raises too.
 */
#include "core/DateUtils.h"

#include <cmath>
#include <cstdio>

#include "core/Errors.h"
#include "platform/Locale.h"

namespace tavo {

namespace {
const char* const kShortMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
const char* const kShortDays[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDays[] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// Days from 0001-01-01 to 1899-12-30.
constexpr int kDateDelta = 693594;

// True when format holds `what` (lower case) at pos, ignoring ASCII case.
bool HasAt(const std::string& format, size_t pos, const char* what) {
  // OR-ing 0x20 lowers ASCII capitals, so "AM/PM" and "am/pm" both match; running past the end of
  // format counts as a mismatch.
  for (size_t j = 0; what[j] != '\0'; ++j)
    if (pos + j >= format.size() || (format[pos + j] | 0x20) != what[j]) return false;
  return true;
}

bool IsHalfDayAt(const std::string& format, size_t pos) {
  return HasAt(format, pos, "am/pm") || HasAt(format, pos, "a/p") || HasAt(format, pos, "ampm");
}

// An hour uses the 12-hour clock when the first "a" or "h" after it (outside quotes)
// begins "am/pm", "a/p" or "ampm".
bool TwelveHourAfter(const std::string& format, size_t pos) {
  char quote = 0;
  // Quoted text is skipped so that an "a" inside it does not count; a following "h" starts another
  // hour token and ends the search.
  for (size_t j = pos; j < format.size(); ++j) {
    const char c = format[j];
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if ((c | 0x20) == 'a') {
      return IsHalfDayAt(format, j);
    } else if ((c | 0x20) == 'h') {
      return false;
    }
  }
  return false;
}
}  // namespace

// Gregorian rule: 1900 is not a leap year, 2000 is.
bool IsLeapYear(int year) { return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0); }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // A month outside 1..12 has 0 days, so IsValidDate rejects it for every day.
  if (month < 1 || month > 12) return 0;
  return days[month - 1] + (month == 2 && IsLeapYear(year) ? 1 : 0);
}

bool IsValidDate(int year, int month, int day) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month);
}

bool TryEncodeDate(int year, int month, int day, int& result) {
  result = 0;
  if (!IsValidDate(year, month, day)) return false;
  int days = day;
  for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
  const int y = year - 1;
  // Days before the year on the Gregorian calendar, plus the day of the year, minus the offset.
  // 1899-12-30 gives 1898*365 + 474 - 18 + 4 + 364 - 693594 = 0, and 0001-01-01 gives -693593, the
  // lower bound of DecodeDate.
  result = y * 365 + y / 4 - y / 100 + y / 400 + days - kDateDelta;
  return true;
}

int EncodeDate(int year, int month, int day) {
  int result = 0;
  // An invalid date leaves result at 0 and is not reported here.
  TryEncodeDate(year, month, day, result);
  return result;
}

void DecodeDate(tDateTime date, int& year, int& month, int& day) {
  // 0001-01-01 .. 9999-12-31; anything else (NaN included) is no date.
  if (!(date >= -693593.0 && date < 2958466.0)) RaiseRangeError("Invalid date");
  // Civil-from-days on the proleptic Gregorian calendar.
  const long long daysSince1970 = static_cast<long long>(std::floor(date)) - 25569;
  // 25569 is the day number of 1970-01-01. Adding 719468 counts days from 0000-03-01, so each year
  // starts in March and its leap day falls at its end.
  const long long zz = daysSince1970 + 719468;
  // Eras are 400-year blocks of 146097 days; the subtraction makes the division round down for
  // negative zz.
  const long long era = (zz >= 0 ? zz : zz - 146096) / 146097;
  const long long doe = zz - era * 146097;
  // Gives the year of the era from the day of the era, correcting for the 4-, 100- and 400-year
  // leap days; doy and mp then give the day and month of a March-based year.
  const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long long y = yoe + era * 400;
  const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long long mp = (5 * doy + 2) / 153;
  // Traced for date 0: zz 693899, era 4, doe 109511, yoe 299, doy 304 and mp 9 give day 30, month
  // 12, year 1899.
  day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  year = static_cast<int>(y + (month <= 2 ? 1 : 0));
}

double EncodeTime(int hour, int minute, int second, int ms) {
  // 12:00 gives 43200000 / 86400000 = 0.5.
  return (((hour * 60.0 + minute) * 60.0 + second) * 1000.0 + ms) / 86400000.0;
}

void DecodeTime(tDateTime time, int& hour, int& minute, int& second, int& ms) {
  const double frac = std::fabs(time - std::floor(time));
  long long total = std::llround(frac * 86400000.0);
  // A fraction that rounds to a whole day would give hour 24, so it is held at 23:59:59.999
  // instead.
  if (total >= 86400000LL) total = 86399999LL;
  ms = static_cast<int>(total % 1000);
  total /= 1000;
  second = static_cast<int>(total % 60);
  total /= 60;
  minute = static_cast<int>(total % 60);
  hour = static_cast<int>(total / 60);
}

int DayOfWeek(tDateTime date) {
  // The double modulo keeps negative day numbers in 0..6. Day 0 gives (-1 % 7 + 7) % 7 = 6, so 7,
  // Saturday.
  const long long d = static_cast<long long>(std::floor(date));
  // 1899-12-30 was a Saturday.
  return static_cast<int>(((d - 1) % 7 + 7) % 7) + 1;
}

std::string FormatDateTime(const std::string& format, tDateTime value) {
  int year, month, day, hour, minute, second, ms;
  DecodeDate(value, year, month, day);
  DecodeTime(value, hour, minute, second, ms);
  std::string out;
  char buf[16];
  // Whether the last letter token was an hour: an "m" right after one is minutes.
  bool lastWasHour = false;
  size_t i = 0;
  // Counts the letters equal to c, in either case, starting at the current i, which it reads by
  // reference.
  auto runOf = [&](char c) {
    size_t n = 0;
    while (i + n < format.size() && (format[i + n] | 0x20) == c) ++n;
    return n;
  };
  while (i < format.size()) {
    const char c = format[i];
    const char lc = static_cast<char>(c | 0x20);
    if (c == '"' || c == '\'') {
      // A quote with no closing partner copies the rest of the format.
      const size_t end = format.find(c, i + 1);
      out += format.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
      i = end == std::string::npos ? format.size() : end + 1;
      continue;
    }
    if (c == '/') {
      out += FormatSettings().DateSeparator;
      ++i;
      continue;
    }
    const bool letter = lc >= 'a' && lc <= 'z';
    // wasHour holds the state from before this token. Every letter updates lastWasHour, and
    // non-letters such as ':' leave it as it is, so "h:mm" prints minutes.
    const bool wasHour = lastWasHour;
    if (letter) lastWasHour = lc == 'h';
    size_t n;
    switch (lc) {
      case 'y':
        n = runOf('y');
        // One or two y print two digits (2024 as 24); three or more print four.
        if (n <= 2) std::snprintf(buf, sizeof buf, "%02d", year % 100);
        else std::snprintf(buf, sizeof buf, "%04d", year);
        out += buf;
        i += n;
        break;
      case 'm':
        n = runOf('m');
        // Only one or two m after an hour are minutes; "mmm" there still prints a month name.
        if (wasHour && n <= 2) {
          std::snprintf(buf, sizeof buf, n == 1 ? "%d" : "%02d", minute);
          out += buf;
        } else if (n == 1 || n == 2) {
          std::snprintf(buf, sizeof buf, n == 1 ? "%d" : "%02d", month);
          out += buf;
        } else {
          out += n == 3 ? kShortMonths[month - 1] : kLongMonths[month - 1];
        }
        i += n;
        break;
      case 'd':
        n = runOf('d');
        if (n <= 2) {
          std::snprintf(buf, sizeof buf, n == 1 ? "%d" : "%02d", day);
          out += buf;
        } else if (n == 3) {
          out += kShortDays[DayOfWeek(value) - 1];
        } else {
          out += kLongDays[DayOfWeek(value) - 1];
        }
        i += n;
        break;
      case 'h': {
        n = runOf('h');
        int h = hour;
        // On the 12-hour clock 0 becomes 12 and 13..23 become 1..11; 12 stays 12.
        if (TwelveHourAfter(format, i + n)) h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
        std::snprintf(buf, sizeof buf, n == 1 ? "%d" : "%02d", h);
        out += buf;
        i += n;
        break;
      }
      case 'n':
        n = runOf('n');
        std::snprintf(buf, sizeof buf, n == 1 ? "%d" : "%02d", minute);
        out += buf;
        i += n;
        break;
      case 's':
        n = runOf('s');
        std::snprintf(buf, sizeof buf, n == 1 ? "%d" : "%02d", second);
        out += buf;
        i += n;
        break;
      case 'z':
        n = runOf('z');
        // Three or more z pad the milliseconds to three digits; fewer print them bare.
        std::snprintf(buf, sizeof buf, n >= 3 ? "%03d" : "%d", ms);
        out += buf;
        i += n;
        break;
      case 'a':
        // The half of the day in the case written ("am"/"pm", "a"/"p"); "ampm" in capitals.
        if (HasAt(format, i, "am/pm")) {
          // The two letters are copied from the format itself, so the case written is kept:
          // "AM/PM" at 14:00 gives "PM".
          out += format.substr(hour >= 12 ? i + 3 : i, 2);
          i += 5;
        } else if (HasAt(format, i, "a/p")) {
          out += format[hour >= 12 ? i + 2 : i];
          i += 3;
        } else if (HasAt(format, i, "ampm")) {
          out += hour >= 12 ? "PM" : "AM";
          i += 4;
        } else {
          // An "a" that begins no marker is copied as written.
          out += c;
          ++i;
        }
        break;
      default:
        out += c;
        ++i;
        break;
    }
  }
  return out;
}

std::string DateToStr(tDateTime date) { return FormatDateTime(FormatSettings().ShortDateFormat, date); }

}  // namespace tavo
