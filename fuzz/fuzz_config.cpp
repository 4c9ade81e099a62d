// Feeds arbitrary bytes through the configuration start-up rule and then
// validates what was read.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "FuzzFolder.h"
#include "files/Config.h"
#include "files/ProgramFolder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string dir = FuzzFolder("cfg");
  SetProgramDir(dir);
  std::string file = dir + "VeskGen.cfg";
  // Most inputs are made a full record so the values themselves get fuzzed.
  std::string bytes(reinterpret_cast<const char*>(data), size);
  if (size > 0 && (data[0] & 1)) bytes.resize(sizeof(TConfigRecord));
  FILE* f = std::fopen(file.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  StartupConfig(file);
  TConfigRecord copy = Config;
  if (!ValidateConfig(copy).empty()) __builtin_trap();  // start-up left a faulty value
  return 0;
}
