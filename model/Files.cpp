#include "model/Files.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <stdexcept>
#include <system_error>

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

// The file a write to path lands in: path itself, or, when path is a
// symbolic link (a character or configuration kept elsewhere and linked),
// the file the links lead to, so that the link stays a link.
fs::path WriteTarget(const fs::path& path) {
  fs::path target = path;
  for (int hops = 0; hops < 40; ++hops) {
    std::error_code ec;
    if (!fs::is_symlink(fs::symlink_status(target, ec))) return target;
    fs::path next = fs::read_symlink(target, ec);
    if (ec) return target;
    target = next.is_absolute() ? next : target.parent_path() / next;
  }
  return target;  // a loop of links: the rename replaces the last one
}

void WriteAll(int fd, const std::string& data, bool& ok) {
  std::size_t done = 0;
  while (ok && done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0) {
      if (errno != EINTR) ok = false;
      continue;
    }
    done += static_cast<std::size_t>(n);
  }
}

// Opens and locks the one temporary file of a target, ".<name>.part" beside
// it: a save killed half way leaves that name behind and the next save of
// the same target takes it over, so leftovers never pile up. The lock keeps
// two writers of one target apart; the file is checked to still be the one
// of that name once the lock is held (the other writer may have renamed it
// meanwhile). -1 when it cannot be had.
int OpenTemporary(const std::string& tmp) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    int fd = ::open(tmp.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    while (::flock(fd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(fd);
        return -1;
      }
    }
    struct stat held {}, named {};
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

void WriteFileAtomic(const std::string& path, const std::string& data) {
  const fs::path target = WriteTarget(fs::path(path));
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  const std::string targetName = target.string();
  std::string tmp = (folder / ("." + target.filename().string() + ".part")).string();
  int fd = OpenTemporary(tmp);
  if (fd < 0) {
    // A leftover of another user or a name that is no file: a fresh name.
    tmp = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    fd = ::mkstemp(tmp.data());
  }
  if (fd < 0) throw std::runtime_error("Cannot create file \"" + path + "\"");
  bool ok = true;
  WriteAll(fd, data, ok);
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
  if (ok && ::fchmod(fd, mode) != 0) ok = false;
  if (ok && ::fsync(fd) != 0) ok = false;
  if (!ok || ::rename(tmp.c_str(), targetName.c_str()) != 0) {
    ::unlink(tmp.c_str());
    ::close(fd);
    throw std::runtime_error("I/O error writing \"" + path + "\"");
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
                                const std::string& ext, const std::string& data) {
  std::string tmp = folder + "." + stem + ext + ".XXXXXX";
  const int fd = ::mkstemp(tmp.data());
  if (fd < 0) throw std::runtime_error("Cannot create file \"" + folder + stem + ext + "\"");
  bool ok = true;
  WriteAll(fd, data, ok);
  mode_t mask = ::umask(0);
  ::umask(mask);
  if (ok && ::fchmod(fd, 0666 & ~mask) != 0) ok = false;
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(tmp.c_str());
    throw std::runtime_error("I/O error writing \"" + folder + stem + ext + "\"");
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
    ::unlink(temporary.c_str());
    throw std::runtime_error("I/O error writing \"" + target + "\"");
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
  if (fd >= 0) {
    ::close(fd);
    if (::rename(temporary.c_str(), target.c_str()) == 0) return true;
    ::unlink(target.c_str());
  }
  ::unlink(temporary.c_str());
  throw std::runtime_error("I/O error writing \"" + target + "\"");
}

// The nameless file: data written into an unnamed file of the folder, which
// is then linked in under the first free name; a link never replaces a name
// and the file has no name until it is whole. Empty when the file system
// cannot make unnamed files.
std::optional<std::string> WriteUnnamedThenLink(const std::string& folder, const std::string& stem,
                                                const std::string& ext, const std::string& data) {
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC,
                        0666);
  if (fd < 0) {
    if (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) return std::nullopt;
    throw std::runtime_error("Cannot create file \"" + folder + stem + ext + "\"");
  }
  const std::string self = "/proc/self/fd/" + std::to_string(fd);
  std::string target = folder + stem + ext;
  bool ok = true;
  WriteAll(fd, data, ok);
  // A folder holds far fewer files than this; the bound only keeps a
  // broken file system from looping for ever.
  for (long n = 2; ok && n <= 1000000; ++n) {
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      ::close(fd);
      return target;
    }
    if (errno != EEXIST) {
      // No /proc to name the file by: the named temporary file instead.
      if (errno == ENOENT && ::access(self.c_str(), F_OK) != 0) {
        ::close(fd);
        return std::nullopt;
      }
      ok = false;
      break;
    }
    target = folder + stem + " (" + std::to_string(n) + ")" + ext;
  }
  ::close(fd);
  throw std::runtime_error("I/O error writing \"" + target + "\"");
}
}  // namespace

std::string WriteNewFileAtomic(const std::string& folder, const std::string& stem,
                               const std::string& ext, const std::string& data) {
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
    if (std::ferror(file_)) throw std::runtime_error("I/O error reading \"" + path_ + "\"");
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
