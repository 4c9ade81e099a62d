// A file that cannot be read, or whose status cannot be had, for as long as
// a TReadFails or a TStatFails lives: every read(2) of a descriptor open on
// that file, or every stat(2) and lstat(2) of that path, fails with the
// given error (a failing disk, EIO; a folder of another user, EACCES). The
// tests run as root, whom permission bits do not stop, so the failure is
// injected: the tests are linked with read, stat and lstat wrapped
// (--wrap=read, --wrap=stat, --wrap=lstat), so that the file layer's own
// calls go through the wrappers. Calls on other files pass through.
#pragma once
#include <cerrno>
#include <string>

class TReadFails {
 public:
  explicit TReadFails(const std::string& path, int error = EIO);
  ~TReadFails();
  TReadFails(const TReadFails&) = delete;
  TReadFails& operator=(const TReadFails&) = delete;
};

class TStatFails {
 public:
  explicit TStatFails(const std::string& path, int error = EIO);
  ~TStatFails();
  TStatFails(const TStatFails&) = delete;
  TStatFails& operator=(const TStatFails&) = delete;
};
