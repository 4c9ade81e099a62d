#include "files/DiskSpace.h"

#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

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
