/*
 * Times three small core operations on their own: a bounded random draw, a dice roll and a
 * character clear.
 */
#include <benchmark/benchmark.h>

#include "generation/Generator.h"
#include "model/Random.h"

static void BM_RandomBelow(benchmark::State& state) {
  RandomState = 1;
  for (auto _ : state) benchmark::DoNotOptimize(RandomBelow(100));
}
BENCHMARK(BM_RandomBelow);

static void BM_RollDice4d6(benchmark::State& state) {
  RandomState = 1;
  for (auto _ : state) benchmark::DoNotOptimize(RollDice(3, 6, 3));
}
BENCHMARK(BM_RollDice4d6);

static void BM_ClearCharacter(benchmark::State& state) {
  static TCharacterRecord rec{};
  for (auto _ : state) {
    ClearCharacter(rec);
    // ClobberMemory keeps the clear's writes from being optimised away.
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ClearCharacter);
