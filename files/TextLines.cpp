#include "model/Files.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace fs = std::filesystem;

namespace {
std::string g_programDir;
}

char GetDriveLetter(const std::string& path) {
  auto pos = path.find(':');
  return pos == 1 ? path[0] : '\0';
}

uint8_t DriveLetterToNumber(char c) {
  if (c >= 'A' && c <= 'Z') return static_cast<uint8_t>(c - 'A' + 1);
  if (c >= 'a' && c <= 'z') return static_cast<uint8_t>(c - 'a' + 1);
  return 0;
}

bool CanOpenFile(const std::string& name) {
  if (name.empty()) return false;
  std::error_code ec;
  if (!fs::is_regular_file(name, ec)) return false;
  int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  ::close(fd);
  return true;
}

int64_t FileSizeOf(const std::string& name) {
  if (!CanOpenFile(name)) return 0;
  std::error_code ec;
  auto size = fs::file_size(name, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

std::string GetProgramDir() {
  if (g_programDir.empty()) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    g_programDir = ec ? std::string("./") : exe.parent_path().string() + "/";
  }
  return g_programDir;
}

void SetProgramDir(const std::string& dir) {
  g_programDir = dir;
  if (!g_programDir.empty() && g_programDir.back() != '/') g_programDir += '/';
}

namespace {

// How long a save waits for another writer of the same file to finish.
std::chrono::milliseconds g_saveLockWait{5000};

// The system's reason for errno, as "No space left on device".
std::string SystemReason(int error) {
  std::error_code ec(error, std::generic_category());
  return ec.message();
}

[[noreturn]] void ThrowWriteError(const std::string& path, int error) {
  throw std::runtime_error("Cannot write \"" + path + "\": " + SystemReason(error));
}

[[noreturn]] void ThrowNotRegular(const std::string& path) {
  throw std::runtime_error("Cannot write \"" + path + "\": it is not a regular file");
}

[[noreturn]] void ThrowCreateError(const std::string& path, int error) {
  throw std::runtime_error("Cannot create file \"" + path + "\": " + SystemReason(error));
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

// Writes all of data; 0, or the errno of the failure.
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
  int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
}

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

bool SyncFileSystem(const std::string& path) {
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool ok = ::syncfs(fd) == 0;
  ::close(fd);
  return ok;
}

int64_t FreeDiskSpaceOf(const std::string& path) {
  struct statvfs info;
  if (::statvfs(path.c_str(), &info) != 0) return -1;
  const uint64_t unit = info.f_frsize ? info.f_frsize : info.f_bsize;
  return static_cast<int64_t>(info.f_bavail * unit);
}

int64_t AllocationUnitOf(const std::string& path) {
  struct statvfs info;
  if (::statvfs(path.c_str(), &info) != 0) return 0;
  return static_cast<int64_t>(info.f_frsize ? info.f_frsize : info.f_bsize);
}

std::string ReadWholeFile(const std::string& path) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) throw std::runtime_error("Cannot open file \"" + path + "\"");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("Cannot open file \"" + path + "\"");
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw std::runtime_error("I/O error reading \"" + path + "\"");
  return data;
}

std::string JoinLinesCRLF(const std::string& textWithLF) {
  std::string out;
  out.reserve(textWithLF.size() + textWithLF.size() / 16);
  for (char c : textWithLF) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

void WriteTextLines(const std::string& path, const std::string& text) {
  WriteFileAtomic(path, JoinLinesCRLF(text));
}

void SplitLines(const std::string& data, std::vector<std::string>& lines) {
  lines.clear();
  std::size_t start = 0;
  while (start < data.size()) {
    std::size_t end = data.find('\n', start);
    std::size_t stop = end == std::string::npos ? data.size() : end;
    std::size_t len = stop - start;
    if (len > 0 && data[start + len - 1] == '\r') --len;
    lines.emplace_back(data, start, len);
    if (end == std::string::npos) break;
    start = end + 1;
  }
}

std::string DataFileLimitText() { return std::to_string(kMaxDataFileSize >> 20) + " MB"; }

TLineReader::TLineReader(const std::string& path, int64_t maxBytes)
    : path_(path), maxBytes_(maxBytes) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) throw std::runtime_error("Cannot open file \"" + path + "\"");
  file_ = std::fopen(path.c_str(), "rbe");
  if (!file_) throw std::runtime_error("Cannot open file \"" + path + "\"");
  struct stat st {};
  if (::fstat(::fileno(file_), &st) != 0) {
    std::fclose(file_);
    throw std::runtime_error("Cannot open file \"" + path + "\"");
  }
  tooLarge_ = st.st_size > maxBytes_;
}

TLineReader::~TLineReader() {
  if (file_) std::fclose(file_);
  std::free(buffer_);
}

bool TLineReader::Next(std::string& line) {
  line.clear();
  if (tooLarge_) return false;
  errno = 0;
  ssize_t n = ::getline(&buffer_, &capacity_, file_);
  if (n < 0) {
    if (std::ferror(file_))
      throw std::runtime_error("Cannot read \"" + path_ + "\": " + SystemReason(errno ? errno : EIO));
    return false;
  }
  read_ += n;
  if (read_ > maxBytes_) {
    tooLarge_ = true;
    throw std::runtime_error("The file \"" + path_ + "\" grew beyond " + DataFileLimitText() +
                             " while it was read");
  }
  std::size_t len = static_cast<std::size_t>(n);
  if (len > 0 && buffer_[len - 1] == '\n') --len;
  if (len > 0 && buffer_[len - 1] == '\r') --len;
  line.assign(buffer_, len);
  return true;
}

bool TTextLines::Next(std::string& line) {
  line.clear();
  if (done_ || rest_.empty()) return false;
  std::size_t end = rest_.find('\n');
  std::string_view piece = rest_.substr(0, end);
  if (end == std::string_view::npos) {
    done_ = true;
  } else {
    rest_.remove_prefix(end + 1);
    if (rest_.empty()) done_ = true;
  }
  if (!piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
  line.assign(piece);
  return true;
}
