#pragma once
// Text-to-number readers of the print settings and the print dialog.
#include <cstdint>
#include <string>

namespace tavo {

// The integer in a text: leading other characters skipped, thousands separators passed
// over, saturating at the 32-bit limits; 0 when there is none.
std::int32_t PrintParseInt(const std::string& text);
// The integer before the first delimiter; Text keeps what follows it (empty when none).
std::int32_t PrintNextIntField(std::string& text, char delimiter);
// Hexadecimal digits after an optional "#" or "$", up to the first other character.
std::uint32_t PrintHexValue(const std::string& text);
// A number with the locale's decimal and thousands separators; 0 when unparsable.
double PrintParseFloat(const std::string& text);

}  // namespace tavo
