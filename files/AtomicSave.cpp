#include "files/AtomicSave.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <thread>

#include "files/FileErrors.h"

namespace fs = std::filesystem;
using namespace file_errors;

int file_errors::WriteAll(int fd, std::string_view data) {
  std::size_t done = 0;
  while (done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno != EINTR) return errno;
      continue;
    }
    done += static_cast<std::size_t>(n);
  }
  return 0;
}

namespace {

// How long a save waits for another writer of the same file to finish.
std::chrono::milliseconds g_saveLockWait{5000};

// The sync of the folder after the rename (the tests put a failing one in).
int (*g_folderSync)(int) = ::fsync;

// A name a save may replace: nothing there yet, or a regular file.
// False with errno set when the name cannot be looked at, with errno 0 when
// it is something else.
bool MayReplace(const std::string& name) {
  struct stat st {};
  if (::lstat(name.c_str(), &st) != 0) return errno == ENOENT;
  errno = 0;
  return S_ISREG(st.st_mode);
}

// The file a write to path lands in: path itself, or, when path is a
// symbolic link (a character or configuration kept elsewhere and linked),
// the file the links lead to, so that the link stays a link. A save never
// replaces what is not a regular file: a link to a device, a FIFO or a
// folder (a settings file linked to a null device to keep it unwritten), or
// a loop of links, is refused with a message naming path.
fs::path WriteTarget(const std::string& path) {
  fs::path target = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) {
      if (MayReplace(target.string())) return target;
      if (errno != 0) ThrowWriteError(path, errno);  // cannot even be looked at
      if (target == fs::path(path)) ThrowNotRegular(path);
      throw std::runtime_error("Cannot write \"" + path + "\": it leads to \"" + target.string() +
                               "\", which is not a regular file");
    }
    fs::path next = fs::read_symlink(target, ec);
    if (ec) ThrowWriteError(path, ec.value());
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  throw std::runtime_error("Cannot write \"" + path + "\": " + SystemReason(ELOOP));
}

// A temporary name this process may take over: nothing there yet, or a
// regular file of its own user. Anything else (another user's file in a
// shared folder, a FIFO, a device) is left alone and never opened.
bool MayTakeOver(const std::string& tmp) {
  struct stat st {};
  if (::lstat(tmp.c_str(), &st) != 0) return errno == ENOENT;
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

// Takes the lock of fd, waiting at most g_saveLockWait for another writer.
// 0, or the errno of the failure (EWOULDBLOCK when the wait ran out).
int LockWithin(int fd) {
  const auto deadline = std::chrono::steady_clock::now() + g_saveLockWait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return errno;
    if (std::chrono::steady_clock::now() >= deadline) return EWOULDBLOCK;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

// Opens and locks the one temporary file of a target, ".<name>.part" beside
// it: a save killed half way leaves that name behind and the next save of
// the same target takes it over, so leftovers never pile up. The lock keeps
// two writers of one target apart; the file is checked to still be the one
// of that name once the lock is held (the other writer may have renamed it
// meanwhile). A lock still held after g_saveLockWait (a writer stopped half
// way) fails the save with a message naming path. -1 when the name cannot
// be had (the caller then takes a fresh one).
int OpenTemporary(const std::string& tmp, const std::string& path) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (!MayTakeOver(tmp)) return -1;
    int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                    0600);
    if (fd < 0) return -1;
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !S_ISREG(held.st_mode) || held.st_uid != ::geteuid()) {
      ::close(fd);
      return -1;
    }
    if (const int error = LockWithin(fd)) {
      ::close(fd);
      if (error == EWOULDBLOCK)
        throw std::runtime_error("Cannot write \"" + path +
                                 "\": the file is being written by another program");
      return -1;
    }
    struct stat named {};
    if (::fstat(fd, &held) == 0 && ::lstat(tmp.c_str(), &named) == 0 &&
        held.st_dev == named.st_dev && held.st_ino == named.st_ino && S_ISREG(held.st_mode)) {
      if (::ftruncate(fd, 0) == 0) return fd;
      ::close(fd);
      return -1;
    }
    ::close(fd);
  }
  return -1;
}

}  // namespace

void SetSaveLockWait(std::chrono::milliseconds wait) { g_saveLockWait = wait; }

void SetFolderSyncForTests(int (*sync)(int)) { g_folderSync = sync ? sync : ::fsync; }

void WriteFileAtomic(const std::string& path, const std::string& data) {
  const fs::path target = WriteTarget(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string targetName = target.string();
  std::string tmp = (folder / ("." + target.filename().string() + ".part")).string();
  int fd = OpenTemporary(tmp, path);
  if (fd < 0) {
    // A leftover of another user or a name that is no file: a fresh name.
    tmp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    fd = ::mkstemp(tmp.data());
  }
  if (fd < 0) ThrowCreateError(path, errno);
  int error = WriteAll(fd, data);
  // A file that is replaced keeps its permission bits (a private 0600 file
  // stays private); a new one gets the usual bits of a new file.
  struct stat old {};
  mode_t mode;
  if (::stat(targetName.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    mode = old.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  if (!error && ::fchmod(fd, mode) != 0) error = errno;
  if (!error && ::fsync(fd) != 0) error = errno;
  // The target is looked at again just before the rename: what became
  // something else than a regular file meanwhile is not replaced either.
  const bool replaceable = error || MayReplace(targetName);
  if (!error && replaceable && ::rename(tmp.c_str(), targetName.c_str()) != 0) error = errno;
  if (error || !replaceable) {
    ::unlink(tmp.c_str());
    ::close(fd);
    if (!replaceable) ThrowNotRegular(path);
    ThrowWriteError(path, error);
  }
  // The lock goes with the descriptor, after the rename: a second writer
  // then finds the name free or its own fresh file.
  ::close(fd);
  // The new name itself is made durable: without this a power loss after
  // "saved" could bring the old file back.
  // A file system that cannot sync a folder (EINVAL) has nothing to make
  // durable there; any other failure is the save's.
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    const int synced = g_folderSync(dir);
    const int syncError = synced != 0 ? errno : 0;
    ::close(dir);
    if (synced != 0 && syncError != EINVAL) ThrowWriteError(path, syncError);
  }
}
