// The benchmarks' entry: Google Benchmark's, except that the program started
// with --first-generation-probe [program folder] [--no-warm-up] times its own
// first generation (see RatioBench.cpp), and with --program-folder FOLDER writes
// the options file and the configured add-on file a program folder needs to
// start without its first-run messages (bench/startup).
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "files/AddonTemplate.h"
#include "files/Config.h"
#include "model/ConfigRecord.h"

int FirstGenerationProbe(const char* programDir, bool warmUp);

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--first-generation-probe") == 0)
    return FirstGenerationProbe(argc >= 3 ? argv[2] : nullptr,
                                !(argc >= 4 && std::strcmp(argv[3], "--no-warm-up") == 0));
  if (argc == 3 && std::strcmp(argv[1], "--program-folder") == 0) {
    const std::string folder = std::string(argv[2]) + "/";
    SetDefaultConfig();
    SaveConfig(folder + "VeskGen.cfg");
    WriteDefaultAddonFile(folder + "AddOn/" + Config.AddonName.str());
    return 0;
  }
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
