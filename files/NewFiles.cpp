// New files that never replace one: their data written into an unnamed or
// a temporary file, then given the first free name.
#include "files/NewFiles.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <stdexcept>
#include <utility>

#include "files/FileErrors.h"
#include "files/TemporaryFiles.h"

using namespace file_errors;
using namespace temporary_files;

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

// A new file under a temporary name of its own in a folder, not synced,
// with the usual bits of a new file, still open and locked until it is
// renamed (so that no other writer takes it for a leftover).
struct TNamedTemporary {
  std::string Path;
  int Fd = -1;
  void Close() {
    if (Fd >= 0) ::close(Fd);
    Fd = -1;
  }
  // Removes the file and throws the write error of target.
  [[noreturn]] void Fail(const std::string& target, int error) {
    ::unlink(Path.c_str());
    ReturnInode();
    Close();
    ThrowWriteError(target, error);
  }
  ~TNamedTemporary() { Close(); }
};
// Writes data into a new temporary file beside folder + name:
// "." + name + mark + "-XXXXXX", the data of a new file (kNewMark), or the
// same about to hold name (kNamingMark: see NameNoReplace).
void WriteNamedTemporary(const std::string& folder, const std::string& name,
                         std::string_view mark, std::string_view data, TNamedTemporary& tmp) {
  tmp.Path = folder + TemporaryPattern(name, mark);
  if (!TakeInode()) ThrowCreateError(folder + name, errno);
  tmp.Fd = MakeLockedTemporary(tmp.Path);
  if (tmp.Fd < 0) {
    const int error = errno;
    ReturnInode();
    ThrowCreateError(folder + name, error);
  }
  int error = WriteAll(tmp.Fd, data);
  if (!error) error = ChangeMode(tmp.Fd, NewFileMode());
  if (error) tmp.Fail(folder + name, error);
}

// What the file system offers to give a file a name only while no file has
// it (the tests take them away).
std::atomic<bool> g_renameNoReplace{true};
// Set once a new file had to be named by holding its name (neither of
// them to be had): the next ones go straight to that way, their data
// written into a temporary file that names the name it will hold, which
// saves making that file and renaming the data into it for each. Where it
// is stale (another file system, with either of them) the names given are
// the same.
std::atomic<bool> g_holdNames{false};
// Called once a name is taken while the temporary file still has its own
// (the tests end the writer there); null: nothing.
std::atomic<void (*)(const std::string&)> g_nameTaken{nullptr};
void NameTaken(const std::string& path) {
  if (const auto taken = g_nameTaken.load(std::memory_order_relaxed)) taken(path);
}

int RenameNoReplace(const char* from, const char* to) {
  if (!g_renameNoReplace.load(std::memory_order_relaxed)) {
    errno = EINVAL;
    return -1;
  }
  return ::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE);
}

// Locks fd, the empty file just made to hold the name target (waiting for
// a sweep that locked it meanwhile). 0 once it is locked under that name;
// -1 when it lost the name first (a sweep took it for a leftover before it
// was locked, and removed it); the errno of a failed lock otherwise.
int LockHolder(int fd, const std::string& target) {
  while (::flock(fd, LOCK_EX) != 0)
    if (errno != EINTR) return errno;
  return StillNamed(fd, target) ? 0 : -1;
}

// Gives the temporary file the name folder + name unless a file of that
// name exists: false (and the temporary file kept) when it does, and also
// when the name, held by an empty file first (FAT), was lost before that
// file could be locked 100 times running (a sweep took each for a
// leftover): the caller goes on to the next name. Any other failure throws,
// the temporary file removed.
bool NameNoReplace(TNamedTemporary& tmp, const std::string& folder, const std::string& name) {
  const std::string target = folder + name;
  if (!g_holdNames.load(std::memory_order_relaxed)) {
    if (RenameNoReplace(tmp.Path.c_str(), target.c_str()) == 0) return true;
    if (errno == EEXIST) return false;
    if (errno != EINVAL && errno != ENOSYS) tmp.Fail(target, errno);
    // A file system without the no-replace rename: a hard link fails the
    // same way on an existing name. A writer killed between the link and
    // the unlink leaves the temporary name as a second link of the file
    // named, which the next sweep removes (RemoveLeftovers).
    if (HardLink(tmp.Path.c_str(), target.c_str()) == 0) {
      NameTaken(target);
      ::unlink(tmp.Path.c_str());
      return true;
    }
    if (errno == EEXIST) return false;
    g_holdNames.store(true, std::memory_order_relaxed);
  }
  // Nor hard links (FAT): the name is held first by an exclusive create of
  // an empty file, then the temporary file is renamed over it. Before that
  // the temporary file takes a name that says which name it is about to
  // hold (kNamingMark): a writer killed between the two leaves the empty
  // file beside that temporary file, and the next sweep removes both. The
  // empty file is kept open and locked until the data has the name: a
  // sweep removes only one whose lock it can take, so never the name a
  // running writer holds (which a third writer would then take, and lose
  // its file to this one's rename).
  struct stat st {};
  if (::lstat(target.c_str(), &st) == 0) return false;
  if (NameOfTemporary(tmp.Path.substr(folder.size()), kNamingMark) != name) {
    std::string naming = folder + TemporaryPattern(name, kNamingMark);
    const int fd = MakeLockedTemporary(naming);
    if (fd < 0) tmp.Fail(target, errno);
    // The data's own lock (tmp.Fd) goes with it to the new name.
    const bool renamed = ::rename(tmp.Path.c_str(), naming.c_str()) == 0;
    const int error = errno;
    if (!renamed) ::unlink(naming.c_str());
    ::close(fd);
    if (!renamed) tmp.Fail(target, error);
    tmp.Path = std::move(naming);
  }
  for (int attempt = 0; attempt < 100; ++attempt) {
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
      if (errno == EEXIST) return false;
      tmp.Fail(target, errno);
    }
    int error = LockHolder(fd, target);
    if (error < 0) {
      ::close(fd);  // lost before it was locked: the name is tried again
      continue;
    }
    if (!error) {
      NameTaken(target);
      if (::rename(tmp.Path.c_str(), target.c_str()) == 0) {
        ::close(fd);  // its lock goes once the data has the name
        return true;
      }
      error = errno;
    }
    // The empty file made here goes (it still has the name).
    if (StillNamed(fd, target)) ::unlink(target.c_str());
    ::close(fd);
    tmp.Fail(target, error);
  }
  return false;  // taken from under it again and again: the next name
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
  const char* path = folder.empty() ? "." : folder.c_str();
  int fd = ::open(path, O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
  // A folder removed after its name was looked up answers EPERM on ext4
  // ("cannot create files in a deleted directory"), as a folder that may
  // not be written would: looked at again through a descriptor of its own,
  // a folder with no name left is said to be missing, as it is.
  if (fd < 0 && errno == EPERM) {
    const int dir = ::open(path, O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) {
      if (errno != ENOENT) errno = EPERM;
    } else {
      fd = ::openat(dir, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
      struct stat st {};
      if (fd < 0 && errno == EPERM && ::fstat(dir, &st) == 0 && st.st_nlink == 0) errno = ENOENT;
      const int error = errno;
      ::close(dir);
      errno = error;
    }
  }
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
  std::string name = stem + ext;
  long n = 2;
  const auto next = [&] { name = stem + " (" + std::to_string(n++) + ")" + ext; };
  // The lock of the temporary file is held until it has its name.
  TNamedTemporary tmp;
  if (g_holdNames.load(std::memory_order_relaxed)) {
    // The name to hold: the first one free now.
    struct stat st {};
    while (n <= 1000000 && ::lstat((folder + name).c_str(), &st) == 0) next();
    WriteNamedTemporary(folder, name, kNamingMark, data, tmp);
  } else {
    WriteNamedTemporary(folder, name, kNewMark, data, tmp);
  }
  while (n <= 1000000) {
    if (NameNoReplace(tmp, folder, name)) return folder + name;
    next();
  }
  ::unlink(tmp.Path.c_str());
  ReturnInode();
  throw std::runtime_error("No free file name for \"" + folder + stem + ext + "\"");
}

void SetUnnamedFilesForTesting(bool available) { g_unnamedFiles.store(available); }

void SetNamingForTesting(bool renameNoReplace, bool hardLinks) {
  g_renameNoReplace.store(renameNoReplace);
  SetHardLinksForTests(hardLinks);
  g_holdNames.store(false);
}

void SetNameTakenForTesting(void (*taken)(const std::string& path)) { g_nameTaken = taken; }

void SetInodeLimitForTesting(int64_t inodes) {
  g_inodesLeft.store(inodes < 0 ? 0 : inodes);
  g_inodesLimited.store(inodes >= 0);
}
