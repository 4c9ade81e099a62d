// The main of a benchmark program that needs a Qt application (offscreen).
#pragma once
#include <benchmark/benchmark.h>

#include <QApplication>

inline int QtBenchmarkMain(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
