#pragma once
// The 20 named colours and "$" hex colour texts.
#include <string>
#include <string_view>

#include "core/QorUtilsTypes.h"

namespace tavo {

// A colour name in any case, or "$" followed by hex digits; anything else gives 0 (black).
tColor ColorFromName(std::string_view text);
// The mixed-case name ("Navy"), else "$" followed by 8 upper-case hex digits.
std::string ColorToName(tColor color);

}  // namespace tavo
