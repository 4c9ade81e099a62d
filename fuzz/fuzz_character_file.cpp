// Feeds arbitrary bytes to the character file reader and reads every text of
// what it accepted.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

#include "files/CharacterFile.h"
#include "model/Version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string file = [] {
    char tmpl[] = "/tmp/vesk_fuzz_chr_XXXXXX";
    return std::string(mkdtemp(tmpl)) + "/c.vesk";
  }();
  std::string bytes(reinterpret_cast<const char*>(data), size);
  // Half of the inputs carry the running version so the record is read.
  if (size >= 4 && (data[0] & 1)) {
    std::memcpy(bytes.data(), Version, 4);
    if (data[1] & 1) bytes.resize(kCharacterRecordSize);
  }
  FILE* f = std::fopen(file.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  TCharacterRecord rec{};
  try {
    if (LoadCharacterFile(file, rec, false) == 0) {
      volatile size_t n = rec.Name.str().size() + rec.AddonFile.str().size() +
                          rec.PlayerName.str().size() + rec.BirthplaceDetail.str().size();
      (void)n;
    }
  } catch (const std::exception&) {
  }
  IsCharacterFile(file);
  return 0;
}
