// Steps 25-31 and 34: psionic talents, the skills every character has, the
// native language, tribal and basic skills, militia duty, and the mastery
// levels of every skill once all skills are open.
#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "generation/Steps.h"
#include "rules/Attributes.h"
#include "model/ConfigRecord.h"
#include "model/Random.h"
#include "rules/Languages.h"
#include "rules/SkillBases.h"
#include "rules/SkillPickers.h"
#include "rules/Skills.h"

namespace {

// This is the index of step 33 in WeaponPickTable, matching TOccStep::Own.
constexpr int kOwnStep = 1;

// Example: 300 becomes 255 and -3 becomes 0.
uint8_t CapByte(int v) { return static_cast<uint8_t>(std::clamp(v, 0, 255)); }

// A count of zero or less draws nothing, and a talent result of 0 is skipped. Drawing the same
// talent twice raises its multiplier once for each draw.
void AddTalents(TCharacterRecord& c, int count, int table) {
  for (int i = 0; i < count; ++i) {
    uint16_t d100 = RollDice(1, 100, 0);
    uint16_t talent = PsionicTalentFromRoll(d100, table);
    if (talent == 0) continue;
    TSkillEntry& e = c.Skill(talent);
    e.OpeningMultiplier = CapByte(e.OpeningMultiplier + 1);
  }
}

bool NoPsionicsForThisCharacter(const TCharacterRecord& c) {
  return c.PlayerCharacter == 0 && Config.NPCPsionics == 0;
}

// Opens a weapon skill and enters it as the only pick of its class in the
// own-occupation table.
void OpenWeapon(TGenerationState& s, int skill, uint8_t oml, int weaponClass) {
  OpenSkill(skill, oml, s.c);
  EnterWeaponPicks(s.WeaponPickTable[kOwnStep], weaponClass, {static_cast<uint16_t>(skill)}, 1);
}

struct TMilitiaChance {
  int16_t Occupation;
  uint8_t Percent;
};

// An occupation missing from this list, such as 40, 70 or 77-82, gets no draw and no militia duty
// in mode 3.
const TMilitiaChance kMilitiaChances[] = {
    {9, 40},  {10, 10}, {11, 40}, {12, 40}, {13, 20}, {14, 50}, {15, 40}, {16, 90}, {17, 70},
    {18, 10}, {19, 80}, {20, 20}, {21, 10}, {22, 5},  {23, 5},  {24, 80}, {25, 70}, {26, 50},
    {27, 20}, {28, 20}, {29, 50}, {30, 50}, {31, 50}, {32, 10}, {33, 5},  {34, 5},  {35, 5},
    {36, 5},  {37, 30}, {38, 40}, {39, 30}, {41, 70}, {42, 40}, {43, 10}, {44, 10}, {45, 40},
    {46, 30}, {47, 70}, {48, 70}, {49, 20}, {50, 10}, {51, 70}, {52, 70}, {53, 20}, {54, 80},
    {55, 40}, {56, 70}, {57, 70}, {58, 30}, {59, 80}, {60, 70}, {61, 40}, {62, 50}, {63, 50},
    {64, 70}, {65, 80}, {66, 10}, {67, 60}, {68, 80}, {69, 60}, {71, 70}, {72, 70}, {73, 70},
    {74, 70}, {75, 50}, {76, 5},  {83, 70}, {84, 70}, {85, 20}, {86, 20},
};

}  // namespace

void GeneratePsionicTalents(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  if (Config.SecondEdPsionics == 0) {
    // Example: AUR 15 with threshold 12 gives three draws on table 1. A threshold of 0 disables
    // talents, and AUR below the threshold draws none. With second-edition psionics on, only
    // editions 2 and 3 draw talents.
    int count = AttributeValue(13, c) - Config.AuraThreshold;
    if (Config.AuraThreshold == 0) count = 0;
    if (NoPsionicsForThisCharacter(c)) count = 0;
    AddTalents(c, count, 1);
  } else if (c.Edition == 2) {
    uint16_t d20 = RollDice(1, 20, 0);
    int count = TalentCountFromD20(d20, c);
    if (NoPsionicsForThisCharacter(c)) count = 0;
    AddTalents(c, count, 2);
  } else if (c.Edition == 3) {
    uint16_t roll = RollDice(3, 6, 0);
    int count = TalentCountFrom3D6(roll, c);
    if (NoPsionicsForThisCharacter(c)) count = 0;
    AddTalents(c, count, 3);
  }
  // Skill bases are computed only for talents that the draws opened.
  for (int talent = 751; talent <= 766; ++talent) {
    TSkillEntry& e = c.Skill(talent);
    if (e.OpeningMultiplier != 0) e.SkillBase = ComputeSkillBase(talent, c);
  }
}

void OpenCommonSkills(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  OpenSkill(2, 4, c);
  OpenSkill(4, 4, c);
  OpenSkill(8, 3, c);
  OpenSkill(10, 4, c);
  OpenSkill(52, 4, c);
  OpenSkill(53, 3, c);
  OpenSkill(71, 2, c);
  OpenSkill(72, 3, c);
  OpenSkill(74, 1, c);
  OpenSkill(73, 3, c);
  if (c.Edition == 2) OpenSkill(551, 5, c);
  OpenSkill(552, 3, c);
}

void OpenNativeLanguage(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  int language = 0;
  switch (c.Race) {
    case 1:
      switch (c.Nation) {
        case 1: language = 126; break;
        case 2:
        case 3:
        case 4:
        case 5:
        case 7:
        case 8:
        case 9: language = 111; break;
        case 6: language = 119; break;
        default: break;
      }
      break;
    case 2: language = 124; break;
    case 3: language = 117; break;
    case 4:
    case 5:
    case 6:
    case 7:
    case 8: language = 130 + (c.Race - 4); break;
    default: break;
  }
  // With no language found, PrimaryLanguage keeps its earlier value.
  if (language == 0) return;
  // The native marker: opening multiplier 10 until the mastery levels.
  OpenSkill(language, 10, c);
  if (c.Race >= 4 && c.Race <= 8) OpenSkill(135, 10, c);
  c.PrimaryLanguage = static_cast<int16_t>(language);
}

void OpenTribalSkills(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  // Only culture 1 takes this step, and OpenBasicSkills skips that culture.
  if (c.Culture != 1) return;
  OpenSkill(8, 4, c);
  OpenSkill(390, 3, c);
  OpenSkill(393, 3, c);
  OpenSkill(413, 3, c);
  OpenSkill(417, 2, c);
  OpenSkill(420, 2, c);
  OpenWeapon(s, 560, 4, 5);
  OpenWeapon(s, 591, 4, 11);
  OpenWeapon(s, 598, 3, 13);
  switch (c.Birthplace) {
    case 4:   // Chelni
    case 8:   // Hodiri
    case 10:  // Kamaki
    case 13:  // Pagaelin
    case 15:  // Taelda
      OpenWeapon(s, 554, 2, 3);
      break;
    default: break;
  }
}

void OpenBasicSkills(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  if (c.Culture == 1 || Config.BasicSkills == 0) return;
  OpenSkill(54, 3, c);
  OpenSkill(386, 3, c);
  OpenSkill(390, 2, c);
  OpenSkill(393, 2, c);
  OpenSkill(413, 2, c);
  OpenSkill(561, 3, c);
}

void GenerateMilitiaDuty(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  // Mode 2 means no militia. Mode 1 grants duty by occupation range and mode 3 by a percentage
  // draw. Any other mode grants none.
  if (Config.Militia == 2) return;
  if (c.Culture != 3 && c.Culture != 4) return;
  if (c.SocialClassRoll == 6) return;
  if (c.Sex == 2) {
    if (Config.FemaleMilitia == 0) {
      c.MilitiaDuty = 2;  // not available for women
      return;
    }
  } else if (c.Sex != 1) {
    return;
  }

  const int occ = c.Occupation;
  if (Config.Militia == 1) {
    if ((occ >= 9 && occ <= 39) || (occ >= 41 && occ <= 69) || (occ >= 71 && occ <= 76) ||
        (occ >= 83 && occ <= 86))
      c.MilitiaDuty = 1;
  } else if (Config.Militia == 3) {
    for (const TMilitiaChance& m : kMilitiaChances) {
      if (m.Occupation != occ) continue;
      // The roll succeeds when draw + 1 <= Percent. If RandomBelow(100) gives 0..99, a Percent of
      // 40 succeeds for draws 0..39.
      uint32_t draw = RandomBelow(100);
      if (draw + 1 <= m.Percent) c.MilitiaDuty = 1;
      break;
    }
  }

  // Weapons are opened only for characters who serve, whether duty was set here or earlier.
  if (c.MilitiaDuty != 1) return;
  OpenWeapon(s, 558, 4, 4);
  OpenWeapon(s, 560, 4, 5);
  OpenWeapon(s, 591, 4, 11);
  OpenWeapon(s, 594, 3, 12);
}

void ComputeMasteryLevels(TGenerationState& s) {
  TCharacterRecord& c = s.c;
  // Values beyond a byte (only with add-on multipliers or skill bases) are
  // held at 255.
  // Most skills are not open: a block of sixteen whose skill bases are all 0
  // is passed over at once; in the others only the open skills (skill base
  // not 0) are visited, in order.
  constexpr int kBlock = 16;
  static_assert(kSkillCount % kBlock == 0);
  for (int first = 1; first <= kSkillCount; first += kBlock) {
    // The skill bases of the block: the first byte of each four-byte entry.
    static_assert(sizeof(TSkillEntry) == 4 && offsetof(TSkillEntry, SkillBase) == 0);
    uint64_t words[kBlock / 2];
    // Sixteen entries of four bytes fill eight 64-bit words, two entries to a word. Each entry's
    // SkillBase is byte 0 or byte 4 of its word, so the masks keep those two bytes for the byte
    // order in use.
    std::memcpy(words, &c.Skills[first - 1], sizeof words);
    uint64_t any = 0;
    for (uint64_t w : words) any |= w;
    if (std::endian::native == std::endian::little) any &= 0x000000FF000000FFull;
    if (std::endian::native == std::endian::big) any &= 0xFF000000FF000000ull;
    if (any == 0) continue;
    uint32_t open = 0;  // bit k: skill first + k is open
    for (int k = 0; k < kBlock; ++k)
      open |= uint32_t{c.Skills[first - 1 + k].SkillBase != 0} << k;
    // countr_zero picks the lowest open skill, and open &= open - 1 clears that bit, so skills are
    // visited in ascending order.
    for (; open != 0; open &= open - 1) {
      const int n = first + std::countr_zero(open);
      TSkillEntry& e = c.Skills[n - 1];  // n is always in range: no checked walk
      const int sb = e.SkillBase;
      const int oml = e.OpeningMultiplier;
      // A native language (OML 10) adds its language value to the base. Other languages multiply,
      // and when SB > OML the multiplier becomes SB * OML - SB. Example: SB 5, OML 3 gives ML 15
      // and multiplier 10.
      if (n >= 101 && n <= 250) {
        if (oml == 10) {
          e.OpeningMultiplier = LanguageOpeningValue(c, n);
          e.MasteryLevel = CapByte(sb + e.OpeningMultiplier);
        } else {
          e.MasteryLevel = CapByte(sb * oml);
          if (sb > oml) e.OpeningMultiplier = CapByte(sb * oml - sb);
        }
      } else if (n >= 251 && n <= 350) {
        e.OpeningMultiplier = LanguageOpeningValue(c, n);
        e.MasteryLevel = CapByte(sb + e.OpeningMultiplier);
      } else {
        // Example: SB 12, OML 4 gives ML 48.
        e.MasteryLevel = CapByte(sb * oml);
      }
    }
  }
}
