// Whole characters: generation alone with the default options (no add-on
// rows, then a 2,000-row add-on file), and generation plus saving each
// character as a .vesk file into the race/sex/occupation folder tree of a
// batch, next to a baseline that only writes as many 17,352-byte files into
// the same tree. The folder tree lies under VESK_BENCH_DIR when that is set,
// else under the system's temporary folder; it is removed afterwards.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "files/AddonFile.h"
#include "files/CharacterFile.h"
#include "files/Config.h"
#include "generation/Generator.h"
#include "generation/NameGenerator.h"
#include "model/AddonRows.h"
#include "files/AtomicSave.h"
#include "rules/OccupationTables.h"
#include "rules/OriginTables.h"
#include "model/Random.h"
#include "model/TextUtils.h"

namespace {

namespace fs = std::filesystem;

// The batch layout: race\sex\occupation below the batch folder, each name
// cleaned, then the character's name.
std::string BatchPath(const std::string& root, const TCharacterRecord& c) {
  return root + CleanFileName(RaceName(c.Race)) + "/" + CleanFileName(SexName(c.Sex)) + "/" +
         CleanFileName(OccupationName(c.Occupation, c.Culture, c.Birthplace)) + "/" + c.Name.str() +
         ".vesk";
}

// Creates the folder of a file when it is missing (as the batch does).
void EnsureFolder(const std::string& path) {
  fs::path folder = fs::path(path).parent_path();
  std::error_code ec;
  if (!fs::exists(folder, ec)) fs::create_directories(folder);
}

void BM_GenerateCharacterDefaults(benchmark::State& state) {
  if (!PrepareGeneration(state)) return;
  static TCharacterRecord rec;
  std::memset(&rec, 0, sizeof rec);
  CallerSettings(rec);
  RandomState = 1;
  for (auto _ : state) {
    GenerateInto(rec, "");
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateCharacterDefaults)->Unit(benchmark::kMicrosecond);

void BM_GenerateCharacter2000Rows(benchmark::State& state) {
  if (!PrepareGeneration(state)) return;
  TScratchFolder folder("addon");
  const std::string& root = folder.Path();
  WriteFileAtomic(root + "Bench.add", BenchAddonText(2000));
  ReadAddonFile(root + "Bench.add");
  if (AddonRows.size() != 2000) state.SkipWithError("the add-on file was not read whole");
  static TCharacterRecord rec;
  std::memset(&rec, 0, sizeof rec);
  CallerSettings(rec);
  RandomState = 1;
  for (auto _ : state) {
    GenerateInto(rec, "Bench.add");
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
  AddonRows.clear();
}
BENCHMARK(BM_GenerateCharacter2000Rows)->Unit(benchmark::kMicrosecond);

// Generation plus saving: each character into its batch folder.
void BM_GenerateAndSave(benchmark::State& state) {
  if (!PrepareGeneration(state)) return;
  TScratchFolder folder("save");
  const std::string& root = folder.Path();
  static TCharacterRecord rec;
  std::memset(&rec, 0, sizeof rec);
  CallerSettings(rec);
  RandomState = 1;
  for (auto _ : state) {
    GenerateInto(rec, "");
    std::string path = BatchPath(root, rec);
    EnsureFolder(path);
    SaveCharacterFile(path, rec);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GenerateAndSave)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The baseline: the same writes into the same tree without generating. The
// paths are those of the characters the seed gives (worked out before the
// timing), so folders and file names match the run above; the image written
// is one character's record.
void BM_WriteOnlyBaseline(benchmark::State& state) {
  if (!PrepareGeneration(state)) return;
  TScratchFolder folder("write");
  const std::string& root = folder.Path();
  static TCharacterRecord rec;
  std::memset(&rec, 0, sizeof rec);
  CallerSettings(rec);
  RandomState = 1;
  std::vector<std::string> paths;
  // As many paths as a run of a few seconds writes, so that, as in the run
  // above, nearly every file is a new one in a growing tree.
  for (int i = 0; i < 60000; ++i) {
    GenerateInto(rec, "");
    paths.push_back(BatchPath(root, rec));
  }
  const std::string image(reinterpret_cast<const char*>(&rec), sizeof rec);
  std::size_t next = 0;
  for (auto _ : state) {
    const std::string& path = paths[next];
    next = (next + 1) % paths.size();
    EnsureFolder(path);
    WriteFileAtomic(path, image);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WriteOnlyBaseline)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
