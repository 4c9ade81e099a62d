#include "files/NewFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <stdexcept>
#include <utility>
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
std::atomic<bool> g_hardLinks{true};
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
int HardLink(const char* from, const char* to) {
  if (!g_hardLinks.load(std::memory_order_relaxed)) {
    errno = EPERM;
    return -1;
  }
  return ::link(from, to);
}

// Whether the file fd still has the name path.
bool StillNamed(int fd, const std::string& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::lstat(path.c_str(), &named) == 0 &&
         held.st_dev == named.st_dev && held.st_ino == named.st_ino;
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
// name exists: false (and the temporary file kept) when it does.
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
  g_hardLinks.store(hardLinks);
  g_holdNames.store(false);
}

void SetNameTakenForTesting(void (*taken)(const std::string& path)) { g_nameTaken = taken; }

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

std::string_view file_errors::NameOfTemporary(std::string_view entry, std::string_view mark) {
  constexpr std::size_t kRandom = 6;
  const std::size_t tail = mark.size() + 1 + kRandom;
  if (entry.size() < 2 + tail || entry[0] != '.') return {};
  const std::size_t at = entry.size() - tail;
  if (entry.substr(at, mark.size()) != mark || entry[at + mark.size()] != '-') return {};
  for (const char c : entry.substr(entry.size() - kRandom))
    if (!std::isalnum(static_cast<unsigned char>(c))) return {};
  return entry.substr(1, at - 1);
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
  const auto mayTake = [links](const struct stat& st) {
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && st.st_nlink <= links;
  };
  if (::fstatat(dir, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) != 0 || !mayTake(named))
    return -1;
  const int fd =
      ::openat(dir, entry.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return -1;
  if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && ::fstat(fd, &held) == 0 &&
      ::fstatat(dir, entry.c_str(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
      held.st_dev == named.st_dev && held.st_ino == named.st_ino && mayTake(held))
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
        st.st_dev == held.st_dev && st.st_ino == held.st_ino)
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
  if (held.st_size == 0 && !(held.st_dev == naming.st_dev && held.st_ino == naming.st_ino))
    ::unlinkat(dir, name.c_str(), 0);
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

void file_errors::RemoveLeftoverSaves(const std::string& folder, const std::string& name) {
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
