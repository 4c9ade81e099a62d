// Characters for the sheet tests and the benchmark: generated ones, and a
// priest-mage who knows every skill, spell and incantation with a name.
#pragma once
#include <cstring>
#include <string>

#include "files/Config.h"
#include "generation/Generator.h"
#include "generation/NameGenerator.h"
#include "model/AddonRows.h"
#include "model/CharacterRecord.h"
#include "files/ProgramFolder.h"
#include "model/Random.h"
#include "rules/Incantations.h"
#include "rules/Skills.h"
#include "rules/Spells.h"

// Generates a character from a seed with the given locks (race, occupation,
// deity ...) on default options and no add-on rows. The caller keeps the
// globals (SavedGlobals); the name fragments are loaded from the program
// folder.
inline TCharacterRecord GeneratedCharacter(uint32_t seed,
                                           void (*locks)(TCharacterRecord&) = nullptr,
                                           uint8_t edition = 2, uint8_t playerCharacter = 1) {
#ifdef VESK_PROGRAM_DIR
  LoadNameFile(std::string(VESK_PROGRAM_DIR) + "/Names.dat");
#else
  LoadNameFile(GetProgramDir() + "Names.dat");
#endif
  SetDefaultConfig(Config);
  std::memset(&LockRecord, 0, sizeof LockRecord);
  if (locks) locks(LockRecord);
  AddonRows.clear();
  TCharacterRecord rec;
  std::memset(&rec, 0, sizeof rec);
  rec.Edition = edition;
  rec.SpellEdition = 2;
  rec.PlayerCharacter = playerCharacter;
  RandomState = seed;
  GenerateInto(rec, "");
  return rec;
}

inline void SindarinMageLocks(TCharacterRecord& l) {
  l.Race = 2;
  l.Occupation = 36;
  l.SocialClassRoll = 3;
  l.Locale = 1;
}

// Every named skill, spell and incantation known, a deity and some piety:
// full skill pages, several spell and incantation pages.
inline void MakePriestMage(TCharacterRecord& c) {
  for (int n = 1; n <= kSkillCount; ++n)
    if (!SkillName(n).empty() && c.Skill(n).SkillBase == 0) {
      c.Skill(n).SkillBase = static_cast<uint8_t>(10 + n % 8);
      c.Skill(n).MasteryLevel = static_cast<uint8_t>(40 + n % 50);
    }
  for (int n = 1; n <= kSpellCount; ++n)
    if (!SpellName(n).empty()) {
      c.Spell(n).SkillBase = 12;
      c.Spell(n).MasteryLevel = static_cast<uint8_t>(30 + n % 60);
      c.Spell(n).Level = static_cast<uint8_t>(1 + n % 6);
    }
  c.Deity = 7;
  c.Piety = 25;
  for (int n = 1; n <= kIncantationCount; ++n)
    if (!IncantationName(static_cast<uint16_t>(n)).empty()) {
      c.Incantation(n).SkillBase = 11;
      c.Incantation(n).MasteryLevel = static_cast<uint8_t>(25 + n % 60);
      c.Incantation(n).Level = static_cast<uint8_t>(n % 11);
    }
}
