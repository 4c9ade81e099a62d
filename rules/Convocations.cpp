/*
 * Computes a character's magic values: the convocation a spell number belongs to, a convocation
 * drawn by a d100 roll against sunsign and cusp bands, the sunsign's paired convocation, and spell
 * skill bases, multipliers and convocation totals. The birth sign and its cusp pick a row and a
 * column in two fixed tables. ComputeSpellBase and ConvocationCML both start from (2 x AUR +
 * attribute) / 3, then add the sunsign table value and, when ConvocationalSB is set, a penalty for
 * the ring distance between the primary and the spell convocation. Spells 1..600 fall into the six
 * elemental convocations by hundreds, and the rest up to kSpellCount into the neutral one.
 */
#include "rules/Convocations.h"

#include <algorithm>
#include <cmath>

#include "rules/Attributes.h"
#include "model/Random.h"

namespace {

// Cusp state of the birth sign: 0 no cusp, 1 cusp with the following sign,
// 2 any other cusp.
int CuspColumn(const TCharacterRecord& c) {
  // The sign after 12 wraps to 1 (12 % 12 + 1). Sunsign 3 with CuspSunsign 4 is column 1; with
  // CuspSunsign 2 it is column 2.
  if (c.CuspSunsign == 0) return 0;
  int following = c.Sunsign % 12 + 1;
  return c.CuspSunsign == following ? 1 : 2;
}

bool SunsignKnown(const TCharacterRecord& c) { return c.Sunsign >= 1 && c.Sunsign <= 12; }

// Highest d100 roll giving convocations 1..5 (above the fifth: 6), by sunsign
// and cusp column.
constexpr uint8_t kConvocationBands[12][3][5] = {
    {{8, 16, 33, 58, 83}, {6, 17, 34, 63, 85}, {10, 16, 31, 54, 81}},    // 1 Lado
    {{4, 18, 36, 68, 86}, {6, 21, 43, 72, 89}, {6, 16, 35, 62, 85}},     // 2 Ulandus
    {{8, 25, 50, 75, 92}, {11, 28, 57, 79, 94}, {6, 21, 44, 71, 90}},    // 3 Aralius
    {{14, 32, 64, 82, 96}, {15, 37, 66, 83, 94}, {10, 29, 56, 79, 94}},  // 4 Feniri
    {{17, 42, 67, 84, 92}, {19, 49, 72, 85, 91}, {15, 38, 65, 84, 94}},  // 5 Ahnu
    {{20, 55, 75, 85, 90}, {23, 53, 72, 81, 87}, {19, 46, 69, 84, 90}},  // 6 Angberelius
    {{25, 50, 67, 75, 83}, {30, 53, 66, 72, 81}, {23, 50, 69, 79, 85}},  // 7 Nadai
    {{35, 55, 65, 70, 80}, {30, 49, 58, 64, 77}, {27, 50, 65, 71, 81}},  // 8 Hirin
    {{25, 42, 50, 58, 75}, {23, 36, 42, 51, 70}, {27, 46, 56, 62, 77}},  // 9 Tarael
    {{20, 30, 35, 45, 65}, {19, 28, 34, 47, 70}, {23, 38, 44, 54, 73}},  // 10 Tai
    {{17, 25, 33, 50, 75}, {13, 19, 28, 47, 77}, {19, 29, 35, 50, 73}},  // 11 Skorus
    {{10, 15, 25, 45, 80}, {9, 15, 28, 51, 81}, {15, 21, 31, 50, 77}},   // 12 Masara
};

// Sunsign modifiers for Lyahvi, Peleahn, Jmorvi, Fyvria, Odivshe, Savorya, by
// spell edition, sunsign and cusp column. The cusp rows are not symmetric
// between neighbouring signs; they are used as they stand.
constexpr int8_t kSunsignModifiers[2][12][3][6] = {
    {
        {{-2, -2, 0, 2, 2, 0}, {-2, -1, 0, 3, 2, 0}, {-2, -2, 0, 2, 3, 0}},   // 1
        {{-3, -1, 0, 3, 0, -1}, {-2, 0, 2, 3, 0, -1}, {-2, -1, 0, 3, 2, 0}},  // 2
        {{-2, 0, 2, 2, 0, -2}, {-1, 0, 3, 2, 0, -2}, {-2, 0, 2, 3, 0, -1}},   // 3
        {{-1, 0, 3, 0, -1, -3}, {0, 2, 3, 0, -1, -2}, {-1, 0, 3, 2, 0, -2}},  // 4
        {{0, 2, 2, 0, -2, -2}, {0, 3, 2, 0, -2, -2}, {0, 2, 3, 0, -1, -2}},   // 5
        {{0, 3, 0, -2, -3, -2}, {2, 3, 0, -2, -2, 0}, {0, 3, 2, 0, -2, -2}},  // 6
        {{2, 2, 0, -2, -2, 0}, {3, 2, 0, -2, -2, 0}, {2, 3, 0, -2, -2, 0}},   // 7
        {{3, 0, -2, -3, -2, 0}, {3, 0, -2, -2, 0, 0}, {3, 2, 0, -2, -2, 0}},  // 8
        {{2, 0, -2, -2, 0, 2}, {2, 0, -2, -2, 0, 3}, {3, 0, -2, -2, 0, 2}},   // 9
        {{0, -2, -3, -2, 0, 3}, {0, -2, -2, 0, 2, 3}, {2, 0, -2, -2, 0, 3}},  // 10
        {{0, -2, -2, 0, 2, 2}, {0, -2, -2, 0, 3, 2}, {0, -2, -2, 0, 2, 3}},   // 11
        {{-2, -3, -2, 0, 3, 0}, {-2, -2, 0, 2, 3, 0}, {0, -2, -2, 0, 3, 2}},  // 12
    },
    {
        {{-2, -2, 0, 2, 2, 0}, {-2, -1, 1, 3, 2, 0}, {-1, -2, 0, 2, 3, 1}},   // 1
        {{-3, -1, 1, 3, 1, -1}, {-2, 0, 2, 3, 1, -1}, {-2, -1, 1, 3, 2, 0}},  // 2
        {{-2, 0, 2, 2, 0, -2}, {-1, 1, 3, 2, 0, -2}, {-2, 0, 2, 3, 1, -1}},   // 3
        {{-1, 1, 3, 1, -1, -3}, {0, 2, 3, 1, -1, -2}, {-1, 1, 3, 2, 0, -2}},  // 4
        {{0, 2, 2, 0, -2, -2}, {1, 3, 2, 0, -2, -1}, {0, 2, 3, 1, -1, -2}},   // 5
        {{1, 3, 1, -1, -3, -1}, {2, 3, 1, -1, -2, 0}, {1, 3, 2, 0, -2, -1}},  // 6
        {{2, 2, 0, -2, -2, 0}, {3, 2, 0, -2, -1, 1}, {2, 3, 1, -1, -2, 0}},   // 7
        {{3, 1, -1, -3, -1, 1}, {3, 1, -1, -2, 0, 2}, {3, 2, 0, -2, -1, 1}},  // 8
        {{2, 0, -2, -2, 0, 2}, {2, 0, -2, -1, 1, 3}, {3, 1, -1, -2, 0, 2}},   // 9
        {{1, -1, -3, -1, 1, 3}, {1, -1, -2, 0, 2, 3}, {2, 0, -2, -1, 1, 3}},  // 10
        {{0, -2, -2, 0, 2, 2}, {0, -2, -1, 1, 3, 2}, {1, -1, -2, 0, 2, 3}},   // 11
        {{-1, -3, -1, 1, 3, 1}, {-1, -2, 0, 2, 3, 1}, {0, -2, -1, 1, 3, 2}},  // 12
    },
};

// (AUR + AUR + X) / 3 rounded to the nearest integer (a third never ends in
// a half).
int ThirdOfAuraTwiceAnd(uint8_t attribute, const TCharacterRecord& c) {
  int aur = AttributeValue(kAUR, c);
  int x = AttributeValue(attribute, c);
  // Example: AUR 12 and X 13 give 37 / 3 = 12.33, which rounds to 12.
  return static_cast<int>(std::nearbyint((aur + aur + x) / 3.0));
}

bool IsElemental(uint8_t convocation) { return convocation >= 1 && convocation <= 6; }

// First and last spell number of a convocation's range (c = 8: all spells).
bool ConvocationRange(uint8_t convocation, int& first, int& last) {
  if (IsElemental(convocation)) {
    // Convocation 3, for instance, covers spells 201..300.
    first = 100 * (convocation - 1) + 1;
    last = 100 * convocation;
  } else if (convocation == kConvocationNeutral) {
    first = 601;
    last = kSpellCount;
  } else if (convocation == 8) {
    first = 1;
    last = kSpellCount;
  } else {
    return false;
  }
  return true;
}

bool KnowsSpellOf(uint8_t convocation, const TCharacterRecord& c) {
  int first = 0, last = 0;
  if (!ConvocationRange(convocation, first, last)) return false;
  // Stops at the first spell with a nonzero SkillBase, which is the test this file uses for a
  // known spell.
  for (int s = first; s <= last; ++s)
    if (c.Spell(s).SkillBase != 0) return true;
  return false;
}

}  // namespace

uint8_t SpellConvocation(int spell) {
  // Spell 250 gives 249 / 100 + 1 = 3.
  if (spell >= 1 && spell <= 600) return static_cast<uint8_t>((spell - 1) / 100 + 1);
  if (spell >= 601 && spell <= kSpellCount) return kConvocationNeutral;
  return 0;
}

uint8_t ConvocationAttribute(uint8_t convocation) {
  static constexpr uint8_t kOwn[8] = {0, kEYE, kAGL, kSTR, kSML, kDEX, kINT, kWIL};
  return convocation <= 7 ? kOwn[convocation] : 0;
}

uint8_t RollConvocation(const TCharacterRecord& c) {
  // The draw comes before the sunsign check, so the random sequence advances by one even when the
  // result is 0.
  uint32_t draw = RandomBelow(100);
  int d100 = static_cast<int>(draw) + 1;
  if (!SunsignKnown(c)) return 0;
  const uint8_t* band = kConvocationBands[c.Sunsign - 1][CuspColumn(c)];
  // Example: Sunsign 4 without cusp has bounds 14, 32, 64, 82, 96. A roll of 50 first fits under
  // 64 and gives 3; a roll of 97 passes every bound and gives 6.
  for (int conv = 1; conv <= 5; ++conv)
    if (d100 <= band[conv - 1]) return static_cast<uint8_t>(conv);
  return 6;
}

uint8_t SunsignConvocation(const TCharacterRecord& c) {
  static constexpr uint8_t kPair[12] = {4, 4, 3, 3, 2, 2, 1, 1, 6, 6, 5, 5};
  static constexpr uint8_t kPairBefore[12] = {5, 0, 4, 0, 3, 0, 2, 0, 1, 0, 6, 0};
  if (!SunsignKnown(c)) return 0;
  int s = c.Sunsign;
  // Only an odd sign in cusp column 2 reads kPairBefore, so its zero entries at even positions are
  // never returned. Sunsign 3 without a cusp gives 3; Sunsign 3 with CuspSunsign 2 gives 4.
  if (CuspColumn(c) != 2 || s % 2 == 0) return kPair[s - 1];
  return kPairBefore[s - 1];
}

std::string ConvocationName(uint8_t code) {
  static const char* const kNames[8] = {"None",   "Lyahvi",  "Peleahn", "Jmorvi",
                                        "Fyvria", "Odivshe", "Savorya", "Neutral/Gray"};
  // Codes above 7 give an empty name.
  return code <= 7 ? kNames[code] : "";
}

int8_t SunsignSpellModifier(uint8_t convocation, const TCharacterRecord& c) {
  if (!IsElemental(convocation)) return 0;
  if (c.SpellEdition != 1 && c.SpellEdition != 2) return 0;
  if (!SunsignKnown(c)) return 0;
  // The last index is convocation - 1, in the order Lyahvi to Savorya. For example, edition 1,
  // Sunsign 1 without cusp and convocation 4 read 2.
  return kSunsignModifiers[c.SpellEdition - 1][c.Sunsign - 1][CuspColumn(c)][convocation - 1];
}

int8_t ConvocationModifier(uint8_t spellConvocation, const TCharacterRecord& c) {
  uint8_t p = c.PrimaryConvocation;
  uint8_t s = spellConvocation;
  bool pKnown = IsElemental(p) || p == kConvocationNeutral;
  bool sKnown = IsElemental(s) || s == kConvocationNeutral;
  if (!pKnown || !sKnown) return 0;
  // When both sides are neutral there is no penalty; when only one side is neutral the penalty is
  // a flat 6.
  if (p == kConvocationNeutral && s == kConvocationNeutral) return 0;
  if (p == kConvocationNeutral || s == kConvocationNeutral) return -6;
  int diff = std::abs(p - s);
  // The six elemental convocations form a ring, so the distance wraps: primary 1 against spell 5
  // gives min(4, 2) = 2 and a modifier of -8. The largest penalty is -12, at distance 3.
  int distance = std::min(diff, 6 - diff);
  return static_cast<int8_t>(-4 * distance);
}

uint8_t ComputeSpellBase(int spell, const TCharacterRecord& c) {
  uint8_t conv = SpellConvocation(spell);
  if (conv == 0) return 0;
  if (c.SpellEdition != 1 && c.SpellEdition != 2) return 0;
  // Edition 1 always uses INT; edition 2 uses the attribute of the spell's own convocation.
  uint8_t x = c.SpellEdition == 1 ? uint8_t{kINT} : ConvocationAttribute(conv);
  int base = ThirdOfAuraTwiceAnd(x, c);
  // The sunsign modifier is skipped when either the spell or the primary convocation is neutral.
  if (conv != kConvocationNeutral && c.PrimaryConvocation != kConvocationNeutral)
    base += SunsignSpellModifier(conv, c);
  if (c.ConvocationalSB) base += ConvocationModifier(conv, c);
  // With no primary convocation the base drops to 0 before the level is taken off, so the clamp
  // returns 0 for any non-negative level.
  if (c.PrimaryConvocation == 0) base = 0;
  base -= c.Spell(spell).Level;
  // Example: base 14, a sunsign modifier of +2, ring distance 1 with ConvocationalSB set (-4) and
  // spell level 3 give 9. Results below 0 or above 255 are clamped.
  return static_cast<uint8_t>(std::clamp(base, 0, 255));
}

uint8_t SpellMultiplier(int spell, const TCharacterRecord& c) {
  static constexpr uint8_t kElemental[6] = {1, 2, 2, 3, 3, 4};
  static constexpr uint8_t kNeutral[6] = {1, 1, 2, 2, 3, 3};
  uint8_t conv = SpellConvocation(spell);
  // ChantryQuality indexes the tables from 0 to 5, and anything higher gives 0. At quality 3 an
  // elemental spell gets 3 and a neutral spell gets 2.
  if (conv == 0 || c.ChantryQuality > 5) return 0;
  return conv == kConvocationNeutral ? kNeutral[c.ChantryQuality] : kElemental[c.ChantryQuality];
}

uint8_t MentalConflictML(const TCharacterRecord& c) { return c.Skill(55).MasteryLevel; }

uint8_t MemoryLevels(const TCharacterRecord& c) {
  // The sum of INT, AUR and WIL is clamped so that a total above 255 cannot wrap in the uint8_t.
  int sum = AttributeValue(kINT, c) + AttributeValue(kAUR, c) + AttributeValue(kWIL, c);
  return static_cast<uint8_t>(std::clamp(sum, 0, 255));
}

uint16_t ConvocationEKF(uint8_t convocation, const TCharacterRecord& c) {
  int first = 0, last = 0;
  if (!ConvocationRange(convocation, first, last)) return 0;
  long sum = 0;
  for (int s = first; s <= last; ++s) {
    const TSpellEntry& e = c.Spell(s);
    // Integer division drops the last digit of the mastery level before it weights the spell
    // level: ML 67 at level 3 adds 6 x 3 = 18. Spells with SkillBase 0 add nothing.
    if (e.SkillBase != 0) sum += static_cast<long>(e.MasteryLevel / 10) * e.Level;
  }
  // Capped at 65535 so the total cannot wrap the uint16_t.
  return static_cast<uint16_t>(std::min<long>(sum, 65535));
}

uint16_t ConvocationCML(uint8_t convocation, const TCharacterRecord& c) {
  // Indexed by ChantryQuality; quality 0 gives a factor of 0 and so a result of 0.
  static constexpr int kElementalFactor[6] = {0, 2, 2, 3, 3, 4};
  static constexpr int kNeutralFactor[6] = {0, 1, 2, 2, 3, 3};
  if (!IsElemental(convocation) && convocation != kConvocationNeutral) return 0;
  if (!KnowsSpellOf(convocation, c)) return 0;
  if (c.ChantryQuality > 5) return 0;
  // Unlike ComputeSpellBase, this adds the sunsign modifier for an elemental convocation even when
  // the primary convocation is neutral, and never zeroes the value for a character without a
  // primary convocation.
  int base = ThirdOfAuraTwiceAnd(ConvocationAttribute(convocation), c);
  int factor;
  if (convocation == kConvocationNeutral) {
    factor = kNeutralFactor[c.ChantryQuality];
  } else {
    base += SunsignSpellModifier(convocation, c);
    factor = kElementalFactor[c.ChantryQuality];
  }
  if (c.ConvocationalSB) base += ConvocationModifier(convocation, c);
  // Example: AUR 12 and attribute 15 give 13, a sunsign modifier of +2 makes 15, and chantry
  // quality 3 multiplies by 3 to give 45.
  return static_cast<uint16_t>(std::clamp(base * factor, 0, 65535));
}
