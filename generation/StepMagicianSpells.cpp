// Step 36: a Shek-Pvar magician's chantry and spells.
#include <algorithm>
#include <cmath>
#include <vector>

#include "generation/Steps.h"
#include "rules/Attributes.h"
#include "model/ConfigRecord.h"
#include "model/Random.h"
#include "rules/Convocations.h"
#include "rules/Spells.h"

namespace {

constexpr int16_t kShekPvar = 36;
constexpr int16_t kPriest = 76;
constexpr uint8_t kNobility = 6;
constexpr uint16_t kDispell = 627;
constexpr uint16_t kEyeOfKemdal = 602;
constexpr uint16_t kGateOfKemdal = 620;
constexpr int kMaxAttempts = 10;
constexpr int kMaxPicks = 70;

int RoundedThird(int sum) { return static_cast<int>(std::nearbyint(sum / 3.0)); }

bool IsNeutralSpell(int spell) { return spell >= 601; }

// Quality 1..5 of the chantry: up to four tests with a fresh d100 each.
uint8_t RollChantryQuality(int convocationBase, int bonus) {
  if (convocationBase <= 0) return 1;
  for (int test = 0; test < 4; ++test) {
    uint32_t draw = RandomBelow(100);
    int d100 = static_cast<int>(draw) + 1;
    if (d100 <= (test + 2) * convocationBase + bonus) return static_cast<uint8_t>(5 - test);
  }
  return 1;
}

// The 80 candidates: the convocation's built-in spells without its Focus,
// then the built-in Neutral spells without Dispell.
std::vector<uint16_t> CandidateSpells(int firstOfBlock) {
  std::vector<uint16_t> list;
  for (int p = 1; p <= 38; ++p)
    if (p != 29) list.push_back(static_cast<uint16_t>(firstOfBlock + p));
  for (int s = 601; s <= 644; ++s)
    if (s != kDispell) list.push_back(static_cast<uint16_t>(s));
  return list;
}

}  // namespace

void GenerateSpells(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  if (c.Occupation != kShekPvar) return;

  const int aur = AttributeValue(kAUR, c);
  const uint8_t primary = c.PrimaryConvocation;
  // Occupation 36 always has an elemental convocation from step 9.
  check_range<int>(primary, 1, 6, "primary convocation");

  // Convocation base: the own attribute by the rules edition of skills, the
  // sunsign modifier by the spell edition.
  const int x =
      c.Edition == 1 ? AttributeValue(kINT, c) : AttributeValue(ConvocationAttribute(primary), c);
  int convocationBase = RoundedThird(aur + aur + x);
  convocationBase += SunsignSpellModifier(primary, c);
  const int8_t C = checked_narrow<int8_t>(convocationBase, "convocation base");

  const int neutralX = c.Edition == 1 ? AttributeValue(kINT, c) : AttributeValue(kWIL, c);
  int neutralBase = RoundedThird(aur + aur + neutralX);
  if (c.ConvocationalSB) neutralBase += ConvocationModifier(kConvocationNeutral, c);
  const int8_t N = checked_narrow<int8_t>(neutralBase, "neutral base");

  int bonus = 0;
  if (c.ParentClass == kNobility) bonus = 20;
  if (c.ParentOccupation == kShekPvar) bonus = 20;
  if (c.ParentOccupation == kPriest) bonus = 10;

  c.ChantryQuality = RollChantryQuality(C, bonus);

  const int firstOfBlock = 100 * (primary - 1);
  const int focus = firstOfBlock + 29;
  const std::vector<uint16_t> allCandidates = CandidateSpells(firstOfBlock);
  const int neutralLimit = RoundedThird(aur);  // R
  uint16_t budget = 0;

  for (int attempt = 1; attempt <= kMaxAttempts; ++attempt) {
    for (TSpellEntry& e : c.Spells) {
      e.SkillBase = 0;
      e.MasteryLevel = 0;
      e.Level = 0;
    }
    SetCandidateList(allCandidates, s.Candidates);
    std::vector<uint16_t>& list = s.Candidates;

    // Dispell and the Focus spell are opened free.
    if (N >= 1) c.Spell(kDispell).Level = SpellLevelOf(kDispell);
    if (C >= 1) c.Spell(focus).Level = SpellLevelOf(focus);

    budget = static_cast<uint16_t>(std::max(aur, 0));
    int spent = 0;  // neutral points of this attempt
    int picks = 0;
    do {
      ++picks;
      uint32_t index = RandomBelow(static_cast<uint32_t>(list.size()));
      const uint16_t spell = list.at(index);
      list[index] = list.back();
      list.pop_back();

      const int level = SpellLevelOf(spell);
      const bool neutral = IsNeutralSpell(spell);
      bool dropped = (spell == kEyeOfKemdal && !Config.EyeOfKemdal) ||
                     (spell == kGateOfKemdal && !Config.GateOfKemdal) ||
                     level > Config.SpellLevel || c.Spell(spell).Level != 0 ||
                     (neutral && (2 * level >= neutralLimit || 2 * level > neutralLimit - spent ||
                                  level >= N)) ||
                     (!neutral && level >= C);
      if (dropped) continue;

      const int cost = neutral ? 2 * level : level;
      if (cost > budget) continue;  // lost
      budget = static_cast<uint16_t>(budget - cost);
      if (neutral) spent += cost;
      c.Spell(spell).Level = static_cast<uint8_t>(level);
    } while (budget != 0 && picks < kMaxPicks);

    if (budget == 0) break;
  }

  // Final values. A level at or above the base (only possible through an
  // add-on level) leaves the spell unlearnt: skill base 0.
  for (int spell = 1; spell <= kSpellCount; ++spell) {
    TSpellEntry& e = c.Spell(spell);
    if (e.Level == 0) continue;
    const int base = IsNeutralSpell(spell) ? N : C;
    if (base < 1) continue;
    const int level = SpellLevelOf(spell);
    e.SkillBase = static_cast<uint8_t>(std::clamp(base - level, 0, 255));
    e.OpeningMultiplier = SpellMultiplier(spell, c);
    e.MasteryLevel = checked_narrow<uint8_t>(e.SkillBase * e.OpeningMultiplier, "spell ML");
  }
}
