/*
 * Answers simple questions about a path (its drive letter, whether it opens, its size, whether it
 * is missing) and keeps the program's folder in one global. That folder is either set with
 * SetProgramDir or found on the first GetProgramDir call from /proc/self/exe, and it always ends
 * in "/".
 */
#include "files/ProgramFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "files/FileErrors.h"

namespace fs = std::filesystem;

namespace {
std::string g_programDir;
}

char GetDriveLetter(const std::string& path) {
  auto pos = path.find(':');
  // A letter counts only when ':' is the second character: "C:x" gives 'C', while "/a:b" gives 0.
  return pos == 1 ? path[0] : '\0';
}

uint8_t DriveLetterToNumber(char c) {
  // 'A' or 'a' gives 1 and 'Z' gives 26; anything else gives 0.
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
  // A 0 result can also mean the file cannot be opened or is not a regular file, not only that it
  // is empty.
  if (!CanOpenFile(name)) return 0;
  std::error_code ec;
  auto size = fs::file_size(name, ec);
  return ec ? 0 : static_cast<int64_t>(size);
}

bool FileIsMissing(const std::string& name) {
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) return false;
  const int error = errno;
  // ENOTDIR means a part of the path is not a folder, so nothing can have this name.
  if (error == ENOENT || error == ENOTDIR) return true;
  throw TReadError("Cannot check ", name, file_errors::SystemReason(error));
}

std::string GetProgramDir() {
  if (g_programDir.empty()) {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    // If /proc/self/exe cannot be read, the current folder "./" is used.
    g_programDir = ec ? std::string("./") : exe.parent_path().string() + "/";
  }
  return g_programDir;
}

void SetProgramDir(const std::string& dir) {
  g_programDir = dir;
  // An empty dir is kept empty, so the next GetProgramDir call looks up /proc/self/exe again.
  if (!g_programDir.empty() && g_programDir.back() != '/') g_programDir += '/';
}
