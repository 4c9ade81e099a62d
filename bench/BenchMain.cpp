// The benchmarks' entry: Google Benchmark's, except that the program started
// with --first-generation-probe [program folder] times its own first
// generation (see RatioBench.cpp).
#include <benchmark/benchmark.h>

#include <cstring>

int FirstGenerationProbe(const char* programDir);

int main(int argc, char** argv) {
  if (argc >= 2 && std::strcmp(argv[1], "--first-generation-probe") == 0)
    return FirstGenerationProbe(argc >= 3 ? argv[2] : nullptr);
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
