// The time to generate one whole character with the default options and no
// add-on file.
#include <benchmark/benchmark.h>

#include <cstring>

#include "files/Config.h"
#include "generation/Generator.h"
#include "generation/NameGenerator.h"
#include "model/AddonRows.h"
#include "model/Files.h"
#include "model/Random.h"

static void BM_GenerateCharacter(benchmark::State& state) {
  SetDefaultConfig();
  AddonRows.clear();
  // The benchmark runs beside the program folder (build/bench, build/bin).
  if (!CanOpenFile(GetProgramDir() + "Names.dat")) SetProgramDir(GetProgramDir() + "../bin/");
  if (!LoadNameFile(GetProgramDir() + "Names.dat")) {
    state.SkipWithError("Names.dat not found");
    return;
  }
  static TCharacterRecord rec;
  std::memset(&rec, 0, sizeof rec);
  rec.Edition = 2;
  rec.SpellEdition = 2;
  rec.PlayerCharacter = 1;
  RandomState = 1;
  for (auto _ : state) {
    GenerateInto(rec, "");
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_GenerateCharacter);
