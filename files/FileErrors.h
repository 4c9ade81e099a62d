// The file layer's own: the system's reason for a failure, the messages a
// failed write throws, and a write that goes on until all of the data is
// written.
#pragma once
#include <sys/types.h>

#include <cerrno>

#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

#include "files/NewFiles.h"

namespace file_errors {

// The system's reason for errno, as "No space left on device".
inline std::string SystemReason(int error) {
  std::error_code ec(error, std::generic_category());
  return ec.message();
}

// A failure whose reason is ENOENT is a folder missing (TFolderMissingError).
[[noreturn]] inline void ThrowFailure(const std::string& text, int error) {
  if (error == ENOENT) throw TFolderMissingError(text + SystemReason(error));
  throw std::runtime_error(text + SystemReason(error));
}

[[noreturn]] inline void ThrowWriteError(const std::string& path, int error) {
  ThrowFailure("Cannot write \"" + path + "\": ", error);
}

[[noreturn]] inline void ThrowNotRegular(const std::string& path) {
  throw std::runtime_error("Cannot write \"" + path + "\": it is not a regular file");
}

[[noreturn]] inline void ThrowCreateError(const std::string& path, int error) {
  ThrowFailure("Cannot create file \"" + path + "\": ", error);
}

// Writes all of data to fd; 0, or the errno of the failure.
int WriteAll(int fd, std::string_view data);

// The permission bits of a new file: 0666 without the process's umask. The
// umask is read without being changed (it belongs to the whole process, and
// new files are made on several threads at once).
mode_t NewFileMode();

// The names of this program's temporary files carry a mark no user writes
// into a file name, so that taking over or removing temporary files never
// touches a hidden file of the user's (".Tom.vesk.backup",
// ".VeskGen.cfg.old"):
//   "." + name + kSaveMark               the one temporary file of saves of name
//   "." + name + kSaveMark + "-XXXXXX"   a fresh one, where that one is not to be had
//   "." + stem + ext + kNewMark + "-XXXXXX"
//                                        a new file's data before it is named
//   "." + name + kNamingMark + "-XXXXXX" the same, about to be renamed over name,
//                                        which its writer made empty to hold it
//                                        (on a file system without hard links)
// Besides these a sweep removes only the empty file under name that the
// naming file of a killed writer names, when no writer holds it (see
// RemoveLeftovers).
inline constexpr std::string_view kSaveMark = ".veskgen-save";
inline constexpr std::string_view kNewMark = ".veskgen-new";
inline constexpr std::string_view kNamingMark = ".veskgen-naming";

// The mkstemp pattern of a fresh temporary file of name with mark.
inline std::string TemporaryPattern(std::string_view name, std::string_view mark) {
  std::string pattern = ".";
  pattern.append(name).append(mark).append("-XXXXXX");
  return pattern;
}

// The name a temporary file of mark was made for: "Tom.vesk" of
// ".Tom.vesk.veskgen-new-Ab12Cd"; empty when entry is no fresh temporary
// name of mark (six letters or digits after the mark and "-").
std::string_view NameOfTemporary(std::string_view entry, std::string_view mark);

// A new temporary file made from the mkstemp pattern tmpl (which receives
// its name), open for reading and writing, mode 0600, and locked (flock) for
// as long as it is open: a file of this pattern whose lock can be taken is
// a leftover of a writer that was killed (see RemoveLeftoverSaves,
// RemoveLeftovers). -1 with errno set when none can be made.
int MakeLockedTemporary(std::string& tmpl);

// Sets the permission bits of fd; 0, or the errno of the failure. A file
// system that keeps no permission bits (FAT: ENOSYS, EPERM, EOPNOTSUPP)
// leaves the file as it made it, which is no failure.
int ChangeMode(int fd, mode_t mode);

// Removes, in folder, the temporary files of saves of name
// ("." + name + kSaveMark, "." + name + kSaveMark + "-XXXXXX") that killed
// writers left: regular files of this user with one link whose lock no
// running writer holds (RemoveLeftovers removes those of every name).
// Never throws; what cannot be removed is left alone.
void RemoveLeftoverSaves(const std::string& folder, const std::string& name);

}  // namespace file_errors
