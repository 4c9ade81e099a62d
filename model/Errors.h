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

// Converts v to T, or throws RangeError when it does not fit.
template <typename T, typename V>
T checked_narrow(V v, const char* what = "value") {
  static_assert(std::is_integral_v<T> && std::is_arithmetic_v<V>);
  if constexpr (std::is_floating_point_v<V>) {
    if (!(v >= static_cast<V>(std::numeric_limits<T>::min()) &&
          v <= static_cast<V>(std::numeric_limits<T>::max())))
      throw RangeError(std::string("Range check error: ") + what);
    return static_cast<T>(v);
  } else {
    if (!std::in_range<T>(v))
      throw RangeError(std::string("Range check error: ") + what + " = " + std::to_string(v));
    return static_cast<T>(v);
  }
}

// Throws RangeError unless lo <= v <= hi.
template <typename V>
void check_range(V v, V lo, V hi, const char* what = "index") {
  if (v < lo || v > hi)
    throw RangeError(std::string("Range check error: ") + what);
}
