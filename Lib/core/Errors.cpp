/*
 * Each helper throws ERangeError tagged with its kind; only range errors get the "Range check
 * error: " prefix.
 */
#include "core/Errors.h"

namespace tavo {

void RaiseRangeError(const std::string& what) {
  throw ERangeError(ERangeError::tKind::Range, "Range check error: " + what);
}

void RaiseOverflow(const std::string& what) { throw ERangeError(ERangeError::tKind::Overflow, what); }

void RaiseAssertion(const std::string& message) { throw ERangeError(ERangeError::tKind::Assertion, message); }

}  // namespace tavo
