/*
 * Rule functions over a TCharacterRecord for the Modify tab: attribute adjustments, mastery levels
 * and recomputation of skill, spell and incantation slots, the named slot numbers, language
 * openings and sibling completion. Mastery levels meant for byte fields go through CapToByte.
 */
#include "mainwindow/modify/ModifyRules.h"

#include <algorithm>

#include "mainwindow/modify/ModifyTexts.h"
#include "model/Random.h"
#include "rules/Convocations.h"
#include "rules/FamilyTables.h"
#include "rules/Incantations.h"
#include "rules/Languages.h"
#include "rules/SkillBases.h"
#include "rules/Skills.h"
#include "rules/Spells.h"

// For example, 300 becomes 255 and -5 becomes 0.
uint8_t CapToByte(int value) { return static_cast<uint8_t>(std::clamp(value, 0, 255)); }

void AdjustAttributes(TCharacterRecord& c) {
  for (TAttribute& a : c.Attributes) {
    const int s = a.Roll + a.Modifier;
    // Roll 3 with modifier -5 sums to -2, which gives an adjustment of 3 so that sum plus
    // adjustment is 1; a sum of 0 gets 1.
    a.Adjustment = static_cast<int8_t>(s < 1 ? -s + 1 : 0);
  }
}

bool IsLanguageOrScript(int skill) { return skill >= 101 && skill <= 350; }

int SkillMasteryLevel(int skill, int sb, int oml, int add) {
  // SB 5, OML 3 and Add 2 give 10 for a language and 17 for any other skill.
  return IsLanguageOrScript(skill) ? sb + oml + add : oml * sb + add;
}

int EditedSkillMasteryLevel(int skill, int sb, int oml, int add) {
  // For example, a non-language skill with SB 5, OML 0 and Add 2 gives 0, not 2.
  if (sb == 0 || (oml == 0 && !IsLanguageOrScript(skill))) add = 0;
  return SkillMasteryLevel(skill, sb, oml, add);
}

int EditedMagicMasteryLevel(int sb, int oml, int add) {
  return oml * sb + (sb == 0 || oml == 0 ? 0 : add);
}

void RecomputeSkill(TCharacterRecord& c, int n) {
  TSkillEntry& s = c.Skill(n);
  // A skill with SB 0 keeps SB 0, but its mastery level is recomputed in any case.
  if (s.SkillBase != 0) s.SkillBase = ComputeSkillBase(n, c);
  s.MasteryLevel = CapToByte(SkillMasteryLevel(n, s.SkillBase, s.OpeningMultiplier, s.Add));
}

void RecomputeSpell(TCharacterRecord& c, int n) {
  TSpellEntry& s = c.Spell(n);
  if (s.SkillBase != 0) s.SkillBase = ComputeSpellBase(n, c);
  // A spell whose SB is 0, before or after the recompute, loses its OML; a mastery level of 0
  // stays 0.
  if (s.SkillBase == 0) s.OpeningMultiplier = 0;
  if (s.MasteryLevel != 0)
    s.MasteryLevel = CapToByte(s.OpeningMultiplier * s.SkillBase + s.Add);
}

void RecomputeIncantation(TCharacterRecord& c, int n) {
  TSpellEntry& s = c.Incantation(n);
  if (s.SkillBase != 0) s.SkillBase = ComputeIncantationBase(static_cast<uint16_t>(n), c);
  if (s.MasteryLevel != 0)
    s.MasteryLevel = CapToByte(s.OpeningMultiplier * s.SkillBase + s.Add);
}

namespace {
template <typename F>
std::vector<int> Named(int last, F name) {
  std::vector<int> out;
  // Numbers run from 1 to last, and a number with an empty name gets no line.
  for (int n = 1; n <= last; ++n)
    if (!name(n).empty()) out.push_back(n);
  return out;
}
}  // namespace

std::vector<int> NamedSkills() { return Named(kSkillCount, SkillName); }
std::vector<int> NamedSpells() { return Named(kSpellCount, SpellName); }
std::vector<int> NamedIncantations() {
  return Named(kIncantationCount, [](int n) { return IncantationName(static_cast<uint16_t>(n)); });
}

void ResetLanguageOpenings(TCharacterRecord& c) {
  for (int n = 101; n <= 350; ++n)
    if (c.Skill(n).SkillBase != 0) c.Skill(n).OpeningMultiplier = LanguageOpeningValue(c, n);
}

std::vector<std::string> CompleteSiblings(TCharacterRecord& c, int rank, int size, int sex,
                                          int race) {
  rank = std::clamp(rank, 1, 20);
  size = std::clamp(size, 1, 20);
  // All twenty entries are unmarked first, so exactly one entry ends up marked as the character.
  for (TSiblingEntry& e : c.Siblings) e.IsCharacter = 0;
  TSiblingEntry& me = c.Siblings[rank - 1];
  me.IsCharacter = 1;
  me.Alive = 1;
  me.Sex = static_cast<uint8_t>(sex);
  std::vector<std::string> lines;
  for (int i = 1; i <= size; ++i) {
    TSiblingEntry& e = c.Siblings[i - 1];
    // Sex 0 marks an entry as unset; an entry already rolled keeps its sex and life.
    if (e.Sex == 0) {
      const int sexDie = RollDice(1, 100, 0);
      e.Sex = sexDie <= SiblingSexThreshold(race) ? 1 : 2;
      const int lifeDie = RollDice(1, 100, 0);
      e.Alive = lifeDie <= 60 ? 1 : 0;
    }
    lines.push_back(SiblingLineText(e));
  }
  // Resetting the sex to 0 makes these entries count as unset again.
  for (int i = size + 1; i <= 20; ++i) c.Siblings[i - 1].Sex = 0;
  return lines;
}

void KeepRankWithinFamily(int& rank, int& size, bool rankChanged) {
  // With rank 5 and size 3, a rank change makes the size 5 and a size change makes the rank 3.
  if (rank <= size) return;
  if (rankChanged)
    size = rank;
  else
    rank = size;
}

uint8_t EldestLivingOf(const TCharacterRecord& c) {
  const int rank = std::clamp<int>(c.Offspring, 1, 20);
  // Offspring is the character's rank, and only entries before it are older children. With
  // Offspring 3 and entry 1 set and alive, the result is 0.
  for (int i = 1; i < rank; ++i)
    if (c.Siblings[i - 1].Sex != 0 && c.Siblings[i - 1].Alive == 1) return 0;
  return 1;
}
