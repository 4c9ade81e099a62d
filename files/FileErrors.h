// The file layer's own: the system's reason for a failure, the messages a
// failed write throws, and a write that goes on until all of the data is
// written.
#pragma once
#include <sys/types.h>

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

// The permission bits of a new file: 0666 without the process's umask. The
// umask is read without being changed (it belongs to the whole process, and
// new files are made on several threads at once).
mode_t NewFileMode();

// A new temporary file made from the mkstemp pattern tmpl (which receives
// its name), open for reading and writing, mode 0600, and locked (flock) for
// as long as it is open: a file of this pattern whose lock can be taken is
// a leftover of a writer that was killed (see RemoveLeftoverTemporaries).
// -1 with errno set when none can be made.
int MakeLockedTemporary(std::string& tmpl);

// Removes, in folder, the leftover temporary files of this program's
// pattern, "." + name + "." + six letters or digits (with anyStem, any
// "." + stem + name + "." + six letters or digits: name ".vesk" takes the
// temporary files of every character file), whose lock no running writer
// holds: regular files of this user with one link only. Never throws; what
// cannot be removed is left alone.
void RemoveLeftoverTemporaries(const std::string& folder, const std::string& name, bool anyStem);

}  // namespace file_errors
