// Helpers the benchmarks share: the program's data for generation, the
// caller's settings, add-on files of any size in a scratch folder that is
// removed afterwards, and side-by-side timing of two operations.
#pragma once
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>

#include "model/CharacterRecord.h"

// Default options, no locks, no add-on rows and the name fragments loaded
// from the program folder (build/bin beside build/bench). False (and the
// benchmark skipped with an error) when Names.dat cannot be found.
bool PrepareGeneration(benchmark::State& state);
bool PrepareGeneration();

// The caller's settings of the Generation tab's defaults.
void CallerSettings(TCharacterRecord& rec);

// An add-on file text of the given number of valid rows of every category:
// skills (a quarter on built-in skills, with formulas and sunsign lists, the
// ritual skill among them), weapons, armour protection, armour pieces,
// spells and incantations with formulas. Identical: every skill row has the
// same formula and sunsign list (runs of equal rows, which the lookups skip);
// Varied: as people write them, each skill formula with a constant of its own
// and the sunsign lists alternating between two.
// Repeating: the skill rows as people write them in large files, seven
// formulas (one constant each) and three sunsign lists taking turns.
// DistinctSunsigns: as Repeating, but every skill row has a sunsign list of
// its own (its signs and bonuses differ from every other row's).
enum class TBenchRows { Identical, Varied, Repeating, DistinctSunsigns };
std::string BenchAddonText(int rows, TBenchRows kind = TBenchRows::Identical);

// A folder of its own under VESK_BENCH_DIR (when set) or the system's
// temporary folder, removed with everything in it when the object ends.
class TScratchFolder {
 public:
  explicit TScratchFolder(const std::string& what);
  ~TScratchFolder();
  TScratchFolder(const TScratchFolder&) = delete;
  TScratchFolder& operator=(const TScratchFolder&) = delete;
  const std::string& Path() const { return path_; }  // ends in "/"

 private:
  std::string path_;
};

// The mean number of random draws one character takes with the default
// options, counted over a sample of characters.
double DrawsPerCharacter();

// Side-by-side timing: each iteration times a batch of the baseline and then
// a batch of the subject; the benchmark reports the subject's time per
// operation and the counters ratio (subject / baseline), subject_ns and
// baseline_ns. Register with ->Apply(RatioBenchmark) so that repetitions report their
// median, min and max.
class TSideBySide {
 public:
  void Baseline(std::chrono::nanoseconds t) { baseline_ += t; }
  void Subject(std::chrono::nanoseconds t) { subject_ += t; }
  // ops: operations per batch on each side.
  void Report(benchmark::State& state, int ops) const;

 private:
  std::chrono::nanoseconds baseline_{0}, subject_{0};
};

template <typename F>
std::chrono::nanoseconds TimeIt(F&& f) {
  auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::steady_clock::now() - t0;
}

void RatioBenchmark(benchmark::internal::Benchmark* b);

// A plain walk of a folder tree (every entry, folders entered depth first,
// no links followed) reading the first bytes of each file into buffer: the
// floor of the name search. Returns the files read whole.
int64_t WalkAndRead(const std::string& folder, char* buffer, std::size_t bytes);
