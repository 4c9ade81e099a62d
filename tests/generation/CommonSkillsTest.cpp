/*
 * Checks the skill-opening steps: psionic talents, common skills and native language, tribal and
 * basic skills with their weapon pick tables, militia duty, and mastery levels. Each test builds a
 * record with Character, sets the global Config and RandomState, runs one step or a span through
 * RunSteps, and reads back OpeningMultiplier, SkillBase and MasteryLevel. Psionic and militia
 * tests also compare RandomState before and after to prove when a step draws and when it must not.
 * The mastery tests run ComputeMasteryLevels last, after the opening multipliers are in place.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "GlobalsGuard.h"
#include "StepRange.h"
#include "files/Config.h"
#include "model/AddonRows.h"
#include "model/ConfigRecord.h"
#include "model/Random.h"
#include "rules/Languages.h"
#include "rules/SkillBases.h"

namespace {

// Zeroes the whole record, then sets an Edition 2 player character in nation 2 with all fourteen
// attribute rolls equal, so skill bases depend only on the chosen value.
TCharacterRecord Character(uint8_t race = 1, uint8_t culture = 3, int8_t attributes = 12) {
  TCharacterRecord c;
  std::memset(&c, 0, sizeof c);
  c.Edition = 2;
  c.PlayerCharacter = 1;
  c.Race = race;
  c.Sex = 1;
  c.Culture = culture;
  c.Nation = 2;
  for (int n = 1; n <= 14; ++n) c.Attribute(n).Roll = attributes;
  return c;
}

class CommonSkills : public DefaultGlobalsTest {};

// Sums opening multipliers over talents 751 to 766. A talent drawn twice counts 2, so the result
// is the number of talent draws.
int TalentDraws(const TCharacterRecord& c) {
  int n = 0;
  for (int t = 751; t <= 766; ++t) n += c.Skill(t).OpeningMultiplier;
  return n;
}

}  // namespace

TEST_F(CommonSkills, PsionicsByThreshold) {
  Config.SecondEdPsionics = 0;
  Config.AuraThreshold = 12;
  TCharacterRecord c = Character(1, 3, 12);
  c.Attribute(13).Roll = 14;
  TGenerationState s(c);
  // Both d100 results land on the same talent, which therefore gets opening multiplier 2 rather
  // than two separate entries.
  RandomState = 0;  // two d100: 1 and 4, both Clairvoyance
  GeneratePsionicTalents(s);
  EXPECT_EQ(RandomState, 134775814u);
  EXPECT_EQ(c.Skill(751).OpeningMultiplier, 2);
  const uint8_t sb = ComputeSkillBase(751, c);
  EXPECT_EQ(c.Skill(751).SkillBase, sb);
  EXPECT_EQ(TalentDraws(c), 2);
  ComputeMasteryLevels(s);
  // Mastery is the opening multiplier times the skill base.
  EXPECT_EQ(c.Skill(751).MasteryLevel, 2 * sb);

  struct {
    uint8_t threshold, npcPsionics, player;
    int8_t aur;
    int talents;
  } cases[] = {{12, 1, 1, 10, 0}, {0, 1, 1, 20, 0},  {12, 0, 0, 20, 0},
               {12, 0, 1, 20, 8}, {12, 1, 0, 20, 8}, {1, 1, 1, 20, 19}};
  for (const auto& k : cases) {
    Config.AuraThreshold = k.threshold;
    Config.NPCPsionics = k.npcPsionics;
    TCharacterRecord d = Character(1, 3, 12);
    d.PlayerCharacter = k.player;
    d.Attribute(13).Roll = k.aur;
    TGenerationState t(d);
    RandomState = 42;
    GeneratePsionicTalents(t);
    EXPECT_EQ(TalentDraws(d), k.talents) << int(k.threshold) << " " << int(k.aur);
    // When no talent is drawn, the step must not touch the generator at all.
    if (k.talents == 0) {
      EXPECT_EQ(RandomState, 42u);
    }
  }
}

TEST_F(CommonSkills, PsionicsByEdition) {
  Config.SecondEdPsionics = 1;
  for (uint32_t seed = 0; seed < 300; ++seed) {
    for (uint8_t edition : {1, 2, 3}) {
      for (uint8_t npcPsionics : {0, 1}) {
        Config.NPCPsionics = npcPsionics;
        TCharacterRecord c = Character(1, 3, 20);
        c.Edition = edition;
        c.PlayerCharacter = 0;
        TGenerationState s(c);
        // The count roll comes first, before the non-player gate.
        RandomState = seed;
        int expected = 0;
        if (edition == 2) {
          uint16_t d20 = RollDice(1, 20, 0);
          expected = TalentCountFromD20(d20, c);
        } else if (edition == 3) {
          uint16_t roll = RollDice(3, 6, 0);
          expected = TalentCountFrom3D6(roll, c);
        }
        uint32_t afterCount = RandomState;
        RandomState = seed;
        GeneratePsionicTalents(s);
        // Edition 1 takes no draws under this setting. Editions 2 and 3 always take the count
        // roll, even when the gate then stops a non-player.
        if (edition == 1) {
          EXPECT_EQ(RandomState, seed);
          EXPECT_EQ(TalentDraws(c), 0);
        } else if (npcPsionics == 0) {
          EXPECT_EQ(RandomState, afterCount);
          EXPECT_EQ(TalentDraws(c), 0);
        } else {
          EXPECT_EQ(TalentDraws(c), expected) << "seed " << seed << " edition " << int(edition);
        }
      }
    }
  }
}

TEST_F(CommonSkills, CommonSkillsAndNativeLanguage) {
  TCharacterRecord c = Character();
  TGenerationState s(c);
  OpenCommonSkills(s);
  struct {
    int skill, oml;
  } opened[] = {{2, 4},  {4, 4},  {8, 3},  {10, 4}, {52, 4},  {53, 3},
                {71, 2}, {72, 3}, {74, 1}, {73, 3}, {551, 5}, {552, 3}};
  for (const auto& k : opened) EXPECT_EQ(c.Skill(k.skill).OpeningMultiplier, k.oml) << k.skill;
  // Initiative only in Edition 2.
  TCharacterRecord e1 = Character();
  e1.Edition = 1;
  TGenerationState s1(e1);
  OpenCommonSkills(s1);
  EXPECT_EQ(e1.Skill(551).SkillBase, 0);

  struct {
    uint8_t race, nation;
    int primary, second;
  } natives[] = {{1, 1, 126, 0},   {1, 3, 111, 0},   {1, 6, 119, 0}, {1, 9, 111, 0},
                 {1, 10, 0, 0},    {2, 0, 124, 0},   {3, 0, 117, 0}, {4, 0, 130, 135},
                 {5, 0, 131, 135}, {8, 0, 134, 135}, {0, 1, 0, 0},   {9, 1, 0, 0}};
  for (const auto& k : natives) {
    TCharacterRecord n = Character(k.race);
    n.Nation = k.nation;
    TGenerationState t(n);
    OpenNativeLanguage(t);
    EXPECT_EQ(n.PrimaryLanguage, k.primary) << int(k.race) << "/" << int(k.nation);
    // A native language is opened at multiplier 10; a zero code means nothing is checked.
    if (k.primary) {
      EXPECT_EQ(n.Skill(k.primary).OpeningMultiplier, 10);
    }
    if (k.second) {
      EXPECT_EQ(n.Skill(k.second).OpeningMultiplier, 10);
    }
  }
}

TEST_F(CommonSkills, TribalAndBasicSkills) {
  TCharacterRecord c = Character(1, 1);
  c.Nation = 1;
  c.Birthplace = 8;
  TGenerationState s(c);
  // Runs every step from common skills through basic skills for a culture 1, nation 1 character
  // born at 8.
  RunSteps(s, OpenCommonSkills, OpenBasicSkills);
  EXPECT_EQ(c.PrimaryLanguage, 126);
  EXPECT_EQ(c.Skill(8).OpeningMultiplier, 4);
  EXPECT_EQ(c.Skill(390).OpeningMultiplier, 3);
  EXPECT_EQ(c.Skill(386).SkillBase, 0);  // no basic skills
  EXPECT_EQ(c.Skill(554).OpeningMultiplier, 2);
  // Table 1 holds the character's own weapon picks, indexed by weapon class minus 1. Table 0 must
  // stay empty.
  const TWeaponPickTable& own = s.WeaponPickTable[1];
  struct {
    int weaponClass, skill;
  } entries[] = {{3, 554}, {5, 560}, {11, 591}, {13, 598}};
  for (const auto& k : entries) {
    EXPECT_EQ(own[k.weaponClass - 1].PickCount, 1) << k.weaponClass;
    EXPECT_EQ(own[k.weaponClass - 1].PickedSkills[0], k.skill) << k.weaponClass;
  }
  for (const auto& e : s.WeaponPickTable[0]) EXPECT_EQ(e.PickCount, 0);

  TCharacterRecord noRiding = Character(1, 1);
  // Birthplace 9 leaves 554 closed and the class 3 pick entry empty.
  noRiding.Birthplace = 9;
  TGenerationState t(noRiding);
  OpenTribalSkills(t);
  EXPECT_EQ(noRiding.Skill(554).SkillBase, 0);
  EXPECT_EQ(t.WeaponPickTable[1][2].PickCount, 0);

  TCharacterRecord feudal = Character(1, 3);
  TGenerationState f(feudal);
  OpenTribalSkills(f);
  // Culture 3 gets nothing from the tribal step, but the basic skills open these five skill bases.
  EXPECT_EQ(feudal.Skill(390).SkillBase, 0);
  OpenBasicSkills(f);
  for (int skill : {54, 386, 390, 393, 413}) EXPECT_NE(feudal.Skill(skill).SkillBase, 0) << skill;
  EXPECT_EQ(feudal.Skill(561).OpeningMultiplier, 3);
  // With BasicSkills off, the basic step opens nothing.
  Config.BasicSkills = 0;
  TCharacterRecord without = Character(1, 3);
  TGenerationState w(without);
  OpenBasicSkills(w);
  EXPECT_EQ(without.Skill(386).SkillBase, 0);
}

TEST_F(CommonSkills, MilitiaDuty) {
  struct Case {
    const char* what;
    uint8_t mode, culture, sex, femaleMilitia, socialClassRoll;
    int16_t occupation;
    int duty;
    bool draws;
  } cases[] = {
      {"no militia", 2, 3, 1, 0, 2, 16, 0, false},
      {"tribal", 1, 1, 1, 0, 2, 16, 0, false},
      {"imperial culture 2", 1, 2, 1, 0, 2, 16, 0, false},
      {"noble", 1, 3, 1, 0, 6, 16, 0, false},
      {"yes", 1, 3, 1, 0, 2, 16, 1, false},
      {"yes 40", 1, 4, 1, 0, 2, 40, 0, false},
      {"yes 86", 1, 4, 1, 0, 2, 86, 1, false},
      {"yes 150", 1, 4, 1, 0, 2, 150, 0, false},
      {"woman", 1, 3, 2, 0, 2, 16, 2, false},
      {"woman percentage", 3, 3, 2, 0, 2, 16, 2, false},
      {"woman allowed", 1, 3, 2, 1, 2, 16, 1, false},
      {"no sex", 1, 3, 0, 1, 2, 16, 0, false},
      {"percentage 40", 3, 3, 1, 0, 2, 40, 0, false},
      {"percentage 150", 3, 3, 1, 0, 2, 150, 0, false},
      {"percentage 8", 3, 3, 1, 0, 2, 8, 0, false},
  };
  for (const Case& k : cases) {
    Config.Militia = k.mode;
    Config.FemaleMilitia = k.femaleMilitia;
    TCharacterRecord c = Character(1, k.culture);
    c.Sex = k.sex;
    c.SocialClassRoll = k.socialClassRoll;
    c.Occupation = k.occupation;
    TGenerationState s(c);
    RandomState = 7;
    GenerateMilitiaDuty(s);
    EXPECT_EQ(c.MilitiaDuty, k.duty) << k.what;
    EXPECT_EQ(RandomState != 7u, k.draws) << k.what;
    // Skill 558 is opened exactly when duty is 1.
    EXPECT_EQ(c.Skill(558).SkillBase != 0, k.duty == 1) << k.what;
  }

  // Percentage: occupation 16 serves on a d100 of 1-90.
  Config.Militia = 3;
  // In mode 3, occupation 16 in culture 4 serves on a d100 of 1 to 90. The d100 is predicted from
  // the same seed, and both outcomes must occur across the sweep.
  int served = 0, notServed = 0;
  for (uint32_t seed = 0; seed < 400; ++seed) {
    RandomState = seed;
    uint32_t d100 = RandomBelow(100) + 1;
    TCharacterRecord c = Character(1, 4);
    c.Occupation = 16;
    TGenerationState s(c);
    RandomState = seed;
    GenerateMilitiaDuty(s);
    EXPECT_EQ(c.MilitiaDuty, d100 <= 90 ? 1 : 0) << "d100 " << d100;
    (c.MilitiaDuty ? served : notServed)++;
    if (c.MilitiaDuty == 1) {
      EXPECT_EQ(c.Skill(558).OpeningMultiplier, 4);
      EXPECT_EQ(c.Skill(594).OpeningMultiplier, 3);
      // Militia service adds its own entries to the character's weapon pick table, indexed by
      // class minus 1.
      const TWeaponPickTable& own = s.WeaponPickTable[1];
      EXPECT_EQ(own[3].PickedSkills[0], 558);
      EXPECT_EQ(own[4].PickedSkills[0], 560);
      EXPECT_EQ(own[10].PickedSkills[0], 591);
      EXPECT_EQ(own[11].PickedSkills[0], 594);
      EXPECT_EQ(own[11].PickCount, 1);
    }
  }
  EXPECT_GT(served, 0);
  EXPECT_GT(notServed, 0);
}

TEST_F(CommonSkills, MasteryLevels) {
  // Skill entries are set as SkillBase first and OpeningMultiplier third. A plain skill ends with
  // mastery SB × OML, such as 12 × 3 = 36.
  TCharacterRecord c = Character(5, 3);  // a Gargu-Kyani
  c.SocialClass = 2;
  TGenerationState s(c);
  OpenNativeLanguage(s);
  c.Skill(386) = {12, 0, 3, 0};
  c.Skill(261) = {12, 0, 1, 0};
  c.Skill(101) = {12, 0, 2, 0};  // unrelated: ML 24, then OML 12
  c.Skill(130) = {12, 0, 3, 0};  // Araki, opened at 3: ML 36, OML 24
  c.Skill(102) = {1, 0, 2, 0};   // SB not above OML: OML stays
  c.Skill(555) = {0, 0, 3, 0};   // unknown: untouched
  ComputeMasteryLevels(s);
  const uint8_t sb131 = c.Skill(131).SkillBase;
  const uint8_t sb135 = c.Skill(135).SkillBase;
  EXPECT_EQ(c.Skill(131).OpeningMultiplier, 60);
  // Native languages end with mastery SB plus the multiplier, here 60.
  EXPECT_EQ(c.Skill(131).MasteryLevel, sb131 + 60);
  EXPECT_EQ(c.Skill(135).OpeningMultiplier, 60);
  EXPECT_EQ(c.Skill(135).MasteryLevel, sb135 + 60);
  EXPECT_EQ(c.Skill(386).MasteryLevel, 36);
  EXPECT_EQ(c.Skill(261).OpeningMultiplier, 70);
  // 82 = 12 + 70.
  EXPECT_EQ(c.Skill(261).MasteryLevel, 82);
  EXPECT_EQ(c.Skill(101).MasteryLevel, 24);
  EXPECT_EQ(c.Skill(101).OpeningMultiplier, 12);
  EXPECT_EQ(c.Skill(130).MasteryLevel, 36);
  EXPECT_EQ(c.Skill(130).OpeningMultiplier, 24);
  EXPECT_EQ(c.Skill(102).MasteryLevel, 2);
  EXPECT_EQ(c.Skill(102).OpeningMultiplier, 2);
  EXPECT_EQ(c.Skill(555).MasteryLevel, 0);
  EXPECT_EQ(c.Skill(555).OpeningMultiplier, 3);
}

// Every value that would pass 255 ends at 255 without throwing. For example, 386 works out to 12 ×
// 50 = 600, stored as 255.
TEST_F(CommonSkills, MasteryLevelsAboveAByteAreHeld) {
  // A mage's convocation script with an add-on skill base of 100, a script
  // with an add-on opening value of 250 and a skill opened at 50.
  addonrec script;
  script.Category = 1;
  script.Number = 262;
  script.Value = 1;
  script.SetCol(5, "{ 100 }");
  addonrec other;
  other.Category = 1;
  other.Number = 261;
  other.Value = 250;
  // Replaces the global add-on rows with just these two, so ComputeMasteryLevels sees only them.
  AddonRows = {script, other};
  TCharacterRecord c = Character();
  c.Occupation = 34;
  c.PrimaryConvocation = 2;
  c.Skill(262) = {100, 0, 1, 0};
  c.Skill(261) = {12, 0, 1, 0};
  c.Skill(386) = {12, 0, 50, 0};
  c.Skill(111) = {12, 0, 200, 0};
  TGenerationState s(c);
  ASSERT_NO_THROW(ComputeMasteryLevels(s));
  EXPECT_EQ(c.Skill(262).OpeningMultiplier, 255);
  EXPECT_EQ(c.Skill(262).MasteryLevel, 255);
  EXPECT_EQ(c.Skill(261).OpeningMultiplier, 250);
  EXPECT_EQ(c.Skill(261).MasteryLevel, 255);
  EXPECT_EQ(c.Skill(386).MasteryLevel, 255);
  EXPECT_EQ(c.Skill(111).MasteryLevel, 255);
}
