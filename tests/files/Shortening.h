// A file system whose ftruncate answers success and shortens nothing (FAT
// through FUSE does so), for as long as a TShorteningIgnored lives. The
// tests are linked with ftruncate wrapped (--wrap=ftruncate), so that the
// file layer's own calls go through the wrapper too.
#pragma once

class TShorteningIgnored {
 public:
  TShorteningIgnored();
  ~TShorteningIgnored();
  TShorteningIgnored(const TShorteningIgnored&) = delete;
  TShorteningIgnored& operator=(const TShorteningIgnored&) = delete;
};
