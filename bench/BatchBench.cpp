// The speed goals of batch generation and the searches, each measured side
// by side in one run and reported as a ratio (counter "ratio"; median, min
// and max over the repetitions):
// - a batch of 10,000 characters saved into the batch tree (new files
//   without a sync each, one sync at the end) against a bare loop writing
//   the same 10,000 files of 17,352 bytes into the same tree with plain
//   writes and one sync;
// - a name search over 10,000 saved characters against reading the same
//   files.
#include <fcntl.h>
#include <unistd.h>

#include <cstring>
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

// The files a batch of a seed writes, worked out beforehand: folder, path
// and the record's image.
struct PlannedFile {
  std::string folder, path, image;
};
std::vector<PlannedFile> PlanFiles(const std::string& root, uint32_t seed) {
  std::vector<PlannedFile> files;
  RandomState = seed;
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
  std::vector<std::string> files;
  {
    RandomState = 7;
    TSystemDiskSpace disk;
    TBatchStatus status;
    RunBatch(Settings(scratch.Path()), disk, status, [&](const TBatchStatus& s) {
      files.push_back(s.LastFile);
      return false;
    });
  }
  const std::string needle = UpperCaseCp1252("an");
  TCharacterRecord record;
  TSideBySide timing;
  for (auto _ : state) {
    timing.Baseline(TimeIt([&] {
      for (const std::string& path : files) {
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0 || ::read(fd, &record, sizeof record) != static_cast<ssize_t>(sizeof record))
          state.SkipWithError("read failed");
        if (fd >= 0) ::close(fd);
        benchmark::DoNotOptimize(record);
      }
    }));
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
