/*
 * Sends every ftruncate of the linked tests through a wrapper: while g_ignored is set, the wrapper
 * reports success and shortens nothing.
 */
#include "Shortening.h"

#include <sys/types.h>

#include <atomic>

namespace {
std::atomic<bool> g_ignored{false};
}  // namespace

extern "C" int __real_ftruncate(int fd, off_t length);
extern "C" int __wrap_ftruncate(int fd, off_t length) {
  if (g_ignored.load()) return 0;
  return __real_ftruncate(fd, length);
}

TShorteningIgnored::TShorteningIgnored() { g_ignored = true; }
TShorteningIgnored::~TShorteningIgnored() { g_ignored = false; }
