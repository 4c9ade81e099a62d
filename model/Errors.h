// The one range-error exception of the program and the checked narrowing
// every store into a record field goes through.
#pragma once
#include <limits>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

class RangeError : public std::runtime_error {
public:
  explicit RangeError(const std::string& what) : std::runtime_error(what) {}
};

// The throws of the checks below, kept out of line so the checks stay small
// enough to inline in the hot loops.
[[noreturn, gnu::cold]] void ThrowRangeCheck(const char* what);
[[noreturn, gnu::cold]] void ThrowRangeCheckValue(const char* what, long long v);
[[noreturn, gnu::cold]] void ThrowRangeCheckValue(const char* what, unsigned long long v);

// Converts v to T, or throws RangeError when it does not fit.
template <typename T, typename V>
inline T checked_narrow(V v, const char* what = "value") {
  static_assert(std::is_integral_v<T> && std::is_arithmetic_v<V>);
  if constexpr (std::is_floating_point_v<V>) {
    if (!(v >= static_cast<V>(std::numeric_limits<T>::min()) &&
          v <= static_cast<V>(std::numeric_limits<T>::max()))) [[unlikely]]
      ThrowRangeCheck(what);
    return static_cast<T>(v);
  } else {
    if (!std::in_range<T>(v)) [[unlikely]] {
      if constexpr (std::is_signed_v<V>)
        ThrowRangeCheckValue(what, static_cast<long long>(v));
      else
        ThrowRangeCheckValue(what, static_cast<unsigned long long>(v));
    }
    return static_cast<T>(v);
  }
}

// Throws RangeError unless lo <= v <= hi.
template <typename V>
inline void check_range(V v, V lo, V hi, const char* what = "index") {
  if (v < lo || v > hi) [[unlikely]]
    ThrowRangeCheck(what);
}
