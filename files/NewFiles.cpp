#include "files/NewFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <vector>

#include "files/FileErrors.h"

using namespace file_errors;

namespace {
// What tests set (SetUnnamedFilesForTesting, SetInodeLimitForTesting).
std::atomic<bool> g_unnamedFiles{true};
std::atomic<bool> g_inodesLimited{false};
std::atomic<int64_t> g_inodesLeft{0};

// A new file takes an inode; false with errno ENOSPC when a test made them
// run out.
bool TakeInode() {
  if (!g_inodesLimited.load()) return true;
  if (g_inodesLeft.fetch_sub(1) > 0) return true;
  g_inodesLeft.fetch_add(1);
  errno = ENOSPC;
  return false;
}
// A new file dropped without a name gives its inode back.
void ReturnInode() {
  if (g_inodesLimited.load()) g_inodesLeft.fetch_add(1);
}

// A new file under a temporary name of its own beside folder + stem + ext,
// not synced, with the usual bits of a new file, still open and locked
// until it is renamed (so that no other writer takes it for a leftover).
struct TNamedTemporary {
  std::string Path;
  int Fd = -1;
  void Close() {
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
  }
  ~TNamedTemporary() { Close(); }
};
void WriteNamedTemporary(const std::string& folder, const std::string& stem,
                         const std::string& ext, std::string_view data, TNamedTemporary& tmp) {
  tmp.Path = folder + "." + stem + ext + ".XXXXXX";
  if (!TakeInode()) ThrowCreateError(folder + stem + ext, errno);
  tmp.Fd = MakeLockedTemporary(tmp.Path);
  if (tmp.Fd < 0) {
    const int error = errno;
    ReturnInode();
    ThrowCreateError(folder + stem + ext, error);
  }
  int error = WriteAll(tmp.Fd, data);
  if (!error && ::fchmod(tmp.Fd, NewFileMode()) != 0) error = errno;
  if (error) {
    ::unlink(tmp.Path.c_str());
    ReturnInode();
    tmp.Close();
    ThrowWriteError(folder + stem + ext, error);
  }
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
    ReturnInode();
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
  ReturnInode();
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
  if (!g_unnamedFiles.load()) {
    errno = EOPNOTSUPP;
    return -1;
  }
  if (!TakeInode()) return -1;
  const int fd =
      ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  if (fd < 0) {
    const int error = errno;
    ReturnInode();
    errno = error;
  }
  return fd;
}
// Closes an unnamed file that was not given a name.
void DropUnnamed(int fd) {
  ::close(fd);
  ReturnInode();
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
        DropUnnamed(fd);
        return std::nullopt;
      }
      error = errno;
      break;
    }
    target = folder + stem + " (" + std::to_string(n) + ")" + ext;
  }
  DropUnnamed(fd);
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
    DropUnnamed(fd);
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
  if (fd_ >= 0) DropUnnamed(fd_);
  fd_ = -1;
}

std::string WriteNewFileAtomic(const std::string& folder, const std::string& stem,
                               const std::string& ext, std::string_view data) {
  if (std::optional<std::string> written = WriteUnnamedThenLink(folder, stem, ext, data))
    return *written;
  std::string target = folder + stem + ext;
  // The lock of the temporary file is held until it has its name.
  TNamedTemporary tmp;
  WriteNamedTemporary(folder, stem, ext, data, tmp);
  for (long n = 2; n <= 1000000; ++n) {
    if (RenameNoReplace(tmp.Path, target)) return target;
    target = folder + stem + " (" + std::to_string(n) + ")" + ext;
  }
  ::unlink(tmp.Path.c_str());
  ReturnInode();
  throw std::runtime_error("No free file name for \"" + folder + stem + ext + "\"");
}

void RemoveLeftoverNewFiles(const std::string& folder, const std::string& ext) {
  RemoveLeftoverTemporaries(folder, ext, true);
}

void SetUnnamedFilesForTesting(bool available) { g_unnamedFiles.store(available); }

void SetInodeLimitForTesting(int64_t inodes) {
  g_inodesLeft.store(inodes < 0 ? 0 : inodes);
  g_inodesLimited.store(inodes >= 0);
}

int file_errors::MakeLockedTemporary(std::string& tmpl) {
  const std::string pattern = tmpl;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmpl = pattern;
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // A sweep of leftovers (RemoveLeftoverTemporaries) may have taken the
    // new file for one between its making and its lock: the lock is then
    // taken, or the name gone or another file's; a fresh name is taken.
    struct stat held {}, named {};
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
        ::lstat(tmpl.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino)
      return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

namespace {
// name is "." + (a stem, with anyStem) + suffix + "." + six letters or
// digits: the pattern of this program's temporary files.
bool IsTemporaryName(const std::string& name, const std::string& suffix, bool anyStem) {
  constexpr std::size_t kRandom = 6;
  const std::size_t fixed = 1 + suffix.size() + 1 + kRandom;
  if (name.size() < fixed || (!anyStem && name.size() != fixed) ||
      (anyStem && name.size() == fixed) || name[0] != '.')
    return false;
  const std::size_t dot = name.size() - kRandom - 1;
  if (name[dot] != '.' || name.compare(dot - suffix.size(), suffix.size(), suffix) != 0)
    return false;
  for (std::size_t i = dot + 1; i < name.size(); ++i)
    if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
  return true;
}
}  // namespace

void file_errors::RemoveLeftoverTemporaries(const std::string& folder, const std::string& name,
                                            bool anyStem) {
  const int dir =
      ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir < 0) return;
  DIR* listing = ::fdopendir(dir);
  if (!listing) {
    ::close(dir);
    return;
  }
  std::vector<std::string> found;
  while (const dirent* e = ::readdir(listing)) {
    const std::string entry = e->d_name;
    if (IsTemporaryName(entry, name, anyStem)) found.push_back(entry);
  }
  for (const std::string& entry : found) {
    struct stat named {}, held {};
    if (::fstatat(dir, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
        !S_ISREG(named.st_mode) || named.st_uid != ::geteuid() || named.st_nlink != 1)
      continue;
    const int fd =
        ::openat(dir, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) continue;
    // A writer holds the lock of its temporary file from its making to its
    // naming: a lock to be had is a writer's that is gone. The name must
    // still be that file once the lock is held.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
        ::fstatat(dir, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino && held.st_nlink == 1)
      ::unlinkat(dir, entry.c_str(), 0);
    ::close(fd);
  }
  ::closedir(listing);  // closes dir as well
}
