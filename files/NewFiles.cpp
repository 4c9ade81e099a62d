#include "files/NewFiles.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <stdexcept>

#include "files/FileErrors.h"

using namespace file_errors;

namespace {
// A new file under a temporary name of its own beside folder + stem + ext,
// not synced, with the usual bits of a new file; returns its path.
std::string WriteNamedTemporary(const std::string& folder, const std::string& stem,
                                const std::string& ext, std::string_view data) {
  std::string tmp = folder + "." + stem + ext + ".XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) ThrowCreateError(folder + stem + ext, errno);
  int error = WriteAll(fd, data);
  mode_t mask = ::umask(0);
  ::umask(mask);
  if (!error && ::fchmod(fd, 0666 & ~mask) != 0) error = errno;
  if (::close(fd) != 0 && !error) error = errno;
  if (error) {
    ::unlink(tmp.c_str());
    ThrowWriteError(folder + stem + ext, error);
  }
  return tmp;
}

// Gives the temporary file the name target unless a file of that name
// exists: false (and the temporary file kept) when it does.
bool RenameNoReplace(const std::string& temporary, const std::string& target) {
  if (::renameat2(AT_FDCWD, temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0)
    return true;
  if (errno == EEXIST) return false;
  if (errno != EINVAL && errno != ENOSYS) {
    const int error = errno;
    ::unlink(temporary.c_str());
    ThrowWriteError(target, error);
  }
  // A file system without the no-replace rename: a hard link fails the
  // same way on an existing name.
  if (::link(temporary.c_str(), target.c_str()) == 0) {
    ::unlink(temporary.c_str());
    return true;
  }
  if (errno == EEXIST) return false;
  // Nor hard links: the name is taken first by an exclusive create, then
  // the temporary file is renamed over that empty file of our own.
  const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0 && errno == EEXIST) return false;
  int error = errno;
  if (fd >= 0) {
    ::close(fd);
    if (::rename(temporary.c_str(), target.c_str()) == 0) return true;
    error = errno;
    ::unlink(target.c_str());
  }
  ::unlink(temporary.c_str());
  ThrowWriteError(target, error);
}

// Links the unnamed file fd in as name: by the descriptor itself where the
// kernel lets this process (the cheaper way), otherwise through its /proc
// name. -1 with errno set when it could not be linked.
std::atomic<bool> g_linkByDescriptor{true};
int LinkUnnamed(int fd, const char* name) {
  const bool byDescriptor = g_linkByDescriptor.load(std::memory_order_relaxed);
  if (byDescriptor) {
    if (::linkat(fd, "", AT_FDCWD, name, AT_EMPTY_PATH) == 0) return 0;
    // Older kernels refuse it to unprivileged processes (ENOENT); anything
    // else is the name's own answer.
    if (errno != ENOENT && errno != EPERM && errno != EINVAL) return -1;
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name, AT_SYMLINK_FOLLOW) != 0) return -1;
  if (byDescriptor) g_linkByDescriptor.store(false, std::memory_order_relaxed);
  return 0;
}

// A new unnamed file of folder (with a trailing "/"), open for writing;
// -1 with errno set when it cannot be made.
int OpenUnnamed(const std::string& folder) {
  return ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
}

// Links the unnamed file fd in under the first free name of stem + ext,
// stem + " (2)" + ext, ... in folder and closes it. Empty when the file
// cannot be named here (no /proc to name it by); throws when it cannot be
// linked.
std::optional<std::string> LinkAndClose(int fd, const std::string& folder, const std::string& stem,
                                        const std::string& ext) {
  std::string target = folder + stem + ext;
  int error = 0;
  // A folder holds far fewer files than this; the bound only keeps a
  // broken file system from looping for ever.
  for (long n = 2; n <= 1000000; ++n) {
    if (LinkUnnamed(fd, target.c_str()) == 0) {
      ::close(fd);
      return target;
    }
    if (errno != EEXIST) {
      const std::string self = "/proc/self/fd/" + std::to_string(fd);
      if (errno == ENOENT && ::access(self.c_str(), F_OK) != 0) {
        ::close(fd);
        return std::nullopt;
      }
      error = errno;
      break;
    }
    target = folder + stem + " (" + std::to_string(n) + ")" + ext;
  }
  ::close(fd);
  ThrowWriteError(target, error ? error : EEXIST);
}

// The nameless file: data written into an unnamed file of the folder, which
// is then linked in under the first free name; a link never replaces a name
// and the file has no name until it is whole. Empty when the file system
// cannot make unnamed files, or name them (the named temporary file is then
// used).
std::optional<std::string> WriteUnnamedThenLink(const std::string& folder, const std::string& stem,
                                                const std::string& ext, std::string_view data) {
  const int fd = OpenUnnamed(folder);
  if (fd < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
    ThrowCreateError(folder + stem + ext, errno);
  }
  if (const int error = WriteAll(fd, data)) {
    ::close(fd);
    ThrowWriteError(folder + stem + ext, error);
  }
  return LinkAndClose(fd, folder, stem, ext);
}
}  // namespace

TUnnamedFile TUnnamedFile::Write(const std::string& folder, std::string_view data) noexcept {
  const int fd = OpenUnnamed(folder);
  if (fd < 0) return {};
  TUnnamedFile file(fd);
  if (WriteAll(fd, data) != 0) file.Close();
  return file;
}

std::optional<std::string> TUnnamedFile::Link(const std::string& folder, const std::string& stem,
                                              const std::string& ext) {
  if (fd_ < 0) return std::nullopt;
  const int fd = fd_;
  fd_ = -1;
  return LinkAndClose(fd, folder, stem, ext);
}

TUnnamedFile& TUnnamedFile::operator=(TUnnamedFile&& other) noexcept {
  if (this != &other) {
    Close();
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

TUnnamedFile::~TUnnamedFile() { Close(); }

void TUnnamedFile::Close() noexcept {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
}

std::string WriteNewFileAtomic(const std::string& folder, const std::string& stem,
                               const std::string& ext, std::string_view data) {
  if (std::optional<std::string> written = WriteUnnamedThenLink(folder, stem, ext, data))
    return *written;
  std::string target = folder + stem + ext;
  const std::string tmp = WriteNamedTemporary(folder, stem, ext, data);
  for (long n = 2; n <= 1000000; ++n) {
    if (RenameNoReplace(tmp, target)) return target;
    target = folder + stem + " (" + std::to_string(n) + ")" + ext;
  }
  ::unlink(tmp.c_str());
  throw std::runtime_error("No free file name for \"" + folder + stem + ext + "\"");
}
