#include "files/DiskSpace.h"

#include <fcntl.h>
#include <cerrno>
#include <sys/statvfs.h>
#include <unistd.h>

bool SyncFileSystem(const std::string& path) {
  // A folder removed meanwhile (and what was written into it with it): the
  // file system that held it is the one of the nearest folder above that
  // is still there.
  std::string at = path;
  int fd = ::open(at.c_str(), O_RDONLY | O_CLOEXEC);
  while (fd < 0 && (errno == ENOENT || errno == ENOTDIR)) {
    while (!at.empty() && at.back() == '/') at.pop_back();
    const std::size_t slash = at.rfind('/');
    if (slash == std::string::npos) return false;
    at.resize(slash == 0 ? 1 : slash);
    fd = ::open(at.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (at == "/") break;
  }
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
