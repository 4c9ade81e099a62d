/*
 * Wraps rename for the linked program. While a TRenameFails lives, every rename fails with EIO,
 * after unlinking its target if asked. It then passes that target to the hook. Otherwise the real
 * rename runs.
 */
#include "FailingRename.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>

namespace {
enum class TRenameFault { kNone, kFails, kDropsTargetAndFails };
std::atomic<TRenameFault> g_fault{TRenameFault::kNone};
std::atomic<void (*)(const char*)> g_then{nullptr};
}  // namespace

extern "C" int __real_rename(const char* from, const char* to);
extern "C" int __wrap_rename(const char* from, const char* to) {
  const TRenameFault fault = g_fault.load();
  if (fault == TRenameFault::kNone) return __real_rename(from, to);
  if (fault == TRenameFault::kDropsTargetAndFails) ::unlink(to);
  // The hook runs after the unlink, so it finds the target already gone.
  if (const auto then = g_then.load()) then(to);
  errno = EIO;
  return -1;
}

TRenameFails::TRenameFails(bool dropsTarget, void (*then)(const char* to)) {
  g_then = then;
  g_fault = dropsTarget ? TRenameFault::kDropsTargetAndFails : TRenameFault::kFails;
}
TRenameFails::~TRenameFails() {
  g_fault = TRenameFault::kNone;
  g_then = nullptr;
}
