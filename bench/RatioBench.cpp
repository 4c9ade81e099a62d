// The speed goals of generation, each measured side by side in one run and
// reported as a ratio (counter "ratio"; median, min and max over the
// repetitions):
// - one character with no add-on file against its floor: as many random
//   draws as a character takes, one clear and one copy of the record;
// - a 2,000-row and a 100,000-row add-on file against no add-on file, the
//   same characters (the same seeds) on both sides;
// - in a fresh process (a child process started from this program, see
//   BenchMain.cpp), the first generation against the later ones: once after
//   the warm-up character the window makes at start-up (the first
//   generation a user asks for), once with no warm-up (the truly first
//   generation of the process, what the warm-up itself costs).
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>

#include "BenchSupport.h"
#include "files/AddonFile.h"
#include "generation/Generator.h"
#include "model/AddonRows.h"
#include "files/AtomicSave.h"
#include "files/ProgramFolder.h"
#include "model/Random.h"

extern char** environ;

namespace {

constexpr int kBatch = 32;  // operations per side and iteration

void BM_Ratio_NoAddonToFloor(benchmark::State& state) {
  if (!PrepareGeneration(state)) return;
  const long draws = std::lround(DrawsPerCharacter());
  state.counters["draws"] = static_cast<double>(draws);
  static TCharacterRecord rec, scratch, copy;
  std::memset(&rec, 0, sizeof rec);
  CallerSettings(rec);
  RandomState = 1;
  TSideBySide timing;
  for (auto _ : state) {
    timing.Baseline(TimeIt([&] {
      for (int k = 0; k < kBatch; ++k) {
        uint32_t sum = 0;
        for (long d = 0; d < draws; ++d) sum += RandomBelow(100);
        benchmark::DoNotOptimize(sum);
        std::memset(&scratch, 0, sizeof scratch);
        benchmark::ClobberMemory();
        copy = scratch;
        benchmark::ClobberMemory();
      }
    }));
    auto t = TimeIt([&] {
      for (int k = 0; k < kBatch; ++k) {
        GenerateInto(rec, "");
        benchmark::ClobberMemory();
      }
    });
    timing.Subject(t);
    state.SetIterationTime(std::chrono::duration<double>(t).count() / kBatch);
  }
  timing.Report(state, kBatch);
}
BENCHMARK(BM_Ratio_NoAddonToFloor)->Apply(RatioBenchmark);

// An add-on file of the given size against none: the same seeds on both
// sides, the rows read once before the timing.
void AddonAgainstNone(benchmark::State& state, int rows, TBenchRows kind) {
  if (!PrepareGeneration(state)) return;
  TScratchFolder folder("ratio_addon");
  WriteFileAtomic(folder.Path() + "Bench.add", BenchAddonText(rows, kind));
  ReadAddonFile(folder.Path() + "Bench.add");
  if (AddonRows.size() != static_cast<std::size_t>(rows)) {
    state.SkipWithError("the add-on file was not read whole");
    return;
  }
  addontab withRows;
  std::swap(withRows, AddonRows);  // AddonRows is now empty
  static TCharacterRecord plain, added;
  std::memset(&plain, 0, sizeof plain);
  std::memset(&added, 0, sizeof added);
  CallerSettings(plain);
  CallerSettings(added);
  RandomState = 1;
  TSideBySide timing;
  for (auto _ : state) {
    const uint32_t seed = RandomState;
    timing.Baseline(TimeIt([&] {
      for (int k = 0; k < kBatch; ++k) {
        GenerateInto(plain, "");
        benchmark::ClobberMemory();
      }
    }));
    RandomState = seed;
    std::swap(withRows, AddonRows);
    auto t = TimeIt([&] {
      for (int k = 0; k < kBatch; ++k) {
        GenerateInto(added, "Bench.add");
        benchmark::ClobberMemory();
      }
    });
    std::swap(withRows, AddonRows);
    timing.Subject(t);
    state.SetIterationTime(std::chrono::duration<double>(t).count() / kBatch);
  }
  timing.Report(state, kBatch);
  AddonRows.clear();
}

// Rows as people write them: every skill formula differs, the sunsign lists
// alternate.
void BM_Ratio_2000VariedRowsToNoAddon(benchmark::State& state) {
  AddonAgainstNone(state, 2000, TBenchRows::Varied);
}
BENCHMARK(BM_Ratio_2000VariedRowsToNoAddon)->Apply(RatioBenchmark);

void BM_Ratio_100000VariedRowsToNoAddon(benchmark::State& state) {
  AddonAgainstNone(state, 100000, TBenchRows::Varied);
}
BENCHMARK(BM_Ratio_100000VariedRowsToNoAddon)->Apply(RatioBenchmark);

// Every skill row alike: the runs of equal rows the lookups skip.
void BM_Ratio_2000RowsToNoAddon(benchmark::State& state) {
  AddonAgainstNone(state, 2000, TBenchRows::Identical);
}
BENCHMARK(BM_Ratio_2000RowsToNoAddon)->Apply(RatioBenchmark);

void BM_Ratio_100000RowsToNoAddon(benchmark::State& state) {
  AddonAgainstNone(state, 100000, TBenchRows::Identical);
}
BENCHMARK(BM_Ratio_100000RowsToNoAddon)->Apply(RatioBenchmark);

// Runs this program as the first-generation probe and reads its two times.
bool RunProbe(bool warmUp, double& firstNs, double& laterNs) {
  int fds[2];
  if (pipe(fds) != 0) return false;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::string self = "/proc/self/exe";
  char arg0[] = "vesk_bench";
  char arg1[] = "--first-generation-probe";
  std::string dir = GetProgramDir();
  char arg3[] = "--no-warm-up";
  char* argv[] = {arg0, arg1, dir.data(), warmUp ? nullptr : arg3, nullptr};
  pid_t pid = 0;
  int rc = posix_spawn(&pid, self.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  if (rc != 0) {
    close(fds[0]);
    return false;
  }
  std::string out;
  char buffer[256];
  for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, n);
  close(fds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
         std::sscanf(out.c_str(), "%lf %lf", &firstNs, &laterNs) == 2;
}

void FirstToLater(benchmark::State& state, bool warmUp) {
  if (!PrepareGeneration(state)) return;
  double first = 0, later = 0;
  for (auto _ : state) {
    double f = 0, l = 0;
    if (!RunProbe(warmUp, f, l)) {
      state.SkipWithError("the probe process failed");
      return;
    }
    first += f;
    later += l;
    state.SetIterationTime(f * 1e-9);
  }
  double n = static_cast<double>(state.iterations());
  state.counters["subject_ns"] = first / n;
  state.counters["baseline_ns"] = later / n;
  state.counters["ratio"] = later > 0 ? first / later : 0;
}

// The first character a user asks for: the window has made its warm-up
// character at start-up.
void BM_Ratio_FirstAfterWarmUpToLaterGeneration(benchmark::State& state) {
  FirstToLater(state, true);
}
BENCHMARK(BM_Ratio_FirstAfterWarmUpToLaterGeneration)->Apply(RatioBenchmark)->Iterations(10);

// The truly first character of a process (no warm-up before it).
void BM_Ratio_TrulyFirstToLaterGeneration(benchmark::State& state) { FirstToLater(state, false); }
BENCHMARK(BM_Ratio_TrulyFirstToLaterGeneration)->Apply(RatioBenchmark)->Iterations(10);

}  // namespace

// The probe: a fresh process prepares as the program's start-up does (the
// options, the name fragments and, unless warmUp is false, the warm-up of the
// generator), then times its first character and the mean of the next ones.
// Prints both in nanoseconds.
int FirstGenerationProbe(const char* programDir, bool warmUp) {
  if (programDir && *programDir) SetProgramDir(programDir);
  if (!PrepareGeneration()) return 2;
  CallerSettings(CurrentCharacter);
  if (warmUp) WarmUpGenerator();
  static TCharacterRecord rec;
  std::memset(&rec, 0, sizeof rec);
  CallerSettings(rec);
  RandomState = 7;
  auto first = TimeIt([] { GenerateInto(rec, ""); });
  constexpr int kLater = 200;
  auto later = TimeIt([] {
    for (int i = 0; i < kLater; ++i) GenerateInto(rec, "");
  });
  std::printf("%.0f %.0f\n", static_cast<double>(first.count()),
              static_cast<double>(later.count()) / kLater);
  return 0;
}
