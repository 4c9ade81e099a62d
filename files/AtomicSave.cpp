// Saving a file whole or not at all: the data written into a temporary
// file beside the target and renamed over it.
#include "files/AtomicSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>
#include <tuple>
#include <vector>

#include "files/FileErrors.h"
#include "files/FileNaming.h"
#include "files/TemporaryFiles.h"

namespace fs = std::filesystem;
using namespace file_errors;
using namespace temporary_files;

namespace {

// How long a save waits for another writer of the same file to finish.
std::chrono::milliseconds g_saveLockWait{5000};

// The sync of the folder after the rename (the tests put a failing one in).
int (*g_folderSync)(int) = ::fsync;

// The sweeps for leftover temporary files done in this process, one per
// folder and pattern: leftovers are what writers killed before left, so the
// first save to a folder removes them; a sweep on every save would read the
// whole folder each time (a batch saving into one folder).
class SweptFolders {
 public:
  // True the first time folder and pattern are asked for (and again once
  // the record is full: a sweep too many is harmless).
  bool FirstTime(const fs::path& folder, const std::string& pattern) {
    std::error_code ec;
    fs::path absolute = fs::absolute(folder, ec);
    std::string key = (ec ? folder : absolute.lexically_normal()).string();
    key.push_back('\0');
    key += pattern;
    const std::lock_guard<std::mutex> lock(mutex_);
    if (swept_.size() >= kMost) swept_.clear();
    return swept_.insert(std::move(key)).second;
  }
  void Clear() {
    const std::lock_guard<std::mutex> lock(mutex_);
    swept_.clear();
  }

 private:
  static constexpr std::size_t kMost = 4096;
  std::mutex mutex_;
  std::set<std::string> swept_;
};
SweptFolders& Swept() {
  static SweptFolders swept;
  return swept;
}
// Called at each sweep (the tests count them); null: none.
std::atomic<void (*)(const std::string&)> g_sweepSeen{nullptr};
// Called once a kept file has its name, whole or not (the tests end the
// process there); null: none.
std::atomic<void (*)(const std::string&)> g_keptFileMade{nullptr};
void KeptFileMade(const std::string& path) {
  if (const auto made = g_keptFileMade.load()) made(path);
}

// Removes in folder, the first time only, the leftover temporary files of
// saves of name, or with newFiles everything killed writers left there
// (RemoveLeftovers: the temporary files of saves of any file, and those of
// new files of extension name).
void SweepOnce(const fs::path& folder, const std::string& name, bool newFiles) {
  if (!Swept().FirstTime(folder, newFiles ? "*" + name : name)) return;
  if (const auto seen = g_sweepSeen.load()) seen(folder.string());
  if (newFiles)
    RemoveLeftovers(folder.string(), name);
  else
    RemoveLeftoverSaves(folder.string(), name);
}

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

// Gives the temporary file fd the owner and group of the file it replaces
// (a save by another user, root in a shared folder, say), or what of them
// the system allows this process: a user who may not give files away keeps
// the file as the system makes it. 0, or the errno of a failure.
int KeepOwner(int fd, const struct stat& old) {
  if (old.st_uid == ::geteuid() && old.st_gid == ::getegid()) return 0;
  // A file system that keeps no owners (FAT) answers as one that refuses.
  if (::fchown(fd, old.st_uid, old.st_gid) == 0) return 0;
  if (errno != EINVAL && !KeepsNoPermissionBits(errno)) return errno;
  // The group alone, where the user belongs to it.
  if (::fchown(fd, static_cast<uid_t>(-1), old.st_gid) == 0) return 0;
  if (errno != EINVAL && !KeepsNoPermissionBits(errno)) return errno;
  return 0;
}

// The part of name the temporary files of its saves are named after: name
// itself, or, where "." + name + the mark + "-XXXXXX" would pass the folder's
// limit on the length of a name (a file whose own name is near the limit),
// name cut to fit. Two long names that begin alike then share the one
// temporary name, whose lock keeps their saves apart.
std::string TemporaryNamePart(const fs::path& folder, const std::string& name) {
  const std::size_t room = 1 + kSaveMark.size() + 7;  // ".", the mark, "-XXXXXX"
  const std::size_t limit = NameLimit(folder.string());
  return CutToCharacter(name, limit > room ? limit - room : 1);
}

// The name of the copy a failed save keeps of its data beside the file it
// was for: the file's name with " (kept)" before its extension, the n-th
// such name with " (kept n)" ("Tom (kept).vesk", "VeskGen (kept 2).cfg"),
// the stem cut where the name would pass the folder's limit.
// It carries no mark of a temporary file, so no sweep or save takes it for
// a leftover, and the user's dialogs list it beside the file.
std::string KeptName(const fs::path& folder, const std::string& name, int n) {
  const fs::path named(name);
  const std::string tag = n == 1 ? " (kept)" : " (kept " + std::to_string(n) + ")";
  const std::string ext = named.extension().string();
  const std::size_t limit = NameLimit(folder.string());
  const std::size_t room = tag.size() + ext.size();
  return CutToCharacter(named.stem().string(), limit > room ? limit - room : 1) + tag + ext;
}

// Writes data into a new file made exclusively under path (never over a
// file, never through a link) with the permission bits mode and, where old
// is given, the owner and group of that file as far as the system allows
// (the file is kept whatever they become), and syncs it; a file that cannot
// be written whole is removed again. 0, or the errno of the failure
// (EEXIST: the name is taken).
int WriteExclusive(const std::string& path, std::string_view data, mode_t mode,
                   const struct stat* old) {
  const int out =
      ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0600);
  if (out < 0) return errno;
  KeptFileMade(path);
  if (old) KeepOwner(out, *old);
  ChangeMode(out, mode);
  int error = WriteAll(out, data);
  if (!error && ::fsync(out) != 0) error = errno;
  if (error && StillNamed(out, path)) ::unlink(path.c_str());
  ::close(out);
  return error;
}

// Whether a file (or anything else) has the name path; a name that cannot
// be looked at counts as taken.
bool NameTaken(const std::string& path) {
  struct stat st {};
  return ::lstat(path.c_str(), &st) == 0 || errno != ENOENT;
}

// Makes the names in folder durable where the folder can be synced.
void SyncFolder(const fs::path& folder) {
  const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    g_folderSync(dir);
    ::close(dir);
  }
}

// Keeps the data of a save whose rename dropped the old file and then
// failed, under the first free KeptName in folder, where the user finds it
// (free with every name companions gives for it, so that the files that
// belong with the copy can be kept beside it as well): the temporary file
// tmp (open as fd; tmpNamed: it still has that name) given the name by a
// hard link, which never replaces a file and needs no rename (the file
// system's rename may go on failing); else (no hard links, or no temporary
// file left) data written into a new file made exclusively under the name,
// with the old file's bits, and synced. The temporary name goes once the
// copy has its own. The copy's path; "" when none could be made, and tmp is
// left as it is.
std::string KeepCopy(const fs::path& folder, const std::string& name, int fd,
                     const std::string& tmp, bool tmpNamed, const std::string& data,
                     const struct stat& old, TCompanionNames companions) {
  for (int n = 1; n <= 1000; ++n) {
    const std::string kept = (folder / KeptName(folder, name, n)).string();
    if (companions) {
      const std::vector<std::string> beside = companions(kept);
      if (std::any_of(beside.begin(), beside.end(), NameTaken)) continue;
    }
    bool made = tmpNamed && HardLink(tmp.c_str(), kept.c_str()) == 0;
    if (made) KeptFileMade(kept);
    if (!made && tmpNamed && errno == EEXIST) continue;
    if (!made) {
      const int error = WriteExclusive(kept, data, old.st_mode & 07777, &old);
      if (error == EEXIST) continue;
      if (error) return {};
    }
    if (tmpNamed && StillNamed(fd, tmp)) ::unlink(tmp.c_str());
    SyncFolder(folder);
    return kept;
  }
  return {};
}

// The failure of a save whose rename dropped the old file: it says where
// the data saved is, kept (and what to do with it), left in the temporary
// file tmp at risk of a sweep, or nowhere.
[[noreturn]] void ThrowOldFileGone(const std::string& path, int error, const std::string& name,
                                   const std::string& kept, const std::string& tmp) {
  std::string text =
      "Cannot write \"" + path + "\": " + SystemReason(error) + "\nThe old file is gone; ";
  std::string way;
  if (!kept.empty()) {
    text += "the data saved is kept in \"" + kept + "\".";
    way = " Rename that file to \"" + name + "\" to use it.";
  } else if (!tmp.empty()) {
    text += "the data saved is only in the temporary file \"" + tmp +
            "\", which a later save into that folder may remove: copy it to a safe place "
            "before saving again.";
  } else {
    text += "the data saved could not be kept in any file.";
  }
  if (error == ENOENT) throw TFolderMissingError(text + way);
  throw TOldFileGoneError(text, way, kept);
}

}  // namespace

void SetSaveLockWait(std::chrono::milliseconds wait) { g_saveLockWait = wait; }

void SetFolderSyncForTests(int (*sync)(int)) { g_folderSync = sync ? sync : ::fsync; }

void SetSweepSeenForTests(void (*seen)(const std::string& folder)) {
  g_sweepSeen = seen;
  Swept().Clear();
}

void SetKeptFileMadeForTests(void (*made)(const std::string& path)) { g_keptFileMade = made; }

void WriteKeptFile(const std::string& path, std::string_view data) {
  const fs::path named(path);
  const fs::path folder = named.has_parent_path() ? named.parent_path() : fs::path(".");
  // The data goes into a temporary file first (locked: a sweep removes it
  // only once its writer is gone), which a hard link names once it is whole
  // and synced: a link never replaces a file and needs no rename.
  std::string tmp =
      (folder / TemporaryPattern(TemporaryNamePart(folder, named.filename().string()), kSaveMark))
          .string();
  const int fd = MakeLockedTemporary(tmp);
  if (fd < 0) ThrowCreateError(path, errno);
  int error = WriteAll(fd, data);
  if (!error) error = ChangeMode(fd, NewFileMode());
  if (!error && ::fsync(fd) != 0) error = errno;
  int linkError = 0;
  if (!error && HardLink(tmp.c_str(), path.c_str()) != 0) linkError = errno;
  if (!error && !linkError) KeptFileMade(path);
  if (StillNamed(fd, tmp)) ::unlink(tmp.c_str());
  ::close(fd);
  if (error || linkError == EEXIST) ThrowCreateError(path, error ? error : EEXIST);
  // Where no link can be made (FAT), the file is made under its name and
  // written there: a writer killed half way leaves it cut short, which its
  // readers see (a character record by its size, a picture by its end).
  if (linkError) error = WriteExclusive(path, data, NewFileMode(), nullptr);
  if (error) ThrowCreateError(path, error);
  SyncFolder(folder);
}

void WriteFileAtomic(const std::string& path, const std::string& data,
                     TCompanionNames companions) {
  const fs::path target = WriteTarget(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string targetName = target.string();
  const std::string name = target.filename().string();
  // What killed writers left behind: the temporary files of saves of this
  // target, and the folder's (those of saves of any file, and those of new
  // character files where the file system makes no unnamed files), swept by
  // the first save of the process there.
  const std::string tmpName = TemporaryNamePart(folder, name);
  SweepOnce(folder, tmpName, false);
  SweepOnce(folder, ".vesk", true);
  std::string tmp = (folder / ("." + tmpName + std::string(kSaveMark))).string();
  bool busy = false;
  int fd = OpenSaveTemporary(tmp, g_saveLockWait, busy);
  if (busy)
    throw std::runtime_error("Cannot write \"" + path +
                             "\": the file is being written by another program");
  if (fd < 0) {
    // A leftover of another user, a hard link or a name that is no file: a
    // fresh name, locked while it is written.
    tmp = (folder / TemporaryPattern(tmpName, kSaveMark)).string();
    fd = MakeLockedTemporary(tmp);
  }
  if (fd < 0) ThrowCreateError(path, errno);
  int error = WriteAll(fd, data);
  // A file that is replaced keeps its owner and group where the system
  // allows it, and its permission bits (a private 0600 file stays private);
  // a new one gets the usual bits of a new file.
  struct stat old {};
  mode_t mode;
  const bool replacing = ::stat(targetName.c_str(), &old) == 0 && S_ISREG(old.st_mode);
  if (replacing) {
    mode = old.st_mode & 07777;
    if (!error) error = KeepOwner(fd, old);
  } else {
    mode = NewFileMode();
  }
  if (!error) error = ChangeMode(fd, mode);
  if (!error && ::fsync(fd) != 0) error = errno;
  // The target is looked at again just before the rename: what became
  // something else than a regular file meanwhile is not replaced either.
  const bool replaceable = error || MayReplace(targetName);
  const bool renameFailed =
      !error && replaceable && ::rename(tmp.c_str(), targetName.c_str()) != 0;
  if (renameFailed) error = errno;
  if (error || !replaceable) {
    // A rename may fail after the file system dropped the old file: the
    // data saved is then the only copy, kept under a name of its own that
    // nothing of the program removes or writes over (KeepCopy).
    struct stat st {};
    if (renameFailed && replacing && ::lstat(targetName.c_str(), &st) != 0) {
      const bool tmpNamed = StillNamed(fd, tmp);
      const std::string kept = KeepCopy(folder, name, fd, tmp, tmpNamed, data, old, companions);
      ::close(fd);
      ThrowOldFileGone(path, error, name, kept, tmpNamed ? tmp : std::string());
    }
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

namespace {
// n when entry is the n-th name KeepCopy gives a copy of name in folder
// ("... (kept)<ext>", "... (kept n)<ext>": the number read, then the whole
// name checked against the one KeptName makes); 0 when it is none.
int KeptNumber(const fs::path& folder, const std::string& name, const std::string& entry) {
  const std::string ext = fs::path(name).extension().string();
  if (entry.size() <= ext.size() || entry.compare(entry.size() - ext.size(), ext.size(), ext) != 0)
    return 0;
  const std::string body = entry.substr(0, entry.size() - ext.size());
  const std::size_t tag = body.rfind(" (kept");
  if (tag == std::string::npos || body.back() != ')') return 0;
  const std::string number = body.substr(tag + 6, body.size() - tag - 7);
  int n = 1;
  if (!number.empty()) {
    if (number.size() > 5 || number[0] != ' ' || number.size() < 2 ||
        !std::all_of(number.begin() + 1, number.end(), [](char c) { return c >= '0' && c <= '9'; }))
      return 0;
    n = std::stoi(number.substr(1));
  }
  return n > 0 && entry == KeptName(folder, name, n) ? n : 0;
}
}  // namespace

std::string NewestKeptCopy(const std::string& path) {
  const fs::path target(path);
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string name = target.filename().string();
  std::string newest;
  std::tuple<time_t, long, int> newestOrder{};
  // A copy whose check fails may be the newest: it is named, not passed
  // over (the one of the lowest number, where several fail).
  std::string unchecked;
  int uncheckedNumber = 0;
  int uncheckedError = 0;
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const int n = KeptNumber(folder, name, it->path().filename().string());
    if (n == 0) continue;
    struct stat st {};
    if (::lstat(it->path().c_str(), &st) != 0) {
      const int error = errno;
      // One gone since the folder was read is no copy.
      if (error != ENOENT && (unchecked.empty() || n < uncheckedNumber)) {
        unchecked = it->path().string();
        uncheckedNumber = n;
        uncheckedError = error;
      }
      continue;
    }
    if (!S_ISREG(st.st_mode)) continue;
    const auto order = std::make_tuple(st.st_mtim.tv_sec, st.st_mtim.tv_nsec, n);
    if (!newest.empty() && order <= newestOrder) continue;
    newest = it->path().string();
    newestOrder = order;
  }
  if (!unchecked.empty()) throw TReadError("Cannot check ", unchecked, SystemReason(uncheckedError));
  return newest;
}
