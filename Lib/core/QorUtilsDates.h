#pragma once
// Packed dates and month/day/year texts to day numbers.
#include <cstdint>
#include <string_view>

#include "core/QorUtilsTypes.h"
#include "platform/Clock.h"

namespace tavo {

// The day number (days since 1899-12-30) of a packed date: month clamped to 1..12, year
// 1950 + bits 9-15, day clamped to 1..the days of that month.
std::uint16_t PackedDateToDate(tPackedDate packed);
// Month "/" day "/" year of at least 8 characters; years 1 to 99 get 2000 added.
// 0 for an invalid date or a shorter text.
tDateTime MdyToDate(std::string_view text);

}  // namespace tavo
