/*
 * Rolls and scores the psionic talents, languages and scripts of a generated character. Talent
 * counts come from a d20 band table or a 3d6 roll against attribute 13, and talent numbers come
 * from d100 bands on one of three tables. RollLanguage, RollScript and RollLanguageScript draw
 * until they reach something the character does not know. Each first checks that such a result
 * exists, so the draws end. The opening values use the primary language, the family bits of
 * FamilyMask, the occupation, the social class and the primary convocation.
 */
#include "rules/Languages.h"

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "rules/Attributes.h"
#include "model/Random.h"
#include "rules/SkillBases.h"
#include "rules/Skills.h"

namespace {

uint32_t D100() {
  // The bands below start at 1 and end at 100, so the draw is moved up by one.
  uint32_t draw = RandomBelow(100);
  return draw + 1;
}

bool Known(const TCharacterRecord& c, int skill) { return c.Skill(skill).SkillBase != 0; }

// ---- Psionic talents -------------------------------------------------------

struct TAuraBand {
  int8_t Low, High;
  uint8_t Count;
};

// Talent counts by d20 roll: bands of AUR and the count each gives.
const std::vector<TAuraBand> kTalentBands[21] = {
    {},
    {},
    {{21, 25, 1}},
    {{21, 25, 1}},
    {{21, 25, 1}},
    {{21, 25, 1}},
    {{21, 25, 1}},
    {{20, 25, 1}},
    {{20, 25, 1}},
    {{20, 25, 1}},
    {{20, 25, 1}},
    {{19, 20, 1}, {21, 25, 2}},
    {{19, 20, 1}, {21, 25, 2}},
    {{19, 20, 1}, {21, 25, 2}},
    {{18, 19, 1}, {20, 20, 2}, {21, 25, 3}},
    {{17, 18, 1}, {19, 19, 2}, {20, 20, 3}, {21, 25, 4}},
    {{16, 17, 1}, {18, 18, 2}, {19, 19, 3}, {20, 20, 4}, {21, 25, 5}},
    {{15, 16, 1}, {17, 17, 2}, {18, 18, 3}, {19, 19, 4}, {20, 20, 5}, {21, 25, 6}},
    {{13, 15, 1}, {16, 16, 2}, {17, 17, 3}, {18, 18, 4}, {19, 19, 5}, {20, 20, 6}, {21, 25, 7}},
    {{10, 14, 1},
     {15, 15, 2},
     {16, 16, 3},
     {17, 17, 4},
     {18, 18, 5},
     {19, 19, 6},
     {20, 20, 7},
     {21, 25, 8}},
    {{1, 12, 1},
     {13, 14, 2},
     {15, 15, 3},
     {16, 16, 4},
     {17, 17, 5},
     {18, 18, 6},
     {19, 19, 7},
     {20, 20, 8},
     {21, 25, 9}},
};

// Bands are listed by rising High, and the first band whose High is at least the roll gives the
// result.
struct TBand {
  uint8_t High;  // the band runs from the previous band's High + 1
  uint16_t Result;
};

// A roll above the last High gives 0; the vector overload serves the tables that
// RollLanguageScript picks at run time.
uint16_t FromBands(int roll, std::initializer_list<TBand> bands) {
  for (const TBand& b : bands)
    if (roll <= b.High) return b.Result;
  return 0;
}

uint16_t FromBands(int roll, const std::vector<TBand>& bands) {
  for (const TBand& b : bands)
    if (roll <= b.High) return b.Result;
  return 0;
}

// ---- Languages -------------------------------------------------------------

// Language family bits: A, B, C, the one-language families and, for the
// Gargun tongues, one family each that Gargunsign (135) shares.
uint32_t FamilyMask(int language) {
  constexpr uint32_t A = 1, B = 2, C = 4, Besha = 8, Khuzan = 16, Sindarin = 32, G = 64;
  switch (language) {
    case 101:
    case 108:
    case 111:
    case 112:
    case 114:
    case 118:
    case 126:
    case 129: return A;
    case 102:
    case 103:
    case 104:
    case 105:
    case 107:
    case 115:
    case 116:
    case 120:
    case 125:
    case 128: return B;
    case 119: return A | C;
    case 110:
    case 113:
    case 121:
    case 122:
    case 123:
    case 127: return C;
    case 106: return Besha;
    case 117: return Khuzan;
    case 124: return Sindarin;
    case 130:
    case 131:
    case 132:
    case 133:
    // 130..134 get bits 64, 128, 256, 512 and 1024, and 135 gets 31 * 64, all five at once, so
    // Gargunsign is kin to each tongue while the tongues are not kin to each other.
    case 134: return G << (language - 130);
    case 135: return 31 * G;
    default: return 0;  // 109 Gargun and every number from 136 on
  }
}

// True when some language in first..last is allowed for the occupation and not yet known, so each
// draw loop of RollLanguage has a result it can stop on.
bool AnyUnknown(const TCharacterRecord& c, int first, int last, bool (*allowed)(int, int16_t)) {
  for (int l = first; l <= last; ++l)
    if (allowed(l, c.Occupation) && !Known(c, l)) return true;
  return false;
}

bool AnyLanguage(int, int16_t) { return true; }

// Languages other humans, Sindarin and Khuzdul may learn (occupation 23
// takes any).
bool CommonLanguage(int l, int16_t occupation) {
  // Occupation 23 may learn any of them, including those listed below.
  if (occupation == 23) return true;
  switch (l) {
    case 102:
    case 103:
    case 109:
    case 112:
    case 116:
    case 120:
    case 125: return false;
    default: return true;
  }
}

uint16_t AnyOfTheFirst29() {
  uint32_t draw = RandomBelow(29);
  return static_cast<uint16_t>(101 + draw);
}

// Script 256 counts as known, so RollScript never returns it and ignores it when looking for an
// unknown one.
bool IsScriptKnownOrGargun(const TCharacterRecord& c, int s) { return s == 256 || Known(c, s); }

}  // namespace

uint8_t TalentCountFromD20(int roll, const TCharacterRecord& c) {
  if (roll < 1 || roll > 20) return 0;
  const int aur = AttributeValue(13, c);
  // Roll 15 with AUR 19 falls in {19, 19, 2} and gives 2; an AUR below the lowest band, or roll 1
  // with its empty row, gives 0.
  for (const TAuraBand& b : kTalentBands[roll])
    if (aur >= b.Low && aur <= b.High) return b.Count;
  return 0;
}

uint8_t TalentCountFrom3D6(int roll, const TCharacterRecord& c) {
  // The count is how far the 3d6 roll exceeds AUR: roll 16 with AUR 13 gives 3, and a roll at or
  // below AUR gives 0.
  const int count = roll - AttributeValue(13, c);
  return count > 0 ? checked_narrow<uint8_t>(count, "talent count") : 0;
}

uint16_t PsionicTalentFromRoll(int roll, int table) {
  if (roll < 1 || roll > 100) return 0;
  switch (table) {
    case 1:
    case 2:
      // Tables 1 and 2 share their bands; only table 2 turns a roll of 100 into 764.
      if (table == 2 && roll == 100) return 764;
      return FromBands(roll, {{9, 751},
                              {14, 752},
                              {24, 753},
                              {29, 754},
                              {37, 755},
                              {45, 756},
                              {54, 757},
                              {62, 758},
                              {71, 759},
                              {77, 760},
                              {86, 761},
                              {91, 762},
                              {100, 763}});
    case 3: {
      if (roll == 100) {
        // The reroll x = 1..16 gives 764 for 1, 751..763 for 2..14, and 765 or 766 for 15 or 16,
        // so each of 751..766 gets exactly one value.
        uint32_t draw = RandomBelow(16);
        const int x = static_cast<int>(draw) + 1;
        if (x == 1) return 764;
        if (x <= 14) return static_cast<uint16_t>(749 + x);
        return static_cast<uint16_t>(750 + x);  // 15 765, 16 766
      }
      // Unlike tables 1 and 2, a roll of 1 gives 764, and rolls 98 and 99 give 765 and 766.
      return FromBands(roll, {{1, 764},
                              {9, 751},
                              {14, 752},
                              {25, 753},
                              {29, 754},
                              {37, 755},
                              {45, 756},
                              {54, 757},
                              {62, 758},
                              {71, 759},
                              {77, 760},
                              {86, 761},
                              {90, 762},
                              {97, 763},
                              {98, 765},
                              {99, 766}});
    }
    default: return 0;
  }
}

uint16_t RollNativeScript(const TCharacterRecord& c) {
  switch (c.Race) {
    case 1:
      switch (c.Nation) {
        case 1: return 271;
        case 2:
        case 3:
        case 4:
        case 5:
        case 7:
        case 8:
        case 9: return 261;
        case 6: return 266;
        default: return 0;
      }
    case 2: return 267;
    case 3: return 266;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: {
      // Races 4 to 8 get 261 on 1..50 and 266 on 51..100.
      uint32_t roll = D100();
      return roll <= 50 ? 261 : 266;
    }
    default: return 0;
  }
}

uint16_t RollLanguage(const TCharacterRecord& c) {
  // Race 1 with culture 1 uses the tribal table, and races 4..8 use the Gargun table. Other race-1
  // cultures and races 2 and 3 draw from the first 29, and any other race gets 0.
  const bool tribalHuman = c.Race == 1 && c.Culture == 1;
  const bool gargun = c.Race >= 4 && c.Race <= 8;
  const bool common = (c.Race == 1 && !tribalHuman) || c.Race == 2 || c.Race == 3;
  // Each attempt ends with a language that is tested against those known;
  // when every language the attempts can give is known, none is new.
  if (tribalHuman) {
    if (!AnyUnknown(c, 101, 129, AnyLanguage)) return 0;
  } else if (gargun) {
    if (!AnyUnknown(c, 101, 134, AnyLanguage)) return 0;
  } else if (common) {
    if (!AnyUnknown(c, 101, 129, CommonLanguage)) return 0;
  } else {
    return 0;
  }

  uint16_t l = 0;
  do {
    if (tribalHuman) {
      uint32_t roll = D100();
      // The bands stop at 99, so a roll of 100 gets 0 here and is replaced by a draw from 101..129
      // on the next line.
      l = FromBands(static_cast<int>(roll),
                    {{10, 109}, {72, 111}, {77, 118}, {82, 114}, {84, 117}, {94, 119}, {99, 124}});
      if (roll == 100) l = AnyOfTheFirst29();
    } else if (gargun) {
      uint32_t roll = D100();
      l = FromBands(static_cast<int>(roll), {{10, 130},
                                             {20, 131},
                                             {30, 132},
                                             {40, 133},
                                             {50, 134},
                                             {67, 111},
                                             {68, 118},
                                             {71, 114},
                                             {85, 119},
                                             {99, 126}});
      if (roll == 100) l = AnyOfTheFirst29();
    } else {
      // Draws again until the language is one the occupation may learn; the outer loop then tests
      // whether it is known.
      do {
        l = AnyOfTheFirst29();
      } while (!CommonLanguage(l, c.Occupation));
    }
  } while (Known(c, l));

  // Gargun stands for one of the tongues (not tested against those known).
  if (l == 109) {
    // Rolls 1..10 on the tribal table give 109, which ends the outer loop only while 109 itself is
    // unknown, and is then turned into one of 130..134.
    uint32_t draw = RandomBelow(5);
    l = static_cast<uint16_t>(130 + draw);
  }
  return l;
}

uint16_t RollScript(const TCharacterRecord& c) {
  bool any = false;
  // Stops at the first script of 251..273 that is neither known nor 256; when there is none, 0 is
  // returned and the loop below is never entered.
  for (int s = 251; s <= 273 && !any; ++s) any = !IsScriptKnownOrGargun(c, s);
  if (!any) return 0;
  for (;;) {
    uint32_t draw = RandomBelow(23);
    const int s = 251 + static_cast<int>(draw);
    if (!IsScriptKnownOrGargun(c, s)) return static_cast<uint16_t>(s);
  }
}

uint16_t RollLanguageScript(int language, const TCharacterRecord& c) {
  switch (language) {
    // A language with a single script returns it at once, known or not.
    case 101: return 266;
    case 102: return 270;
    case 103: return 273;
    case 111: return 261;
    case 112: return 259;
    case 116: return 273;
    case 117: return 266;
    case 118: return 259;
    case 120: return 264;
    case 124: return 267;
    case 125: return 273;
    case 126: return 271;
    case 128: return 254;
    case 129: return 266;
    default: break;
  }

  std::vector<TBand> two;
  switch (language) {
    case 107: two = {{50, 263}, {100, 254}}; break;
    case 110: two = {{67, 266}, {100, 261}}; break;
    case 113:
    case 119:
    case 122:
    case 123: two = {{25, 261}, {100, 266}}; break;
    case 114: two = {{75, 261}, {100, 266}}; break;
    case 115: two = {{67, 254}, {100, 263}}; break;
    case 130:
    case 131:
    case 132:
    case 133:
    case 134: two = {{50, 261}, {100, 266}}; break;
    default: break;
  }
  if (!two.empty()) {
    // Both scripts of every such language form one of the two pairs below,
    // so the picks end once both are known.
    for (;;) {
      uint32_t roll = D100();
      const uint16_t s = FromBands(static_cast<int>(roll), two);
      if (!Known(c, s)) return s;
      if (Known(c, 261) && Known(c, 266)) return s;
      if (Known(c, 254) && Known(c, 263)) return s;
    }
  }

  std::vector<TBand> other;
  switch (language) {
    case 104: other = {{50, 254}, {67, 261}, {84, 263}, {92, 257}, {100, 266}}; break;
    case 105: other = {{50, 254}, {67, 261}, {83, 263}, {100, 257}}; break;
    case 106: other = {{20, 268}, {60, 263}, {80, 269}, {100, 254}}; break;
    case 108: other = {{34, 261}, {67, 254}, {100, 266}}; break;
    case 121: other = {{33, 261}, {66, 254}, {100, 266}}; break;
    case 127: other = {{33, 261}, {67, 254}, {100, 266}}; break;
    default: return 0;  // 109, 135 and numbers outside 101..134
  }
  // When every script of the list is known there is nothing new to draw, so 0 ends the search
  // before the loop.
  if (std::all_of(other.begin(), other.end(), [&c](const TBand& b) { return Known(c, b.Result); }))
    return 0;
  for (;;) {
    uint32_t roll = D100();
    const uint16_t s = FromBands(static_cast<int>(roll), other);
    if (!Known(c, s)) return s;
  }
}

int FindNativeLanguage(const TCharacterRecord& c) {
  // The native language is the first of 101..135 known with opening multiplier 10; 136, returned
  // when none is, has no family bits.
  for (int l = 101; l <= 135; ++l) {
    const TSkillEntry& e = c.Skill(l);
    if (e.SkillBase != 0 && e.OpeningMultiplier == 10) return l;
  }
  return 136;
}

// Kinship is 2 when the family masks share a bit, else 1: 101 (A) and 119 (A and C) give 2, while
// 101 and 102 give 1.
int LanguageKinship(int a, int b) { return (FamilyMask(a) & FamilyMask(b)) != 0 ? 2 : 1; }

std::string FluencyName(const TCharacterRecord& c, int skill) {
  if (skill < 101 || skill > 250) return "";
  const uint8_t ml = c.Skill(skill).MasteryLevel;
  if (ml == 0) return "";
  // ML 1..30 is Rudimentary, 31..60 Fair, 61..85 Fluency, and 86 and up Mastery.
  if (ml <= 30) return "Rudimentary";
  if (ml <= 60) return "Fair";
  if (ml <= 85) return "Fluency";
  return "Mastery";
}

uint8_t LanguageOpeningValue(const TCharacterRecord& c, int skill) {
  if (skill >= 101 && skill <= 250) {
    // Native also covers Gargunsign (135) when the primary language is one of the tongues
    // 130..134.
    const bool native = skill == c.PrimaryLanguage ||
                        (skill == 135 && c.PrimaryLanguage >= 130 && c.PrimaryLanguage <= 134);
    if (native) {
      switch (c.Occupation) {
        case 22:
        case 23:
        case 33:
        case 34:
        case 35:
        case 36:
        case 44:
        case 48:
        case 50: return 80;
        default: break;
      }
      // Other occupations go by social class: up to 1 gives 50, 2..4 gives 60, 5..6 gives 70, and
      // anything higher gives 0.
      if (c.SocialClass <= 1) return 50;
      if (c.SocialClass <= 4) return 60;
      if (c.SocialClass <= 6) return 70;
      return 0;
    }
    const int sb = ComputeSkillBase(skill, c);
    // Kinship minus one is 1 or 0, so a related language opens at its skill base and an unrelated
    // one at 0: SB 12 gives 12 or 0.
    return checked_narrow<uint8_t>(sb * (LanguageKinship(c.PrimaryLanguage, skill) - 1),
                                   "language opening value");
  }
  if (skill >= 251 && skill <= 350) {
    int convocation = 0;
    // Six scripts are tied to convocations 1..6, and 263 opens at 0 for everyone.
    switch (skill) {
      case 253: convocation = 1; break;
      case 262: convocation = 2; break;
      case 252: convocation = 3; break;
      case 260: convocation = 4; break;
      case 272: convocation = 5; break;
      case 255: convocation = 6; break;
      case 263: return 0;
      default: {
        uint8_t value = 70;
        // Any other script starts from 70 and returns value as it stands after
        // AddonSkillMultiplier.
        AddonSkillMultiplier(skill, value);
        return value;
      }
    }
    const bool mage = c.Occupation >= 33 && c.Occupation <= 36;
    // Only occupations 33..36 whose primary convocation is the script's own, or 7, open it; SB 15
    // then gives 60.
    if (!mage || (c.PrimaryConvocation != convocation && c.PrimaryConvocation != 7)) return 0;
    // An add-on skill base can make four times it too big for the byte.
    const int value = 4 * ComputeSkillBase(skill, c);
    return static_cast<uint8_t>(std::min(value, 255));
  }
  return 0;
}
