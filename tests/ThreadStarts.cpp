// Every test that starts a thread must be one of the tests built by the
// ThreadSanitizer build (scripts/test-threads): cmake/ThreadTests.cmake
// picks those by what their code names (vesk_thread_tests) and lists them
// for this file in kThreadTestFiles. Here the test programs of the other
// builds count the threads each test starts, through std::thread and
// std::async (the only ways the program starts threads) or pthread_create in
// a test's own code, and a test of a file off that list that started one
// fails, so that a test reaching a thread by a way no name shows is not left
// out of that build.
// Threads Qt and the system libraries start for themselves are not counted.
#include <dlfcn.h>
#include <pthread.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <string_view>

#include <gtest/gtest.h>

extern const char* const kThreadTestFiles[];
extern const std::size_t kThreadTestFileCount;

namespace {

std::atomic<int> threadsStarted{0};

int ThreadStartsCounted() { return threadsStarted.load(); }

// A thread whose start function is in the C++ library (std::thread,
// std::async) or in the test program itself.
bool Counted(void* (*start)(void*)) {
  Dl_info where{};
  Dl_info self{};
  if (!dladdr(reinterpret_cast<void*>(start), &where) || !where.dli_fname) return false;
  if (dladdr(reinterpret_cast<void*>(&ThreadStartsCounted), &self) &&
      where.dli_fbase == self.dli_fbase)
    return true;
  return std::strstr(where.dli_fname, "libstdc++") != nullptr;
}

// The file a test is written in, as the compiler was given it (absolute, or
// relative to the build folder), against a path relative to the project.
bool IsFile(std::string_view compiled, std::string_view project) {
  if (compiled == project) return true;
  return compiled.size() > project.size() && compiled.ends_with(project) &&
         compiled[compiled.size() - project.size() - 1] == '/';
}

bool BuiltWithThreadSanitizer(const char* file) {
  if (!file) return false;
  for (std::size_t i = 0; i < kThreadTestFileCount; ++i)
    if (IsFile(file, kThreadTestFiles[i])) return true;
  return false;
}

class ThreadStartCheck : public ::testing::EmptyTestEventListener {
  void OnTestStart(const ::testing::TestInfo&) override { before_ = ThreadStartsCounted(); }
  void OnTestEnd(const ::testing::TestInfo& test) override {
    const int started = ThreadStartsCounted() - before_;
    if (started > 0 && !BuiltWithThreadSanitizer(test.file()))
      ADD_FAILURE_AT(test.file(), test.line())
          << "this test started " << started << " thread(s), but " << test.file()
          << " is not among the tests built with ThreadSanitizer (scripts/test-threads): "
             "add to VESK_THREAD_PARTS in CMakeLists.txt the name by which it reaches the "
             "thread";
  }
  int before_ = 0;
};

// Listened to once the tests are about to run, after the printer of results
// that the command line chose (listeners hear the end of a test in reverse
// order, so this failure is the test's own before its result is printed).
class ThreadStartCheckInstaller : public ::testing::Environment {
  void SetUp() override {
    if (installed_) return;
    ::testing::UnitTest::GetInstance()->listeners().Append(new ThreadStartCheck);
    installed_ = true;
  }
  bool installed_ = false;
};

[[maybe_unused]] ::testing::Environment* const installer =
    ::testing::AddGlobalTestEnvironment(new ThreadStartCheckInstaller);

}  // namespace

// Takes the place of the C library's function for the whole program (the
// C++ library's calls included) and hands every call on to it.
extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) noexcept {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const Create create = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  if (Counted(start)) threadsStarted.fetch_add(1);
  return create(thread, attributes, start, argument);
}
