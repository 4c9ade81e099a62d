#include "model/Files.h"

#include <fcntl.h>
#include <stdio.h>  // renameat2
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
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
// Writes all of data to fd; false on an error.
bool WriteAll(int fd, const std::string& data) {
  std::size_t done = 0;
  while (done < data.size()) {
    const ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

// Writes data to a new temporary file beside target (a dot-file of the
// target's name), fsynced when asked; returns its path. Nothing is left
// behind when writing fails.
std::string WriteTemporary(const fs::path& target, const std::string& data, bool sync) {
  fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::string tmpl = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
  int fd = ::mkstemp(tmpl.data());
  if (fd < 0) throw std::runtime_error("Cannot create file \"" + target.string() + "\"");
  bool ok = WriteAll(fd, data);
  if (ok && sync && ::fsync(fd) != 0) ok = false;
  // Keep the usual permissions of a new file rather than mkstemp's 0600.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  if (::close(fd) != 0) ok = false;
  if (!ok) {
    ::unlink(tmpl.c_str());
    throw std::runtime_error("I/O error writing \"" + target.string() + "\"");
  }
  return tmpl;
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
}  // namespace

void WriteFileAtomic(const std::string& path, const std::string& data) {
  const std::string tmpl = WriteTemporary(fs::path(path), data, true);
  if (::rename(tmpl.c_str(), path.c_str()) != 0) {
    ::unlink(tmpl.c_str());
    throw std::runtime_error("I/O error writing \"" + path + "\"");
  }
}

namespace {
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
  bool ok = WriteAll(fd, data);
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
  const std::string tmpl = WriteTemporary(fs::path(target), data, false);
  for (long n = 2; n <= 1000000; ++n) {
    if (RenameNoReplace(tmpl, target)) return target;
    target = folder + stem + " (" + std::to_string(n) + ")" + ext;
  }
  ::unlink(tmpl.c_str());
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
