// A file system whose rename fails, for as long as a TRenameFails lives:
// with EIO, after removing the file it was to replace where asked to (as a
// file system that drops the old file before it fails). The tests are
// linked with rename wrapped (--wrap=rename), so that the file layer's own
// calls go through the wrapper too.
#pragma once

class TRenameFails {
 public:
  explicit TRenameFails(bool dropsTarget);
  ~TRenameFails();
  TRenameFails(const TRenameFails&) = delete;
  TRenameFails& operator=(const TRenameFails&) = delete;
};
