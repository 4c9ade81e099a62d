// The speed goals of batch generation and the searches, each measured side
// by side in one run and reported as a ratio (counter "ratio"; median, min
// and max over the repetitions):
// - a batch of 10,000 characters saved into the batch tree (new files
//   without a sync each, one sync at the end), the batch function called
//   directly, against a bare loop writing the same 10,000 files (the names
//   the batch gives, a second character of a name included, and the same
//   bytes) into the same tree with plain writes and one sync;
// - a name search over 10,000 saved characters against a plain walk of the
//   same tree reading, of each file, the same first bytes as the search.
// The window's own paths are measured in bench/window.
#include <fcntl.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "files/CharacterSearch.h"
#include "generation/Batch.h"
#include "model/Cp1252.h"
#include "files/DiskSpace.h"
#include "model/Random.h"

namespace {
namespace fs = std::filesystem;
constexpr int64_t kCharacters = 10000;

TBatchSettings Settings(const std::string& root) {
  TBatchSettings s;
  CallerSettings(CurrentCharacter);
  s.Edition = CurrentCharacter.Edition;
  s.SpellEdition = CurrentCharacter.SpellEdition;
  s.ConvocationalSB = CurrentCharacter.ConvocationalSB;
  s.Amount = kCharacters;
  s.SaveToDisk = true;
  s.Folder = root;
  s.CharacterSize = CharacterDiskSize(AllocationUnitOf(root));
  return s;
}

// The files a batch of a seed writes, worked out beforehand by a batch
// into the tree: folder, path (as the batch names it) and the record's
// image.
struct PlannedFile {
  std::string folder, path, image;
};
std::vector<PlannedFile> PlanFiles(const std::string& root, uint32_t seed) {
  std::vector<PlannedFile> files;
  RandomState = seed;
  TSystemDiskSpace disk;
  TBatchStatus status;
  RunBatch(Settings(root), disk, status, [&](const TBatchStatus& s) {
    const TCharacterRecord& c = CurrentCharacter;
    PlannedFile f;
    f.folder = BatchFolderOf(root, c);
    f.path = s.LastFile;
    f.image.assign(reinterpret_cast<const char*>(&c), sizeof c);
    files.push_back(std::move(f));
    return false;
  });
  return files;
}

// An empty folder, with what was written before on disk already.
void Empty(const std::string& folder) {
  fs::remove_all(folder);
  fs::create_directories(folder);
  SyncFileSystem(folder);
}

void BM_Ratio_BatchToBareWrites(benchmark::State& state) {
  if (!PrepareGeneration(state)) return;
  TScratchFolder scratch("batch");
  const std::string bare = scratch.Path() + "bare/", batch = scratch.Path() + "batch/";
  fs::create_directories(bare);
  const std::vector<PlannedFile> files = PlanFiles(bare, 1);
  TSystemDiskSpace disk;
  TSideBySide timing;
  for (auto _ : state) {
    Empty(bare);
    timing.Baseline(TimeIt([&] {
      for (const PlannedFile& f : files) {
        fs::create_directories(f.folder);
        const int fd = ::open(f.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0 || ::write(fd, f.image.data(), f.image.size()) !=
                          static_cast<ssize_t>(f.image.size()))
          state.SkipWithError("write failed");
        if (fd >= 0) ::close(fd);
      }
      SyncFileSystem(bare);
    }));
    Empty(batch);
    RandomState = 1;
    TBatchStatus status;
    TBatchEnd end = TBatchEnd::Completed;
    const auto t = TimeIt([&] {
      end = RunBatch(Settings(batch), disk, status, [](const TBatchStatus&) { return false; });
    });
    if (end != TBatchEnd::Completed) state.SkipWithError(status.Error.c_str());
    timing.Subject(t);
    state.SetIterationTime(std::chrono::duration<double>(t).count() / kCharacters);
  }
  timing.Report(state, static_cast<int>(kCharacters));
}
BENCHMARK(BM_Ratio_BatchToBareWrites)->Apply(RatioBenchmark)->Iterations(1);

void BM_Ratio_SearchToReading(benchmark::State& state) {
  if (!PrepareGeneration(state)) return;
  TScratchFolder scratch("search");
  {
    RandomState = 7;
    TSystemDiskSpace disk;
    TBatchStatus status;
    RunBatch(Settings(scratch.Path()), disk, status, [](const TBatchStatus&) { return false; });
  }
  const std::string needle = UpperCaseCp1252("an");
  // The fields the name search compares end with the deity.
  const std::size_t bytes = offsetof(TCharacterRecord, Deity) + 1;
  state.counters["bytes_read"] = static_cast<double>(bytes);
  std::vector<char> buffer(bytes);
  TSideBySide timing;
  for (auto _ : state) {
    int64_t read = 0;
    timing.Baseline(TimeIt([&] { read = WalkAndRead(scratch.Path(), buffer.data(), bytes); }));
    if (read != kCharacters) state.SkipWithError("the floor did not read every file");
    TCharacterSearch walk([](const TSearchProgress&) { return false; });
    const auto t = TimeIt([&] { RunNameSearch(needle, scratch.Path(), "", walk); });
    if (walk.Counts().Scanned != kCharacters) state.SkipWithError("not every file was read");
    timing.Subject(t);
    state.SetIterationTime(std::chrono::duration<double>(t).count() / kCharacters);
  }
  timing.Report(state, static_cast<int>(kCharacters));
}
BENCHMARK(BM_Ratio_SearchToReading)->Apply(RatioBenchmark)->Iterations(3);
}  // namespace
