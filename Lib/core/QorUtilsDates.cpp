/*
 * Turns packed dates and month/day/year texts into day numbers, clamping a packed date into a
 * valid one and rejecting an invalid text date as 0.
 */
#include "core/QorUtilsDates.h"

#include <string>

#include "core/DateUtils.h"
#include "core/Errors.h"
#include "core/QorUtilsText.h"

namespace tavo {

std::uint16_t PackedDateToDate(tPackedDate packed) {
  const int year = ((packed >> 9) & 0x7F) + 1950;
  int month = (packed >> 5) & 0x0F;
  if (month < 1) month = 1;
  if (month > 12) month = 12;
  int day = packed & 0x1F;
  if (day < 1) day = 1;
  // Example: 37471 holds 73, 2 and 31, which gives 2023-02-28 once the day is clamped.
  const int last = DaysInMonth(year, month);
  if (day > last) day = last;
  return CheckedCast<std::uint16_t>(EncodeDate(year, month, day));
}

tDateTime MdyToDate(std::string_view text) {
  if (text.size() < 8) return 0;
  std::string rest(text);
  const int month = NextIntField(rest, "/");
  const int day = NextIntField(rest, "/");
  int year = ParseInt(rest);
  // Example: "12/31/24" reads 12, 31 and 24, so the year becomes 2024.
  if (year >= 1 && year <= 99) year += 2000;
  int result = 0;
  if (!TryEncodeDate(year, month, day, result)) return 0;
  return result;
}

}  // namespace tavo
