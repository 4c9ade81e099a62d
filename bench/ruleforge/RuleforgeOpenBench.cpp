// Opening a large add-on file in the editor (reading it into the pages and
// showing them) side by side with the generator's own reader of the same
// file; counter "ratio" = editor / reader, reported as median, min and max
// over the repetitions. Goal: at most 2, on each kind of file: /0 every skill
// row alike, /1 every skill formula different, /2 formulas and sunsign lists
// repeating as in the files people write (seven formulas, three lists), /3
// as /2 but every skill row with a sunsign list of its own.
#include <benchmark/benchmark.h>

#include <malloc.h>

#include <QApplication>
#include <fstream>
#include <string>

#include "bench/QtBenchMain.h"
#include "bench/BenchSupport.h"
#include "files/AddonFile.h"
#include "model/AddonRows.h"
#include "files/AtomicSave.h"
#include "files/ProgramFolder.h"
#include "platform/UserInterface.h"
#include "ruleforge/RuleforgeWindow.h"

namespace {

// The process's resident memory now and its peak since the last reset, in
// MB (/proc/self/status); the peak is reset through /proc/self/clear_refs.
double StatusMegabytes(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  const std::string key = std::string(field) + ":";
  while (std::getline(status, line))
    if (line.compare(0, key.size(), key) == 0) return std::stod(line.substr(key.size())) / 1024;
  return 0;
}
void ResetPeak() {
  malloc_trim(0);  // what was freed goes back to the system first
  std::ofstream("/proc/self/clear_refs") << "5";
}

// Runs f and returns how far resident memory rose above where it stood.
template <typename F>
double PeakRise(F f) {
  ResetPeak();
  const double before = StatusMegabytes("VmRSS");
  f();
  return StatusMegabytes("VmHWM") - before;
}

void BM_Ratio_RuleforgeOpenToReader(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  const auto kind = static_cast<TBenchRows>(state.range(1));
  TScratchFolder folder("ruleforge-open");
  SetProgramDir(folder.Path());
  const std::string path = folder.Path() + "large.add";
  WriteFileAtomic(path, BenchAddonText(rows, kind));
  QtUserInterface ui;
  TForm1 window(ui);
  TSideBySide timing;
  for (auto _ : state) {
    timing.Baseline(TimeIt([&] { ReadAddonFile(path); }));
    AddonRows.clear();
    const auto t = TimeIt([&] {
      if (!window.LoadAddonFile(path)) state.SkipWithError("not read");
    });
    timing.Subject(t);
    state.SetIterationTime(std::chrono::duration<double>(t).count());
  }
  timing.Report(state, 1);
  // Resident memory the opening (resp. the reading) added at its peak,
  // measured once more after the timing (returning the freed memory to the
  // system first would slow what is timed).
  ReadAddonFile(folder.Path() + "missing.add");  // drops the rows kept
  const double readerMb = PeakRise([&] { ReadAddonFile(path); });
  AddonRows.clear();
  ReadAddonFile(folder.Path() + "missing.add");
  TForm1 fresh(ui);  // a window that holds no rows yet
  const double editorMb = PeakRise([&] { fresh.LoadAddonFile(path); });
  state.counters["subject_peak_MB"] = editorMb;
  state.counters["baseline_peak_MB"] = readerMb;
}
BENCHMARK(BM_Ratio_RuleforgeOpenToReader)
    ->Args({1000000, static_cast<int>(TBenchRows::Identical)})
    ->Args({1000000, static_cast<int>(TBenchRows::Varied)})
    ->Args({1000000, static_cast<int>(TBenchRows::Repeating)})
    ->Args({1000000, static_cast<int>(TBenchRows::DistinctSunsigns)})
    ->Iterations(1)
    ->Apply(RatioBenchmark);

}  // namespace

int main(int argc, char** argv) { return QtBenchmarkMain(argc, argv); }
