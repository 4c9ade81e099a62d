// Cost of the skill bases of one character: every built-in skill, without
// add-on rows and with a 2,000-row add-on file; reading that file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "BenchSupport.h"
#include "files/AddonFile.h"
#include "model/AddonRows.h"
#include "files/AtomicSave.h"
#include "rules/SkillBases.h"
#include "rules/Skills.h"

namespace {

TCharacterRecord BenchCharacter() {
  TCharacterRecord c{};
  c.Edition = 2;
  // The fourteen attributes run 8 to 14 and then start again at 8.
  for (int i = 0; i < 14; ++i) c.Attributes[i] = {static_cast<int8_t>(8 + i % 7), 0, 0};
  c.Sunsign = 7;
  c.CuspSunsign = 8;
  c.Deity = 4;
  c.Morality = 11;
  return c;
}

unsigned AllBuiltInSkillBases(const TCharacterRecord& c) {
  static const TSkillGroup kGroups[] = {kPhysicalSkills, kCommunicationSkills, kLanguageSkills,
                                        kScriptSkills,   kCraftSkills,         kCombatSkills,
                                        kPsionicSkills};
  unsigned sum = 0;
  // Each group is summed from First through LastBuiltIn inclusive. Returning the sum lets
  // DoNotOptimize keep every call.
  for (const TSkillGroup& g : kGroups)
    for (int n = g.First; n <= g.LastBuiltIn; ++n) sum += ComputeSkillBase(n, c);
  return sum;
}

void BM_SkillBasesNoAddon(benchmark::State& state) {
  // Clears rows that an earlier benchmark may have left, so only built-in rules count.
  AddonRows.clear();
  TCharacterRecord c = BenchCharacter();
  for (auto _ : state) benchmark::DoNotOptimize(AllBuiltInSkillBases(c));
}
BENCHMARK(BM_SkillBasesNoAddon);

void BM_SkillBases2000Rows(benchmark::State& state) {
  TScratchFolder folder("skillbases");
  WriteFileAtomic(folder.Path() + "Bench.add", BenchAddonText(2000));
  // The rows stay in the global AddonRows for the whole loop and are cleared once it ends.
  ReadAddonFile(folder.Path() + "Bench.add");
  TCharacterRecord c = BenchCharacter();
  for (auto _ : state) benchmark::DoNotOptimize(AllBuiltInSkillBases(c));
  AddonRows.clear();
}
BENCHMARK(BM_SkillBases2000Rows);

void BM_ReadAddonFile2000Rows(benchmark::State& state) {
  TScratchFolder folder("read");
  const std::string path = folder.Path() + "Bench.add";
  WriteFileAtomic(path, BenchAddonText(2000));
  for (auto _ : state) {
    // Each iteration reads the same file again and replaces the global rows. Using the row count
    // keeps the read from being optimised away.
    ReadAddonFile(path);
    benchmark::DoNotOptimize(AddonRows.size());
  }
  AddonRows.clear();
}
BENCHMARK(BM_ReadAddonFile2000Rows);

}  // namespace
