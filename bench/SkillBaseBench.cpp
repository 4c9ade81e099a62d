// Cost of the skill bases of one character: every built-in skill, without
// add-on rows and with a 2,000-row add-on file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "files/AddonFile.h"
#include "model/AddonRows.h"
#include "model/Files.h"
#include "rules/SkillBases.h"
#include "rules/Skills.h"

namespace {

TCharacterRecord BenchCharacter() {
  TCharacterRecord c{};
  c.Edition = 2;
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
  for (const TSkillGroup& g : kGroups)
    for (int n = g.First; n <= g.LastBuiltIn; ++n) sum += ComputeSkillBase(n, c);
  return sum;
}

// 2,000 rows of every category: 400 skill rows (a quarter of them on
// built-in skills, with formulas and sunsign lists), the rest spells,
// incantations, weapons and armour.
std::string WriteLargeAddonFile() {
  std::string text = "; benchmark add-on file\r\n";
  for (int i = 0; i < 2000; ++i) {
    int kind = i % 5;
    if (kind == 0) {
      int number = i % 20 == 0 ? 551 + (i / 20) % 60 : 422 + (i / 5) % 120;
      text += "1|" + std::to_string(number) + "|2|Skill " + std::to_string(i) +
              "|{ (STR + DEX + AGL) / 3 }|LAD+3, MAS+1, NAD+1|||\r\n";
    } else if (kind == 1 || kind == 2) {
      text += "5|" + std::to_string(1 + i % 750) + "|3|Spell " + std::to_string(i) +
              "|{(15-SI)*0.5}|1 min|{ML*2} ft|{LVL} hours|Explanation\r\n";
    } else if (kind == 3) {
      text += "6|" + std::to_string(1 + i % 1650) +
              "|2|Incantation|{RSI+SI}|1 min|10 ft|1 hour|Text\r\n";
    } else {
      text += "2|" + std::to_string(1 + i % 53) + "|;Sword|4.5|12|5,3|1|4,6,3|100\r\n";
    }
  }
  char tmpl[] = "/tmp/vesk_bench_addon_XXXXXX";
  std::string path = std::string(mkdtemp(tmpl)) + "/bench.add";
  WriteFileAtomic(path, text);
  return path;
}

void BM_SkillBasesNoAddon(benchmark::State& state) {
  AddonRows.clear();
  TCharacterRecord c = BenchCharacter();
  for (auto _ : state) benchmark::DoNotOptimize(AllBuiltInSkillBases(c));
}
BENCHMARK(BM_SkillBasesNoAddon);

void BM_SkillBases2000Rows(benchmark::State& state) {
  static const std::string path = WriteLargeAddonFile();
  ReadAddonFile(path);
  TCharacterRecord c = BenchCharacter();
  for (auto _ : state) benchmark::DoNotOptimize(AllBuiltInSkillBases(c));
  AddonRows.clear();
}
BENCHMARK(BM_SkillBases2000Rows);

void BM_ReadAddonFile2000Rows(benchmark::State& state) {
  static const std::string path = WriteLargeAddonFile();
  for (auto _ : state) {
    ReadAddonFile(path);
    benchmark::DoNotOptimize(AddonRows.size());
  }
  AddonRows.clear();
}
BENCHMARK(BM_ReadAddonFile2000Rows);

}  // namespace
