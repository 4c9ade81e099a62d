// Whole generations through the skill steps: many seeds, both editions,
// every militia and psionics option.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "GlobalsGuard.h"
#include "files/Config.h"
#include "generation/Generator.h"
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "model/ConfigRecord.h"
#include "model/Random.h"

namespace {

// Adds no members of its own; all setup comes from DefaultGlobalsTest.
class SkillStepsGeneration : public DefaultGlobalsTest {};

}  // namespace

TEST_F(SkillStepsGeneration, ManyCharactersEndWithConsistentSkills) {
  int generated = 0;
  for (uint32_t seed = 1; seed <= 1500; ++seed) {
    // Each option takes a different residue of the seed, so the 1500 seeds cover the combinations:
    // seed 7 gives Militia 2, FemaleMilitia 0, SecondEdPsionics 1, NPCPsionics 0, BasicSkills 0
    // and AuraThreshold 7.
    Config.Militia = static_cast<uint8_t>(1 + seed % 3);
    Config.FemaleMilitia = static_cast<uint8_t>(seed / 3 % 2);
    Config.SecondEdPsionics = static_cast<uint8_t>(seed / 6 % 2);
    Config.NPCPsionics = static_cast<uint8_t>(seed / 12 % 2);
    Config.BasicSkills = static_cast<uint8_t>(seed / 24 % 2);
    Config.AuraThreshold = static_cast<uint8_t>(seed % 19);
    TCharacterRecord rec;
    std::memset(&rec, 0, sizeof rec);
    rec.Edition = static_cast<uint8_t>(1 + seed % 2);
    rec.SpellEdition = 2;
    rec.PlayerCharacter = static_cast<uint8_t>(seed / 2 % 2);
    // The product wraps modulo 2^32, so neighbouring seeds start from widely separated states.
    RandomState = seed * 2654435761u;
    try {
      GenerateInto(rec, "");
    } catch (const GenerationError&) {
      continue;  // class limits no occupation satisfies
    }
    ++generated;
    // Set after the catch, so only characters that were generated carry the trace.
    SCOPED_TRACE("seed " + std::to_string(seed) + " occupation " + std::to_string(rec.Occupation) +
                 " parent " + std::to_string(rec.ParentOccupation));
    // Every opened skill has its mastery level; the native language is there.
    for (int n = 1; n <= kSkillCount; ++n) {
      const TSkillEntry& e = rec.Skill(n);
      if (e.SkillBase != 0 && e.OpeningMultiplier != 0) {
        EXPECT_NE(e.MasteryLevel, 0) << "skill " << n;
      }
    }
    // The native-language check runs only for races 1 to 8 that have a language set.
    if (rec.Race >= 1 && rec.Race <= 8 && rec.PrimaryLanguage != 0) {
      const TSkillEntry& native = rec.Skill(rec.PrimaryLanguage);
      EXPECT_EQ(native.MasteryLevel, native.SkillBase + native.OpeningMultiplier);
    }
    EXPECT_LE(rec.MilitiaDuty, 2);
    if (rec.MilitiaDuty == 1) {
      EXPECT_NE(rec.Skill(558).SkillBase, 0);
    }
  }
  // More than 1000 of the 1500 seeds must generate, so seeds skipped through the catch cannot hide
  // most of the checks.
  EXPECT_GT(generated, 1000);
}
