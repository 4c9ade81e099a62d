// Opening a large add-on file in the editor (reading it into the pages and
// showing them) side by side with the generator's own reader of the same
// file; counter "ratio" = editor / reader, reported as median, min and max
// over the repetitions. Goal: at most 2.
#include <benchmark/benchmark.h>

#include <QApplication>

#include "bench/QtBenchMain.h"
#include "bench/BenchSupport.h"
#include "files/AddonFile.h"
#include "model/AddonRows.h"
#include "files/AtomicSave.h"
#include "files/ProgramFolder.h"
#include "platform/UserInterface.h"
#include "ruleforge/RuleforgeWindow.h"

namespace {

void BM_Ratio_RuleforgeOpenToReader(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TScratchFolder folder("ruleforge-open");
  SetProgramDir(folder.Path());
  const std::string path = folder.Path() + "large.add";
  WriteFileAtomic(path, BenchAddonText(rows));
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
}
BENCHMARK(BM_Ratio_RuleforgeOpenToReader)->Arg(1000000)->Iterations(1)->Apply(RatioBenchmark);

}  // namespace

int main(int argc, char** argv) { return QtBenchmarkMain(argc, argv); }
