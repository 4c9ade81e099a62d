#include "FailingReads.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
// The failing file as the system names it (the descriptor's link in
// /proc/self/fd), and the path whose stat fails as the tests give it.
char g_readPath[PATH_MAX];
std::atomic<int> g_readError{0};
char g_statPath[PATH_MAX];
std::atomic<int> g_statError{0};

bool OnFailingFile(int fd) {
  char link[64];
  char target[PATH_MAX];
  std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
  const ssize_t n = ::readlink(link, target, sizeof target - 1);
  if (n < 0) return false;
  target[n] = '\0';
  return std::strcmp(target, g_readPath) == 0;
}

void Copy(char (&to)[PATH_MAX], const std::string& from) {
  std::strncpy(to, from.c_str(), PATH_MAX - 1);
  to[PATH_MAX - 1] = '\0';
}

// A stat or lstat (real) of path, failing as set for it.
int StatOf(int (*real)(const char*, struct stat*), const char* path, struct stat* st) {
  const int error = g_statError.load();
  if (error != 0 && std::strcmp(path, g_statPath) == 0) {
    errno = error;
    return -1;
  }
  return real(path, st);
}
}  // namespace

extern "C" ssize_t __real_read(int fd, void* buffer, size_t count);
extern "C" ssize_t __wrap_read(int fd, void* buffer, size_t count) {
  const int error = g_readError.load();
  if (error != 0 && OnFailingFile(fd)) {
    errno = error;
    return -1;
  }
  return __real_read(fd, buffer, count);
}

extern "C" int __real_stat(const char* path, struct stat* st);
extern "C" int __wrap_stat(const char* path, struct stat* st) {
  return StatOf(__real_stat, path, st);
}

extern "C" int __real_lstat(const char* path, struct stat* st);
extern "C" int __wrap_lstat(const char* path, struct stat* st) {
  return StatOf(__real_lstat, path, st);
}

TReadFails::TReadFails(const std::string& path, int error) {
  // The name the system gives the open file: links and "." resolved.
  char resolved[PATH_MAX];
  Copy(g_readPath, ::realpath(path.c_str(), resolved) ? std::string(resolved) : path);
  g_readError = error;
}
TReadFails::~TReadFails() { g_readError = 0; }

TStatFails::TStatFails(const std::string& path, int error) {
  Copy(g_statPath, path);
  g_statError = error;
}
TStatFails::~TStatFails() { g_statError = 0; }
