// A batch of 10,000 characters saved into the batch tree (new files without
// a sync each, one sync at the end) next to a bare loop that writes the same
// 10,000 files of 17,352 bytes into the same tree with plain writes and one
// sync; and a name search over those 10,000 files next to reading them.
// Each benchmark is one whole run; compare the times of one invocation:
//   build/bench/vesk_bench --benchmark_filter='Batch|Bare|Search|ReadFiles' \
//     --benchmark_repetitions=5
// The tree lies under VESK_BENCH_DIR when that is set, else under the
// system's temporary folder; it is removed afterwards.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "files/CharacterSearch.h"
#include "generation/Batch.h"
#include "model/Cp1252.h"
#include "model/Files.h"
#include "model/Random.h"

namespace {
namespace fs = std::filesystem;
constexpr int64_t kCharacters = 10000;

TBatchSettings Settings(const std::string& root) {
  TBatchSettings s;
  s.Amount = kCharacters;
  s.SaveToDisk = true;
  s.Folder = root;
  s.CharacterSize = CharacterDiskSize(AllocationUnitOf(root));
  return s;
}

// The paths and images the batch of seed 1 writes, worked out beforehand.
struct PlannedFile {
  std::string folder, path, image;
};
std::vector<PlannedFile> PlanFiles(const std::string& root) {
  std::vector<PlannedFile> files;
  RandomState = 1;
  TSystemDiskSpace disk;
  TBatchSettings s = Settings(root);
  s.SaveToDisk = false;
  TBatchStatus status;
  RunBatch(s, disk, status, [&](const TBatchStatus&) {
    const TCharacterRecord& c = CurrentCharacter;
    PlannedFile f;
    f.folder = BatchFolderOf(root, c);
    f.path = f.folder + BatchFileStem(c.Name.str()) + ".vesk";
    f.image.assign(reinterpret_cast<const char*>(&c), sizeof c);
    files.push_back(std::move(f));
    return false;
  });
  return files;
}

void BM_Batch10000(benchmark::State& state) {
  if (!PrepareGeneration(state)) return;
  const std::string root = ScratchRoot("batch");
  TSystemDiskSpace disk;
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(root);
    fs::create_directories(root);
    SyncFileSystem(root);
    RandomState = 1;
    state.ResumeTiming();
    TBatchStatus status;
    if (RunBatch(Settings(root), disk, status, [](const TBatchStatus&) { return false; }) !=
        TBatchEnd::Completed)
      state.SkipWithError(status.Error.c_str());
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
  fs::remove_all(root);
}
BENCHMARK(BM_Batch10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_BareWrite10000(benchmark::State& state) {
  if (!PrepareGeneration(state)) return;
  const std::string root = ScratchRoot("bare");
  const std::vector<PlannedFile> files = PlanFiles(root);
  for (auto _ : state) {
    state.PauseTiming();
    fs::remove_all(root);
    fs::create_directories(root);
    SyncFileSystem(root);
    state.ResumeTiming();
    for (const PlannedFile& f : files) {
      fs::create_directories(f.folder);
      const int fd = ::open(f.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (fd < 0 || ::write(fd, f.image.data(), f.image.size()) !=
                        static_cast<ssize_t>(f.image.size()))
        state.SkipWithError("write failed");
      if (fd >= 0) ::close(fd);
    }
    SyncFileSystem(root);
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
  fs::remove_all(root);
}
BENCHMARK(BM_BareWrite10000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The search fixture: one batch of 10,000 saved characters, kept for the
// search benchmarks of this run.
struct SearchTree {
  std::string root;
  std::vector<std::string> files;
  SearchTree() {
    root = ScratchRoot("search");
    RandomState = 7;
    TSystemDiskSpace disk;
    TBatchStatus status;
    RunBatch(Settings(root), disk, status, [&](const TBatchStatus& s) {
      files.push_back(s.LastFile);
      return false;
    });
  }
  ~SearchTree() { fs::remove_all(root); }
};
SearchTree& Tree() {
  static SearchTree tree;
  return tree;
}

void BM_SearchByName10000(benchmark::State& state) {
  if (!PrepareGeneration(state)) return;
  SearchTree& tree = Tree();
  int64_t found = 0;
  for (auto _ : state) {
    TCharacterSearch walk([](const TSearchProgress&) { return false; });
    RunNameSearch(UpperCaseCp1252("an"), tree.root, tree.root + "none/", walk);
    found = walk.Counts().Found;
    if (walk.Counts().Scanned != kCharacters) state.SkipWithError("not every file was read");
  }
  state.counters["found"] = static_cast<double>(found);
  state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_SearchByName10000)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadFiles10000(benchmark::State& state) {
  if (!PrepareGeneration(state)) return;
  SearchTree& tree = Tree();
  TCharacterRecord record;
  for (auto _ : state) {
    for (const std::string& path : tree.files) {
      const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
      if (fd < 0 || ::read(fd, &record, sizeof record) != static_cast<ssize_t>(sizeof record))
        state.SkipWithError("read failed");
      if (fd >= 0) ::close(fd);
      benchmark::DoNotOptimize(record);
    }
  }
  state.SetItemsProcessed(state.iterations() * kCharacters);
}
BENCHMARK(BM_ReadFiles10000)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
