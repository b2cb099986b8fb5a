#pragma once
// The program's one error type for broken limits: ranges, arithmetic overflow and
// assertions. Checked helpers raise it where a caller broke a stated limit; the
// application's general handler reports it (log line and message box).
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

namespace tavo {

class ERangeError : public std::runtime_error {
 public:
  enum class tKind { Range, Overflow, Assertion };
  ERangeError(tKind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  tKind Kind() const { return kind_; }

 private:
  tKind kind_;
};

[[noreturn]] void RaiseRangeError(const std::string& what);
[[noreturn]] void RaiseOverflow(const std::string& what);
[[noreturn]] void RaiseAssertion(const std::string& message);

// Raises a range error unless lo <= value <= hi.
template <class T, class U, class V>
inline void CheckRange(T value, U lo, V hi, const char* what) {
  if (value < lo || value > hi) RaiseRangeError(what);
}

inline void CheckAssert(bool condition, const char* message) {
  if (!condition) RaiseAssertion(message);
}

template <class T>
inline T CheckedAdd(T a, T b) {
  T r;
  if (__builtin_add_overflow(a, b, &r)) RaiseOverflow("Arithmetic overflow");
  return r;
}

template <class T>
inline T CheckedSub(T a, T b) {
  T r;
  if (__builtin_sub_overflow(a, b, &r)) RaiseOverflow("Arithmetic overflow");
  return r;
}

template <class T>
inline T CheckedMul(T a, T b) {
  T r;
  if (__builtin_mul_overflow(a, b, &r)) RaiseOverflow("Arithmetic overflow");
  return r;
}

// Converts with a check that the value fits the target type.
template <class To, class From>
inline To CheckedCast(From value) {
  To r;
  if (__builtin_add_overflow(value, From{0}, &r)) RaiseOverflow("Arithmetic overflow");
  return r;
}

}  // namespace tavo
