// A file system whose rename fails, for as long as a TRenameFails lives:
// with EIO, after removing the file it was to replace where asked to (as a
// file system that drops the old file before it fails). The tests are
// linked with rename wrapped (--wrap=rename), so that the file layer's own
// calls go through the wrapper too. then, when given, runs in each failing
// rename with its target, after the target was dropped (a test breaks
// more of the file system there).
#pragma once

class TRenameFails {
 public:
  explicit TRenameFails(bool dropsTarget, void (*then)(const char* to) = nullptr);
  ~TRenameFails();
  TRenameFails(const TRenameFails&) = delete;
  TRenameFails& operator=(const TRenameFails&) = delete;
};
