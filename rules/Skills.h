// Skill numbering, built-in names and opening multipliers, and opening a
// skill on a character.
//
// Skill numbers run 1..800 in seven groups; the low numbers of each group
// are built in, the rest are free for add-on rows (category 1):
//   physical 1-11 / 12-50, communication 51-74 / 75-100 (67-70 unnamed),
//   languages 101-135 / 136-250, scripts 251-273 / 274-350,
//   craft and lore 351-421 / 422-550, combat 551-616 / 617-750,
//   psionic talents 751-766 / 767-800.
#pragma once
#include <cstdint>
#include <string>

#include "model/CharacterRecord.h"

constexpr int kRitualSkill = 74;

// The groups above as ranges, for callers that walk a group.
struct TSkillGroup {
  uint16_t First, LastBuiltIn, Last;
};
constexpr TSkillGroup kPhysicalSkills{1, 11, 50};
constexpr TSkillGroup kCommunicationSkills{51, 74, 100};
constexpr TSkillGroup kLanguageSkills{101, 135, 250};
constexpr TSkillGroup kScriptSkills{251, 273, 350};
constexpr TSkillGroup kCraftSkills{351, 421, 550};
constexpr TSkillGroup kCombatSkills{551, 616, 750};
constexpr TSkillGroup kPsionicSkills{751, 766, 800};

// Opens the skill at oml when oml is greater than the stored opening
// multiplier: then SkillBase := ComputeSkillBase and OpeningMultiplier :=
// oml. MasteryLevel and Add are never touched. A number outside 1..800
// throws RangeError.
void OpenSkill(int skill, uint8_t oml, TCharacterRecord& c);

// The built-in name ("" for a number without one), then the add-on name.
std::string SkillName(int skill);
// Every category-1 row of this number with a non-empty Col4 assigns it to
// name; without such a row the name is left as it came in.
void AddonSkillName(int skill, std::string& name);

// The built-in opening multiplier (1 where the table has none; skills 404,
// 420 and 603 by Edition), then the add-on multiplier.
uint8_t SkillMultiplier(int skill, const TCharacterRecord& c);
// Every category-1 row of this number assigns its Value (even 0) to oml.
void AddonSkillMultiplier(int skill, uint8_t& oml);
// The weapon-skill table for 552..603; defaultOml for every other number.
// Reads no add-on rows and no character.
uint8_t WeaponSkillMultiplier(int skill, uint8_t defaultOml);
