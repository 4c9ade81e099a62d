// The scratch folder of a fuzz target for the files it writes: made on first
// use in the temporary folder ($TMPDIR, else /tmp) as
// vesk_fuzz_<name>_XXXXXX, and removed with everything in it when the target
// exits (libFuzzer ends a run through exit, which destroys it; a crash
// leaves it, with the file that crashed). A target that cannot make it
// stops there, saying why.
#pragma once
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>

class TFuzzFolder {
 public:
  explicit TFuzzFolder(const char* name) {
    std::error_code error;
    std::filesystem::path base = std::filesystem::temp_directory_path(error);
    if (error) base = "/tmp";
    std::string pattern = (base / ("vesk_fuzz_" + std::string(name) + "_XXXXXX")).string();
    if (!mkdtemp(pattern.data())) {
      std::fprintf(stderr, "cannot make the folder %s: %s\n", pattern.c_str(),
                   std::strerror(errno));
      std::abort();
    }
    path_ = pattern + "/";
  }
  ~TFuzzFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TFuzzFolder(const TFuzzFolder&) = delete;
  TFuzzFolder& operator=(const TFuzzFolder&) = delete;
  // The folder's path, ending in "/".
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};

// The target's one scratch folder (its path, ending in "/"); name: the
// target's part of the folder's name.
inline const std::string& FuzzFolder(const char* name) {
  static const TFuzzFolder folder(name);
  return folder.Path();
}
