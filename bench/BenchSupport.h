// What the whole-character benchmarks share: the defaults and the name
// fragments a generation needs, and a scratch folder for the files they
// write (under VESK_BENCH_DIR when that is set, else the system's temporary
// folder).
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "files/Config.h"
#include "generation/NameGenerator.h"
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "model/Files.h"

// Default options, no add-on rows, no locks and the name fragments; false
// (and the benchmark skipped) when Names.dat cannot be found.
inline bool PrepareGeneration(benchmark::State& state) {
  SetDefaultConfig();
  AddonRows.clear();
  std::memset(&LockRecord, 0, sizeof LockRecord);
  // The benchmark runs beside the program folder (build/bench, build/bin).
  if (!CanOpenFile(GetProgramDir() + "Names.dat")) SetProgramDir(GetProgramDir() + "../bin/");
  if (!LoadNameFile(GetProgramDir() + "Names.dat")) {
    state.SkipWithError("Names.dat not found");
    return false;
  }
  return true;
}

// An empty folder of this run for what (with a trailing "/").
inline std::string ScratchRoot(const char* what) {
  namespace fs = std::filesystem;
  const char* env = std::getenv("VESK_BENCH_DIR");
  fs::path base = env && *env ? fs::path(env) : fs::temp_directory_path();
  fs::path root = base / ("vesk_bench_" + std::string(what) + "_" + std::to_string(::getpid()));
  fs::remove_all(root);
  fs::create_directories(root);
  return root.string() + "/";
}
