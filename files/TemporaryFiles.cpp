// The writers' temporary files: their names, making, taking over and
// filling them, and the sweeps for what killed writers left.
#include "files/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

namespace temporary_files {

namespace {

// The umask as it was when the program was loaded, before any thread could
// run: what NewFileMode falls back on where the system does not tell the
// umask without changing it.
const mode_t g_umaskAtStart = [] {
  const mode_t mask = ::umask(022);
  ::umask(mask);
  return mask;
}();

// The umask as the system reports it ("Umask:" of /proc/self/status, read
// without changing it); the one at start-up where it does not.
mode_t CurrentUmask() {
  const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
  if (fd < 0) return g_umaskAtStart;
  std::string status;
  char buffer[4096];
  for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    status.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  const std::size_t at = status.find("\nUmask:");
  if (at == std::string::npos) return g_umaskAtStart;
  const char* digits = status.c_str() + at + 7;
  while (*digits == ' ' || *digits == '\t') ++digits;
  char* end = nullptr;
  const unsigned long mask = std::strtoul(digits, &end, 8);
  if (end == digits || mask > 0777) return g_umaskAtStart;
  return static_cast<mode_t>(mask);
}

// What a change of permission bits fails with, as a file system that keeps
// none does (the tests set it); 0: what the system does.
std::atomic<int> g_modeChangeRefused{0};

// A temporary file a writer or a sweep may take over: a regular file of
// this user with at most links names. Anything else (another user's file in
// a shared folder, a FIFO, a device, a hard link to another file whose data
// a save would replace) is left alone.
bool MayTakeOver(const struct stat& st, nlink_t links = 1) {
  return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink <= links;
}
// A temporary name a save may take over: nothing there yet, or a file it
// may take over (one that it may not is never opened).
bool MayTakeOver(const std::string& tmp) {
  struct stat st {};
  if (::lstat(tmp.c_str(), &st) != 0) return errno == ENOENT;
  return MayTakeOver(st);
}

// Takes the lock of fd, waiting at most wait for another writer. 0, or the
// errno of the failure (EWOULDBLOCK when the wait ran out).
int LockWithin(int fd, std::chrono::milliseconds wait) {
  const auto deadline = std::chrono::steady_clock::now() + wait;
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    if (errno == EINTR) continue;
    if (errno != EWOULDBLOCK) return errno;
    if (std::chrono::steady_clock::now() >= deadline) return EWOULDBLOCK;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
}

}  // namespace

std::string_view NameOfTemporary(std::string_view entry, std::string_view mark) {
  constexpr std::size_t kRandom = 6;
  const std::size_t tail = mark.size() + 1 + kRandom;
  if (entry.size() < 2 + tail || entry[0] != '.') return {};
  const std::size_t at = entry.size() - tail;
  if (entry.substr(at, mark.size()) != mark || entry[at + mark.size()] != '-') return {};
  for (const char c : entry.substr(entry.size() - kRandom))
    if (!std::isalnum(static_cast<unsigned char>(c))) return {};
  return entry.substr(1, at - 1);
}

bool StillNamed(int fd, int dir, const char* name, struct stat& held) {
  struct stat named {};
  return ::fstat(fd, &held) == 0 && ::fstatat(dir, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
         SameFile(held, named);
}

bool StillNamed(int fd, const std::string& path) {
  struct stat held {};
  return StillNamed(fd, AT_FDCWD, path.c_str(), held);
}

int MakeLockedTemporary(std::string& tmpl) {
  const std::string pattern = tmpl;
  for (int attempt = 0; attempt < 100; ++attempt) {
    tmpl = pattern;
    const int fd = ::mkostemp(tmpl.data(), O_CLOEXEC);
    if (fd < 0) return -1;
    // A sweep of leftovers (RemoveLeftoverSaves, RemoveLeftovers) may
    // have taken the new file for one between its making and its lock: the
    // lock is then taken, or the name gone or another file's; a fresh name
    // is taken.
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, tmpl)) return fd;
    ::close(fd);
  }
  errno = EEXIST;
  return -1;
}

int OpenSaveTemporary(const std::string& tmp, std::chrono::milliseconds wait, bool& busy) {
  busy = false;
  for (int attempt = 0; attempt < 100; ++attempt) {
    if (!MayTakeOver(tmp)) return -1;
    int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                    0600);
    if (fd < 0) return -1;
    struct stat held {};
    if (::fstat(fd, &held) != 0 || !MayTakeOver(held)) {
      ::close(fd);
      return -1;
    }
    if (const int error = LockWithin(fd, wait)) {
      ::close(fd);
      busy = error == EWOULDBLOCK;
      return -1;
    }
    if (StillNamed(fd, AT_FDCWD, tmp.c_str(), held) && MayTakeOver(held)) {
      if (held.st_size == 0) return fd;
      ::unlink(tmp.c_str());  // locked and still of that name: no writer's
    }
    ::close(fd);
  }
  return -1;
}

namespace {
std::atomic<bool> g_hardLinks{true};
}  // namespace

int HardLink(const char* from, const char* to) {
  if (!g_hardLinks.load(std::memory_order_relaxed)) {
    errno = EPERM;
    return -1;
  }
  return ::link(from, to);
}

void SetHardLinksForTests(bool available) { g_hardLinks.store(available); }

int WriteAll(int fd, std::string_view data) {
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

mode_t NewFileMode() { return 0666 & ~CurrentUmask(); }

bool KeepsNoPermissionBits(int error) {
  return error == ENOSYS || error == EPERM || error == EOPNOTSUPP || error == ENOTSUP;
}

int ChangeMode(int fd, mode_t mode) {
  const int refused = g_modeChangeRefused.load(std::memory_order_relaxed);
  const int error = refused ? refused : ::fchmod(fd, mode) == 0 ? 0 : errno;
  return KeepsNoPermissionBits(error) ? 0 : error;
}

namespace {
// The entries of a folder read once, for the sweeps below; closed with it.
class TFolderListing {
 public:
  explicit TFolderListing(const std::string& folder) {
    const int dir =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return;
    listing_ = ::fdopendir(dir);
    if (!listing_) ::close(dir);
  }
  ~TFolderListing() {
    if (listing_) ::closedir(listing_);  // closes the folder as well
  }
  TFolderListing(const TFolderListing&) = delete;
  TFolderListing& operator=(const TFolderListing&) = delete;
  explicit operator bool() const { return listing_ != nullptr; }
  int Dir() const { return ::dirfd(listing_); }
  // The names of the folder, from the first on.
  template <class Visit>
  void Each(Visit&& visit) {
    ::rewinddir(listing_);
    while (const dirent* e = ::readdir(listing_)) visit(std::string_view(e->d_name));
  }

 private:
  DIR* listing_ = nullptr;
};

// A leftover temporary file in dir: entry, a regular file of this user with
// at most `links` names, whose lock no writer holds (a writer holds the lock
// of its temporary file from its making to its naming: a lock to be had is
// a writer's that is gone); checked to still be that file once the lock is
// held. Its descriptor, holding the lock, with its status in held; -1 when
// it is none.
int TakeLeftover(int dir, const std::string& entry, nlink_t links, struct stat& held) {
  struct stat named {};
  if (::fstatat(dir, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 ||
      !MayTakeOver(named, links))
    return -1;
  const int fd =
      ::openat(dir, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, dir, entry.c_str(), held) &&
      MayTakeOver(held, links))
    return fd;
  ::close(fd);
  return -1;
}

// The names of the temporary files of mark in the listing made for a name
// that suffix ends (any name, with suffix empty).
std::vector<std::pair<std::string, std::string>> TemporariesOf(TFolderListing& listing,
                                                               std::string_view mark,
                                                               std::string_view suffix) {
  std::vector<std::pair<std::string, std::string>> found;
  listing.Each([&](std::string_view entry) {
    const std::string_view name = NameOfTemporary(entry, mark);
    if (name.size() > suffix.size() && name.substr(name.size() - suffix.size()) == suffix)
      found.emplace_back(entry, name);
  });
  return found;
}

// name is stem + ext, or stem + " (" + a number + ")" + ext: a name
// WriteNewFileAtomic gives a new file of stem.
bool IsNameOfStem(std::string_view name, std::string_view stem, std::string_view ext) {
  if (name.size() < stem.size() + ext.size() || name.substr(0, stem.size()) != stem ||
      name.substr(name.size() - ext.size()) != ext)
    return false;
  std::string_view between = name.substr(stem.size(), name.size() - stem.size() - ext.size());
  if (between.empty()) return true;
  if (between.size() < 4 || between.substr(0, 2) != " (" || between.back() != ')') return false;
  between = between.substr(2, between.size() - 3);
  return std::all_of(between.begin(), between.end(),
                     [](char c) { return c >= '0' && c <= '9'; });
}

// Whether held, a temporary file of new files of stem + ext with a second
// name, has that name as the file it was written for: stem + ext, or
// stem + " (n)" + ext.
bool NamedAsItsFile(TFolderListing& listing, const struct stat& held, std::string_view stem,
                    std::string_view ext) {
  bool found = false;
  listing.Each([&](std::string_view entry) {
    struct stat st {};
    if (!found && IsNameOfStem(entry, stem, ext) &&
        ::fstatat(listing.Dir(), std::string(entry).c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        SameFile(st, held))
      found = true;
  });
  return found;
}

// Removes name in dir, named by the unlocked naming file of a writer of
// new files (whose status is naming), when it is the empty file that
// writer held the name with before it was killed: an empty regular file of
// this user with one name whose lock no running writer holds (a writer
// keeps the file that holds its name locked until its data has the name),
// checked through its descriptor once the lock is taken. A file with
// anything in it, or held by a writer, stays. (An empty file of the user's
// own under that name cannot be told from it and goes too.)
void RemoveHeldName(int dir, const std::string& name, const struct stat& naming) {
  struct stat held {};
  const int fd = TakeLeftover(dir, name, 1, held);
  if (fd < 0) return;
  if (held.st_size == 0 && !SameFile(held, naming)) ::unlinkat(dir, name.c_str(), 0);
  ::close(fd);
}

// The name a temporary file of saves was made for: "Tom.vesk" of
// ".Tom.vesk.veskgen-save" (the one of a target) and of
// ".Tom.vesk.veskgen-save-Ab12Cd" (a fresh one); empty for any other entry.
std::string_view NameOfSaveTemporary(std::string_view entry) {
  if (entry.size() > 1 + kSaveMark.size() && entry[0] == '.' &&
      entry.substr(entry.size() - kSaveMark.size()) == kSaveMark)
    return entry.substr(1, entry.size() - 1 - kSaveMark.size());
  return NameOfTemporary(entry, kSaveMark);
}

// Removes in the listing the temporary files of saves killed half way, of
// name, or of any file with name empty: regular files of this user with one
// link whose lock no running writer holds.
void RemoveSaveLeftovers(TFolderListing& listing, std::string_view name) {
  std::vector<std::string> found;
  listing.Each([&](std::string_view entry) {
    const std::string_view of = NameOfSaveTemporary(entry);
    if (!of.empty() && (name.empty() || of == name)) found.emplace_back(entry);
  });
  for (const std::string& entry : found) {
    struct stat held {};
    const int fd = TakeLeftover(listing.Dir(), entry, 1, held);
    if (fd < 0) continue;
    ::unlinkat(listing.Dir(), entry.c_str(), 0);
    ::close(fd);
  }
}
}  // namespace

void RemoveLeftoverSaves(const std::string& folder, const std::string& name) {
  if (name.empty()) return;
  TFolderListing listing(folder);
  if (listing) RemoveSaveLeftovers(listing, name);
}

void RemoveLeftovers(const std::string& folder, const std::string& ext) {
  TFolderListing listing(folder);
  if (!listing) return;
  RemoveSaveLeftovers(listing, {});
  // The data of new files not named yet; or named by a hard link whose
  // writer was killed before the temporary name went: then its second name
  // is the file, whole, which stays.
  for (const auto& [entry, of] : TemporariesOf(listing, kNewMark, ext)) {
    struct stat held {};
    const int fd = TakeLeftover(listing.Dir(), entry, 2, held);
    if (fd < 0) continue;
    const std::string_view stem = std::string_view(of).substr(0, of.size() - ext.size());
    if (held.st_nlink == 1 || NamedAsItsFile(listing, held, stem, ext))
      ::unlinkat(listing.Dir(), entry.c_str(), 0);
    ::close(fd);
  }
  // The data about to be renamed over the empty file that holds its name:
  // that file goes first, then the data.
  for (const auto& [entry, of] : TemporariesOf(listing, kNamingMark, ext)) {
    struct stat held {};
    const int fd = TakeLeftover(listing.Dir(), entry, 1, held);
    if (fd < 0) continue;
    RemoveHeldName(listing.Dir(), of, held);
    ::unlinkat(listing.Dir(), entry.c_str(), 0);
    ::close(fd);
  }
}

void SetModeChangeRefusedForTests(int error) { g_modeChangeRefused = error; }

}  // namespace temporary_files
