// The file layer's own: the system's reason for a failure, the messages a
// failed write throws, and a write that goes on until all of the data is
// written.
#pragma once
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

namespace file_errors {

// The system's reason for errno, as "No space left on device".
inline std::string SystemReason(int error) {
  std::error_code ec(error, std::generic_category());
  return ec.message();
}

[[noreturn]] inline void ThrowWriteError(const std::string& path, int error) {
  throw std::runtime_error("Cannot write \"" + path + "\": " + SystemReason(error));
}

[[noreturn]] inline void ThrowNotRegular(const std::string& path) {
  throw std::runtime_error("Cannot write \"" + path + "\": it is not a regular file");
}

[[noreturn]] inline void ThrowCreateError(const std::string& path, int error) {
  throw std::runtime_error("Cannot create file \"" + path + "\": " + SystemReason(error));
}

// Writes all of data to fd; 0, or the errno of the failure.
int WriteAll(int fd, std::string_view data);

}  // namespace file_errors
