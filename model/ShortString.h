// A fixed-capacity text as stored in records and files: one length byte and
// N character bytes (Windows-1252). Bytes past the length are kept as they are.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

template <std::size_t N>
struct ShortString {
  static_assert(N >= 1 && N <= 255);
  uint8_t len;
  char data[N];

  static constexpr std::size_t capacity() { return N; }
  // The stored length, clamped to the capacity (a file may hold anything).
  std::size_t length() const { return len > N ? N : len; }
  std::string str() const { return std::string(data, length()); }
  std::string_view view() const { return std::string_view(data, length()); }
  // Stores at most N characters; the bytes after them are left as they were.
  void set(std::string_view s) {
    std::size_t n = std::min(s.size(), N);
    std::memcpy(data, s.data(), n);
    len = static_cast<uint8_t>(n);
  }
  ShortString& operator=(std::string_view s) {
    set(s);
    return *this;
  }
  bool empty() const { return length() == 0; }
  // Writes the length back within the capacity (used after reading a file).
  void clamp() {
    if (len > N) len = static_cast<uint8_t>(N);
  }
};
